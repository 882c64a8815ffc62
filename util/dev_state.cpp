// The address, netmask and gateway in force on a LAN: the running system's
// for a LAN on DHCP, the stored setting for a static one, on the interface
// the LAN mode gives.
#include <vorncfg/store.h>
#include <vorncfg/util.h>

#include "abi/export.h"
#include "store/composite.h"
#include "util/interface_query.h"
#include "base/regular_file.h"
#include "util/route_table.h"
#include "util/lan_modes.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace vorn::util;

namespace {

constexpr const char *kRouteCopy = "/tmp/route";

// get_ipmode answers -1 (static) for an index beyond LAN2, so every
// out-of-range index takes the stored path, whose accessors then do nothing.
bool on_dhcp(int lan)
{
    return get_ipmode(static_cast<unsigned>(lan)) == 0;
}

void lan_interface(InterfaceName &name, int lan)
{
    if (lan == 0 && get_lan_mode_select() == kLanModeActive)
        ethernet_name(name, get_active_interface());
    else
        ethernet_name(name, lan);
}

} // namespace

VORN_EXPORT void get_dev_ip(int lan, void *ip)
{
    if (ip == nullptr)
        return;
    uint8_t *out = static_cast<uint8_t *>(ip);
    memset(out, 0, 4);
    if (get_lan_mode_select() == kLanModeBridge) {
        if (on_dhcp(0))
            interface_address("br0", SIOCGIFADDR, out);
        else
            get_ip(0, out);
        return;
    }
    if (!on_dhcp(lan)) {
        get_ip(static_cast<unsigned>(lan), out);
        return;
    }
    InterfaceName name;
    lan_interface(name, lan);
    interface_address(name, SIOCGIFADDR, out);
}

VORN_EXPORT void get_dev_netmask(int lan, void *mask)
{
    if (mask == nullptr)
        return;
    uint8_t *out = static_cast<uint8_t *>(mask);
    memset(out, 0, 4);
    if (!on_dhcp(lan)) {
        get_netmask(static_cast<unsigned>(lan), out);
        return;
    }
    InterfaceName name;
    lan_interface(name, lan);
    interface_address(name, SIOCGIFNETMASK, out);
}

VORN_EXPORT void get_dev_gateway(int lan, void *gw)
{
    if (gw == nullptr)
        return;
    uint8_t *out = static_cast<uint8_t *>(gw);
    memset(out, 0, 4);
    if (!on_dhcp(lan)) {
        get_gateway(static_cast<unsigned>(lan), out);
        return;
    }
    if (lan == 0 && get_lan_mode_select() == kLanModeActive) {
        get_real_gateway(get_active_interface(), out);
        return;
    }
    // The DHCP client's copy of its routes, created empty when that program
    // has not written it yet, as the unit's other readers expect. /tmp is
    // everyone's: a link planted there is never followed, and a missing file
    // is created only where nothing stands.
    FILE *table = vorn::base::fopen_regular(kRouteCopy, O_RDONLY, 0, "r", vorn::base::Links::refuse);
    if (table == nullptr && errno == ENOENT) {
        int made = ::open(kRouteCopy, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (made >= 0)
            ::close(made);
        return; // an empty table has no route
    }
    if (table == nullptr)
        return;
    InterfaceName name;
    ethernet_name(name, lan);
    scan_default_route(table, name, out);
    fclose(table);
}

VORN_EXPORT int get_network_conf(char *buf, int lan)
{
    if (buf == nullptr)
        return 0;
    // A missing EEPROM costs the summary one wait, not one per setting.
    vorn::store::SharedDeadline deadline;
    if (get_lan_mode_select() == kLanModeBridge)
        lan = 0;
    bool dhcp = on_dhcp(lan);
    uint8_t ip[4], gw[4], mask[4];
    get_dev_ip(lan, ip);
    get_dev_gateway(lan, gw);
    get_dev_netmask(lan, mask);
    // 79 bytes hold the longest text: "DHCP off, " and three full addresses.
    snprintf(buf, 79, "%sIP %d.%d.%d.%d, Netmask %d.%d.%d.%d, Gateway %d.%d.%d.%d",
             dhcp ? "DHCP on, " : "DHCP off, ", ip[0], ip[1], ip[2], ip[3], mask[0], mask[1],
             mask[2], mask[3], gw[0], gw[1], gw[2], gw[3]);
    return 0;
}
