// The rows of the three parameter maps as constants: row::NAME for one
// parameter, kParams for all of them in map order (EEPROM, serial ports,
// system services). Header-only so the command-line tool reads the very rows
// the library's accessors are generated from.
#ifndef VORNCFG_STORE_PARAMS_H
#define VORNCFG_STORE_PARAMS_H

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

} // namespace vorn::store

#endif
