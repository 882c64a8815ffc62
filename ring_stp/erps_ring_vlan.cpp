// Creating and deleting a ring, which the module keys by its R-APS VLAN.
#include "abi/export.h"
#include "ring_stp/erps_records.h"
#include "ring_stp/erps_status.h"
#include "ring_stp/module_exchange.h"
#include "vorncfg/ring_stp.h"

using namespace vorn::ring_stp;

namespace {
constexpr StatusCode kVlanCodes[] = {
    {kStatusNoRing, U_ERR_RING_NOT_EXIST},
    {kStatusVlanExists, U_ERR_RAPS_VLAN_EXISTS},
    {kStatusTableFull, U_ERR_RING_TABLE_FULL},
};
} // namespace

VORN_EXPORT uint32_t U_ErpsSetRapsVlan(uint16_t vlan, uint8_t action)
{
    ErpsVlanRecord rec{};
    rec.vlan = vlan;
    rec.action = action;
    if (uint32_t r = module_set(kSetRingVlan, &rec, sizeof rec))
        return r;
    if (rec.status != kStatusOk)
        return mapped(rec.status, kVlanCodes);
    if (action != 1)
        return U_ERR_NONE;
    // A created ring must be readable before the caller goes on to fill it.
    ErpsRingRecord ring{};
    ring.ring_id = vlan;
    return U_ErpsGetRing(&ring);
}
