// Spanning-tree control: each operation is one exchange (or a few) with the
// protocol module through module_set/module_get. Bridge values travel as the
// caller's own variable; port values in the records of stp_records.h.
#include "ring_stp/module_exchange.h"
#include "ring_stp/start_up_items.h"
#include "ring_stp/stp_records.h"

#include "abi/export.h"
#include "base/fd.h"
#include "base/regular_file.h"
#include "store/composite.h"
#include "vorncfg/ring_stp.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace vorn::ring_stp {
namespace {

// These numbers go to module_set and module_get as they stand. Sets and gets are separate name
// spaces from 1304 on, so two enumerators share that value: the same number sends the debug record
// in a set and reads a designated port priority in a get.
enum Option : int {
    kEnable = 1269,
    kDebug = 1270,
    kForceVersion = 1271,
    kForwardDelay = 1272,
    kHelloTime = 1273,
    kMaxAge = 1274,
    kPriority = 1275,
    kRootHelloTime = 1279,
    kRootForwardDelay = 1280,
    kRootMaxAge = 1281,
    kRootPriority = 1282,
    kRootMac = 1283,
    kRootPort = 1284,
    kRootPathCost = 1285,
    kTcnCount = 1286,
    kLastTcn = 1287,
    kPortPathCost = 1298,
    kPortPriority = 1299,
    kPortMcheck = 1300,
    kPortEdge = 1301,
    kPortNonstp = 1302,
    kPortP2p = 1303,
    kPortDebug = 1304,          // set
    kPortDesPortPriority = 1304, // get: its own name space
    kPortDesPortId = 1305,
    kPortDesPathCost = 1306,
    kPortDesBridgePriority = 1307,
    kPortDesBridgeMac = 1308,
    kPortState = 1309,
    kPortRole = 1310,
    kPortUptime = 1311,
    kPortRxCfg = 1312,
    kPortTxCfg = 1313,
    kPortRxRst = 1314,
    kPortTxRst = 1315,
    kPortRxTcn = 1316,
    kPortTxTcn = 1317,
};

// Valid port indexes are 0 and 1. Every port check and loop here relies on this bound, and it
// sizes kSpeedFiles and the arrays of StoredTree, so raising it also needs a further speed file.
constexpr uint8_t kPorts = 2;

// The length sent follows from the type of the argument: a uint8_t travels as one byte, a uint16_t
// as two. A caller that computes its value must cast it back first, since integer promotion would
// otherwise make it a four-byte int.
template <typename T> uint32_t bridge_set(int option, T value) { return module_set(option, &value, sizeof value); }

// The reply goes straight into the caller's variable, so len must be the exact size of what value
// points to. Nothing here checks that the two agree.
uint32_t bridge_get(int option, void *value, socklen_t len) { return module_get(option, value, len); }

template <typename Record, typename T> uint32_t port_set(int option, uint8_t port, T value)
{
    // For example, StpPortWordRecord is 5 bytes and takes a 4-byte uint32_t. A promoted int passed
    // for a byte record stops the build here instead of overrunning the record.
    static_assert(sizeof(T) == sizeof(Record) - 1, "the value fills the record after the port index");
    // Checked before the record is built, so port 2 or above returns U_ERR_STP_PORT without any
    // exchange with the module.
    if (port >= kPorts)
        return U_ERR_STP_PORT;
    Record r{};
    r.port = port;
    store_field(&r, 1, value);
    return module_set(option, &r, sizeof r);
}

// Copies the value out only on success, bytewise: `out` may sit anywhere.
template <typename Record> uint32_t port_get(int option, uint8_t port, void *out)
{
    if (port >= kPorts)
        return U_ERR_STP_PORT;
    // One record serves as request and reply: it goes in with the port index set and the value
    // zeroed, and the value is taken from the same bytes afterwards.
    Record r{};
    r.port = port;
    uint32_t rc = module_get(option, &r, sizeof r);
    // The count comes from the record, not from the type of the caller's pointer: 1, 2, 4 or 6
    // bytes are written to out, and the caller must have room for them.
    if (rc == U_ERR_NONE)
        memcpy(out, reinterpret_cast<const unsigned char *>(&r) + 1, sizeof r - 1);
    return rc;
}

// ---- path costs from link speed classes

enum SpeedClass { kOther = 0, k10M = 1, k100M = 2, k1G = 3 };

// Each switch port's link speed as the system reports it, in Mb/s; a missing
// file, "-1" (no link) or any other speed is class "other".
const char *const kSpeedFiles[kPorts] = {"/sys/class/net/eth0/speed", "/sys/class/net/eth1/speed"};

SpeedClass speed_class(uint8_t port)
{
    // Never blocking, and only a regular file (as sysfs gives it) is read.
    vorn::base::Fd fd(vorn::base::open_regular(kSpeedFiles[port], O_RDONLY, 0, vorn::base::Links::follow));
    if (fd.get() < 0)
        return kOther;
    char text[16] = {};
    ssize_t n = ::read(fd.get(), text, sizeof text - 1);
    if (n <= 0)
        return kOther;
    char *end = nullptr;
    errno = 0;
    long mbps = strtol(text, &end, 10);
    if (errno != 0 || end == text || (*end != '\0' && *end != '\n'))
        return kOther;
    switch (mbps) {
    case 10: return k10M;
    case 100: return k100M;
    case 1000: return k1G;
    default: return kOther;
    }
}

// Path cost by speed class and member count (columns 1, 2, 3, 4 members; the
// first column also serves a count above 4).
struct CostRow {
    uint32_t short_cost[4];
    uint32_t long_cost[4];
};
// path_cost indexes this table with the SpeedClass value, so the rows must stay in the order of
// that enum.
const CostRow kCosts[] = {
    /* other */ {{19, 19, 19, 19}, {200000, 200000, 200000, 200000}},
    /* 10M   */ {{23, 22, 21, 20}, {2000000, 1800000, 1600000, 1400000}},
    /* 100M  */ {{19, 16, 14, 12}, {200000, 180000, 160000, 140000}},
    /* 1G    */ {{4, 3, 2, 1}, {20000, 18000, 16000, 14000}},
};

// Version 1 selects the short costs and any other version the long ones. A k1G port with one
// member costs 4 under version 1 and 20000 under version 2.
uint32_t path_cost(uint8_t version, SpeedClass cls, unsigned members)
{
    // A count of 0 also takes the first column; without the lower test, members - 1 would wrap to
    // a huge unsigned index.
    unsigned column = members >= 1 && members <= 4 ? members - 1 : 0;
    const CostRow &row = kCosts[cls];
    return version == 1 ? row.short_cost[column] : row.long_cost[column];
}

// Every logical port of this switch is one physical port.
constexpr unsigned kMembersPerPort = 1;

} // namespace
} // namespace vorn::ring_stp

using namespace vorn::ring_stp;

// ---- bridge values

VORN_EXPORT uint32_t U_StpSetEbl(uint8_t v) { return bridge_set(kEnable, v); }
VORN_EXPORT uint32_t U_StpGetEbl(uint8_t *v) { return bridge_get(kEnable, v, 1); }
VORN_EXPORT uint32_t U_StpSetDebug(uint8_t v) { return bridge_set(kDebug, v); }
VORN_EXPORT uint32_t U_StpGetDebug(uint8_t *v) { return bridge_get(kDebug, v, 1); }
VORN_EXPORT uint32_t U_StpGetForceVersion(uint8_t *v) { return bridge_get(kForceVersion, v, 1); }
VORN_EXPORT uint32_t U_StpSetFrwrdDly(uint8_t v) { return bridge_set(kForwardDelay, v); }
VORN_EXPORT uint32_t U_StpGetFrwrdDly(uint8_t *v) { return bridge_get(kForwardDelay, v, 1); }
VORN_EXPORT uint32_t U_StpSetHelloTime(uint8_t v) { return bridge_set(kHelloTime, v); }
VORN_EXPORT uint32_t U_StpGetHelloTime(uint8_t *v) { return bridge_get(kHelloTime, v, 1); }
VORN_EXPORT uint32_t U_StpSetMaxAge(uint8_t v) { return bridge_set(kMaxAge, v); }
VORN_EXPORT uint32_t U_StpGetMaxAge(uint8_t *v) { return bridge_get(kMaxAge, v, 1); }
VORN_EXPORT uint32_t U_StpSetPriority(uint16_t v)
{
    // Keeps the top four bits, so priorities move in steps of 4096: 0x8001 is sent as 0x8000, and
    // the caller is not told of the rounding. The cast keeps the value at two bytes on its way
    // through bridge_set.
    return bridge_set(kPriority, static_cast<uint16_t>(v & 0xF000));
}
VORN_EXPORT uint32_t U_StpGetPriority(uint16_t *v) { return bridge_get(kPriority, v, 2); }

// Changing the version also replaces the path cost of both ports with one derived from the current
// link speed, because the short and long cost scales differ. A configured path cost must therefore
// be set again after this call. Failures of the cost exchanges are dropped; only the result of the
// version exchange is returned.
VORN_EXPORT uint32_t U_StpSetForceVersion(uint8_t version)
{
    for (uint8_t p = 0; p < kPorts; p++)
        (void)U_StpSetPortPathCost(p, path_cost(version, speed_class(p), kMembersPerPort));
    return bridge_set(kForceVersion, version);
}

// ---- the root bridge's view

VORN_EXPORT uint32_t U_StpGetRootHelloTime(uint8_t *v) { return bridge_get(kRootHelloTime, v, 1); }
VORN_EXPORT uint32_t U_StpGetRootFrwrdDly(uint8_t *v) { return bridge_get(kRootForwardDelay, v, 1); }
VORN_EXPORT uint32_t U_StpGetRootMaxAge(uint8_t *v) { return bridge_get(kRootMaxAge, v, 1); }
VORN_EXPORT uint32_t U_StpGetRootPriority(uint16_t *v) { return bridge_get(kRootPriority, v, 2); }
// The array bound in the parameter is not enforced by the language; the caller must supply six
// writable bytes.
VORN_EXPORT uint32_t U_StpGetRootMac(uint8_t mac[6]) { return bridge_get(kRootMac, mac, 6); }
VORN_EXPORT uint32_t U_StpGetRootPort(uint8_t *v) { return bridge_get(kRootPort, v, 1); }
VORN_EXPORT uint32_t U_StpGetRootPathCost(uint32_t *v) { return bridge_get(kRootPathCost, v, 4); }
VORN_EXPORT uint32_t U_StpGetLastTcn(uint32_t *v) { return bridge_get(kLastTcn, v, 4); }

VORN_EXPORT uint32_t U_StpGetNumTcn(uint32_t *count)
{
    // The module counts the change of switching the tree on as well.
    uint32_t rc = bridge_get(kTcnCount, count, 4);
    if (rc == U_ERR_NONE) {
        // Takes that one change off, so 5 is reported as 4. A count of 0 stays 0, since
        // subtracting would wrap it to 4294967295.
        uint32_t n = load_field<uint32_t>(count, 0);
        store_field<uint32_t>(count, 0, n == 0 ? 0 : n - 1);
    }
    return rc;
}

// ---- port values: one row per operation, as the option table reads

#define VORN_STP_PORT_SET(name, option, Record, T)                                                            \
    VORN_EXPORT uint32_t name(uint8_t port, T v) { return port_set<Record>(option, port, v); }
// Record decides how many bytes are copied and T only the type of the caller's pointer, and unlike
// the setters no assertion compares them. The MAC row shows the difference: its pointer is
// uint8_t, yet six bytes are written through it.
#define VORN_STP_PORT_GET(name, option, Record, T)                                                            \
    VORN_EXPORT uint32_t name(uint8_t port, T *v) { return port_get<Record>(option, port, v); }

// Priority and debug setters are missing from these rows because one masks its value and the other
// fills a record with two fields after the port.
VORN_STP_PORT_SET(U_StpSetPortPathCost,          kPortPathCost,          StpPortWordRecord, uint32_t)
VORN_STP_PORT_SET(U_StpSetPortMcheck,            kPortMcheck,            StpPortByteRecord, uint8_t)
VORN_STP_PORT_SET(U_StpSetPortEdge,              kPortEdge,              StpPortByteRecord, uint8_t)
VORN_STP_PORT_SET(U_StpSetPortNonstp,            kPortNonstp,            StpPortByteRecord, uint8_t)
VORN_STP_PORT_SET(U_StpSetPortP2p,               kPortP2p,               StpPortByteRecord, uint8_t)

VORN_STP_PORT_GET(U_StpGetPortPathCost,          kPortPathCost,          StpPortWordRecord, uint32_t)
VORN_STP_PORT_GET(U_StpGetPortPriority,          kPortPriority,          StpPortByteRecord, uint8_t)
VORN_STP_PORT_GET(U_StpGetPortMcheck,            kPortMcheck,            StpPortByteRecord, uint8_t)
VORN_STP_PORT_GET(U_StpGetPortEdge,              kPortEdge,              StpPortByteRecord, uint8_t)
VORN_STP_PORT_GET(U_StpGetPortNonstp,            kPortNonstp,            StpPortByteRecord, uint8_t)
VORN_STP_PORT_GET(U_StpGetPortP2p,               kPortP2p,               StpPortByteRecord, uint8_t)
VORN_STP_PORT_GET(U_StpGetPortDesPortPriority,   kPortDesPortPriority,   StpPortByteRecord, uint8_t)
VORN_STP_PORT_GET(U_StpGetPortDesPortId,         kPortDesPortId,         StpPortByteRecord, uint8_t)
VORN_STP_PORT_GET(U_StpGetPortDesPathCost,       kPortDesPathCost,       StpPortWordRecord, uint32_t)
VORN_STP_PORT_GET(U_StpGetPortDesBridgePriority, kPortDesBridgePriority, StpPort16Record,   uint16_t)
VORN_STP_PORT_GET(U_StpGetPortDesBridgeMac,      kPortDesBridgeMac,      StpPortMacRecord,  uint8_t)
VORN_STP_PORT_GET(U_StpGetPortState,             kPortState,             StpPortByteRecord, uint8_t)
VORN_STP_PORT_GET(U_StpGetPortRole,              kPortRole,              StpPortByteRecord, uint8_t)
VORN_STP_PORT_GET(U_StpGetPortUptime,            kPortUptime,            StpPortWordRecord, uint32_t)
VORN_STP_PORT_GET(U_StpGetPortRxCfg,             kPortRxCfg,             StpPortWordRecord, uint32_t)
VORN_STP_PORT_GET(U_StpGetPortTxCfg,             kPortTxCfg,             StpPortWordRecord, uint32_t)
VORN_STP_PORT_GET(U_StpGetPortRxRst,             kPortRxRst,             StpPortWordRecord, uint32_t)
VORN_STP_PORT_GET(U_StpGetPortTxRst,             kPortTxRst,             StpPortWordRecord, uint32_t)
VORN_STP_PORT_GET(U_StpGetPortRxTcn,             kPortRxTcn,             StpPortWordRecord, uint32_t)
VORN_STP_PORT_GET(U_StpGetPortTxTcn,             kPortTxTcn,             StpPortWordRecord, uint32_t)

#undef VORN_STP_PORT_SET
#undef VORN_STP_PORT_GET

VORN_EXPORT uint32_t U_StpSetPortPriority(uint8_t port, uint8_t v)
{
    // Keeps the upper four bits, so 0x85 is sent as 0x80. The cast is required: the masked value
    // is an int, which the size assertion in port_set would reject.
    return port_set<StpPortByteRecord>(kPortPriority, port, static_cast<uint8_t>(v & 0xF0));
}

// Builds its record by hand, since port_set handles a single value. All ten bytes of block are
// read, so the caller must supply that many even though the parameter is only a pointer; for a
// port out of range it is not touched.
VORN_EXPORT uint32_t U_StpSetPortDebug(uint8_t port, const uint8_t block[10], uint8_t flag)
{
    if (port >= kPorts)
        return U_ERR_STP_PORT;
    StpPortDebugRecord r{};
    r.port = port;
    memcpy(r.block, block, sizeof r.block);
    r.flag = flag;
    return module_set(kPortDebug, &r, sizeof r);
}

// ---- operations without an exchange

VORN_EXPORT uint32_t U_StpSetProtocolEbl(uint8_t) { return U_ERR_NONE; }
VORN_EXPORT uint32_t U_StpGetProtocolEbl(uint8_t *) { return U_ERR_NONE; }
VORN_EXPORT uint32_t U_StpSetPortState(uint8_t port, uint8_t)
{
    return port >= kPorts ? U_ERR_STP_PORT : U_ERR_NONE;
}

// ---- the stored configuration

namespace {

// The stored spanning-tree settings, read whole before anything is sent: a
// value that could not be read is a getter's zero, and priority 0 would make
// this unit the root bridge of the network.
struct StoredTree {
    // The types match what the setters send, so the wider numbers from the store are narrowed
    // once, while reading. The arrays use the 0-based port index of the protocol module.
    uint8_t force_version, forward_delay, hello_time, max_age;
    uint16_t priority;
    uint32_t path_cost[kPorts];
    uint8_t port_priority[kPorts], edge[kPorts], p2p[kPorts];
};

// True when every item was read; else the store status says why.
bool read_stored_tree(StoredTree &t, vorn::store::FirstFailure &failure)
{
    unsigned v[kStpItems] = {};
    for (unsigned i = kStpForceVersion; i < kStpItems; i++) {
        v[i] = read_item(kStpStartUp[i]);
        failure.note();
    }
    t.force_version = static_cast<uint8_t>(v[kStpForceVersion]);
    t.forward_delay = static_cast<uint8_t>(v[kStpForwardDelay]);
    t.hello_time = static_cast<uint8_t>(v[kStpHelloTime]);
    t.max_age = static_cast<uint8_t>(v[kStpMaximumAge]);
    t.priority = static_cast<uint16_t>(v[kStpPriority]);
    static_assert(kPorts == 2, "one row a port");
    for (uint8_t p = 0; p < kPorts; p++) {
        t.path_cost[p] = v[kStpPathCost1 + p];
        t.port_priority[p] = static_cast<uint8_t>(v[kStpPortPriority1 + p]);
        t.edge[p] = static_cast<uint8_t>(v[kStpEdge1 + p]);
        t.p2p[p] = static_cast<uint8_t>(v[kStpP2p1 + p]);
    }
    return failure.first() == 0;
}

} // namespace

// Sends the stored settings to the module, bridge values first and then port values. The enable
// flag is not among them; U_StpInitFromFlash sends that. Results of the exchanges are dropped, so
// a caller can learn only of a failed store read, through the store status.
VORN_EXPORT void U_StpRestart(uint8_t debug)
{
    StoredTree t;
    {
        // The block ends before the first exchange, so the shared deadline covers the store reads
        // alone. failure is declared first and so destroyed last, which makes its first failure
        // the final word in the store status.
        vorn::store::FirstFailure failure;
        vorn::store::SharedDeadline deadline;
        if (!read_stored_tree(t, failure))
            return;
    }
    (void)U_StpSetDebug(debug);
    (void)U_StpSetForceVersion(t.force_version);
    (void)U_StpSetFrwrdDly(t.forward_delay);
    (void)U_StpSetHelloTime(t.hello_time);
    (void)U_StpSetMaxAge(t.max_age);
    (void)U_StpSetPriority(t.priority);

    // No stored item names the spanning-tree ports: both take part.
    LPortMask ports;
    U_LPortMaskSetAll(&ports);
    // Must come after U_StpSetForceVersion, which has just given both ports a cost derived from
    // link speed; the stored costs written here replace it. In the opposite order the stored costs
    // would be lost.
    for (uint8_t p = 0; p < kPorts; p++) {
        if (!U_LPortMaskGetPort(&ports, p))
            continue;
        (void)U_StpSetPortPathCost(p, t.path_cost[p]);
        (void)U_StpSetPortPriority(p, t.port_priority[p]);
        (void)U_StpSetPortMcheck(p, 0);
        (void)U_StpSetPortEdge(p, t.edge[p]);
        (void)U_StpSetPortNonstp(p, 0);
        (void)U_StpSetPortP2p(p, t.p2p[p]);
    }
}

VORN_EXPORT uint32_t U_StpInitFromFlash(void)
{
    const uint8_t state = static_cast<uint8_t>(read_item(kStpStartUp[kStpState]));
    // Not read: nothing is sent, and the store status says why.
    if (vorn_store_status() != 0)
        return U_ERR_SOCKET;
    return U_StpSetEbl(state);
}
