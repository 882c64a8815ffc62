// Every row of the library's parameter maps, paired with calls of its
// exported getter and setter in one uniform form, so the tool can reach any
// parameter by name without a table of its own.
#ifndef VORNCFG_TOOLS_ACCESSOR_CALLS_H
#define VORNCFG_TOOLS_ACCESSOR_CALLS_H

#include "store/param_table.h"

#include <stddef.h>
#include <stdint.h>

namespace vorn::tool {

struct Value {
    uint32_t number;
    uint8_t bytes[store::kFieldMax];
};

using GetCall = void (*)(unsigned index, unsigned group, Value &out);
using SetCall = void (*)(unsigned index, unsigned group, const Value &in);

struct Accessor {
    const store::Param *param;
    GetCall get;
    SetCall set;
};

extern const Accessor kAccessors[];
extern const size_t kAccessorCount;

// nullptr when no row has that name.
const Accessor *find_accessor(const char *name);

} // namespace vorn::tool

#endif
