// The fixed ring that the unit's DIP switches select, replacing every ring.
#include "abi/export.h"
#include "vorncfg/ring_stp.h"

#include <string.h>

namespace {

constexpr uint8_t kDipWestPort = 9;
constexpr uint8_t kDipEastPort = 10;
constexpr uint8_t kRplEast = 2;

// More passes than the module can hold rings: a module that answers a walk in
// a circle cannot keep the loop going.
constexpr int kMaxDeletions = 4096;

// Deletes every ring, each walk starting from the first ring. A ring the
// module refuses to delete comes back first again; the walk then goes on past
// it instead of asking for it forever.
void delete_every_ring()
{
    uint16_t start = 0;
    bool tried = false;
    uint16_t last = 0;
    for (int i = 0; i < kMaxDeletions; ++i) {
        ErpsRingRecord ring;
        memset(&ring, 0, sizeof ring);
        ring.ring_id = start;
        if (U_ErpsGetNextRing(&ring) != U_ERR_NONE)
            return;
        uint16_t id = ring.ring_id;
        if (tried && id == last) {
            start = id;
            tried = false;
            continue;
        }
        (void)U_ErpsSetRapsVlan(id, 0);
        last = id;
        tried = true;
    }
}

} // namespace

VORN_EXPORT uint32_t U_ErpsDipSwitchConfigEnable(uint8_t dip_control, uint8_t ring_enable, uint8_t owner,
                                                 uint8_t hold, uint8_t unused)
{
    (void)unused;
    if (dip_control != 1)
        return U_ERR_NONE;
    (void)U_ErpsSetGlobalState(0);
    delete_every_ring();
    (void)U_ErpsSetRapsVlan(U_ERPS_DIP_RING, 1);
    (void)U_ErpsSetGlobalState(0);
    (void)U_ErpsSetWestPort(U_ERPS_DIP_RING, kDipWestPort);
    (void)U_ErpsSetEastPort(U_ERPS_DIP_RING, kDipEastPort);
    (void)U_ErpsSetWtrTimer(U_ERPS_DIP_RING, 0);
    if (owner == 1) {
        (void)U_ErpsSetOwner(U_ERPS_DIP_RING, 1);
        (void)U_ErpsSetRplPort(U_ERPS_DIP_RING, kRplEast);
    } else {
        (void)U_ErpsSetOwner(U_ERPS_DIP_RING, 0);
    }
    if (ring_enable == 1 && hold != 1) {
        (void)U_ErpsSetRingState(U_ERPS_DIP_RING, 1);
        (void)U_ErpsSetGlobalState(1);
    }
    return U_ERR_NONE;
}
