// Start-up: the stored ring and the stored global ring values go into the
// module.
#include "abi/export.h"
#include "ring_stp/erps_ring_loader.h"
#include "vorncfg/ring_stp.h"
#include "vorncfg/store.h"

#include <string.h>

namespace {

using namespace vorn::ring_stp;

// The stored ERPS items describe one ring, timers in ms. The ring ports,
// virtual channel and TC propagation have no item, so the ring takes the
// switch's two ports, west 1 and east 2, and is enabled: it runs once the
// protocol is switched on.
void stored_rings(ErpsRingFields (&slots)[kStoredRingSlots])
{
    memset(slots, 0, sizeof slots);
    unsigned vlan = get_ErpsRapsVlan();
    if (vlan == 0 || vlan >= 4095) // an erased or never-written item holds no ring
        return;
    ErpsRingFields &r = slots[0];
    r.ring_id = static_cast<uint16_t>(vlan);
    r.west_port = 1;
    r.east_port = 2;
    r.owner = static_cast<uint8_t>(get_erpsrplowner());
    r.rpl_port = static_cast<uint8_t>(get_ErpsRplPort());
    r.guard_timer = get_ErpsGuard() / 10;
    r.holdoff_timer = get_ErpsHoldoff() / 10;
    r.wtr_timer = get_ErpsWtr() / 10;
    r.mel = static_cast<uint8_t>(get_ErpsMel());
    r.ring_state = 1;
}

} // namespace

VORN_EXPORT uint32_t U_ErpsInitFromFlash(void)
{
    ErpsRingFields slots[kStoredRingSlots];
    stored_rings(slots);
    ErpsStartValues values{static_cast<uint8_t>(get_erpslog()), static_cast<uint8_t>(get_erps())};
    return load_rings(slots, values);
}
