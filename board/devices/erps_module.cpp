#include "board/devices/erps_module.h"

#include "board/core.h"
#include "board/paths.h"
#include "board/state_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <string>

namespace vorn::board {
namespace {

constexpr const char kStateName[] = "erps";
constexpr uint32_t kMagic = 0x45525053; // "ERPS"

// Module statuses
enum : uint32_t {
    kOk = 0,
    kNoRing = 2,
    kOtherRingPort = 4,
    kOwnerNoRpl = 5,
    kRingPortMissing = 6,
    kVlanExists = 7,
    kTableFull = 8,
    kNoVlan = 9,
    kRingEnabled = 10,
    kPortInTrunk = 11,
    kNoTrunk = 12,
    kChannelIsRpl = 13,
    kBadRequest = 1, // an action the module does not know
};

// Field-select bits
enum : uint32_t {
    kWest = 0x001, kEast = 0x002, kOwner = 0x004, kRpl = 0x008, kGuard = 0x010, kHoldoff = 0x020,
    kWtr = 0x040, kMel = 0x080, kChannel = 0x100, kPropagate = 0x200, kState = 0x400,
};

constexpr uint8_t kNoPort = 255;

struct Ring {
    uint16_t id;
    uint8_t west, east, owner, rpl;
    uint32_t guard, holdoff, wtr;
    uint8_t mel, channel, propagate, state;
    uint32_t changes; // accepted field changes, shown in the module area
};

// A new ring: no ports, not the owner, the usual protocol timers (guard
// 500 ms, hold-off 0, WTR 5 min, in tens of ms), MEL 7, disabled.
constexpr Ring kNewRing{0, 0, 0, 0, 0, 50, 0, 30000, 7, 0, 0, 0, 0};

struct State {
    uint32_t magic;
    uint32_t erps_state, log_state, sunring_state, uerps_state, heartbeat;
    uint32_t count;          // rings in use, kept in ascending id order
    Ring rings[kErpsMaxRings];
};

State fresh_state()
{
    State s;
    memset(&s, 0, sizeof s);
    s.magic = kMagic;
    s.heartbeat = 100;
    return s;
}

// One exchange's view of the shared state: read under the lock, and written
// back (atomically) only when the exchange changed something.
class Locked {
public:
    template <typename Fn> static void with(Fn fn)
    {
        State state = fresh_state();
        state_update(kStateName, &state, sizeof state, [](void *st, void *ctx) {
            State &s = *static_cast<State *>(st);
            if (s.magic != kMagic || s.count > kErpsMaxRings)
                s = fresh_state();
            return (*static_cast<Fn *>(ctx))(s);
        }, &fn);
    }
};

// ------------------------------------------------------------ fault switches

// "module_status" lines "set|get OPTION STATUS": that exchange answers STATUS
// in the record's status (or answer) field and changes nothing.
bool forced_status(const char *dir, int option, uint32_t *status)
{
    bool on = false;
    std::istringstream in(fault_text(Fault::module_status, &on));
    std::string d;
    int opt;
    unsigned long st;
    while (on && in >> d >> opt >> st) {
        if (d == dir && opt == option) {
            *status = static_cast<uint32_t>(st);
            return true;
        }
    }
    return false;
}

// "erps_vlan_missing" lists the VLAN ids the switch does not have.
bool vlan_missing(uint16_t vlan)
{
    bool on = false;
    std::istringstream in(fault_text(Fault::erps_vlan_missing, &on));
    unsigned long v;
    while (on && in >> v)
        if (v == vlan)
            return true;
    return false;
}

// "erps_refuse_delete": the listed rings (every ring when it lists none)
// cannot be deleted.
bool delete_refused(uint16_t vlan)
{
    bool on = false;
    std::istringstream in(fault_text(Fault::erps_refuse_delete, &on));
    unsigned long v;
    bool listed = false;
    while (on && in >> v) {
        listed = true;
        if (v == vlan)
            return true;
    }
    return on && !listed;
}

// ------------------------------------------------------------ record bytes

uint16_t u16(const unsigned char *p, size_t at) { uint16_t v; memcpy(&v, p + at, 2); return v; }
uint32_t u32(const unsigned char *p, size_t at) { uint32_t v; memcpy(&v, p + at, 4); return v; }
void put16(unsigned char *p, size_t at, uint16_t v) { memcpy(p + at, &v, 2); }
void put32(unsigned char *p, size_t at, uint32_t v) { memcpy(p + at, &v, 4); }

// Bytes 0-21 of a ring record.
Ring ring_from(const unsigned char *p)
{
    Ring r{};
    r.id = u16(p, 0);
    r.west = p[2];
    r.east = p[3];
    r.owner = p[4];
    r.rpl = p[5];
    r.guard = u32(p, 6);
    r.holdoff = u32(p, 10);
    r.wtr = u32(p, 14);
    r.mel = p[18];
    r.channel = p[19];
    r.propagate = p[20];
    r.state = p[21];
    return r;
}

// The 33-byte ring record; the module area carries whether the ring runs
// (enabled with the protocol on) and the count of accepted changes.
void ring_to(const Ring &r, const State &s, unsigned char *p)
{
    memset(p, 0, 33);
    put16(p, 0, r.id);
    p[2] = r.west;
    p[3] = r.east;
    p[4] = r.owner;
    p[5] = r.rpl;
    put32(p, 6, r.guard);
    put32(p, 10, r.holdoff);
    put32(p, 14, r.wtr);
    p[18] = r.mel;
    p[19] = r.channel;
    p[20] = r.propagate;
    p[21] = r.state;
    p[22] = (r.state == 1 && s.erps_state == 1) ? 1 : 0;
    put32(p, 23, r.changes);
}

// ------------------------------------------------------------ ring table

Ring *find(State &s, uint16_t id)
{
    for (uint32_t i = 0; i < s.count; ++i)
        if (s.rings[i].id == id)
            return &s.rings[i];
    return nullptr;
}

uint32_t create(State &s, uint16_t id)
{
    if (id == 0 || id > 4094 || vlan_missing(id))
        return kNoVlan;
    if (find(s, id))
        return kVlanExists;
    if (s.count == kErpsMaxRings)
        return kTableFull;
    uint32_t at = 0;
    while (at < s.count && s.rings[at].id < id)
        ++at;
    memmove(&s.rings[at + 1], &s.rings[at], (s.count - at) * sizeof(Ring));
    s.rings[at] = kNewRing;
    s.rings[at].id = id;
    ++s.count;
    return kOk;
}

uint32_t remove(State &s, uint16_t id)
{
    Ring *r = find(s, id);
    if (!r)
        return kNoRing;
    size_t at = static_cast<size_t>(r - s.rings);
    memmove(&s.rings[at], &s.rings[at + 1], (s.count - at - 1) * sizeof(Ring));
    --s.count;
    return kOk;
}

// One ring port: 0 (not set yet), 255 (no port, the virtual channel), a
// physical port, or the trunk; a trunk member cannot carry a ring.
uint32_t port_status(uint8_t port)
{
    if (port == 0 || port == kNoPort || port <= kErpsLastPhysicalPort) {
        if (port == kErpsTrunkMemberA || port == kErpsTrunkMemberB)
            return kPortInTrunk;
        return kOk;
    }
    return port == kErpsTrunkPort ? kOk : kNoTrunk;
}

// What any ring must satisfy.
uint32_t shape_status(const Ring &r)
{
    if (uint32_t st = port_status(r.west))
        return st;
    if (uint32_t st = port_status(r.east))
        return st;
    if (r.west != 0 && r.west != kNoPort && r.west == r.east)
        return kOtherRingPort;
    if ((r.channel == 1 || r.channel == 2) && r.rpl == r.channel)
        return kChannelIsRpl;
    return kOk;
}

// What a ring must satisfy to run.
uint32_t run_status(const Ring &r)
{
    if (r.owner == 1 && r.rpl != 1 && r.rpl != 2)
        return kOwnerNoRpl;
    if ((r.west == 0 && r.channel != 1) || (r.east == 0 && r.channel != 2))
        return kRingPortMissing;
    if (vlan_missing(r.id))
        return kNoVlan;
    return kOk;
}

Ring applied(Ring r, const Ring &in, uint32_t mask)
{
    if (mask & kWest) r.west = in.west;
    if (mask & kEast) r.east = in.east;
    if (mask & kOwner) r.owner = in.owner;
    if (mask & kRpl) r.rpl = in.rpl;
    if (mask & kGuard) r.guard = in.guard;
    if (mask & kHoldoff) r.holdoff = in.holdoff;
    if (mask & kWtr) r.wtr = in.wtr;
    if (mask & kMel) r.mel = in.mel;
    if (mask & kChannel) r.channel = in.channel;
    if (mask & kPropagate) r.propagate = in.propagate;
    if (mask & kState) r.state = in.state;
    return r;
}

uint32_t change(State &s, const unsigned char *rec)
{
    Ring in = ring_from(rec);
    uint32_t mask = u32(rec, 22);
    Ring *r = find(s, in.id);
    if (!r)
        return kNoRing;
    // A running ring takes nothing but being switched off or on again.
    if (r->state == 1 && (mask & ~kState) != 0)
        return kRingEnabled;
    Ring next = applied(*r, in, mask);
    if (uint32_t st = shape_status(next))
        return st;
    if (next.state == 1)
        if (uint32_t st = run_status(next))
            return st;
    next.changes = r->changes + 1;
    *r = next;
    return kOk;
}

// The configuration check of a whole ring that is to run.
uint32_t check(State &s, const unsigned char *rec)
{
    Ring in = ring_from(rec);
    if (!find(s, in.id))
        return kNoRing;
    if (uint32_t st = shape_status(in))
        return st;
    return run_status(in);
}

bool ports_used(const State &s, uint32_t mask)
{
    auto in_mask = [mask](uint8_t port) {
        return port != 0 && port != kNoPort && port <= 32 && (mask >> (port - 1)) & 1u;
    };
    for (uint32_t i = 0; i < s.count; ++i)
        if (in_mask(s.rings[i].west) || in_mask(s.rings[i].east))
            return true;
    return false;
}

// Status (or answer) field of each record that has one.
size_t status_at(const char *dir, int option)
{
    if (dir[0] == 's')
        return option == 1219 ? 26 : option == 1220 ? 3 : 4;
    return option == 1225 ? 26 : (option == 1219 || option == 1220) ? 33 : 4;
}

uint32_t *global_value(State &s, int option)
{
    switch (option) {
    case 1218: return &s.erps_state;
    case 1221: case 1226: return &s.log_state;
    case 1222: case 1228: return &s.sunring_state;
    case 1223: case 1229: return &s.uerps_state;
    default: return &s.heartbeat;
    }
}

size_t set_length(int option)
{
    switch (option) {
    case 1218: case 1221: case 1222: case 1223: case 1224: return 8;
    case 1219: return 30;
    case 1220: return 7;
    default: return 0;
    }
}

size_t get_length(int option)
{
    switch (option) {
    case 1218: case 1224: return 1;
    case 1219: case 1220: return 37;
    case 1225: return 30;
    case 1222: case 1223: case 1226: case 1228: case 1229: case 1230: return 8;
    default: return 0;
    }
}

} // namespace

bool erps_set(int option, void *record, size_t len, int *error)
{
    size_t want = set_length(option);
    if (want == 0)
        return false;
    *error = 0;
    if (len != want) {
        *error = EINVAL;
        return true;
    }
    unsigned char *p = static_cast<unsigned char *>(record);
    uint32_t st;
    if (forced_status("set", option, &st)) {
        put32(p, status_at("set", option), st);
        return true;
    }
    Locked::with([&](State &s) {
        switch (option) {
        case 1219:
            st = change(s, p);
            break;
        case 1220:
            if (p[2] == 1)
                st = create(s, u16(p, 0));
            else if (p[2] != 0)
                st = kBadRequest;
            else if (delete_refused(u16(p, 0)))
                st = kRingEnabled;
            else
                st = remove(s, u16(p, 0));
            break;
        default:
            *global_value(s, option) = u32(p, 0);
            st = kOk;
            break;
        }
        return st == kOk;
    });
    put32(p, status_at("set", option), st);
    return true;
}

bool erps_get(int option, void *record, size_t len, int *error)
{
    size_t want = get_length(option);
    if (want == 0)
        return false;
    *error = 0;
    if (len != want) {
        *error = EINVAL;
        return true;
    }
    unsigned char *p = static_cast<unsigned char *>(record);
    uint32_t forced;
    if (want > 1 && option != 1222 && option != 1223 && forced_status("get", option, &forced)) {
        put32(p, status_at("get", option), forced);
        return true;
    }
    Locked::with([&](State &s) {
        if (option == 1218 || option == 1224) { // one-byte records
            p[0] = static_cast<uint8_t>(s.erps_state);
            return false;
        }
        uint32_t key = u32(p, 0);
        uint16_t id = u16(p, 0);
        switch (option) {
        case 1219: case 1220: {
            const Ring *found = nullptr;
            if (option == 1219)
                found = find(s, id);
            for (uint32_t i = 0; option == 1220 && i < s.count && !found; ++i)
                if (s.rings[i].id > id)
                    found = &s.rings[i];
            if (found)
                ring_to(*found, s, p);
            put32(p, 33, found ? kOk : kNoRing);
            break;
        }
        case 1225:
            put32(p, 26, check(s, p));
            break;
        case 1222:
            put32(p, 4, key <= 0xFFFF && find(s, id) != nullptr ? 1 : 0);
            break;
        case 1223:
            put32(p, 4, ports_used(s, key) ? 1 : 0);
            break;
        default:
            put32(p, 0, *global_value(s, option));
            put32(p, 4, kOk);
            break;
        }
        return false;
    });
    // A forced answer of a usage query still carries the query's key.
    if ((option == 1222 || option == 1223) && forced_status("get", option, &forced))
        put32(p, 4, forced);
    return true;
}

// ------------------------------------------------------------ stand-in device
//
// Until the protocol module has a device of its own, the ERPS options are
// served by this one: it owns the raw socket of protocol 255 and journals
// every exchange in /run/board/journal/module, one line each:
//   "set OPTION HEX" / "get OPTION HEX"   the record as the caller handed it

namespace {

bool owns_socket(int domain, int type, int protocol)
{
    return domain == AF_INET && (type & 0xf) == SOCK_RAW && protocol == 255;
}

int refuse_socket() { return fault_on(Fault::raw_socket_fails) ? EPERM : 0; }

bool refused(Fault f, int option)
{
    bool on = false;
    std::istringstream in(fault_text(f, &on));
    if (!on)
        return false;
    int opt;
    bool any = false;
    while (in >> opt) {
        any = true;
        if (opt == option)
            return true;
    }
    return !any;
}

bool serve_set(int, int level, int option, const void *value, socklen_t len, int *rc)
{
    if (level != 0)
        return false;
    journal("module", "set " + std::to_string(option) + " " + hex(value, len));
    int error = 0;
    if (fault_on(Fault::module_absent))
        error = ENOPROTOOPT;
    else if (refused(Fault::module_refuse_set, option))
        error = EPERM;
    else if (!erps_set(option, const_cast<void *>(value), len, &error))
        error = ENOPROTOOPT;
    *rc = error ? -1 : 0;
    if (error)
        errno = error;
    return true;
}

bool serve_get(int, int level, int option, void *value, socklen_t *len, int *rc)
{
    if (level != 0)
        return false;
    journal("module", "get " + std::to_string(option) + " " + hex(value, len ? *len : 0));
    int error = 0;
    if (refused(Fault::module_refuse_get, option))
        error = EPERM;
    else if (fault_on(Fault::module_absent) || len == nullptr || !erps_get(option, value, *len, &error))
        error = ENOPROTOOPT;
    *rc = error ? -1 : 0;
    if (error)
        errno = error;
    return true;
}

const Device kErpsModule = {
    "erps_module", nullptr, nullptr, nullptr, owns_socket, refuse_socket, nullptr, serve_set, serve_get,
    nullptr, nullptr,
};
VORN_BOARD_DEVICE(kErpsModule)

} // namespace
} // namespace vorn::board
