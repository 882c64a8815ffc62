// Yes/no questions callers ask before they change VLANs, ports or trunks.
#include "abi/export.h"
#include "ring_stp/erps_records.h"
#include "ring_stp/module_exchange.h"
#include "vorncfg/ring_stp.h"

#include <string.h>

namespace {

using namespace vorn::ring_stp;

// Puts a value or port mask to the module and turns its answer into U_ERR_YES for 1 and U_ERR_NO
// for anything else. Transport failures come back through the same return value, so callers must
// compare with the yes and no codes.
uint32_t ask(int option, ErpsValueRecord &rec)
{
    if (uint32_t r = module_get(option, &rec, sizeof rec))
        return r;
    return rec.answer == 1 ? U_ERR_YES : U_ERR_NO;
}

} // namespace

VORN_EXPORT uint32_t U_ErpsIsVlanUsed(uint16_t vlan)
{
    ErpsValueRecord rec{};
    rec.value = vlan;
    return ask(kGetVlanUsed, rec);
}

VORN_EXPORT uint32_t U_ErpsIsPortsUsed(const LPortMask *ports)
{
    ErpsValueRecord rec{};
    memcpy(&rec.value, ports->bytes, sizeof rec.value);
    return ask(kGetPortsUsed, rec);
}

VORN_EXPORT uint32_t U_ErpsIsTrunkUsed(uint8_t trunk)
{
    // The mask starts uninitialised and must be cleared first. Trunks follow two lower bits: trunk
    // 1 sets bit 3.
    LPortMask mask;
    U_LPortMaskClrAll(&mask);
    U_LPortMaskSetPort(&mask, static_cast<uint8_t>(trunk + 2));
    return U_ErpsIsPortsUsed(&mask);
}

VORN_EXPORT uint32_t U_ErpsIsErpsEnable(void)
{
    uint8_t enabled = 0;
    if (uint32_t r = module_get(kGetErpsEnabled, &enabled, sizeof enabled))
        return r;
    return enabled == 1 ? U_ERR_YES : U_ERR_NO;
}
