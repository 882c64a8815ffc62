// The module's four global ring values: log state, SunRing state, Uerps state
// and the heartbeat transmit interval.
#include "abi/export.h"
#include "ring_stp/erps_records.h"
#include "ring_stp/module_exchange.h"
#include "vorncfg/ring_stp.h"

namespace {

using namespace vorn::ring_stp;

// The answer half of the record carries nothing a setter needs.
uint32_t set_value(int option, uint32_t value)
{
    ErpsValueRecord rec{};
    rec.value = value;
    return module_set(option, &rec, sizeof rec);
}

uint32_t get_value(int option, uint32_t *value)
{
    ErpsValueRecord rec{};
    if (uint32_t r = module_get(option, &rec, sizeof rec))
        return r;
    *value = rec.value;
    return U_ERR_NONE;
}

// The 8-bit values are byte 0 of the record, whatever the host's byte order.
uint32_t get_byte(int option, uint8_t *value)
{
    ErpsValueRecord rec{};
    if (uint32_t r = module_get(option, &rec, sizeof rec))
        return r;
    *value = reinterpret_cast<const uint8_t *>(&rec)[0];
    return U_ERR_NONE;
}

constexpr uint32_t kHeartbeatMinTens = 5;
constexpr uint32_t kHeartbeatMaxTens = 1000;

} // namespace

VORN_EXPORT uint32_t U_ErpsSetLogState(uint8_t value) { return set_value(kSetLogState, sign_extended(value)); }

VORN_EXPORT uint32_t U_ErpsSetSunRingState(uint8_t value)
{
    return set_value(kSetSunRingState, sign_extended(value));
}

VORN_EXPORT uint32_t U_ErpsSetUerpsState(uint8_t value) { return set_value(kSetUerpsState, sign_extended(value)); }

VORN_EXPORT uint32_t U_ErpsGetLogState(uint8_t *value) { return get_byte(kGetLogState, value); }

VORN_EXPORT uint32_t U_ErpsGetSunRingState(uint8_t *value) { return get_byte(kGetSunRingState, value); }

VORN_EXPORT uint32_t U_ErpsGetUerpsState(uint8_t *value) { return get_byte(kGetUerpsState, value); }

VORN_EXPORT uint32_t U_ErpsSetBhTxInterval(uint32_t ms)
{
    if (ms % 10 != 0)
        return U_ERR_BH_INTERVAL_STEP;
    uint32_t tens = ms / 10;
    if (tens < kHeartbeatMinTens || tens > kHeartbeatMaxTens)
        return U_ERR_BH_INTERVAL_RANGE;
    return set_value(kSetHeartbeat, tens);
}

VORN_EXPORT uint32_t U_ErpsGetHbTxinterval(uint32_t *ms)
{
    uint32_t tens = 0;
    if (uint32_t r = get_value(kGetHeartbeat, &tens))
        return r;
    *ms = tens * 10;
    return U_ERR_NONE;
}
