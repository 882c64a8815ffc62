#include "ring_stp/erps_ring_loader.h"

#include "ring_stp/module_exchange.h"

namespace vorn::ring_stp {
namespace {

// A side without a port (255, the virtual channel) is left out of the change.
ErpsRingSetRecord startup_change(const ErpsRingFields &slot)
{
    ErpsRingSetRecord rec{};
    rec.ring = slot;
    rec.field_mask = U_ERPS_FIELD_ALL;
    if (slot.west_port == U_ERPS_NO_PORT) {
        rec.ring.west_port = 0;
        rec.field_mask &= ~U_ERPS_FIELD_WEST_PORT;
    }
    if (slot.east_port == U_ERPS_NO_PORT) {
        rec.ring.east_port = 0;
        rec.field_mask &= ~U_ERPS_FIELD_EAST_PORT;
    }
    return rec;
}

uint32_t send_value(int option, uint32_t value)
{
    ErpsValueRecord rec{};
    rec.value = value;
    return module_set(option, &rec, sizeof rec);
}

} // namespace

// Ring refusals (a ring that exists already, a full table) are passed over so
// that one bad slot keeps neither the others nor the global values out.
uint32_t load_rings(const ErpsRingFields (&slots)[kStoredRingSlots], const ErpsStartValues &values)
{
    for (const ErpsRingFields &slot : slots) {
        if (slot.ring_id == 0)
            continue;
        ErpsVlanRecord create{};
        create.vlan = slot.ring_id;
        create.action = 1;
        if (uint32_t r = module_set(kSetRingVlan, &create, sizeof create))
            return r;
        ErpsRingSetRecord change = startup_change(slot);
        if (uint32_t r = module_set(kSetRingFields, &change, sizeof change))
            return r;
    }
    // Each global record carries its own value; the heartbeat interval and the
    // Uerps state have no stored item.
    if (uint32_t r = send_value(kSetLogState, sign_extended(values.log_state)))
        return r;
    if (uint32_t r = send_value(kSetHeartbeat, U_ERPS_STARTUP_HEARTBEAT_MS / 10))
        return r;
    if (uint32_t r = send_value(kSetUerpsState, 0))
        return r;
    return send_value(kSetGlobalState, sign_extended(values.erps_state));
}

} // namespace vorn::ring_stp
