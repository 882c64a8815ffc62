// Writing a whole ring: validate, let the module check a ring that is to run,
// take an enabled ring down, write every field, read the ring back.
#include "abi/export.h"
#include "ring_stp/erps_records.h"
#include "ring_stp/erps_status.h"
#include "ring_stp/module_exchange.h"
#include "vorncfg/ring_stp.h"

#include <string.h>

namespace {

using namespace vorn::ring_stp;

// The stored configuration keeps the timers in ms (guard 10..2000, hold-off
// 0..10000, WTR 0..720000); the record counts tens of ms.
constexpr uint32_t kGuardMax = 200;
constexpr uint32_t kHoldoffMax = 1000;
constexpr uint32_t kWtrMax = 72000;
constexpr uint8_t kMelMax = 7;

// A ring port is port 1 or 2, or no port exactly on the virtual-channel side.
bool port_valid(uint8_t port, bool channel_side)
{
    return channel_side ? port == U_ERPS_NO_PORT : (port == 1 || port == 2);
}

uint32_t validate(const ErpsRingFields &r)
{
    if (r.ring_id == 0 || r.ring_id >= 4095)
        return U_ERR_RAPS_VLAN_INVALID;
    if (r.guard_timer == 0 || r.guard_timer > kGuardMax)
        return U_ERR_GUARD_INVALID;
    if (r.holdoff_timer > kHoldoffMax)
        return U_ERR_HOLDOFF_INVALID;
    if (r.wtr_timer > kWtrMax)
        return U_ERR_WTR_INVALID;
    if (r.mel > kMelMax)
        return U_ERR_MEL_INVALID;
    if (!port_valid(r.west_port, r.virtual_channel == 1) || !port_valid(r.east_port, r.virtual_channel == 2))
        return U_ERR_PORT_INVALID;
    return U_ERR_NONE;
}

// The whole exchange; *status is the last module status seen (low 16 bits).
uint32_t write_ring(const ErpsRingFields &fields, uint32_t *status)
{
    ErpsRingSetRecord full{};
    full.ring = fields;
    full.field_mask = U_ERPS_FIELD_ALL;

    if (fields.ring_state == 1) {
        ErpsRingSetRecord check = full;
        if (uint32_t r = module_get(kGetRingCheck, &check, sizeof check))
            return r;
        if ((*status = check.status & 0xFFFF) != 0)
            return U_ERR_NONE;
    }

    ErpsRingQueryRecord current{};
    current.ring.ring_id = fields.ring_id;
    if (uint32_t r = module_get(kGetRing, &current, sizeof current))
        return r;
    if ((*status = current.status & 0xFFFF) != 0)
        return U_ERR_NONE;

    if (current.ring.ring_state == 1) {
        ErpsRingSetRecord off{};
        off.ring.ring_id = fields.ring_id;
        off.ring.ring_state = 0;
        off.field_mask = U_ERPS_FIELD_RING_STATE;
        if (uint32_t r = module_set(kSetRingFields, &off, sizeof off))
            return r;
        if ((*status = off.status & 0xFFFF) != 0)
            return U_ERR_NONE;
    }
    if (uint32_t r = module_set(kSetRingFields, &full, sizeof full))
        return r;
    if ((*status = full.status & 0xFFFF) != 0)
        return U_ERR_NONE;

    ErpsRingQueryRecord readback{};
    readback.ring.ring_id = fields.ring_id;
    if (uint32_t r = module_get(kGetRing, &readback, sizeof readback))
        return r;
    *status = readback.status & 0xFFFF;
    return U_ERR_NONE;
}

} // namespace

VORN_EXPORT uint32_t U_ErpsSetRing(const ErpsRingRecord *record)
{
    ErpsRingFields fields;
    memcpy(&fields, record, sizeof fields);
    if (uint32_t r = validate(fields))
        return r;
    uint32_t status = 0;
    if (uint32_t r = write_ring(fields, &status))
        return r;
    return mapped(status, kRingStateCodes);
}
