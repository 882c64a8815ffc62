// What the running system says about one fixed interface, whatever the LAN
// mode or address mode. The address queries fall back to the value in force
// when the interface has none, and say in byte 4 which of the two they give.
#include <vorncfg/store.h>
#include <vorncfg/util.h>

#include "abi/export.h"
#include "util/interface_query.h"
#include "base/regular_file.h"
#include "util/route_table.h"

#include <fcntl.h>

#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>

using namespace vorn::util;

namespace {

constexpr uint8_t kFromInterface = 1;
constexpr uint8_t kFallback = 0;

// Byte 4 is 1 only for a real, non-zero address: an interface that reports
// 0.0.0.0 has none.
bool live_address(const char *name, uint8_t out[5])
{
    memset(out, 0, 5);
    interface_address(name, SIOCGIFADDR, out);
    if (out[0] == 0 && out[1] == 0 && out[2] == 0 && out[3] == 0)
        return false;
    out[4] = kFromInterface;
    return true;
}

void real_ip(int lan, void *ip)
{
    if (ip == nullptr)
        return;
    uint8_t *out = static_cast<uint8_t *>(ip);
    InterfaceName name;
    ethernet_name(name, lan);
    if (live_address(name, out))
        return;
    uint8_t dev[4];
    get_dev_ip(lan, dev);
    memcpy(out, dev, 4);
    out[4] = kFallback;
}

} // namespace

VORN_EXPORT void get_real_ip(int lan, void *ip) { real_ip(lan, ip); }

VORN_EXPORT void get_real_ip2(int lan, void *ip) { real_ip(lan, ip); }

VORN_EXPORT void get_real_br_ip(void *ip)
{
    if (ip == nullptr)
        return;
    uint8_t *out = static_cast<uint8_t *>(ip);
    if (live_address("br0", out))
        return;
    uint8_t stored[4] = {0, 0, 0, 0};
    get_ip(0, stored);
    memcpy(out, stored, 4);
    out[4] = kFallback;
}

VORN_EXPORT void get_real_netmask(int lan, void *mask)
{
    if (mask == nullptr)
        return;
    uint8_t *out = static_cast<uint8_t *>(mask);
    memset(out, 0, 4);
    InterfaceName name;
    ethernet_name(name, lan);
    interface_address(name, SIOCGIFNETMASK, out);
}

VORN_EXPORT void get_real_gateway(int lan, void *gw)
{
    if (gw == nullptr)
        return;
    uint8_t *out = static_cast<uint8_t *>(gw);
    memset(out, 0, 4);
    FILE *table = vorn::base::fopen_regular("/proc/net/route", O_RDONLY, 0, "r", vorn::base::Links::follow);
    if (table == nullptr)
        return;
    InterfaceName name;
    ethernet_name(name, lan);
    scan_default_route(table, name, out);
    fclose(table);
}
