// vorncfg erps: the ring protocol and its rings in the protocol module, through
// the library's U_Erps operations. Timers are shown and taken in ms.
#include "tools/commands.h"
#include "tools/outcome.h"
#include "tools/stored_items.h"
#include "tools/value_text.h"
#include "vorncfg/ring_stp.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace vorn::tool {

// Turns the words after "erps" into calls on the U_Erps operations and their result codes into
// output and an exit status. run_erps picks the branch; changing one field and writing a whole
// ring share kFields for names and field_value for reading, then part ways: the first calls the
// field's own operation, the second edits a record and sends it whole. Arguments are read before
// the module is asked, so a malformed one sends nothing. Module codes end in report, where 0 is
// success. Timers are ms at the command line but tens of ms in a ring record, so they are scaled
// on the way in and out.
const char kErpsCommandWords[] = "show create delete change write protocol value init dip help";

namespace {

const char kErpsHelp[] =
    "usage: vorncfg [--json] erps SUBCOMMAND [ARGS]\n"
    "  show                          the protocol state, global values and every ring\n"
    "  create VLAN | delete VLAN     make or remove the ring of R-APS VLAN 1..4094\n"
    "  change VLAN FIELD VALUE       one field of a ring\n"
    "  write VLAN FIELD=VALUE...     a whole ring, validated first; fields left out\n"
    "                                keep the ring's current values\n"
    "  protocol on|off               the ring protocol (refused while STP is on)\n"
    "  value log|sunring|uerps|heartbeat VALUE   a global value (heartbeat in ms)\n"
    "  init [--force]                load the stored ring and values (start-up);\n"
    "                                refused, nothing sent, when a stored ERPS item is\n"
    "                                erased or out of range unless --force\n"
    "  dip CONTROL ENABLE OWNER HOLD the DIP switch ring (each 0 or 1)\n"
    "fields: west, east (port; 255 or '-' for the virtual channel's side), owner,\n"
    "  rpl (1 west, 2 east), guard, holdoff, wtr (ms, multiples of 10), mel,\n"
    "  channel (1 west, 2 east, 0 none), tc, state (1 enabled); ports 1 (LAN1), 2 (LAN2)\n";

int usage(const std::string &why)
{
    // fail runs first so that the reason stands above the help text; its status is kept and handed
    // back for the caller to return.
    int status = fail(kUsage, "erps: %s", why.c_str());
    fputs(kErpsHelp, stderr);
    return status;
}

// Every operation's outcome: "done" on stdout when the module took it, the
// result in words on stderr when it did not.
int report(const char *what, uint32_t code, bool json)
{
    // Any code but 0 ends as kRefused, also for the reads made by show and dip. No JSON object is
    // printed then, so stdout stays empty and the words go through fail.
    if (code != 0) {
        note_module_result(code);
        return fail(kRefused, "erps %s: %s (%u)", what, result_text(code).c_str(), code);
    }
    if (json)
        printf("{\"result\":0,\"message\":\"done\"}\n");
    else
        printf("erps %s: done\n", what);
    return kOk;
}

bool number(const char *text, uint32_t max, uint32_t &out) { return read_number(text, max, out); }

bool vlan_arg(const char *text, uint16_t &vlan)
{
    // The bound is the width of the VLAN type, so the cast below loses nothing. The range 1..4094
    // of the help is not applied here: 5000 passes and goes on to the library operation. vlan
    // stays unset when false is returned, so callers must stop.
    uint32_t v;
    if (!number(text, 0xFFFF, v))
        return false;
    vlan = static_cast<uint16_t>(v);
    return true;
}

// A stored parameter's rule, from the catalogue: the values it takes.
void catalogue_range(const char *name, uint32_t &min, uint32_t &max)
{
    Param p;
    if (find_param(name, p)) {
        min = p.d.min;
        max = p.d.max;
    }
}

// The switch's ports as the catalogue counts them (its spanning-tree ports).
void switch_ports(uint32_t &first, uint32_t &last)
{
    Param p;
    if (find_param("StpPortPathCost", p) && p.d.index_count == 1) {
        first = p.d.index_first[0];
        last = p.d.index_last[0];
    }
}

// A ring is named by its R-APS VLAN, in the stored ring's rule: an id outside
// it never reaches the module. kOk, or kRefused with the reason said.
int check_ring_id(const char *what, uint16_t vlan)
{
    uint32_t min = 1, max = 4094;
    catalogue_range("ErpsRapsVlan", min, max);
    if (vlan >= min && vlan <= max)
        return kOk;
    return fail(kRefused, "erps %s: ring id %u is outside %u..%u; nothing sent", what, vlan, min, max);
}

// Chooses the branch of field_value: port also takes '-', ms wants steps of 10, mel takes its
// range from the rule table, and plain is a number 0..255, as is a port given in digits.
enum class Unit { plain, port, ms, mel };

// A field by its name: where it sits in the record and how the tool reads it.
struct Field {
    const char *name;
    Unit unit;
    // Takes the value as field_value left it, timers still in ms; the conversion to what the
    // operation wants belongs in the table's lambda.
    uint32_t (*change)(uint16_t ring, uint32_t value); // the single-field operation
};

// The timer operations differ in unit: guard and holdoff get the ms as typed, wtr gets tens of ms,
// so "wtr 5000" passes 500. The casts to uint8_t rely on field_value having held those fields to
// 255. Each name here needs its own branch in put_field, whose last else would otherwise store the
// new field as the ring state.
const Field kFields[] = {
    {"west", Unit::port, [](uint16_t r, uint32_t v) { return U_ErpsSetWestPort(r, static_cast<uint8_t>(v)); }},
    {"east", Unit::port, [](uint16_t r, uint32_t v) { return U_ErpsSetEastPort(r, static_cast<uint8_t>(v)); }},
    {"owner", Unit::plain, [](uint16_t r, uint32_t v) { return U_ErpsSetOwner(r, static_cast<uint8_t>(v)); }},
    {"rpl", Unit::plain, [](uint16_t r, uint32_t v) { return U_ErpsSetRplPort(r, static_cast<uint8_t>(v)); }},
    {"guard", Unit::ms, [](uint16_t r, uint32_t v) { return U_ErpsSetGuardTimer(r, v); }},
    {"holdoff", Unit::ms, [](uint16_t r, uint32_t v) { return U_ErpsSetHoldoffTimer(r, v); }},
    {"wtr", Unit::ms, [](uint16_t r, uint32_t v) { return U_ErpsSetWtrTimer(r, v / 10); }},
    {"mel", Unit::mel, [](uint16_t r, uint32_t v) { return U_ErpsSetMel(r, static_cast<uint8_t>(v)); }},
    {"channel", Unit::plain, [](uint16_t r, uint32_t v) { return U_ErpsSetVirtualChannelPort(r, static_cast<uint8_t>(v)); }},
    {"tc", Unit::plain, [](uint16_t r, uint32_t v) { return U_ErpsSetPropagateTc(r, static_cast<uint8_t>(v)); }},
    {"state", Unit::plain, [](uint16_t r, uint32_t v) { return U_ErpsSetRingState(r, static_cast<uint8_t>(v)); }},
};

// The match is exact, case included. The pointer leads into the constant table, so callers may
// keep it; nullptr means an unknown name.
const Field *field_named(const std::string &name)
{
    for (const Field &f : kFields)
        if (name == f.name)
            return &f;
    return nullptr;
}

// A timer must be whole tens of ms, so that nothing is cut off on the way.
bool field_value(const Field &f, const char *text, uint32_t &v, std::string &why)
{
    if (f.unit == Unit::port) {
        uint32_t first = 1, last = U_LPORT_COUNT;
        switch_ports(first, last);
        if (strcmp(text, "-") == 0) {
            v = U_ERPS_NO_PORT;
            return true;
        }
        if (number(text, 255, v) && (v == U_ERPS_NO_PORT || (v >= first && v <= last)))
            return true;
        why = "a port " + std::to_string(first) + ".." + std::to_string(last) + ", or 255 or '-' for none";
        return false;
    }
    if (f.unit == Unit::mel) {
        // The module takes a MEL above the stored items' range and refuses
        // it only when the ring runs: held to the range here.
        uint32_t min = 0, max = 255;
        catalogue_range("ErpsMel", min, max);
        if (!number(text, max, v) || v < min) {
            why = "a MEL " + std::to_string(min) + ".." + std::to_string(max);
            return false;
        }
        return true;
    }
    if (f.unit == Unit::ms) {
        if (!read_number(text, 0xFFFFFFFFu, v) || v % 10 != 0) {
            why = "a number of ms in steps of 10";
            return false;
        }
        return true;
    }
    if (!number(text, 255, v)) {
        why = "a number 0..255";
        return false;
    }
    return true;
}

// Expects a value that field_value has accepted, and changes just the one member, so the rest of
// the record stays as it was read.
void put_field(ErpsRingRecord &r, const Field &f, uint32_t v)
{
    std::string n = f.name;
    // Meaningless for the timers, which use v instead: a guard of 5000 gives 136 here, while the
    // record gets 5000 / 10 = 500.
    uint8_t b = static_cast<uint8_t>(v);
    if (n == "west") r.west_port = b;
    else if (n == "east") r.east_port = b;
    else if (n == "owner") r.owner = b;
    else if (n == "rpl") r.rpl_port = b;
    else if (n == "guard") r.guard_timer = v / 10;
    else if (n == "holdoff") r.holdoff_timer = v / 10;
    else if (n == "wtr") r.wtr_timer = v / 10;
    else if (n == "mel") r.mel = b;
    else if (n == "channel") r.virtual_channel = b;
    else if (n == "tc") r.propagate_tc = b;
    else r.ring_state = b;
}

std::string port_text(uint8_t port) { return port == U_ERPS_NO_PORT ? "-" : std::to_string(port); }

std::string ring_json(const ErpsRingRecord &r)
{
    char buf[320];
    // Timers go back to ms, a stored 50 showing as 500. snprintf cuts at the size of buf, which
    // would leave broken JSON, so a field added here must still fit in it.
    snprintf(buf, sizeof buf,
             "{\"vlan\":%u,\"west\":%u,\"east\":%u,\"owner\":%u,\"rpl\":%u,\"guard_ms\":%lu,"
             "\"holdoff_ms\":%lu,\"wtr_ms\":%lu,\"mel\":%u,\"channel\":%u,\"tc\":%u,\"state\":%u,"
             "\"running\":%u}",
             r.ring_id, r.west_port, r.east_port, r.owner, r.rpl_port, 10ul * r.guard_timer,
             10ul * r.holdoff_timer, 10ul * r.wtr_timer, r.mel, r.virtual_channel, r.propagate_tc,
             r.ring_state, r.module_area[0]);
    return buf;
}

int show(bool json)
{
    uint8_t protocol = 0, log = 0, sunring = 0, uerps = 0;
    uint32_t heartbeat = 0;
    // Each read is made only while the code is still 0, so the first failure is the one reported.
    // All values and rings are gathered before anything is printed, and a failure leaves no
    // half-written table or JSON.
    uint32_t code = U_ErpsGetGlobalState(&protocol);
    if (code == 0)
        code = U_ErpsGetLogState(&log);
    if (code == 0)
        code = U_ErpsGetSunRingState(&sunring);
    if (code == 0)
        code = U_ErpsGetUerpsState(&uerps);
    if (code == 0)
        code = U_ErpsGetHbTxinterval(&heartbeat);
    if (code != 0)
        return report("show", code, json);

    std::vector<ErpsRingRecord> rings;
    ErpsRingRecord r;
    // The record is both the position in the walk and its result: zeros start it, and each call
    // gets back the ring that the last one filled in. Clearing or changing r inside the loop would
    // lose the place.
    memset(&r, 0, sizeof r);
    uint32_t walk;
    // The module hands out each ring once; the bound only guards a broken one.
    while (rings.size() < 4094 && (walk = U_ErpsGetNextRing(&r)) == 0)
        rings.push_back(r);
    // U_ERR_RING_NOT_EXIST is the normal end, and with no rings it comes at the first call and
    // leaves an empty list. walk is always set here, since an empty list lets the loop make at
    // least one call.
    if (walk != 0 && walk != U_ERR_RING_NOT_EXIST)
        return report("show", walk, json);

    if (json) {
        printf("{\"protocol\":%u,\"log_state\":%u,\"sunring_state\":%u,\"uerps_state\":%u,"
               "\"heartbeat_ms\":%u,\"rings\":[",
               protocol, log, sunring, uerps, heartbeat);
        for (size_t i = 0; i < rings.size(); i++)
            printf("%s%s", i ? "," : "", ring_json(rings[i]).c_str());
        printf("]}\n");
        return kOk;
    }
    // A state other than 0 or 1 is shown as its number. The temporary string behind c_str() lives
    // until the printf is over.
    printf("protocol: %s\n", protocol == 1 ? "on" : protocol == 0 ? "off" : std::to_string(protocol).c_str());
    printf("log state: %u  SunRing state: %u  Uerps state: %u  heartbeat: %u ms\n", log, sunring, uerps,
           heartbeat);
    // The widths here and in the row format below must stay the same, or the columns drift apart.
    printf("%-5s %-4s %-4s %-5s %-3s %8s %10s %9s %-3s %-7s %-2s %-5s\n", "VLAN", "WEST", "EAST", "OWNER",
           "RPL", "GUARD_MS", "HOLDOFF_MS", "WTR_MS", "MEL", "CHANNEL", "TC", "STATE");
    // STATE joins two values: "off" unless ring_state is 1, then "run" if the first byte of
    // module_area is 1, else "on". The JSON form keeps them apart as state and running.
    for (const ErpsRingRecord &x : rings)
        printf("%-5u %-4s %-4s %-5u %-3u %8lu %10lu %9lu %-3u %-7u %-2u %-5s\n", x.ring_id,
               port_text(x.west_port).c_str(), port_text(x.east_port).c_str(), x.owner, x.rpl_port,
               10ul * x.guard_timer, 10ul * x.holdoff_timer, 10ul * x.wtr_timer, x.mel, x.virtual_channel,
               x.propagate_tc, x.ring_state == 1 ? (x.module_area[0] == 1 ? "run" : "on") : "off");
    return kOk;
}

int write_ring(int argc, char **argv, bool json)
{
    uint16_t vlan;
    if (argc < 2 || !vlan_arg(argv[0], vlan))
        return usage("write takes a VLAN and FIELD=VALUE pairs");
    if (int rc = check_ring_id("write", vlan))
        return rc;
    // Every pair is read before the module is asked anything.
    struct Pair {
        const Field *field;
        uint32_t value;
    };
    std::vector<Pair> pairs;
    for (int i = 1; i < argc; i++) {
        const char *eq = strchr(argv[i], '=');
        const Field *f = eq ? field_named(std::string(argv[i], static_cast<size_t>(eq - argv[i]))) : nullptr;
        if (f == nullptr)
            return usage("'" + std::string(argv[i]) + "' is not FIELD=VALUE with a known field");
        uint32_t v;
        std::string why;
        if (!field_value(*f, eq + 1, v, why))
            return fail(kRefused, "erps write: %s: '%s' is not %s; nothing sent", f->name, eq + 1, why.c_str());
        pairs.push_back({f, v});
    }
    ErpsRingRecord r;
    memset(&r, 0, sizeof r);
    r.ring_id = vlan;
    (void)U_ErpsGetRing(&r); // an unknown ring starts from zeros; the write then says it does not exist
    for (const Pair &p : pairs)
        put_field(r, *p.field, p.value);
    return report("write", U_ErpsSetRing(&r), json);
}

} // namespace

int run_erps(int argc, char **argv, bool json)
{
    if (argc < 1)
        return usage("no subcommand given");
    std::string sub = argv[0];
    argc--;
    argv++;
    uint16_t vlan;
    uint32_t v;
    if (sub == "help") {
        fputs(kErpsHelp, stdout);
        return kOk;
    }
    if (sub == "show")
        return argc == 0 ? show(json) : usage("show takes no arguments");
    if (sub == "create" || sub == "delete") {
        if (argc != 1 || !vlan_arg(argv[0], vlan))
            return usage(sub + " takes one VLAN id");
        if (int rc = check_ring_id(sub.c_str(), vlan))
            return rc;
        return report(sub.c_str(), U_ErpsSetRapsVlan(vlan, sub == "create" ? 1 : 0), json);
    }
    if (sub == "change") {
        const Field *f = argc == 3 ? field_named(argv[1]) : nullptr;
        if (f == nullptr || !vlan_arg(argv[0], vlan))
            return usage("change takes a VLAN, a field and a value");
        if (int rc = check_ring_id("change", vlan))
            return rc;
        std::string why;
        if (!field_value(*f, argv[2], v, why))
            return fail(kRefused, "erps change: %s: '%s' is not %s; nothing sent", f->name, argv[2], why.c_str());
        return report("change", f->change(vlan, v), json);
    }
    if (sub == "write")
        return write_ring(argc, argv, json);
    if (sub == "protocol") {
        if (argc != 1 || (strcmp(argv[0], "on") != 0 && strcmp(argv[0], "off") != 0))
            return usage("protocol takes on or off");
        return report("protocol", U_ErpsSetGlobalState(strcmp(argv[0], "on") == 0 ? 1 : 0), json);
    }
    if (sub == "value") {
        if (argc != 2 || !read_number(argv[1], 0xFFFFFFFFu, v))
            return usage("value takes a name and a number");
        std::string name = argv[0];
        if (name == "heartbeat")
            return report("value", U_ErpsSetBhTxInterval(v), json);
        if (v > 255)
            return usage(name + ": a number 0..255");
        uint8_t b = static_cast<uint8_t>(v);
        if (name == "log")
            return report("value", U_ErpsSetLogState(b), json);
        if (name == "sunring")
            return report("value", U_ErpsSetSunRingState(b), json);
        if (name == "uerps")
            return report("value", U_ErpsSetUerpsState(b), json);
        return usage("unknown value '" + name + "'");
    }
    if (sub == "init") {
        bool force = argc == 1 && strcmp(argv[0], "--force") == 0;
        if (argc > 1 || (argc == 1 && !force))
            return usage("init takes only --force");
        if (int rc = check_stored_items("erps init", ring_stp::kErpsStartUp, ring_stp::kErpsItems, force))
            return rc;
        uint32_t code = U_ErpsInitFromFlash();
        if (int rc = start_up_store_result("erps init"))
            return rc;
        return report("init", code, json);
    }
    if (sub == "dip") {
        uint32_t f[4];
        if (argc != 4)
            return usage("dip takes four flags");
        for (int i = 0; i < 4; i++)
            if (!number(argv[i], 1, f[i]))
                return usage("dip flags are 0 or 1");
        if (f[0] != 1) {
            if (json)
                printf("{\"result\":0,\"message\":\"nothing sent: DIP switch control is off\"}\n");
            else
                printf("erps dip: nothing sent: DIP switch control is off\n");
            return kOk;
        }
        // The DIP switch routine reports nothing of its own: ask the module
        // first, so that an unreachable module is a visible failure.
        uint8_t protocol = 0;
        if (uint32_t code = U_ErpsGetGlobalState(&protocol))
            return report("dip", code, json);
        return report("dip", U_ErpsDipSwitchConfigEnable(static_cast<uint8_t>(f[0]), static_cast<uint8_t>(f[1]),
                                                         static_cast<uint8_t>(f[2]), static_cast<uint8_t>(f[3]), 0),
                      json);
    }
    return usage("unknown subcommand '" + sub + "'");
}

} // namespace vorn::tool
