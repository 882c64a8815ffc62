// Spanning-tree control, checked where the protocol module sees it: the
// module's journal holds every socket, exchange and close with its bytes.
// Records are little-endian on both builds (the target is mipsel).
#include "tests/support/unit.h"

#include "ring_stp/start_up_items.h"
#include "vorncfg/param.h"
#include "vorncfg/ring_stp.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

using namespace vorn::test;

namespace {

// Calls the U_Stp functions and compares what reached the protocol module, as journal text, with
// literal exchanges. An exchange line gives set or get, the option number and the record in hex,
// and for an answered get the reply after the arrow; a per-port record starts with the port index.
// Where a table drives a test, reset_unit() precedes each row, so neither journal nor faults carry
// over. Named faults make the socket, the module or the store fail, and return codes, open
// descriptors and caller variables are checked. Restart and init tests store a configuration
// first, then expect it in the journal.
class StpTest : public UnitTest {};

// The whole journal, socket and close lines included. Tests that care just about the set and get
// lines compare module_exchanges() instead.
std::string module_journal() { return journal("module"); }

// Frames one exchange with its own socket and close. Comparing the whole journal with this also
// shows that nothing else was sent and that the socket was closed after use.
std::string one(const std::string &exchange) { return "socket\n" + exchange + "\nclose\n"; }

struct SetCase {
    const char *rule;
    std::function<uint32_t()> call;
    // The exchange line without its newline, which one() adds.
    const char *sent;
};

TEST_F(StpTest, setters_send_exactly_their_record_on_a_socket_of_their_own)
{
    // The port debug lambda captures this array by reference, so it has to outlive the loop over
    // cases. Its ten bytes follow the port index in the record and the flag 7 comes last: 01, 00
    // to 09, 07.
    const uint8_t block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Bridge priorities lose their low 12 bits: 4097 becomes 4096, 0x1000, sent low byte first as
    // 0010. Port priorities lose their low 4 bits: 255 becomes 240 (f0) and 15 becomes 0. The path
    // cost 200000 is 0x30d40, so its record is 01 for the port and then 400d0300.
    const SetCase cases[] = {
        {"enable", [] { return U_StpSetEbl(1); }, "set 1269 01"},
        {"debug", [] { return U_StpSetDebug(1); }, "set 1270 01"},
        {"forward delay", [] { return U_StpSetFrwrdDly(15); }, "set 1272 0f"},
        {"hello time", [] { return U_StpSetHelloTime(2); }, "set 1273 02"},
        {"max age", [] { return U_StpSetMaxAge(20); }, "set 1274 14"},
        {"priority keeps multiples of 4096", [] { return U_StpSetPriority(4097); }, "set 1275 0010"},
        {"priority 65535 sends 61440", [] { return U_StpSetPriority(65535); }, "set 1275 00f0"},
        {"path cost", [] { return U_StpSetPortPathCost(1, 200000); }, "set 1298 01400d0300"},
        {"port priority 255 sends 240", [] { return U_StpSetPortPriority(0, 255); }, "set 1299 00f0"},
        {"port priority 15 sends 0", [] { return U_StpSetPortPriority(0, 15); }, "set 1299 0000"},
        {"mcheck", [] { return U_StpSetPortMcheck(1, 1); }, "set 1300 0101"},
        {"edge", [] { return U_StpSetPortEdge(0, 1); }, "set 1301 0001"},
        {"non-STP", [] { return U_StpSetPortNonstp(1, 1); }, "set 1302 0101"},
        {"point-to-point", [] { return U_StpSetPortP2p(1, 2); }, "set 1303 0102"},
        {"port debug", [&] { return U_StpSetPortDebug(1, block, 7); }, "set 1304 0100010203040506070809" "07"},
    };
    for (const SetCase &c : cases) {
        // The journal must start empty, because the comparison below is with the whole of it.
        reset_unit();
        EXPECT_EQ(c.call(), 0u) << c.rule;
        EXPECT_EQ(module_journal(), one(c.sent)) << c.rule;
    }
}

TEST_F(StpTest, getters_return_what_the_module_holds)
{
    // Values unlike a fresh module's, so that the getters cannot pass by returning defaults.
    // 123456 is 0x1e240, hence 40e20100 in the journal.
    ASSERT_EQ(U_StpSetHelloTime(3), 0u);
    ASSERT_EQ(U_StpSetPortPathCost(1, 123456), 0u);
    // Zeroed because a bridge getter sends the caller's variable as its request: the journal shows
    // this byte as the 00 before the arrow.
    uint8_t hello = 0;
    EXPECT_EQ(U_StpGetHelloTime(&hello), 0u);
    EXPECT_EQ(hello, 3);
    uint32_t cost = 0;
    EXPECT_EQ(U_StpGetPortPathCost(1, &cost), 0u);
    EXPECT_EQ(cost, 123456u);
    EXPECT_EQ(module_exchanges(), "set 1273 03\nset 1298 0140e20100\nget 1273 00 -> 03\nget 1298 0100000000 -> 0140e20100\n")
        << "a bridge getter hands the caller's variable; a port getter sends only the port index";
    reset_unit();
    EXPECT_EQ(U_StpGetHelloTime(&hello), 0u);
    EXPECT_EQ(hello, 2) << "a reset unit's module starts afresh";
}

// Every per-port operation, as a call on port `p` whose variable (if any) is `v`.
struct PortOp {
    // Read by the tests as well as printed: the prefix Set decides which return code is expected,
    // and the exact name SetPortState is skipped in the transport test. Renaming an entry can
    // change what is checked.
    const char *name;
    // Setters ignore the second argument. Getters write through it, up to the 6 bytes of a MAC
    // address, so callers pass an aligned buffer of 8.
    std::function<uint32_t(uint8_t, unsigned char *)> call;
};

std::vector<PortOp> port_ops()
{
    // Static, so that the SetPortDebug lambda can still use it after this function has returned.
    static const uint8_t block[10] = {};
    // The two cast helpers are locals, so the lambdas that use them copy them with [=]; a
    // reference capture would dangle once the vector is returned.
    auto u32 = [](unsigned char *v) { return reinterpret_cast<uint32_t *>(v); };
    auto u16 = [](unsigned char *v) { return reinterpret_cast<uint16_t *>(v); };
    return {
        {"SetPortPathCost", [](uint8_t p, unsigned char *) { return U_StpSetPortPathCost(p, 1); }},
        {"SetPortPriority", [](uint8_t p, unsigned char *) { return U_StpSetPortPriority(p, 16); }},
        {"SetPortMcheck", [](uint8_t p, unsigned char *) { return U_StpSetPortMcheck(p, 1); }},
        {"SetPortEdge", [](uint8_t p, unsigned char *) { return U_StpSetPortEdge(p, 1); }},
        {"SetPortNonstp", [](uint8_t p, unsigned char *) { return U_StpSetPortNonstp(p, 1); }},
        {"SetPortP2p", [](uint8_t p, unsigned char *) { return U_StpSetPortP2p(p, 1); }},
        {"SetPortDebug", [](uint8_t p, unsigned char *) { return U_StpSetPortDebug(p, block, 1); }},
        {"GetPortPathCost", [=](uint8_t p, unsigned char *v) { return U_StpGetPortPathCost(p, u32(v)); }},
        {"GetPortPriority", [](uint8_t p, unsigned char *v) { return U_StpGetPortPriority(p, v); }},
        {"GetPortMcheck", [](uint8_t p, unsigned char *v) { return U_StpGetPortMcheck(p, v); }},
        {"GetPortEdge", [](uint8_t p, unsigned char *v) { return U_StpGetPortEdge(p, v); }},
        {"GetPortNonstp", [](uint8_t p, unsigned char *v) { return U_StpGetPortNonstp(p, v); }},
        {"GetPortP2p", [](uint8_t p, unsigned char *v) { return U_StpGetPortP2p(p, v); }},
        {"GetPortDesPortPriority", [](uint8_t p, unsigned char *v) { return U_StpGetPortDesPortPriority(p, v); }},
        {"GetPortDesPortId", [](uint8_t p, unsigned char *v) { return U_StpGetPortDesPortId(p, v); }},
        {"GetPortDesPathCost", [=](uint8_t p, unsigned char *v) { return U_StpGetPortDesPathCost(p, u32(v)); }},
        {"GetPortDesBridgePriority",
         [=](uint8_t p, unsigned char *v) { return U_StpGetPortDesBridgePriority(p, u16(v)); }},
        {"GetPortDesBridgeMac", [](uint8_t p, unsigned char *v) { return U_StpGetPortDesBridgeMac(p, v); }},
        {"GetPortState", [](uint8_t p, unsigned char *v) { return U_StpGetPortState(p, v); }},
        {"GetPortRole", [](uint8_t p, unsigned char *v) { return U_StpGetPortRole(p, v); }},
        {"GetPortUptime", [=](uint8_t p, unsigned char *v) { return U_StpGetPortUptime(p, u32(v)); }},
        {"GetPortRxCfg", [=](uint8_t p, unsigned char *v) { return U_StpGetPortRxCfg(p, u32(v)); }},
        {"GetPortTxCfg", [=](uint8_t p, unsigned char *v) { return U_StpGetPortTxCfg(p, u32(v)); }},
        {"GetPortRxRst", [=](uint8_t p, unsigned char *v) { return U_StpGetPortRxRst(p, u32(v)); }},
        {"GetPortTxRst", [=](uint8_t p, unsigned char *v) { return U_StpGetPortTxRst(p, u32(v)); }},
        {"GetPortRxTcn", [=](uint8_t p, unsigned char *v) { return U_StpGetPortRxTcn(p, u32(v)); }},
        {"GetPortTxTcn", [=](uint8_t p, unsigned char *v) { return U_StpGetPortTxTcn(p, u32(v)); }},
        {"SetPortState", [](uint8_t p, unsigned char *) { return U_StpSetPortState(p, 3); }},
    };
}

TEST_F(StpTest, port_index_2_is_refused_before_any_socket)
{
    for (const PortOp &op : port_ops()) {
        // 2 is the first index past the two ports and 255 the largest a uint8_t can hold.
        for (uint8_t port : {uint8_t{2}, uint8_t{255}}) {
            reset_unit();
            alignas(8) unsigned char var[8];
            // A pattern rather than zeros, so that a getter that cleared the variable before
            // refusing the port would be noticed.
            memset(var, 0xAB, sizeof var);
            int fds = open_descriptors();
            // SetPortState is held to this as well, although for a valid port it sends nothing:
            // the index check applies to it too.
            EXPECT_EQ(op.call(port, var), 23u) << op.name << " port " << int(port);
            EXPECT_EQ(module_journal(), "") << op.name << ": no socket opened";
            EXPECT_EQ(open_descriptors(), fds) << op.name;
            EXPECT_EQ(std::vector<unsigned char>(var, var + 8), std::vector<unsigned char>(8, 0xAB))
                << op.name << ": the caller's variable is untouched";
        }
    }
}

// A table of the transport failures: the switch, and what a set and a get return.
struct Failure {
    const char *fault;
    // The code expected from a set and from a get under the same fault; 0 means that direction
    // still works.
    uint32_t set_rc, get_rc;
};

// The codes tell the stages apart: 10 when no socket can be had, 11 when a set fails, 12 when a
// get fails. The two refuse rows each block one direction and expect 0 from the other, so a set
// that was mistaken for a get would show.
const Failure kFailures[] = {
    {"raw_socket_fails", 10, 10},
    {"module_absent", 11, 12},
    {"module_refuse_set", 11, 0},
    {"module_refuse_get", 0, 12},
};

TEST_F(StpTest, transport_failures_map_to_10_11_12_and_close_every_socket)
{
    for (const Failure &f : kFailures) {
        for (const PortOp &op : port_ops()) {
            // It makes no exchange and returns 0 for a valid port, so a transport fault cannot
            // reach it.
            if (strcmp(op.name, "SetPortState") == 0)
                continue;
            bool is_set = strncmp(op.name, "Set", 3) == 0;
            reset_unit();
            // Set after the reset, which drops the previous fault. If raw_socket_fails stayed on,
            // the module_absent row would get 10 instead of 11 or 12.
            set_fault(f.fault);
            alignas(8) unsigned char var[8];
            memset(var, 0xAB, sizeof var);
            // Counted after the fault is in place and before the call, so a difference can come
            // just from the operation.
            int fds = open_descriptors();
            uint32_t want = is_set ? f.set_rc : f.get_rc;
            EXPECT_EQ(op.call(1, var), want) << op.name << " with " << f.fault;
            EXPECT_EQ(open_descriptors(), fds) << op.name << " with " << f.fault << ": socket left open";
            // Under module_refuse_set a get succeeds and does write, so the pattern is expected to
            // survive only where the get itself fails.
            if (!is_set && want != 0) {
                EXPECT_EQ(var[0], 0xAB) << op.name << ": a failed port get writes nothing";
            }
        }
        // Bridge-level operations on the same paths.
        reset_unit();
        set_fault(f.fault);
        // One count covers the six bridge calls that follow; a socket left open by one of them
        // would still be open at the last comparison.
        int fds = open_descriptors();
        uint8_t b = 0;
        uint16_t w = 0;
        uint32_t d = 0;
        uint8_t mac[6];
        EXPECT_EQ(U_StpSetEbl(1), f.set_rc) << f.fault;
        EXPECT_EQ(U_StpSetPriority(4096), f.set_rc) << f.fault;
        EXPECT_EQ(U_StpGetEbl(&b), f.get_rc) << f.fault;
        EXPECT_EQ(U_StpGetRootPriority(&w), f.get_rc) << f.fault;
        EXPECT_EQ(U_StpGetRootMac(mac), f.get_rc) << f.fault;
        EXPECT_EQ(U_StpGetNumTcn(&d), f.get_rc) << f.fault;
        EXPECT_EQ(open_descriptors(), fds) << f.fault;
    }
}

struct GetCase {
    std::function<uint32_t(unsigned char *)> call;
    // Request and answer in one line: the length of the hex before the arrow is the record length
    // the getter asked with.
    const char *exchange;
};

// Each getter asks its own option with its own record length, as a fresh
// module answers it (bridge records handed in as the caller's zeroed variable).
TEST_F(StpTest, getters_ask_their_own_option_and_length)
{
    auto u16 = [](unsigned char *v) { return reinterpret_cast<uint16_t *>(v); };
    auto u32 = [](unsigned char *v) { return reinterpret_cast<uint32_t *>(v); };
    // The bytes show the record sizes: 1, 2 or 4 for a bridge value, and for a port the index plus
    // 1, 2, 4 or 6. A fresh module's priority 0080 is 0x8000, that is 32768. Option 1304 carries
    // the designated port priority when read, in 2 bytes, while the port debug set uses the same
    // number with a 12-byte record, so direction and length both matter.
    const GetCase cases[] = {
        {[](unsigned char *v) { return U_StpGetEbl(v); }, "get 1269 00 -> 00"},
        {[](unsigned char *v) { return U_StpGetDebug(v); }, "get 1270 00 -> 00"},
        {[](unsigned char *v) { return U_StpGetForceVersion(v); }, "get 1271 00 -> 02"},
        {[](unsigned char *v) { return U_StpGetFrwrdDly(v); }, "get 1272 00 -> 0f"},
        {[](unsigned char *v) { return U_StpGetMaxAge(v); }, "get 1274 00 -> 14"},
        {[=](unsigned char *v) { return U_StpGetPriority(u16(v)); }, "get 1275 0000 -> 0080"},
        {[](unsigned char *v) { return U_StpGetRootHelloTime(v); }, "get 1279 00 -> 02"},
        {[](unsigned char *v) { return U_StpGetRootFrwrdDly(v); }, "get 1280 00 -> 0f"},
        {[](unsigned char *v) { return U_StpGetRootPort(v); }, "get 1284 00 -> 00"},
        {[=](unsigned char *v) { return U_StpGetNumTcn(u32(v)); }, "get 1286 00000000 -> 00000000"},
        {[=](unsigned char *v) { return U_StpGetLastTcn(u32(v)); }, "get 1287 00000000 -> 00000000"},
        {[](unsigned char *v) { return U_StpGetPortPriority(1, v); }, "get 1299 0100 -> 0180"},
        {[](unsigned char *v) { return U_StpGetPortMcheck(1, v); }, "get 1300 0100 -> 0100"},
        {[](unsigned char *v) { return U_StpGetPortEdge(1, v); }, "get 1301 0100 -> 0100"},
        {[](unsigned char *v) { return U_StpGetPortNonstp(1, v); }, "get 1302 0100 -> 0100"},
        {[](unsigned char *v) { return U_StpGetPortP2p(1, v); }, "get 1303 0100 -> 0100"},
        {[](unsigned char *v) { return U_StpGetPortDesPortPriority(1, v); }, "get 1304 0100 -> 0180"},
        {[](unsigned char *v) { return U_StpGetPortDesPortId(1, v); }, "get 1305 0100 -> 0102"},
        {[=](unsigned char *v) { return U_StpGetPortDesPathCost(1, u32(v)); }, "get 1306 0100000000 -> 0100000000"},
        {[=](unsigned char *v) { return U_StpGetPortDesBridgePriority(1, u16(v)); }, "get 1307 010000 -> 010080"},
        {[](unsigned char *v) { return U_StpGetPortDesBridgeMac(1, v); }, "get 1308 01000000000000 -> 0100005e005300"},
        {[](unsigned char *v) { return U_StpGetPortState(1, v); }, "get 1309 0100 -> 0100"},
        {[](unsigned char *v) { return U_StpGetPortRole(1, v); }, "get 1310 0100 -> 0100"},
        {[=](unsigned char *v) { return U_StpGetPortUptime(1, u32(v)); }, "get 1311 0100000000 -> 0100000000"},
        {[=](unsigned char *v) { return U_StpGetPortRxCfg(1, u32(v)); }, "get 1312 0100000000 -> 0100000000"},
        {[=](unsigned char *v) { return U_StpGetPortTxCfg(1, u32(v)); }, "get 1313 0100000000 -> 0100000000"},
        {[=](unsigned char *v) { return U_StpGetPortRxRst(1, u32(v)); }, "get 1314 0100000000 -> 0100000000"},
        {[=](unsigned char *v) { return U_StpGetPortTxRst(1, u32(v)); }, "get 1315 0100000000 -> 0100000000"},
        {[=](unsigned char *v) { return U_StpGetPortRxTcn(1, u32(v)); }, "get 1316 0100000000 -> 0100000000"},
        {[=](unsigned char *v) { return U_StpGetPortTxTcn(1, u32(v)); }, "get 1317 0100000000 -> 0100000000"},
    };
    for (const GetCase &c : cases) {
        reset_unit();
        // Zeroed because the bridge getters send these bytes; leftover values would appear before
        // the arrow.
        alignas(8) unsigned char var[8] = {};
        EXPECT_EQ(c.call(var), 0u) << c.exchange;
        EXPECT_EQ(module_journal(), one(c.exchange)) << c.exchange;
    }
}

TEST_F(StpTest, refusals_and_wrong_lengths_are_journalled)
{
    // The second argument limits the fault to the options it lists. Without it, as in the
    // transport test, sets of other options are refused too.
    set_fault("module_refuse_set", "1273\n");
    EXPECT_EQ(U_StpSetHelloTime(4), 11u);
    EXPECT_EQ(U_StpSetMaxAge(30), 0u) << "only the listed option is refused";
    // A refused set is journalled with its record, so the caller's bytes can be checked even when
    // the call returns 11.
    EXPECT_EQ(module_exchanges(), "set 1273 04 refused EPERM\nset 1274 1e\n");
}

TEST_F(StpTest, topology_changes_are_reported_one_lower_than_counted)
{
    // Starts at 99 so that the 0 expected below has to be written by the call.
    uint32_t n = 99;
    EXPECT_EQ(U_StpGetNumTcn(&n), 0u);
    // Subtracting one from 0 would wrap to 4294967295, so 0 is the exception to the rule.
    EXPECT_EQ(n, 0u) << "a count of 0 stays 0";
    // Makes the module answer option 1286 with these bytes, 5 in little-endian order; the caller
    // then gets 5 - 1 = 4.
    set_fault("module_value", "1286 05000000\n");
    EXPECT_EQ(U_StpGetNumTcn(&n), 0u);
    EXPECT_EQ(n, 4u);
    // Without this the forced 5 would hide the module's own count, which the next steps rely on.
    clear_fault("module_value");
    ASSERT_EQ(U_StpSetEbl(1), 0u);
    EXPECT_EQ(U_StpGetNumTcn(&n), 0u);
    EXPECT_EQ(n, 0u) << "switching the tree on is the module's first change";
}

TEST_F(StpTest, bridge_and_root_view)
{
    uint8_t b = 0;
    uint16_t w = 0;
    // Not 0, because the expected root path cost is 0. The 1 shows up in the journal as the
    // request 01000000, which the answer then overwrites.
    uint32_t d = 1;
    uint8_t mac[6] = {};
    // The root values read below are the ones set here, and the path cost to the root is 0: the
    // unit is its own root. 30 is 1e, and 12288 is 0x3000, sent as 0030.
    ASSERT_EQ(U_StpSetMaxAge(30), 0u);
    ASSERT_EQ(U_StpSetPriority(12288), 0u);
    EXPECT_EQ(U_StpGetRootMaxAge(&b), 0u);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(U_StpGetRootPriority(&w), 0u);
    EXPECT_EQ(w, 12288);
    EXPECT_EQ(U_StpGetRootMac(mac), 0u);
    EXPECT_EQ(std::vector<uint8_t>(mac, mac + 6), (std::vector<uint8_t>{0x00, 0x00, 0x5e, 0x00, 0x53, 0x00}));
    EXPECT_EQ(U_StpGetRootPathCost(&d), 0u);
    EXPECT_EQ(d, 0u);
    EXPECT_EQ(module_exchanges(), "set 1274 1e\nset 1275 0030\nget 1281 00 -> 1e\nget 1282 0000 -> 0030\n"
                           "get 1283 000000000000 -> 00005e005300\nget 1285 01000000 -> 00000000\n");
}

TEST_F(StpTest, operations_without_an_exchange_send_nothing)
{
    // The getter returns 0 without touching its argument, so a caller has to initialise the
    // variable itself.
    uint8_t v = 0x5A;
    EXPECT_EQ(U_StpSetProtocolEbl(1), 0u);
    EXPECT_EQ(U_StpGetProtocolEbl(&v), 0u);
    EXPECT_EQ(v, 0x5A);
    EXPECT_EQ(U_StpSetPortState(1, 3), 0u);
    EXPECT_EQ(module_journal(), "");
}

struct VersionCase {
    // Link speed text for port 0 and port 1; the rows include values that are not a usable speed.
    const char *speed0, *speed1;
    uint8_t version;
    const char *costs; // the two path-cost exchanges before the version
};

TEST_F(StpTest, force_version_sets_path_costs_from_link_speed_then_the_version)
{
    // Version 1 uses the small costs, for example 0x13 = 19 at speed 100 and 4 at speed 1000.
    // Versions 0, 2 and 3 use the large ones: 2000000 at 10, 200000 at 100 and 20000 at 1000. A
    // speed other than these three, such as -1, 2500, an empty text or a word, gets the cost of
    // 100, as the last three rows show.
    const VersionCase cases[] = {
        {"100", "100", 1, "set 1298 0013000000\nset 1298 0113000000\n"},
        {"100", "100", 0, "set 1298 00400d0300\nset 1298 01400d0300\n"},
        {"10", "1000", 1, "set 1298 0017000000\nset 1298 0104000000\n"},
        {"10", "1000", 2, "set 1298 0080841e00\nset 1298 01204e0000\n"},
        {"-1", "2500", 1, "set 1298 0013000000\nset 1298 0113000000\n"},
        {"-1", "2500", 3, "set 1298 00400d0300\nset 1298 01400d0300\n"},
        {"", "fast", 1, "set 1298 0013000000\nset 1298 0113000000\n"},
    };
    for (const VersionCase &c : cases) {
        reset_unit();
        set_link_speed(0, c.speed0);
        set_link_speed(1, c.speed1);
        EXPECT_EQ(U_StpSetForceVersion(c.version), 0u);
        char version[32];
        snprintf(version, sizeof version, "set 1271 %02x\n", c.version);
        // One string holds both costs and the version, so the order is checked too: port 0, port
        // 1, then option 1271.
        EXPECT_EQ(module_exchanges(), std::string(c.costs) + version) << c.speed0 << "/" << c.speed1 << " v" << int(c.version);
    }
}

TEST_F(StpTest, force_version_result_is_the_versions_own)
{
    // Refuses just the path costs, so the version is still accepted and its 0 is what the call
    // returns.
    set_fault("module_refuse_set", "1298");
    EXPECT_EQ(U_StpSetForceVersion(1), 0u) << "refused path costs are ignored";
    EXPECT_EQ(module_exchanges(), "set 1298 0013000000 refused EPERM\nset 1298 0113000000 refused EPERM\nset 1271 01\n");
    reset_unit();
    // The other way round: the costs go through and the version is refused, so 11 comes from the
    // version alone.
    set_fault("module_refuse_set", "1271");
    EXPECT_EQ(U_StpSetForceVersion(1), 11u);
}

TEST_F(StpTest, restart_applies_the_stored_configuration_in_order)
{
    // The stored values differ from a fresh module's where the journal has to prove their origin.
    // 36864 + 5 is 0x9005 and goes out as 0x9000, and port priority 0x35 goes out as 0x30, so
    // rounding applies to stored values as well.
    set_StpForceVersion(1);
    set_StpForwardDelay(20);
    set_StpHelloTime(4);
    set_StpMaximumAge(25);
    set_StpPriority(36864 + 5);
    set_StpPortPathCost(1, 1000);
    set_StpPortPriority(1, 0x90);
    set_StpPortEdge(1, 1);
    set_StpPortP2p(1, 0);
    set_StpPortPathCost(2, 70000);
    set_StpPortPriority(2, 0x35);
    set_StpPortEdge(2, 0);
    set_StpPortP2p(2, 1);
    // The argument becomes the debug value, sent first. Setting the version writes path costs from
    // the link speed, so the stored costs have to follow it: port 0 first gets 19 (13000000) and
    // then 1000 (e8030000). In the other order the stored costs would be lost. Mcheck and non-STP
    // are sent as 0 for both ports.
    U_StpRestart(1);
    EXPECT_EQ(module_exchanges(),
              "set 1270 01\n"
              "set 1298 0013000000\nset 1298 0113000000\nset 1271 01\n"
              "set 1272 14\nset 1273 04\nset 1274 19\nset 1275 0090\n"
              "set 1298 00e8030000\nset 1299 0090\nset 1300 0000\nset 1301 0001\nset 1302 0000\nset 1303 0000\n"
              "set 1298 0170110100\nset 1299 0130\nset 1300 0100\nset 1301 0100\nset 1302 0100\nset 1303 0101\n")
        << "stored port 1 is port 0, stored port 2 is port 1";
}

TEST_F(StpTest, restart_goes_on_after_failures)
{
    set_fault("raw_socket_fails");
    int fds = open_descriptors();
    U_StpRestart(0);
    EXPECT_EQ(open_descriptors(), fds);
    size_t refused = 0;
    // Searches the journal again from one character past the last match until find returns npos,
    // counting each refused socket once.
    for (size_t at = 0; (at = module_journal().find("socket refused", at)) != std::string::npos; at++)
        refused++;
    // 20 is 1 for debug, 3 for the version with its two path costs, 4 for the timers and priority,
    // and 6 for each of the two ports.
    EXPECT_EQ(refused, 20u) << "every step was tried";
}

// The fault seen: with the EEPROM unreadable the restart sent priority 0, so
// the unit became the root bridge. Nothing is sent unless every stored value
// was read, and the store status says why.
TEST_F(StpTest, nothing_is_sent_when_a_stored_value_cannot_be_read)
{
    // Readable, these values would lead to exchanges, so an empty journal below means they were
    // held back.
    set_StpState(1);
    set_StpPriority(36864);
    // Leaves write permission alone, so reading the stored values fails with EACCES.
    ASSERT_EQ(chmod("/dev/vorn_eeprom", 0200), 0);
    U_StpRestart(0);
    EXPECT_EQ(vorn_store_status(), EACCES);
    EXPECT_EQ(module_exchanges(), "");
    // The same code 10 as for a socket that cannot be opened; vorn_store_status() is what tells
    // the two apart.
    EXPECT_EQ(U_StpInitFromFlash(), static_cast<uint32_t>(U_ERR_SOCKET));
    EXPECT_EQ(vorn_store_status(), EACCES);
    EXPECT_EQ(module_exchanges(), "");
    // Makes the store readable again before the test ends.
    chmod("/dev/vorn_eeprom", 0644);
}

TEST_F(StpTest, init_from_flash_applies_the_stored_enable_flag)
{
    set_StpState(1);
    EXPECT_EQ(U_StpInitFromFlash(), 0u);
    EXPECT_EQ(module_exchanges(), "set 1269 01\n");
    uint8_t on = 0;
    EXPECT_EQ(U_StpGetEbl(&on), 0u);
    EXPECT_EQ(on, 1);
    // Set after the successful run, so the 11 is the enable set's own result passed on by the init
    // call.
    set_fault("module_refuse_set");
    EXPECT_EQ(U_StpInitFromFlash(), 11u);
}

TEST_F(StpTest, port_state_and_role_follow_the_tree)
{
    // 9 is not among the expected answers, so the zeros below must have been written by the
    // getters.
    uint8_t state = 9, role = 9;
    EXPECT_EQ(U_StpGetPortState(0, &state), 0u);
    EXPECT_EQ(U_StpGetPortRole(0, &role), 0u);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(role, 0);
    // With the tree off both values read 0; switching it on is what moves port 0 to state 4 and
    // role 2.
    ASSERT_EQ(U_StpSetEbl(1), 0u);
    ASSERT_EQ(U_StpSetPortNonstp(1, 1), 0u);
    EXPECT_EQ(U_StpGetPortState(0, &state), 0u);
    EXPECT_EQ(state, 4) << "forwarding";
    EXPECT_EQ(U_StpGetPortRole(0, &role), 0u);
    EXPECT_EQ(role, 2) << "designated";
    EXPECT_EQ(U_StpGetPortState(1, &state), 0u);
    EXPECT_EQ(state, 0) << "a non-STP port is out of the tree";
}

// The records at every byte address: the target raises SIGBUS on an
// unaligned word access, so this only proves anything on mipsel.
TEST_F(StpTest, caller_variables_at_odd_addresses)
{
    // Four different bytes, so a swapped or shifted copy shows: 0x01020304 must read back as 4, 3,
    // 2, 1.
    ASSERT_EQ(U_StpSetPortPathCost(1, 0x01020304), 0u);
    ASSERT_EQ(U_StpSetPriority(0x7000), 0u);
    // The count 0x0a must arrive as 9, so the lowering by one also has to work on an unaligned
    // variable.
    set_fault("module_value", "1286 0a000000\n1312 44332211\n");
    // Offsets 1 and 3 are odd; offset 2 suits a 16-bit access but not a 32-bit one.
    for (size_t offset = 1; offset < 4; offset++) {
        // 16 bytes are enough for the longest access: the debug block of 10 bytes at offset 3 ends
        // at byte 13.
        alignas(8) unsigned char buf[16] = {};
        unsigned char *at = buf + offset;
        EXPECT_EQ(U_StpGetPortPathCost(1, reinterpret_cast<uint32_t *>(at)), 0u);
        EXPECT_EQ(std::vector<unsigned char>(at, at + 4), (std::vector<unsigned char>{4, 3, 2, 1}));
        EXPECT_EQ(U_StpGetPriority(reinterpret_cast<uint16_t *>(at)), 0u);
        EXPECT_EQ(std::vector<unsigned char>(at, at + 2), (std::vector<unsigned char>{0x00, 0x70}));
        EXPECT_EQ(U_StpGetNumTcn(reinterpret_cast<uint32_t *>(at)), 0u);
        EXPECT_EQ(std::vector<unsigned char>(at, at + 4), (std::vector<unsigned char>{9, 0, 0, 0}));
        EXPECT_EQ(U_StpGetPortRxCfg(0, reinterpret_cast<uint32_t *>(at)), 0u);
        EXPECT_EQ(std::vector<unsigned char>(at, at + 4), (std::vector<unsigned char>{0x44, 0x33, 0x22, 0x11}));
        EXPECT_EQ(U_StpGetPortDesBridgePriority(0, reinterpret_cast<uint16_t *>(at)), 0u);
        EXPECT_EQ(std::vector<unsigned char>(at, at + 2), (std::vector<unsigned char>{0x00, 0x70}));
        EXPECT_EQ(U_StpGetPortDesBridgeMac(0, at), 0u);
        EXPECT_EQ(at[2], 0x5e);
        // Here the caller's memory is read rather than written: the 10-byte block also comes from
        // an unaligned address.
        EXPECT_EQ(U_StpSetPortDebug(0, at, 1), 0u);
    }
}

// The rows the start-up routines read and vorncfg checks: each row's getter
// reads the parameter and port it names, so the tool checks what is sent.
TEST_F(StpTest, each_start_up_row_reads_the_parameter_it_names)
{
    struct Table {
        const vorn::ring_stp::StartUpItem *rows;
        unsigned count;
    } tables[] = {{vorn::ring_stp::kStpStartUp, vorn::ring_stp::kStpItems},
                  {vorn::ring_stp::kErpsStartUp, vorn::ring_stp::kErpsItems}};
    for (const Table &t : tables) {
        for (unsigned i = 0; i < t.count; i++) {
            const vorn_param *p = vorn_param_find(t.rows[i].name);
            ASSERT_NE(p, nullptr) << t.rows[i].name;
            ASSERT_EQ(vorn_param_set_number(p, t.rows[i].port, 0, 100 + i), 0) << t.rows[i].name;
        }
        for (unsigned i = 0; i < t.count; i++)
            EXPECT_EQ(vorn::ring_stp::read_item(t.rows[i]), 100 + i) << t.rows[i].name << " " << t.rows[i].port;
    }
}

} // namespace
