// What the full factory reset (restore_default2) stores in one parameter at
// one index, read from the reset's own tables, so the parameter catalogue
// says what the reset does rather than a copy of it.
#ifndef VORNCFG_STORE_FACTORY_VALUE_H
#define VORNCFG_STORE_FACTORY_VALUE_H

#include "store/param_table.h"

#include <stdint.h>

namespace vorn::store {

enum class FactoryKind : uint8_t {
    none,    // the reset leaves the parameter as it is
    number,  // number
    field,   // the bytes of field (a text zero-padded, zeros, a record)
    copy,    // the value of the factory copy stored at copy_offset, same index
    decided, // decided at the reset from the unit (its MAC address, its serial modules)
};

struct FactoryValue {
    FactoryKind kind;
    uint32_t number;
    uint16_t copy_offset;
    uint8_t field[kFieldMax];
};

// The parameter at (store, offset of its first index), at the accessors'
// index and UDP group (0 where it takes none).
FactoryValue factory_value(Store store, uint16_t offset, unsigned index, unsigned group);

} // namespace vorn::store

#endif
