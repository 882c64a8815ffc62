/* Creates an ERPS ring in the protocol module and configures it as the RPL
 * owner with the east port as its RPL, then enables it. The ring is keyed by
 * its R-APS VLAN; U_ErpsSetRing checks the record before anything is sent.
 *   erps_ring [VLAN]   (default 100) */
#include <vorncfg/ring_stp.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failed(const char *what, uint32_t code)
{
    if (code == U_ERR_NONE)
        return 0;
    fprintf(stderr, "erps_ring: %s: %s (%u)\n", what, U_ErrGetMsg((uint16_t)code), (unsigned)code);
    return 1;
}

int main(int argc, char **argv)
{
    uint16_t vlan = (uint16_t)(argc > 1 ? strtoul(argv[1], NULL, 10) : 100);
    ErpsRingRecord ring;

    if (failed("create", U_ErpsSetRapsVlan(vlan, 1)))
        return 1;
    memset(&ring, 0, sizeof ring);
    ring.ring_id = vlan;
    if (failed("read", U_ErpsGetRing(&ring)))
        return 1;
    ring.west_port = 1;
    ring.east_port = 2;
    ring.owner = 1;
    ring.rpl_port = 2;       /* the east port */
    ring.guard_timer = 50;   /* tens of ms: 500 ms */
    ring.holdoff_timer = 0;
    ring.wtr_timer = 30000;  /* tens of ms: 5 minutes */
    ring.mel = 7;
    ring.ring_state = 1;
    if (failed("write", U_ErpsSetRing(&ring)) || failed("protocol on", U_ErpsSetGlobalState(1)))
        return 1;
    if (failed("read back", U_ErpsGetRing(&ring)))
        return 1;
    printf("ring %u: west %u, east %u, %s, RPL %s, guard %u0 ms, WTR %u0 ms, MEL %u, %s\n", ring.ring_id,
           ring.west_port, ring.east_port, ring.owner ? "owner" : "not owner",
           ring.rpl_port == 1 ? "west" : "east", (unsigned)ring.guard_timer, (unsigned)ring.wtr_timer,
           ring.mel, ring.ring_state ? "enabled" : "disabled");
    return 0;
}
