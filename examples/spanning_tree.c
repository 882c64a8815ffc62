/* Prints the spanning tree as the protocol module sees it: the bridge, the
 * root it has chosen, and each switch port's state and role. Every call
 * returns a result code; its text comes from U_ErrGetMsg. */
#include <vorncfg/ring_stp.h>

#include <stdio.h>

static const char *const kState[] = {"disabled", "blocking", "listening", "learning", "forwarding"};
static const char *const kRole[] = {"disabled", "root", "designated", "alternate", "backup"};

static int failed(const char *what, uint32_t code)
{
    if (code == U_ERR_NONE)
        return 0;
    fprintf(stderr, "spanning_tree: %s: %s (%u)\n", what, U_ErrGetMsg((uint16_t)code), (unsigned)code);
    return 1;
}

int main(void)
{
    uint8_t enable = 0, root_port = 0, mac[6] = {0};
    uint16_t priority = 0, root_priority = 0;
    uint32_t root_cost = 0;
    uint8_t port;

    if (failed("state", U_StpGetEbl(&enable)) || failed("priority", U_StpGetPriority(&priority)) ||
        failed("root priority", U_StpGetRootPriority(&root_priority)) ||
        failed("root MAC", U_StpGetRootMac(mac)) || failed("root port", U_StpGetRootPort(&root_port)) ||
        failed("root path cost", U_StpGetRootPathCost(&root_cost)))
        return 1;
    printf("spanning tree %s, bridge priority %u\n", enable ? "on" : "off", priority);
    printf("root %u/%02x:%02x:%02x:%02x:%02x:%02x via port %u, cost %u\n", root_priority, mac[0], mac[1],
           mac[2], mac[3], mac[4], mac[5], root_port, (unsigned)root_cost);
    for (port = 0; port < U_PPORT_COUNT; port++) {
        uint8_t state = 0, role = 0;
        uint32_t cost = 0;
        if (failed("port state", U_StpGetPortState(port, &state)) ||
            failed("port role", U_StpGetPortRole(port, &role)) ||
            failed("port path cost", U_StpGetPortPathCost(port, &cost)))
            return 1;
        printf("port %u: %s, %s, path cost %u\n", port, state < 5 ? kState[state] : "?",
               role < 5 ? kRole[role] : "?", (unsigned)cost);
    }
    return 0;
}
