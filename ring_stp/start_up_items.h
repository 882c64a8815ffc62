// The stored items the start-up routines send to the module, each with its
// getter: U_StpRestart reads the spanning-tree rows after StpState,
// U_StpInitFromFlash StpState, U_ErpsInitFromFlash the ERPS rows. vorncfg
// checks the same rows before it starts a routine.
#ifndef VORN_RING_STP_START_UP_ITEMS_H
#define VORN_RING_STP_START_UP_ITEMS_H

#include "vorncfg/store.h"

#include <stddef.h>

namespace vorn::ring_stp {

struct StartUpItem {
    const char *name;                     // the parameter (its accessors' name)
    unsigned port;                        // the stored port 1..2, 0 for none
    bool zero_is_none;                    // 0 stored means none (a ring VLAN 0: no stored ring)
    unsigned (*get)();                    // a value without a port, or null
    unsigned (*get_port)(unsigned char);  // a port's value, or null
};

inline unsigned read_item(const StartUpItem &item)
{
    return item.get != nullptr ? item.get() : item.get_port(static_cast<unsigned char>(item.port));
}

// The rows of kStpStartUp, in its order.
enum StpItem : unsigned {
    kStpState, kStpForceVersion, kStpPriority, kStpMaximumAge, kStpHelloTime, kStpForwardDelay,
    kStpPathCost1, kStpPathCost2, kStpPortPriority1, kStpPortPriority2, kStpP2p1, kStpP2p2,
    kStpEdge1, kStpEdge2, kStpItems
};

// clang-format off
constexpr StartUpItem kStpStartUp[kStpItems] = {
    {"StpState", 0, false, get_StpState, nullptr},
    {"StpForceVersion", 0, false, get_StpForceVersion, nullptr},
    {"StpPriority", 0, false, get_StpPriority, nullptr},
    {"StpMaximumAge", 0, false, get_StpMaximumAge, nullptr},
    {"StpHelloTime", 0, false, get_StpHelloTime, nullptr},
    {"StpForwardDelay", 0, false, get_StpForwardDelay, nullptr},
    {"StpPortPathCost", 1, false, nullptr, get_StpPortPathCost},
    {"StpPortPathCost", 2, false, nullptr, get_StpPortPathCost},
    {"StpPortPriority", 1, false, nullptr, get_StpPortPriority},
    {"StpPortPriority", 2, false, nullptr, get_StpPortPriority},
    {"StpPortP2p", 1, false, nullptr, get_StpPortP2p},
    {"StpPortP2p", 2, false, nullptr, get_StpPortP2p},
    {"StpPortEdge", 1, false, nullptr, get_StpPortEdge},
    {"StpPortEdge", 2, false, nullptr, get_StpPortEdge},
};

// The rows of kErpsStartUp, in its order.
enum ErpsItem : unsigned {
    kErpsOn, kErpsLog, kErpsRapsVlan, kErpsRplOwner, kErpsRplPort, kErpsGuard, kErpsHoldoff, kErpsWtr,
    kErpsMel, kErpsItems
};

constexpr StartUpItem kErpsStartUp[kErpsItems] = {
    {"erps", 0, false, get_erps, nullptr},
    {"erpslog", 0, false, get_erpslog, nullptr},
    {"ErpsRapsVlan", 0, true, get_ErpsRapsVlan, nullptr},
    {"erpsrplowner", 0, false, get_erpsrplowner, nullptr},
    {"ErpsRplPort", 0, false, get_ErpsRplPort, nullptr},
    {"ErpsGuard", 0, false, get_ErpsGuard, nullptr},
    {"ErpsHoldoff", 0, false, get_ErpsHoldoff, nullptr},
    {"ErpsWtr", 0, false, get_ErpsWtr, nullptr},
    {"ErpsMel", 0, false, get_ErpsMel, nullptr},
};
// clang-format on

} // namespace vorn::ring_stp

#endif
