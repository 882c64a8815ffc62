// Stand-in until the spanning-tree operations land: the enable flag query.
#include "abi/export.h"
#include "ring_stp/module_exchange.h"

#include <stdint.h>

VORN_EXPORT uint32_t U_StpGetEbl(uint8_t *value)
{
    uint8_t v = 0;
    if (uint32_t r = vorn::ring_stp::module_get(1269, &v, 1))
        return r;
    *value = v;
    return 0;
}
