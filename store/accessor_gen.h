// Turns a map row into its exported thin wrappers. Include it, then the
// row's .def list: each VORN_PARAM row emits set_NAME and get_NAME (or
// get_NAME0) with the signature of its shape, as the Accessors column says.
#ifndef VORNCFG_STORE_ACCESSOR_GEN_H
#define VORNCFG_STORE_ACCESSOR_GEN_H

#include "abi/export.h"
#include "store/param_access.h"
#include "store/param_shapes.h"
#include "store/params.h"
#include "vorncfg/store.h"

// ---- setters, by shape
#define VORN_SET_num_0(n) \
    VORN_EXPORT void set_##n(unsigned int value) { vorn::store::set_number(vorn::store::row::n, value); }
// The exported function takes the index first, but set_number takes the value before it. Both are
// unsigned int, so swapping them would compile without a warning and write the wrong entry.
#define VORN_SET_num_1(n)                                                 \
    VORN_EXPORT void set_##n(unsigned int index, unsigned int value)      \
    {                                                                     \
        vorn::store::set_number(vorn::store::row::n, value, index);       \
    }
// Differs from num_1 only in the port's type: an unsigned char narrows the argument, so 257 would
// arrive as port 1.
#define VORN_SET_num_stp(n)                                               \
    VORN_EXPORT void set_##n(unsigned char port, unsigned int value)      \
    {                                                                     \
        vorn::store::set_number(vorn::store::row::n, value, port);        \
    }
// Two indexes surround the value in the exported order (port, value, group), while set_number
// wants the value first and then port and group.
#define VORN_SET_num_2(n)                                                               \
    VORN_EXPORT void set_##n(unsigned int port, unsigned int value, unsigned int group) \
    {                                                                                   \
        vorn::store::set_number(vorn::store::row::n, value, port, group);               \
    }
// The value is passed by address here, though the matching getter returns it as a number.
#define VORN_SET_bptr_1(n)                                                \
    VORN_EXPORT void set_##n(unsigned int port, const void *byte)         \
    {                                                                     \
        vorn::store::set_field(vorn::store::row::n, byte, port);          \
    }
// No length is passed in the field shapes, so the caller's buffer must cover the whole field that
// the row describes.
#define VORN_SET_field_0(n) \
    VORN_EXPORT void set_##n(const void *src) { vorn::store::set_field(vorn::store::row::n, src); }
#define VORN_SET_field_1(n)                                               \
    VORN_EXPORT void set_##n(unsigned int index, const void *src)         \
    {                                                                     \
        vorn::store::set_field(vorn::store::row::n, src, index);          \
    }
#define VORN_SET_field_2(n)                                                             \
    VORN_EXPORT void set_##n(unsigned int port, const void *src, unsigned int group)    \
    {                                                                                   \
        vorn::store::set_field(vorn::store::row::n, src, port, group);                  \
    }

// ---- getters, by shape; g is the exported name
#define VORN_GET_num_0(g, n) \
    VORN_EXPORT unsigned int g(void) { return vorn::store::get_number(vorn::store::row::n); }
// The exported name g and the row name n are separate parameters so that a getter can carry a name
// other than its row's, as the get0 form needs.
#define VORN_GET_num_1(g, n)                                               \
    VORN_EXPORT unsigned int g(unsigned int index)                         \
    {                                                                      \
        return vorn::store::get_number(vorn::store::row::n, index);        \
    }
#define VORN_GET_num_stp(g, n)                                             \
    VORN_EXPORT unsigned int g(unsigned char port)                         \
    {                                                                      \
        return vorn::store::get_number(vorn::store::row::n, port);         \
    }
#define VORN_GET_num_2(g, n)                                               \
    VORN_EXPORT unsigned int g(unsigned int port, unsigned int group)      \
    {                                                                      \
        return vorn::store::get_number(vorn::store::row::n, port, group);  \
    }
// Reads back like an indexed number; only the setter of this shape takes a pointer.
#define VORN_GET_bptr_1(g, n) VORN_GET_num_1(g, n)
#define VORN_GET_field_0(g, n) \
    VORN_EXPORT void g(void *dst) { vorn::store::get_field(vorn::store::row::n, dst); }
#define VORN_GET_field_1(g, n)                                             \
    VORN_EXPORT void g(unsigned int index, void *dst)                      \
    {                                                                      \
        vorn::store::get_field(vorn::store::row::n, dst, index);           \
    }
// The destination sits between the two indexes in the exported order, but comes before both in
// get_field.
#define VORN_GET_field_2(g, n)                                                     \
    VORN_EXPORT void g(unsigned int port, void *dst, unsigned int group)           \
    {                                                                              \
        vorn::store::get_field(vorn::store::row::n, dst, port, group);             \
    }

// ---- which of the two a row generates
#define VORN_ACC_gen(s, n)      VORN_CAT2(VORN_SET_, s)(n) VORN_CAT2(VORN_GET_, s)(get_##n, n)
// For a row named X, this exports get_X0 while still reading row X, which leaves the plain name
// get_X free. The setter keeps its usual name.
#define VORN_ACC_get0(s, n)     VORN_CAT2(VORN_SET_, s)(n) VORN_CAT2(VORN_GET_, s)(get_##n##0, n)
// The suffix names the half that is written by hand: hand_set generates only the getter, and
// hand_get only the setter.
#define VORN_ACC_hand_set(s, n) VORN_CAT2(VORN_GET_, s)(get_##n, n)
#define VORN_ACC_hand_get(s, n) VORN_CAT2(VORN_SET_, s)(n)
// Expands to nothing, so a row with both accessors written by hand can stay in the same list.
#define VORN_ACC_hand(s, n)

// Only the name, enc, idx and acc columns matter here; the others are ignored. acc is pasted into
// the macro name, so it must be one of gen, get0, hand_set, hand_get or hand. The shape is passed
// as an argument that the VORN_ACC_ macros do not paste directly, so VORN_SHAPE is expanded before
// its result selects a setter or getter.
#define VORN_PARAM(name, st, off, w, enc, idx, stride, acc) VORN_ACC_##acc(VORN_SHAPE(enc, idx), name)

#endif
