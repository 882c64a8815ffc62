// The rows of the three parameter maps as constants: row::NAME for one
// parameter, kParams for all of them in map order (EEPROM, serial ports,
// system services). Header-only so the command-line tool reads the very rows
// the library's accessors are generated from.
#ifndef VORNCFG_STORE_PARAMS_H
#define VORNCFG_STORE_PARAMS_H

#include "store/eeprom.h"
#include "store/param_file.h"
#include "store/param_table.h"

#include <stddef.h>

namespace vorn::store {

namespace row {
#define VORN_PARAM(name, st, off, w, enc, idx, stride, acc) \
    inline constexpr Param name{#name, Store::st, off, w, Encoding::enc, Index::idx, stride, Accessors::acc};
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
#undef VORN_PARAM
} // namespace row

inline constexpr const Param *kParams[] = {
#define VORN_PARAM(name, ...) &row::name,
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
#undef VORN_PARAM
};

inline constexpr size_t kParamCount = sizeof kParams / sizeof kParams[0];

// A row that breaks these would compile and then read zeros and write
// nothing at run time, so every row is checked here instead.
namespace row_check {

// The one width each numeric encoding's codec handles.
constexpr bool width_matches_encoding(const Param &p)
{
    switch (p.encoding) {
    case Encoding::byte:
    case Encoding::byte_ptr: return p.width == 1;
    case Encoding::word:
    case Encoding::flag: return p.width == 2;
    case Encoding::dword:
    case Encoding::ipv4: return p.width == 4;
    case Encoding::mac: return p.width == 6;
    case Encoding::text:
    case Encoding::bytes: return p.width >= 1;
    }
    return false;
}

// One transfer carries the whole field: at most 16 bytes to the EEPROM
// device, at most the field buffer anywhere.
constexpr bool fits_transport(const Param &p)
{
    return p.width <= kFieldMax && (p.store != Store::eeprom || p.width <= kEepromMaxTransfer);
}

// The field at the last index (and last UDP group) still lies inside the
// layout both stores share.
constexpr bool last_index_inside_layout(const Param &p)
{
    unsigned last = p.index == Index::none ? 0 : index_range(p.index).last;
    unsigned last_group = p.index == Index::port_group ? kGroupRange.last : 0;
    return offset_of(p, last, last_group) + p.width <= kImageSize;
}

// An indexed row steps at least its own width, so neighbouring indexes never
// share bytes (the two XON/XOFF flag rows share a word by design, not by step).
constexpr bool stride_covers_width(const Param &p)
{
    return p.index == Index::none || p.stride >= p.width;
}

} // namespace row_check

#define VORN_PARAM(name, ...)                                                                   \
    static_assert(row_check::width_matches_encoding(row::name),                                  \
                  #name ": width does not match its encoding");                                  \
    static_assert(row_check::fits_transport(row::name),                                          \
                  #name ": wider than its store can transfer in one access");                    \
    static_assert(row_check::last_index_inside_layout(row::name),                                \
                  #name ": its last index runs past the 7020-byte layout");                      \
    static_assert(row_check::stride_covers_width(row::name),                                     \
                  #name ": neighbouring indexes overlap");
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
#undef VORN_PARAM

} // namespace vorn::store

#endif
