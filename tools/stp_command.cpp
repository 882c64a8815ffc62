// vorncfg stp: the spanning tree as the protocol module runs it, through the
// library's U_Stp operations. A failed operation prints its result text.
#include "tools/commands.h"

#include "vorncfg/ring_stp.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace vorn::tool {
namespace {

constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

int failed(const char *what, uint32_t rc)
{
    // Several transport codes have no text of their own; the number tells them apart.
    fprintf(stderr, "vorncfg: stp: %s: %s (result %u)\n", what, U_ErrGetMsg(static_cast<uint16_t>(rc)), rc);
    return kRefused;
}

const char *state_name(uint8_t code)
{
    static const char *const names[] = {"disabled", "blocking", "listening", "learning", "forwarding"};
    return code < 5 ? names[code] : "unknown";
}

const char *role_name(uint8_t code)
{
    static const char *const names[] = {"disabled", "root", "designated", "alternate", "backup"};
    return code < 5 ? names[code] : "unknown";
}

std::string mac_text(const uint8_t m[6])
{
    char text[18];
    snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    return text;
}

// A bridge id the way Linux bridge tools print it: priority in hex, a dot, the MAC.
std::string bridge_id(uint16_t priority, const uint8_t m[6])
{
    char text[32];
    snprintf(text, sizeof text, "%04x.%02x%02x%02x%02x%02x%02x", priority, m[0], m[1], m[2], m[3], m[4], m[5]);
    return text;
}

struct Bridge {
    uint8_t enable, debug, version, forward_delay, hello_time, max_age;
    uint16_t priority;
    uint8_t root_hello_time, root_forward_delay, root_max_age, root_port;
    uint16_t root_priority;
    uint8_t root_mac[6];
    uint32_t root_path_cost, tcn, last_tcn;
};

struct Port {
    uint32_t path_cost, des_path_cost, uptime, rx_cfg, tx_cfg, rx_rst, tx_rst, rx_tcn, tx_tcn;
    uint8_t priority, edge, p2p, nonstp, mcheck, state, role, des_port_priority, des_port_id;
    uint16_t des_bridge_priority;
    uint8_t des_bridge_mac[6];
};

// Reads everything first: a view is printed whole or not at all.
#define READ(call)                                                                                                \
    do {                                                                                                          \
        uint32_t rc_ = (call);                                                                                    \
        if (rc_ != U_ERR_NONE) {                                                                                  \
            *what = #call;                                                                                        \
            return rc_;                                                                                           \
        }                                                                                                         \
    } while (0)

uint32_t read_bridge(Bridge &b, const char **what)
{
    READ(U_StpGetEbl(&b.enable));
    READ(U_StpGetDebug(&b.debug));
    READ(U_StpGetForceVersion(&b.version));
    READ(U_StpGetFrwrdDly(&b.forward_delay));
    READ(U_StpGetHelloTime(&b.hello_time));
    READ(U_StpGetMaxAge(&b.max_age));
    READ(U_StpGetPriority(&b.priority));
    READ(U_StpGetRootHelloTime(&b.root_hello_time));
    READ(U_StpGetRootFrwrdDly(&b.root_forward_delay));
    READ(U_StpGetRootMaxAge(&b.root_max_age));
    READ(U_StpGetRootPriority(&b.root_priority));
    READ(U_StpGetRootMac(b.root_mac));
    READ(U_StpGetRootPort(&b.root_port));
    READ(U_StpGetRootPathCost(&b.root_path_cost));
    READ(U_StpGetNumTcn(&b.tcn));
    READ(U_StpGetLastTcn(&b.last_tcn));
    return U_ERR_NONE;
}

uint32_t read_port(uint8_t p, Port &s, const char **what)
{
    READ(U_StpGetPortState(p, &s.state));
    READ(U_StpGetPortRole(p, &s.role));
    READ(U_StpGetPortPathCost(p, &s.path_cost));
    READ(U_StpGetPortPriority(p, &s.priority));
    READ(U_StpGetPortEdge(p, &s.edge));
    READ(U_StpGetPortP2p(p, &s.p2p));
    READ(U_StpGetPortNonstp(p, &s.nonstp));
    READ(U_StpGetPortMcheck(p, &s.mcheck));
    READ(U_StpGetPortDesBridgePriority(p, &s.des_bridge_priority));
    READ(U_StpGetPortDesBridgeMac(p, s.des_bridge_mac));
    READ(U_StpGetPortDesPortPriority(p, &s.des_port_priority));
    READ(U_StpGetPortDesPortId(p, &s.des_port_id));
    READ(U_StpGetPortDesPathCost(p, &s.des_path_cost));
    READ(U_StpGetPortUptime(p, &s.uptime));
    READ(U_StpGetPortRxCfg(p, &s.rx_cfg));
    READ(U_StpGetPortTxCfg(p, &s.tx_cfg));
    READ(U_StpGetPortRxRst(p, &s.rx_rst));
    READ(U_StpGetPortTxRst(p, &s.tx_rst));
    READ(U_StpGetPortRxTcn(p, &s.rx_tcn));
    READ(U_StpGetPortTxTcn(p, &s.tx_tcn));
    return U_ERR_NONE;
}

#undef READ

void print_text(const Bridge &b, const Port ports[U_LPORT_COUNT])
{
    printf("bridge\n");
    printf(" spanning tree        %-20s force version        %u\n", b.enable ? "enabled" : "disabled", b.version);
    printf(" priority             %-20u debug                %u\n", b.priority, b.debug);
    printf(" max age              %-20u bridge max age       %u\n", b.root_max_age, b.max_age);
    printf(" hello time           %-20u bridge hello time    %u\n", b.root_hello_time, b.hello_time);
    printf(" forward delay        %-20u bridge forward delay %u\n", b.root_forward_delay, b.forward_delay);
    printf(" designated root      %-20s root port            %u\n", bridge_id(b.root_priority, b.root_mac).c_str(),
           b.root_port);
    printf(" root path cost       %-20u topology changes     %u\n", b.root_path_cost, b.tcn);
    printf(" last change          %u\n", b.last_tcn);
    for (unsigned p = 0; p < U_LPORT_COUNT; p++) {
        const Port &s = ports[p];
        printf("\nport %u\n", p);
        printf(" state                %-20s role                 %s\n", state_name(s.state), role_name(s.role));
        printf(" path cost            %-20u priority             %u\n", s.path_cost, s.priority);
        printf(" designated bridge    %-20s designated cost      %u\n",
               bridge_id(s.des_bridge_priority, s.des_bridge_mac).c_str(), s.des_path_cost);
        printf(" designated port      %-20u designated priority  %u\n", s.des_port_id, s.des_port_priority);
        printf(" edge                 %-20u point-to-point       %u\n", s.edge, s.p2p);
        printf(" non-stp              %-20u mcheck               %u\n", s.nonstp, s.mcheck);
        printf(" uptime               %u\n", s.uptime);
        printf(" bpdu received        config %u, rst %u, tcn %u\n", s.rx_cfg, s.rx_rst, s.rx_tcn);
        printf(" bpdu sent            config %u, rst %u, tcn %u\n", s.tx_cfg, s.tx_rst, s.tx_tcn);
    }
}

void print_json(const Bridge &b, const Port ports[U_LPORT_COUNT])
{
    printf("{\"bridge\":{\"enabled\":%s,\"force_version\":%u,\"priority\":%u,\"max_age\":%u,\"hello_time\":%u,"
           "\"forward_delay\":%u,\"debug\":%u},\n",
           b.enable ? "true" : "false", b.version, b.priority, b.max_age, b.hello_time, b.forward_delay, b.debug);
    printf(" \"root\":{\"id\":\"%s\",\"priority\":%u,\"mac\":\"%s\",\"port\":%u,\"path_cost\":%u,\"max_age\":%u,"
           "\"hello_time\":%u,\"forward_delay\":%u,\"topology_changes\":%u,\"last_change\":%u},\n",
           bridge_id(b.root_priority, b.root_mac).c_str(), b.root_priority, mac_text(b.root_mac).c_str(),
           b.root_port, b.root_path_cost, b.root_max_age, b.root_hello_time, b.root_forward_delay, b.tcn,
           b.last_tcn);
    printf(" \"ports\":[");
    for (unsigned p = 0; p < U_LPORT_COUNT; p++) {
        const Port &s = ports[p];
        printf("%s\n  {\"port\":%u,\"state\":\"%s\",\"state_code\":%u,\"role\":\"%s\",\"role_code\":%u,"
               "\"path_cost\":%u,\"priority\":%u,\"edge\":%u,\"p2p\":%u,\"non_stp\":%u,\"mcheck\":%u,"
               "\"designated_bridge\":\"%s\",\"designated_bridge_priority\":%u,\"designated_bridge_mac\":\"%s\","
               "\"designated_port\":%u,\"designated_port_priority\":%u,\"designated_cost\":%u,\"uptime\":%u,"
               "\"bpdu\":{\"rx_config\":%u,\"tx_config\":%u,\"rx_rst\":%u,\"tx_rst\":%u,\"rx_tcn\":%u,"
               "\"tx_tcn\":%u}}",
               p ? "," : "", p, state_name(s.state), s.state, role_name(s.role), s.role, s.path_cost, s.priority,
               s.edge, s.p2p, s.nonstp, s.mcheck, bridge_id(s.des_bridge_priority, s.des_bridge_mac).c_str(),
               s.des_bridge_priority, mac_text(s.des_bridge_mac).c_str(), s.des_port_id, s.des_port_priority,
               s.des_path_cost, s.uptime, s.rx_cfg, s.tx_cfg, s.rx_rst, s.tx_rst, s.rx_tcn, s.tx_tcn);
    }
    printf("\n ]}\n");
}

int show(bool json)
{
    Bridge b{};
    Port ports[U_LPORT_COUNT] = {};
    const char *what = "";
    uint32_t rc = read_bridge(b, &what);
    for (unsigned p = 0; rc == U_ERR_NONE && p < U_LPORT_COUNT; p++)
        rc = read_port(static_cast<uint8_t>(p), ports[p], &what);
    if (rc != U_ERR_NONE) {
        std::string call(what);
        return failed(call.substr(0, call.find('(')).c_str(), rc);
    }
    if (json)
        print_json(b, ports);
    else
        print_text(b, ports);
    return kOk;
}

// The values `set` reaches: bridge values take VALUE, port values PORT VALUE.
struct Setting {
    const char *name;
    bool per_port;
    uint32_t max;
    uint32_t (*bridge)(uint32_t value);
    uint32_t (*port)(uint8_t port, uint32_t value);
};

// The operations take 8-bit values where the table carries 32-bit ones; the
// row's maximum has been checked before the narrowing.
template <uint32_t (*Set)(uint8_t)> uint32_t bridge8(uint32_t v) { return Set(static_cast<uint8_t>(v)); }
template <uint32_t (*Set)(uint8_t, uint8_t)> uint32_t port8(uint8_t p, uint32_t v)
{
    return Set(p, static_cast<uint8_t>(v));
}
uint32_t bridge_priority(uint32_t v) { return U_StpSetPriority(static_cast<uint16_t>(v)); }

const Setting kSettings[] = {
    {"enable",        false, 255,         bridge8<U_StpSetEbl>,          nullptr},
    {"debug",         false, 255,         bridge8<U_StpSetDebug>,        nullptr},
    {"force_version", false, 255,         bridge8<U_StpSetForceVersion>, nullptr},
    {"forward_delay", false, 255,         bridge8<U_StpSetFrwrdDly>,     nullptr},
    {"hello_time",    false, 255,         bridge8<U_StpSetHelloTime>,    nullptr},
    {"max_age",       false, 255,         bridge8<U_StpSetMaxAge>,       nullptr},
    {"priority",      false, 65535,       bridge_priority,               nullptr},
    {"path_cost",     true,  0xFFFFFFFFu, nullptr,                       U_StpSetPortPathCost},
    {"port_priority", true,  255,         nullptr,                       port8<U_StpSetPortPriority>},
    {"mcheck",        true,  255,         nullptr,                       port8<U_StpSetPortMcheck>},
    {"edge",          true,  255,         nullptr,                       port8<U_StpSetPortEdge>},
    {"non_stp",       true,  255,         nullptr,                       port8<U_StpSetPortNonstp>},
    {"p2p",           true,  255,         nullptr,                       port8<U_StpSetPortP2p>},
};

bool parse_number(const char *text, uint32_t max, uint32_t &out)
{
    if (text[0] == '\0' || text[0] == '-' || text[0] == '+')
        return false;
    char *end = nullptr;
    errno = 0;
    unsigned long long v = strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || v > max)
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

int set(int argc, char **argv)
{
    if (argc < 1) {
        fprintf(stderr, "vorncfg: stp set needs a name and a value\nTry 'vorncfg help'.\n");
        return kUsage;
    }
    const Setting *s = nullptr;
    for (const Setting &k : kSettings)
        if (strcmp(k.name, argv[0]) == 0)
            s = &k;
    if (s == nullptr) {
        fprintf(stderr, "vorncfg: stp: unknown value '%s' (see 'vorncfg help')\n", argv[0]);
        return kRefused;
    }
    int want = s->per_port ? 3 : 2;
    if (argc != want) {
        fprintf(stderr, "vorncfg: stp set %s takes %s\n", s->name, s->per_port ? "a port and a value" : "a value");
        return kUsage;
    }
    uint32_t port = 0, value = 0;
    if (s->per_port && !parse_number(argv[1], 255, port)) {
        fprintf(stderr, "vorncfg: stp: %s: port '%s' is not a number 0..255\n", s->name, argv[1]);
        return kRefused;
    }
    if (!parse_number(argv[want - 1], s->max, value)) {
        fprintf(stderr, "vorncfg: stp: %s: '%s' is not a number 0..%u\n", s->name, argv[want - 1], s->max);
        return kRefused;
    }
    uint32_t rc = s->per_port ? s->port(static_cast<uint8_t>(port), value) : s->bridge(value);
    return rc == U_ERR_NONE ? kOk : failed(s->name, rc);
}

int apply(int argc, char **argv)
{
    uint32_t debug = 0;
    if (argc > 1 || (argc == 1 && !parse_number(argv[0], 255, debug))) {
        fprintf(stderr, "vorncfg: stp apply takes an optional debug flag 0..255\n");
        return kUsage;
    }
    // The restart reports nothing of its own: ask the module first, so that
    // an unreachable module is a visible failure rather than a silent one.
    uint8_t enabled = 0;
    uint32_t rc = U_StpGetEbl(&enabled);
    if (rc != U_ERR_NONE)
        return failed("apply", rc);
    U_StpRestart(static_cast<uint8_t>(debug));
    return kOk;
}

} // namespace

int run_stp(int argc, char **argv, bool json)
{
    if (argc >= 1 && strcmp(argv[0], "show") == 0 && argc == 1)
        return show(json);
    if (argc >= 1 && strcmp(argv[0], "set") == 0)
        return set(argc - 1, argv + 1);
    if (argc >= 1 && strcmp(argv[0], "apply") == 0)
        return apply(argc - 1, argv + 1);
    fprintf(stderr, "vorncfg: stp takes show, set NAME [PORT] VALUE or apply [DEBUG]\nTry 'vorncfg help'.\n");
    return kUsage;
}

} // namespace vorn::tool
