// Changing one field of an existing ring: a ring change that carries a single
// field-select bit, then a read-back that proves the ring is still there.
#include "abi/export.h"
#include "ring_stp/erps_records.h"
#include "ring_stp/erps_status.h"
#include "ring_stp/module_exchange.h"
#include "vorncfg/ring_stp.h"

#include <stddef.h>
#include <string.h>

using namespace vorn::ring_stp;

namespace {

// Changes one field of a ring and turns the outcome into a result code. Each exported setter
// passes its value and a constant Field descriptor to change(), which builds a zeroed record, puts
// the value at the descriptor's offset and sends it with that field's mask bit. A module refusal
// is translated through the table that mapped_for() picks for the descriptor. An accepted change
// is followed by a read of the same ring, and that read supplies the setter's result.
constexpr StatusCode kFieldCodes[] = {
    {kStatusNoRing, U_ERR_RING_NOT_EXIST},
    {kStatusRingEnabled, U_ERR_RING_ENABLED},
};
// Port changes can also be refused over another ring's port. In a plain field change that status
// has no row, so mapped() would return U_ERR_GENERIC.
constexpr StatusCode kPortCodes[] = {
    {kStatusNoRing, U_ERR_RING_NOT_EXIST},
    {kStatusOtherRingPort, U_ERR_PORT_IN_OTHER_RING},
    {kStatusRingEnabled, U_ERR_RING_ENABLED},
};

enum class Codes { field, port, ring_state };

// Describes where change() writes and how a refusal is read. The offset is added to the address of
// rec.ring, so it must be taken from ErpsRingFields. Any width other than 1 copies four bytes, so
// a two-byte field described here would overwrite its neighbours.
struct Field {
    uint32_t bit;
    size_t offset; // in the ring fields
    size_t width;  // 1 or 4 bytes, host byte order
    Codes codes;
};

constexpr Field kWestPort{U_ERPS_FIELD_WEST_PORT, offsetof(ErpsRingFields, west_port), 1, Codes::port};
constexpr Field kEastPort{U_ERPS_FIELD_EAST_PORT, offsetof(ErpsRingFields, east_port), 1, Codes::port};
constexpr Field kOwner{U_ERPS_FIELD_OWNER, offsetof(ErpsRingFields, owner), 1, Codes::field};
constexpr Field kRplPort{U_ERPS_FIELD_RPL_PORT, offsetof(ErpsRingFields, rpl_port), 1, Codes::field};
constexpr Field kGuard{U_ERPS_FIELD_GUARD_TIMER, offsetof(ErpsRingFields, guard_timer), 4, Codes::field};
constexpr Field kHoldoff{U_ERPS_FIELD_HOLDOFF_TIMER, offsetof(ErpsRingFields, holdoff_timer), 4, Codes::field};
constexpr Field kWtr{U_ERPS_FIELD_WTR_TIMER, offsetof(ErpsRingFields, wtr_timer), 4, Codes::field};
constexpr Field kMel{U_ERPS_FIELD_MEL, offsetof(ErpsRingFields, mel), 1, Codes::field};
constexpr Field kChannel{U_ERPS_FIELD_VIRTUAL_CHANNEL, offsetof(ErpsRingFields, virtual_channel), 1, Codes::field};
constexpr Field kPropagateTc{U_ERPS_FIELD_PROPAGATE_TC, offsetof(ErpsRingFields, propagate_tc), 1, Codes::field};
constexpr Field kRingState{U_ERPS_FIELD_RING_STATE, offsetof(ErpsRingFields, ring_state), 1, Codes::ring_state};

// Codes::field leaves the switch and shares the final return, so every path yields a code. The
// ring-state table is the one U_ErpsSetRing uses too.
uint32_t mapped_for(Codes codes, uint32_t status)
{
    switch (codes) {
    case Codes::port:
        return mapped(status, kPortCodes);
    case Codes::ring_state:
        return mapped(status, kRingStateCodes);
    case Codes::field:
        break;
    }
    return mapped(status, kFieldCodes);
}

uint32_t change(uint16_t ring, const Field &field, uint32_t value)
{
    ErpsRingSetRecord rec{};
    rec.ring.ring_id = ring;
    unsigned char *at = reinterpret_cast<unsigned char *>(&rec.ring) + field.offset;
    // The cast keeps the low byte whatever the host byte order; copying the first byte of value
    // would pick the high byte on a big-endian host.
    if (field.width == 1)
        *at = static_cast<uint8_t>(value);
    else
        memcpy(at, &value, sizeof value);
    rec.field_mask = field.bit;
    // The exchange result comes first, because the status in the record means something only once
    // the module has answered.
    if (uint32_t r = module_set(kSetRingFields, &rec, sizeof rec))
        return r;
    if (rec.status != kStatusOk)
        return mapped_for(field.codes, rec.status);
    // The read-back checks that the ring can be read, not that the field holds the new value. If
    // it fails, the caller gets an error although the module accepted the change.
    ErpsRingRecord readback{};
    readback.ring_id = ring;
    return U_ErpsGetRing(&readback);
}

} // namespace

VORN_EXPORT uint32_t U_ErpsSetWestPort(uint16_t ring, uint8_t port) { return change(ring, kWestPort, port); }
VORN_EXPORT uint32_t U_ErpsSetEastPort(uint16_t ring, uint8_t port) { return change(ring, kEastPort, port); }
VORN_EXPORT uint32_t U_ErpsSetOwner(uint16_t ring, uint8_t owner) { return change(ring, kOwner, owner); }
VORN_EXPORT uint32_t U_ErpsSetRplPort(uint16_t ring, uint8_t side) { return change(ring, kRplPort, side); }
// The guard and hold-off timers come in ms; the module counts tens of ms.
VORN_EXPORT uint32_t U_ErpsSetGuardTimer(uint16_t ring, uint32_t ms) { return change(ring, kGuard, ms / 10); }
// Integer division drops the remainder: 1005 ms is sent as 100.
VORN_EXPORT uint32_t U_ErpsSetHoldoffTimer(uint16_t ring, uint32_t ms) { return change(ring, kHoldoff, ms / 10); }
// Unlike the two timers above, this one is passed on undivided: for 30000 ms the caller gives
// 3000.
VORN_EXPORT uint32_t U_ErpsSetWtrTimer(uint16_t ring, uint32_t tens_of_ms) { return change(ring, kWtr, tens_of_ms); }
VORN_EXPORT uint32_t U_ErpsSetMel(uint16_t ring, uint8_t level) { return change(ring, kMel, level); }
VORN_EXPORT uint32_t U_ErpsSetVirtualChannelPort(uint16_t ring, uint8_t side) { return change(ring, kChannel, side); }
VORN_EXPORT uint32_t U_ErpsSetPropagateTc(uint16_t ring, uint8_t flag) { return change(ring, kPropagateTc, flag); }
VORN_EXPORT uint32_t U_ErpsSetRingState(uint16_t ring, uint8_t state) { return change(ring, kRingState, state); }
