// vorncfg stp: the spanning tree as the protocol module runs it, through the
// library's U_Stp operations. A failed operation prints its result text.
#include "tools/commands.h"
#include "tools/outcome.h"
#include "config_text/rule_value.h"
#include "tools/stored_items.h"
#include "tools/value_text.h"

#include "vorncfg/ring_stp.h"

#include <stdio.h>
#include <string.h>

#include <string>

namespace vorn::tool {

// These are the words run_stp compares with its first argument; a subcommand added there belongs
// here too.
const char kStpCommandWords[] = "show set apply help";

namespace {

// The code is noted before fail() so that the JSON failure object can carry it as "result" beside
// the text. The status is kRefused for every code, a socket that could not be opened included.
int failed(const char *what, uint32_t rc)
{
    note_module_result(rc);
    return fail(kRefused, "stp: %s: %s (result %u)", what, result_text(rc).c_str(), rc);
}

const char *state_name(uint8_t code)
{
    static const char *const names[] = {"disabled", "blocking", "listening", "learning", "forwarding"};
    // The bound has to match the number of names. Code 4 gives "forwarding" and code 5 "unknown";
    // the JSON view prints the raw code as well, so an unnamed one can still be seen there.
    return code < 5 ? names[code] : "unknown";
}

// Works like state_name, with codes 0..4 as the index into the names.
const char *role_name(uint8_t code)
{
    static const char *const names[] = {"disabled", "root", "designated", "alternate", "backup"};
    return code < 5 ? names[code] : "unknown";
}

std::string mac_text(const uint8_t m[6])
{
    // Six pairs of digits, five colons and the closing null make exactly 18.
    char text[18];
    snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    return text;
}

// A bridge id the way Linux bridge tools print it: priority in hex, a dot, the MAC.
std::string bridge_id(uint16_t priority, const uint8_t m[6])
{
    // Priority 32768 with MAC 00:11:22:33:44:55 gives 8000.001122334455, 17 characters and the
    // null.
    char text[32];
    snprintf(text, sizeof text, "%04x.%02x%02x%02x%02x%02x%02x", priority, m[0], m[1], m[2], m[3], m[4], m[5]);
    return text;
}

// Holds two sets of timers and priorities: the plain names are this bridge's own settings, and the
// root_ names are what the module reports for the root. The two can differ, so the views keep them
// apart.
struct Bridge {
    uint8_t enable, debug, version, forward_delay, hello_time, max_age;
    uint16_t priority;
    uint8_t root_hello_time, root_forward_delay, root_max_age, root_port;
    uint16_t root_priority;
    uint8_t root_mac[6];
    uint32_t root_path_cost, tcn, last_tcn;
};

// One port's values as the module gives them. The flags stay numbers and are printed as such.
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

// READ returns at the first failing call and leaves the text of that call in *what, for example
// "U_StpGetEbl(&b.enable)". On success *what is untouched. The fields after a failure are not
// filled, so the caller must not print b then.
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

// p counts from 0 here, so LAN1 is port 0; the views add 1 for the user. Failures are reported as
// in read_bridge.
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
    // In this row and the next two, the left column is the root's timer and the right one,
    // labelled "bridge", is this unit's own setting.
    printf(" max age              %-20u bridge max age       %u\n", b.root_max_age, b.max_age);
    printf(" hello time           %-20u bridge hello time    %u\n", b.root_hello_time, b.hello_time);
    printf(" forward delay        %-20u bridge forward delay %u\n", b.root_forward_delay, b.forward_delay);
    printf(" designated root      %-20s root port            %u\n", bridge_id(b.root_priority, b.root_mac).c_str(),
           b.root_port);
    printf(" root path cost       %-20u topology changes     %u\n", b.root_path_cost, b.tcn);
    printf(" last change          %u\n", b.last_tcn);
    for (unsigned p = 0; p < U_LPORT_COUNT; p++) {
        const Port &s = ports[p];
        printf("\nport %u (LAN%u)\n", p + 1, p + 1);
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

// Prints one object with the members bridge, root and ports. The strings need no escaping, because
// they come from the fixed name lists or are hexadecimal text.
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
        // The comma goes in front of each port but the first, so the list needs no special case at
        // its end.
        printf("%s\n  {\"port\":%u,\"lan\":\"LAN%u\",\"state\":\"%s\",\"state_code\":%u,\"role\":\"%s\",\"role_code\":%u,"
               "\"path_cost\":%u,\"priority\":%u,\"edge\":%u,\"p2p\":%u,\"non_stp\":%u,\"mcheck\":%u,"
               "\"designated_bridge\":\"%s\",\"designated_bridge_priority\":%u,\"designated_bridge_mac\":\"%s\","
               "\"designated_port\":%u,\"designated_port_priority\":%u,\"designated_cost\":%u,\"uptime\":%u,"
               "\"bpdu\":{\"rx_config\":%u,\"tx_config\":%u,\"rx_rst\":%u,\"tx_rst\":%u,\"rx_tcn\":%u,"
               "\"tx_tcn\":%u}}",
               p ? "," : "", p + 1, p + 1, state_name(s.state), s.state, role_name(s.role), s.role, s.path_cost, s.priority,
               s.edge, s.p2p, s.nonstp, s.mcheck, bridge_id(s.des_bridge_priority, s.des_bridge_mac).c_str(),
               s.des_bridge_priority, mac_text(s.des_bridge_mac).c_str(), s.des_port_id, s.des_port_priority,
               s.des_path_cost, s.uptime, s.rx_cfg, s.tx_cfg, s.rx_rst, s.tx_rst, s.rx_tcn, s.tx_tcn);
    }
    printf("\n ]}\n");
}

int show(bool json)
{
    Bridge b{};
    // Cleared at the start, like b, so that no field is indeterminate if the reads stop early.
    Port ports[U_LPORT_COUNT] = {};
    const char *what = "";
    uint32_t rc = read_bridge(b, &what);
    // rc is tested before each port, so a failure in the bridge or in an earlier port ends the
    // reading with its code and its call text intact.
    for (unsigned p = 0; rc == U_ERR_NONE && p < U_LPORT_COUNT; p++)
        rc = read_port(static_cast<uint8_t>(p), ports[p], &what);
    if (rc != U_ERR_NONE) {
        std::string call(what);
        // Cuts the arguments off the call text: "U_StpGetPortRole(p, &s.role)" is reported as
        // "U_StpGetPortRole". The text is a string literal, so it is still valid after read_port
        // has returned.
        return failed(call.substr(0, call.find('(')).c_str(), rc);
    }
    if (json)
        print_json(b, ports);
    else
        print_text(b, ports);
    return kOk;
}

// The values `set` reaches: bridge values take VALUE, port values PORT VALUE.
// A value with a row in the rule table's STP section is held to its range
// (the key of port 1 stands for both ports); the rest to the width the
// operation takes.
struct Setting {
    const char *name;
    bool per_port;
    const char *rule_key; // STP row, or null
    uint32_t max;         // without a row
    uint32_t step;        // the module keeps multiples of it; 0: the stored item's step
    // One of the two pointers is set in each row, this one when per_port is false and the other
    // when it is true. set calls it without a null test, so a new row has to keep to that.
    uint32_t (*bridge)(uint32_t value);
    uint32_t (*port)(uint8_t port, uint32_t value);
};

// The operations take 8-bit values where the table carries 32-bit ones; the
// range has been checked before the narrowing.
template <uint32_t (*Set)(uint8_t)> uint32_t bridge8(uint32_t v) { return Set(static_cast<uint8_t>(v)); }
// The operation is a template argument, so each use yields a plain function of the table's type.
// U_StpSetPortPathCost goes into the table directly, as its value is not narrowed.
template <uint32_t (*Set)(uint8_t, uint8_t)> uint32_t port8(uint8_t p, uint32_t v)
{
    return Set(p, static_cast<uint8_t>(v));
}
uint32_t bridge_priority(uint32_t v) { return U_StpSetPriority(static_cast<uint16_t>(v)); }

// clang-format off
const Setting kSettings[] = {
    {"enable",        false, "stp_enable",          255,         1,           bridge8<U_StpSetEbl>,          nullptr},
    {"debug",         false, nullptr,               255,         1,           bridge8<U_StpSetDebug>,        nullptr},
    {"force_version", false, nullptr,               255,         1,           bridge8<U_StpSetForceVersion>, nullptr},
    {"forward_delay", false, "stp_forward_delay",   255,         1,           bridge8<U_StpSetFrwrdDly>,     nullptr},
    {"hello_time",    false, "stp_hello_time",      255,         1,           bridge8<U_StpSetHelloTime>,    nullptr},
    {"max_age",       false, "stp_maximum_age",     255,         1,           bridge8<U_StpSetMaxAge>,       nullptr},
    {"priority",      false, "stp_priority",        65535,       0,           bridge_priority,               nullptr},
    {"path_cost",     true,  "stp_port1_path_cost", 0xFFFFFFFFu, 1,           nullptr, U_StpSetPortPathCost},
    {"port_priority", true,  "stp_port1_priority",  255,         16,          nullptr, port8<U_StpSetPortPriority>},
    {"mcheck",        true,  nullptr,               255,         1,           nullptr, port8<U_StpSetPortMcheck>},
    {"edge",          true,  "stp_port1_edge",      255,         1,           nullptr, port8<U_StpSetPortEdge>},
    {"non_stp",       true,  nullptr,               255,         1,           nullptr, port8<U_StpSetPortNonstp>},
    {"p2p",           true,  nullptr,               255,         1,           nullptr, port8<U_StpSetPortP2p>},
};
// clang-format on

// The multiples the module keeps of a setting: the bridge priority's are its
// stored item's, from the catalogue, so the tool and the stored item's check
// hold one step.
uint32_t setting_step(const Setting &s)
{
    if (s.step != 0)
        return s.step;
    Param p;
    return find_param("StpPriority", p) && p.d.step > 0 ? p.d.step : 1;
}

// The setting's allowed range: its rule row's, or 0..max.
void setting_range(const Setting &s, uint32_t &min, uint32_t &max)
{
    min = 0;
    max = s.max;
    if (s.rule_key == nullptr)
        return;
    int row = findItemIndex("STP", s.rule_key);
    if (row < 0)
        return;
    config_text::rule_range(data_list[row], min, max);
}

int set(int argc, char **argv, bool json)
{
    if (argc < 1)
        return usage("stp set needs a name and a value");
    const Setting *s = nullptr;
    for (const Setting &k : kSettings)
        if (strcmp(k.name, argv[0]) == 0)
            s = &k;
    if (s == nullptr)
        return fail(kRefused, "stp: unknown value '%s'; stp set takes %s", argv[0], stp_setting_names().c_str());
    int want = s->per_port ? 3 : 2;
    if (argc != want)
        return usage("stp set %s takes %s", s->name, s->per_port ? "a port (1 or 2) and a value" : "a value");
    uint32_t port = 0, value = 0, min = 0, max = 0;
    if (s->per_port && (!read_number(argv[1], U_LPORT_COUNT, port) || port < 1))
        return fail(kRefused, "stp: %s: port '%s' is not 1 (LAN1) or 2 (LAN2); nothing sent", s->name, argv[1]);
    setting_range(*s, min, max);
    if (!read_number(argv[want - 1], max, value) || value < min)
        return fail(kRefused, "stp: %s: '%s' is outside %u..%u; nothing sent", s->name, argv[want - 1], min, max);
    uint32_t rc = s->per_port ? s->port(static_cast<uint8_t>(port - 1), value) : s->bridge(value);
    if (rc != U_ERR_NONE)
        return failed(s->name, rc);
    uint32_t step = setting_step(*s);
    uint32_t sent = value - value % step;
    if (json)
        printf("{\"name\":\"%s\",%s\"sent\":%u}\n", s->name,
               s->per_port ? ("\"port\":" + std::to_string(port) + ",").c_str() : "", sent);
    else if (sent != value)
        printf("stp %s: sent %u (the module takes multiples of %u)\n", s->name, sent, step);
    return kOk;
}

int apply(int argc, char **argv, bool json)
{
    bool force = argc >= 1 && strcmp(argv[0], "--force") == 0;
    if (force) {
        argc--;
        argv++;
    }
    uint32_t debug = 0;
    if (argc > 1 || (argc == 1 && !read_number(argv[0], 255, debug)))
        return usage("stp apply takes --force and a debug flag 0..255, both optional");
    if (int rc = check_stored_items("stp apply", ring_stp::kStpStartUp, ring_stp::kStpItems, force))
        return rc;
    // The restart reports nothing of its own: ask the module first, so that
    // an unreachable module is a visible failure rather than a silent one.
    uint8_t enabled = 0;
    uint32_t rc = U_StpGetEbl(&enabled);
    if (rc != U_ERR_NONE)
        return failed("apply", rc);
    U_StpRestart(static_cast<uint8_t>(debug));
    if (int status = start_up_store_result("stp apply"))
        return status;
    // Whether the tree is on goes last, once its values are in place.
    rc = U_StpInitFromFlash();
    if (int status = start_up_store_result("stp apply"))
        return status;
    if (rc != U_ERR_NONE)
        return failed("apply", rc);
    if (json)
        printf("{\"applied\":true,\"forced\":%s}\n", force ? "true" : "false");
    return kOk;
}

// The help, its ranges from the same rows as the checks.
void print_help()
{
    printf("usage: vorncfg [--json] stp SUBCOMMAND [ARGS]\n"
           "  show                      the bridge, the root and each port (1 LAN1, 2 LAN2)\n"
           "  set NAME VALUE            a bridge value in the protocol module\n"
           "  set NAME PORT VALUE       a port value, PORT 1 (LAN1) or 2 (LAN2)\n"
           "  apply [--force] [DEBUG]   send every stored spanning-tree item (StpState and\n"
           "                            the Stp* parameters); refused, nothing sent, when\n"
           "                            one is erased or out of range unless --force\n"
           "  help                      this text\n"
           "values (a value outside its range is refused and nothing is sent; times in s):\n");
    for (const Setting &k : kSettings) {
        uint32_t min = 0, max = 0;
        setting_range(k, min, max);
        std::string note;
        if (setting_step(k) > 1)
            note = " (sent as a multiple of " + std::to_string(setting_step(k)) + ")";
        printf("  %-14s %-5s %u..%u%s\n", k.name, k.per_port ? "port" : "", min, max, note.c_str());
    }
}

} // namespace

// Lists the names in table order with single spaces between them, for messages such as the one for
// an unknown name in set.
std::string stp_setting_names()
{
    std::string out;
    for (const Setting &s : kSettings)
        out += std::string(out.empty() ? "" : " ") + s.name;
    return out;
}

// argv[0] is the subcommand, and set and apply get what follows it. A missing or unknown word
// falls through to the usage error at the end.
int run_stp(int argc, char **argv, bool json)
{
    if (argc >= 1 && strcmp(argv[0], "help") == 0) {
        print_help();
        return kOk;
    }
    // show takes no arguments; with an extra one it is not matched here and ends as a usage error.
    if (argc >= 1 && strcmp(argv[0], "show") == 0 && argc == 1)
        return show(json);
    if (argc >= 1 && strcmp(argv[0], "set") == 0)
        return set(argc - 1, argv + 1, json);
    if (argc >= 1 && strcmp(argv[0], "apply") == 0)
        return apply(argc - 1, argv + 1, json);
    return usage("stp takes show, set NAME [PORT] VALUE, apply [--force] [DEBUG] or help");
}

} // namespace vorn::tool
