// vorncfg net: the network settings in force on each LAN and the name
// servers in use, as the unit's pages and the configuration export see them.
#include <vorncfg/store.h>
#include <vorncfg/util.h>

#include "tools/commands.h"
#include "tools/outcome.h"

#include <stdio.h>
#include <string.h>

#include <string>

namespace vorn::tool {

namespace {

constexpr int kServers = 5; // name-server indexes 0..4

struct Lan {
    const char *label;
    int index;
    char conf[80];
    // get_network_conf's fields, for scripts
    char dhcp[4], ip[16], netmask[16], gateway[16];
};

bool read_conf(Lan &lan)
{
    get_network_conf(lan.conf, lan.index);
    return sscanf(lan.conf, "DHCP %3[^,], IP %15[^,], Netmask %15[^,], Gateway %15s", lan.dhcp, lan.ip,
                  lan.netmask, lan.gateway) == 4;
}

// The query leaves its result alone when it finds nothing; an unset stored
// entry reads 0.0.0.0, an erased one 255.255.255.255: neither is in use.
bool name_server(int index, unsigned char out[4])
{
    static const unsigned char kNone[4] = {0, 0, 0, 0}, kErased[4] = {255, 255, 255, 255};
    memset(out, 0, 4);
    get_dev_dns_ip(index, out);
    return memcmp(out, kNone, 4) != 0 && memcmp(out, kErased, 4) != 0;
}

} // namespace

int run_net(int argc, char **argv, bool json)
{
    (void)argv;
    if (argc != 0)
        return usage("net takes no arguments");
    // Bridged LANs share one address: one line for both.
    unsigned mode = get_lan_mode_select();
    // A store that cannot be read would show zeros for every value, each
    // after its own wait: say so once, at the first.
    if (int store = vorn_store_status())
        return fail(kStore, "the unit's network settings could not be read: %s", store_error_text(store));
    Lan lans[2] = {{mode == 1 ? "LAN1+LAN2" : "LAN1", 0, {}, {}, {}, {}, {}},
                   {"LAN2", 1, {}, {}, {}, {}, {}}};
    int count = mode == 1 ? 1 : 2;

    std::string out = json ? "{\"lan_mode\":" + std::to_string(mode) + ",\"lans\":[" : "";
    for (int i = 0; i < count; i++) {
        Lan &lan = lans[i];
        bool parsed = read_conf(lan);
        if (!json) {
            out += std::string(lan.label) + ": " + lan.conf + "\n";
            continue;
        }
        if (!parsed)
            return fail(kRefused, "unexpected network summary '%s'", lan.conf);
        out += std::string(i ? "," : "") + "{\"lan\":\"" + lan.label + "\",\"dhcp\":" +
               (strcmp(lan.dhcp, "on") == 0 ? "true" : "false") + ",\"ip\":\"" + lan.ip +
               "\",\"netmask\":\"" + lan.netmask + "\",\"gateway\":\"" + lan.gateway + "\"}";
    }
    if (json)
        out += "],\"dns\":[";
    bool first = true;
    for (int i = 0; i < kServers; i++) {
        unsigned char a[4];
        if (!name_server(i, a))
            continue;
        char text[16];
        snprintf(text, sizeof text, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
        std::string name = "DNS" + std::to_string(i + 1);
        if (json)
            out += std::string(first ? "" : ",") + "{\"server\":\"" + name + "\",\"ip\":\"" + text + "\"}";
        else
            out += name + ": " + text + "\n";
        first = false;
    }
    if (json)
        out += "]}\n";
    fputs(out.c_str(), stdout);
    return kOk;
}

} // namespace vorn::tool
