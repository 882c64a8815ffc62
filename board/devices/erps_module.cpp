#include "board/devices/erps_module.h"

#include "board/paths.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::board {
namespace {

constexpr const char kStateDir[] = VORN_BOARD_STATE "/module";
constexpr const char kStateFile[] = VORN_BOARD_STATE "/module/erps.bin";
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

// The state file under an exclusive lock for one whole exchange.
class Locked {
public:
    Locked()
    {
        ::mkdir(kStateDir, 0755);
        fd_ = ::open(kStateFile, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
        if (fd_ < 0 || ::pread(fd_, &state, sizeof state, 0) != static_cast<ssize_t>(sizeof state) ||
            state.magic != kMagic || state.count > kErpsMaxRings)
            state = fresh_state();
    }
    ~Locked()
    {
        if (fd_ < 0)
            return;
        if (dirty)
            (void)!::pwrite(fd_, &state, sizeof state, 0);
        ::close(fd_);
    }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

    State state;
    bool dirty = false;

private:
    int fd_ = -1;
};

// ------------------------------------------------------------ fault switches

bool fault_text(const char *name, char *text, size_t size)
{
    char path[160];
    snprintf(path, sizeof path, VORN_BOARD_FAULT "/%s", name);
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t n = ::read(fd, text, size - 1);
    ::close(fd);
    text[n > 0 ? n : 0] = 0;
    return true;
}

// "erps_status_set_1219" (or _get_) holding a number: that option answers
// the number as its status (or answer) and changes nothing.
bool forced_status(const char *dir, int option, uint32_t *status)
{
    char name[64], text[32];
    snprintf(name, sizeof name, "erps_status_%s_%d", dir, option);
    if (!fault_text(name, text, sizeof text))
        return false;
    *status = static_cast<uint32_t>(strtoul(text, nullptr, 0));
    return true;
}

// "erps_vlan_missing" lists the VLAN ids the switch does not have.
bool vlan_missing(uint16_t vlan)
{
    char text[512];
    if (!fault_text("erps_vlan_missing", text, sizeof text))
        return false;
    for (char *p = text;;) {
        char *end;
        unsigned long v = strtoul(p, &end, 10);
        if (end == p)
            return false;
        if (v == vlan)
            return true;
        p = end;
    }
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

bool length_is(size_t len, size_t want, int *error)
{
    *error = len == want ? 0 : EINVAL;
    return true;
}

} // namespace

bool erps_set(int option, void *record, size_t len, int *error)
{
    unsigned char *p = static_cast<unsigned char *>(record);
    switch (option) {
    case 1218: case 1221: case 1222: case 1223: case 1224: {
        if (length_is(len, 8, error) && *error)
            return true;
        uint32_t forced;
        if (forced_status("set", option, &forced)) {
            put32(p, 4, forced);
            return true;
        }
        Locked l;
        uint32_t v = u32(p, 0);
        uint32_t *slot = option == 1218 ? &l.state.erps_state
                       : option == 1221 ? &l.state.log_state
                       : option == 1222 ? &l.state.sunring_state
                       : option == 1223 ? &l.state.uerps_state
                                        : &l.state.heartbeat;
        *slot = v;
        l.dirty = true;
        put32(p, 4, kOk);
        return true;
    }
    case 1219: {
        if (length_is(len, 30, error) && *error)
            return true;
        uint32_t st;
        if (!forced_status("set", option, &st)) {
            Locked l;
            st = change(l.state, p);
            l.dirty = st == kOk;
        }
        put32(p, 26, st);
        return true;
    }
    case 1220: {
        if (length_is(len, 7, error) && *error)
            return true;
        uint32_t st;
        char unused[4];
        if (!forced_status("set", option, &st)) {
            uint16_t vlan = u16(p, 0);
            Locked l;
            if (p[2] == 1)
                st = create(l.state, vlan);
            else if (p[2] != 0)
                st = kBadRequest;
            else if (fault_text("erps_refuse_delete", unused, sizeof unused))
                st = kRingEnabled;
            else
                st = remove(l.state, vlan);
            l.dirty = st == kOk;
        }
        put32(p, 3, st);
        return true;
    }
    default:
        return false;
    }
}

bool erps_get(int option, void *record, size_t len, int *error)
{
    unsigned char *p = static_cast<unsigned char *>(record);
    uint32_t forced = 0;
    bool force = false;
    switch (option) {
    case 1218: case 1224: {
        if (length_is(len, 1, error) && *error)
            return true;
        Locked l;
        p[0] = static_cast<uint8_t>(l.state.erps_state);
        return true;
    }
    case 1219: case 1220: {
        if (length_is(len, 37, error) && *error)
            return true;
        if (forced_status("get", option, &forced)) {
            put32(p, 33, forced);
            return true;
        }
        Locked l;
        uint16_t id = u16(p, 0);
        const Ring *found = nullptr;
        if (option == 1219) {
            found = find(l.state, id);
        } else {
            for (uint32_t i = 0; i < l.state.count && !found; ++i)
                if (l.state.rings[i].id > id)
                    found = &l.state.rings[i];
        }
        if (!found) {
            put32(p, 33, kNoRing);
            return true;
        }
        ring_to(*found, l.state, p);
        put32(p, 33, kOk);
        return true;
    }
    case 1225: {
        if (length_is(len, 30, error) && *error)
            return true;
        if (!(force = forced_status("get", option, &forced))) {
            Locked l;
            forced = check(l.state, p);
        }
        put32(p, 26, forced);
        return true;
    }
    case 1222: case 1223: case 1226: case 1228: case 1229: case 1230: {
        if (length_is(len, 8, error) && *error)
            return true;
        Locked l;
        uint32_t key = u32(p, 0);
        uint32_t answer = 0;
        switch (option) {
        case 1222: answer = find(l.state, static_cast<uint16_t>(key)) != nullptr && key <= 0xFFFF; break;
        case 1223: answer = ports_used(l.state, key); break;
        case 1226: put32(p, 0, l.state.log_state); break;
        case 1228: put32(p, 0, l.state.sunring_state); break;
        case 1229: put32(p, 0, l.state.uerps_state); break;
        default: put32(p, 0, l.state.heartbeat); break;
        }
        if (forced_status("get", option, &forced))
            answer = forced;
        put32(p, 4, answer);
        return true;
    }
    default:
        return false;
    }
}

} // namespace vorn::board
