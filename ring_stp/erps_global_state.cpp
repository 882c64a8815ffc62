// The ring protocol's on/off switch, which must not be thrown while the
// spanning tree runs on the same two ports.
#include "abi/export.h"
#include "ring_stp/erps_records.h"
#include "ring_stp/module_exchange.h"
#include "vorncfg/ring_stp.h"

using namespace vorn::ring_stp;

VORN_EXPORT uint32_t U_ErpsSetGlobalState(uint8_t state)
{
    // A failed query leaves the flag off: the module then has the last word,
    // and a module that cannot be reached fails the set that follows.
    uint8_t stp_on = 0;
    (void)U_StpGetEbl(&stp_on);
    if (stp_on == 1)
        return U_ERR_STP_ENABLED;

    ErpsValueRecord rec{};
    rec.value = sign_extended(state);
    if (uint32_t r = module_set(kSetGlobalState, &rec, sizeof rec))
        return r;
    return rec.answer != kStatusOk ? U_ERR_GENERIC : U_ERR_NONE;
}

VORN_EXPORT uint32_t U_ErpsGetGlobalState(uint8_t *state)
{
    uint8_t value = 0;
    if (uint32_t r = module_get(kGetGlobalState, &value, sizeof value))
        return r;
    *state = value;
    return U_ERR_NONE;
}
