// Generated from the library's own map rows: each row becomes a call of its
// exported accessors, so hand-written behaviour (the interface mode through
// the module, set_username's single open, the XON/XOFF flags) applies to the
// tool exactly as to any other caller.
#include "tools/accessor_calls.h"

#include "store/param_shapes.h"
#include "store/params.h"
#include "vorncfg/store.h"

#include <string.h>

namespace vorn::tool {

// Picks the getter's name by the row's acc column. Only get0 rows differ, their getter having a 0
// appended; setters need no such choice, being set_ plus the name throughout.
#define TOOL_GETTER_gen(n)      get_##n
#define TOOL_GETTER_get0(n)     get_##n##0
#define TOOL_GETTER_hand_set(n) get_##n
#define TOOL_GETTER_hand_get(n) get_##n
#define TOOL_GETTER_hand(n)     get_##n

// The suffix is the row's shape: how the value is held, then which indexes the call takes. The
// lambdas capture nothing, which lets them convert to the plain GetCall and SetCall pointers.
#define TOOL_GET_num_0(g)    [](unsigned, unsigned, Value &v) { v.number = g(); }
#define TOOL_GET_num_1(g)    [](unsigned i, unsigned, Value &v) { v.number = static_cast<uint32_t>(g(i)); }
#define TOOL_GET_num_stp(g)  [](unsigned i, unsigned, Value &v) { v.number = g(static_cast<unsigned char>(i)); }
#define TOOL_GET_num_2(g)    [](unsigned i, unsigned j, Value &v) { v.number = g(i, j); }
#define TOOL_GET_bptr_1(g)   TOOL_GET_num_1(g)
#define TOOL_GET_field_0(g)  [](unsigned, unsigned, Value &v) { g(v.bytes); }
#define TOOL_GET_field_1(g)  [](unsigned i, unsigned, Value &v) { g(i, v.bytes); }
// The group comes after the buffer here, while the num_2 getter takes it straight after the index.
#define TOOL_GET_field_2(g)  [](unsigned i, unsigned j, Value &v) { g(i, v.bytes, j); }

#define TOOL_SET_num_0(n)    [](unsigned, unsigned, const Value &v) { set_##n(v.number); }
#define TOOL_SET_num_1(n)    [](unsigned i, unsigned, const Value &v) { set_##n(i, v.number); }
#define TOOL_SET_num_stp(n)  [](unsigned i, unsigned, const Value &v) { set_##n(static_cast<unsigned char>(i), v.number); }
#define TOOL_SET_num_2(n)    [](unsigned i, unsigned j, const Value &v) { set_##n(i, v.number, j); }
// The setter wants a pointer to a byte, so the number is cut to its low 8 bits (300 becomes 44) in
// a local that lives only for the call.
#define TOOL_SET_bptr_1(n)   [](unsigned i, unsigned, const Value &v) { \
                                 const uint8_t b = static_cast<uint8_t>(v.number); set_##n(i, &b); }
#define TOOL_SET_field_0(n)  [](unsigned, unsigned, const Value &v) { set_##n(v.bytes); }
#define TOOL_SET_field_1(n)  [](unsigned i, unsigned, const Value &v) { set_##n(i, v.bytes); }
#define TOOL_SET_field_2(n)  [](unsigned i, unsigned j, const Value &v) { set_##n(i, v.bytes, j); }

// Turns one map row into an Accessor. For a row foo of shape num_1 with acc get0, the getter calls
// get_foo0(i) and the setter set_foo(i, v.number).
#define VORN_PARAM(name, st, off, w, enc, idx, stride, acc)                                   \
    {&store::row::name,                                                                       \
     VORN_CAT2(TOOL_GET_, VORN_SHAPE(enc, idx))(VORN_CAT2(TOOL_GETTER_, acc)(name)),          \
     VORN_CAT2(TOOL_SET_, VORN_SHAPE(enc, idx))(name)},

const Accessor kAccessors[] = {
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
};
#undef VORN_PARAM

const size_t kAccessorCount = sizeof kAccessors / sizeof kAccessors[0];

// Stops the build if a map is included here but not counted in kParamCount, or the reverse.
static_assert(sizeof kAccessors / sizeof kAccessors[0] == store::kParamCount);

// Exact, case-sensitive match, first row wins. The name must not be null, and the result points
// into the static table, so it is not to be freed.
const Accessor *find_accessor(const char *name)
{
    for (size_t i = 0; i < kAccessorCount; i++)
        if (strcmp(kAccessors[i].param->name, name) == 0)
            return &kAccessors[i];
    return nullptr;
}

} // namespace vorn::tool
