// Start-up: the stored ring and the stored global ring values go into the
// module.
#include "abi/export.h"
#include "ring_stp/erps_ring_loader.h"
#include "ring_stp/start_up_items.h"
#include "store/composite.h"
#include "vorncfg/ring_stp.h"
#include "vorncfg/store.h"

#include <string.h>

namespace {

using namespace vorn::ring_stp;

// The stored ERPS items, read whole before anything is sent: a value that
// could not be read is a getter's zero, and a zero protocol state would turn
// the ring protection off.
struct StoredErps {
    unsigned vlan, owner, rpl_port, guard, holdoff, wtr, mel, log_state, erps_state;
};

bool read_stored_erps(StoredErps &e)
{
    vorn::store::FirstFailure failure;
    vorn::store::SharedDeadline deadline;
    unsigned *const fields[kErpsItems] = {&e.erps_state, &e.log_state, &e.vlan, &e.owner, &e.rpl_port,
                                          &e.guard, &e.holdoff, &e.wtr, &e.mel}; // kErpsStartUp's order
    for (size_t i = 0; i < kErpsItems; i++) {
        *fields[i] = read_item(kErpsStartUp[i]);
        failure.note();
    }
    return failure.first() == 0;
}

// The stored ERPS items describe one ring, timers in ms. The ring ports,
// virtual channel and TC propagation have no item, so the ring takes the
// switch's two ports, west 1 and east 2, and is enabled: it runs once the
// protocol is switched on.
void stored_rings(const StoredErps &e, ErpsRingFields (&slots)[kStoredRingSlots])
{
    memset(slots, 0, sizeof slots);
    if (e.vlan == 0 || e.vlan >= 4095) // an erased or never-written item holds no ring
        return;
    ErpsRingFields &r = slots[0];
    r.ring_id = static_cast<uint16_t>(e.vlan);
    r.west_port = 1;
    r.east_port = 2;
    r.owner = static_cast<uint8_t>(e.owner);
    r.rpl_port = static_cast<uint8_t>(e.rpl_port);
    r.guard_timer = e.guard / 10;
    r.holdoff_timer = e.holdoff / 10;
    r.wtr_timer = e.wtr / 10;
    r.mel = static_cast<uint8_t>(e.mel);
    r.ring_state = 1;
}

} // namespace

VORN_EXPORT uint32_t U_ErpsInitFromFlash(void)
{
    StoredErps stored;
    if (!read_stored_erps(stored))
        return U_ERR_SOCKET; // nothing sent; vorn_store_status() says why
    ErpsRingFields slots[kStoredRingSlots];
    stored_rings(stored, slots);
    ErpsStartValues values{static_cast<uint8_t>(stored.log_state), static_cast<uint8_t>(stored.erps_state)};
    return load_rings(slots, values);
}
