// The ERPS options of the simulated protocol module (1218-1230): every row
// with its exact record length, where its module status sits, and what the
// module does (see protocol_module_rings.h). Records are read and written by
// byte offset, not through the library's structs, so that a layout fault on
// either side shows.
#include "board/devices/protocol_module.h"

#include "board/core.h"

#include <string.h>

#include <sstream>
#include <string>

namespace vorn::board::module {
namespace {

constexpr Direction S = Direction::set;
constexpr Direction G = Direction::get;

// Module statuses
enum : uint32_t {
    // These values leave in the record's status field, so renumbering one changes what a caller
    // reads; kOk has to stay 0 because the checks below treat any nonzero status as a refusal.
    kOk = 0,
    kBadAction = 1,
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
};

// Field-select bits
enum : uint32_t {
    // One bit per ring field a set may replace. kState stands apart: it is the only bit an enabled
    // ring accepts, as change() enforces.
    kWest = 0x001, kEast = 0x002, kOwner = 0x004, kRpl = 0x008, kGuard = 0x010, kHoldoff = 0x020,
    kWtr = 0x040, kMel = 0x080, kChannel = 0x100, kPropagate = 0x200, kState = 0x400,
};

// Unlike port 0, which blocks a ring from running unless that side is the virtual channel's, 255
// passes both port_status() and run_status().
constexpr uint8_t kNoPort = 255;
constexpr uint8_t kLastPhysicalPort = 10;
constexpr uint8_t kTrunkPort = 11;
constexpr uint8_t kTrunkMembers[] = {5, 6};

// Filled by position in Ring's field order: 50 lands in guard, 30000 in wtr and 7 in mel.
// Reordering Ring's fields would silently move these defaults.
constexpr Ring kNewRing{0, 0, 0, 0, 0, 50, 0, 30000, 7, 0, 0, 0, 0};

// ---- record bytes

uint16_t u16(const unsigned char *p, size_t at) { uint16_t v; memcpy(&v, p + at, 2); return v; }
// Copied with memcpy because fields sit at unaligned offsets such as 23 and 33; the bytes are in
// host order.
uint32_t u32(const unsigned char *p, size_t at) { uint32_t v; memcpy(&v, p + at, 4); return v; }
void put16(unsigned char *p, size_t at, uint16_t v) { memcpy(p + at, &v, 2); }
void put32(unsigned char *p, size_t at, uint32_t v) { memcpy(p + at, &v, 4); }

// Bytes 0-21 of a ring record.
Ring ring_from(const unsigned char *p)
{
    // Zeroed first because a request carries no change count, so changes stays 0 here and must
    // never be copied into the table from this value.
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

// Fills bytes 0-32 only; the caller writes the status at 33. The record's old contents are wiped,
// so a caller must read the requested id before calling this.
void ring_to(const Ring &r, const RingState &s, unsigned char *p)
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
    // Both values must be exactly 1. The global state is stored as given, so a value of 2 does not
    // make a ring count as running.
    p[22] = (r.state == 1 && s.erps_state == 1) ? 1 : 0;
    put32(p, 23, r.changes);
}

// ---- fault switches of the ring table

// Whitespace-separated numbers of a switch; *listed tells an empty file apart.
bool switch_lists(Fault f, unsigned long value, bool *on, bool *listed)
{
    std::istringstream in(fault_text(f, on));
    unsigned long v;
    *listed = false;
    // Reading stops at the first token that is not a number; if that is the very first token,
    // *listed stays false, just as for an empty file.
    while (*on && in >> v) {
        *listed = true;
        if (v == value)
            return true;
    }
    return false;
}

bool vlan_missing(uint16_t vlan)
{
    bool on, listed;
    // An empty list matches no VLAN here, whereas delete_refused() takes an empty list to mean
    // every VLAN.
    return switch_lists(Fault::erps_vlan_missing, vlan, &on, &listed);
}

bool delete_refused(uint16_t vlan)
{
    bool on, listed;
    // switch_lists() has to run first, since it fills in on and listed for the right-hand test.
    // With the switch listing 100 only VLAN 100 is refused; with an empty file all are.
    return switch_lists(Fault::erps_refuse_delete, vlan, &on, &listed) || (on && !listed);
}

// ---- the ring table

Ring *find(RingState &s, uint16_t id)
{
    // The pointer returned points into the table itself, so it stops naming the same ring once
    // create() or remove() shifts the entries.
    for (uint32_t i = 0; i < s.count; ++i)
        if (s.ring[i].id == id)
            return &s.ring[i];
    return nullptr;
}

uint32_t create(RingState &s, uint16_t id)
{
    // The order of these tests decides the answer when several apply: an existing VLAN in a full
    // table gets kVlanExists, not kTableFull.
    if (id == 0 || id > 4094 || vlan_missing(id))
        return kNoVlan;
    if (find(s, id))
        return kVlanExists;
    if (s.count == kMaxRings)
        return kTableFull;
    uint32_t at = 0;
    // Finds the slot that keeps ids ascending, which get_next_ring() depends on. With rings 10 and
    // 30, creating 20 stops at slot 1, moves ring 30 to slot 2 and leaves a count of 3.
    while (at < s.count && s.ring[at].id < id)
        ++at;
    // The full-table test above guarantees a free slot at the end for this shift; memmove is
    // needed because source and destination overlap.
    memmove(&s.ring[at + 1], &s.ring[at], (s.count - at) * sizeof(Ring));
    s.ring[at] = kNewRing;
    s.ring[at].id = id;
    ++s.count;
    return kOk;
}

uint32_t remove(RingState &s, uint16_t id)
{
    Ring *r = find(s, id);
    if (!r)
        return kNoRing;
    // Tested after the lookup, so an unknown ring answers kNoRing even while the switch is on.
    if (delete_refused(id))
        return kRingEnabled;
    size_t at = static_cast<size_t>(r - s.ring);
    // Closes the gap and keeps the order. Removing the last ring moves nothing; its old bytes stay
    // beyond count, where the loops over the table do not look.
    memmove(&s.ring[at], &s.ring[at + 1], (s.count - at - 1) * sizeof(Ring));
    --s.count;
    return kOk;
}

uint32_t port_status(uint8_t port)
{
    // Members go first because 5 and 6 would also pass the physical port range below.
    for (uint8_t member : kTrunkMembers)
        if (port == member)
            return kPortInTrunk;
    if (port <= kLastPhysicalPort || port == kTrunkPort || port == kNoPort)
        return kOk;
    return kNoTrunk;
}

// What any ring must satisfy.
uint32_t shape_status(const Ring &r)
{
    // West is judged before east, so when both are bad the west side's status is reported.
    if (uint32_t st = port_status(r.west))
        return st;
    if (uint32_t st = port_status(r.east))
        return st;
    // Two unset sides or two sides of 255 are not a clash, which lets a new ring receive its ports
    // one at a time.
    if (r.west != 0 && r.west != kNoPort && r.west == r.east)
        return kOtherRingPort;
    // Channel and RPL number the sides alike, 1 for west and 2 for east. Both being 0 is no
    // conflict, hence the test for 1 or 2 first.
    if ((r.channel == 1 || r.channel == 2) && r.rpl == r.channel)
        return kChannelIsRpl;
    return kOk;
}

// What a ring must satisfy to run.
uint32_t run_status(const Ring &r)
{
    if (r.owner == 1 && r.rpl != 1 && r.rpl != 2)
        return kOwnerNoRpl;
    // West 9, east 0 and channel 2 may run, because the empty side is the channel's; the same
    // ports with channel 0 give kRingPortMissing.
    if ((r.west == 0 && r.channel != 1) || (r.east == 0 && r.channel != 2))
        return kRingPortMissing;
    // Asked again although create() checked it, since the switch may have been set after the ring
    // was made.
    if (vlan_missing(r.id))
        return kNoVlan;
    return kOk;
}

// Works on a copy. The id and change count stay the stored ring's, and bits above kState select
// nothing.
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

uint32_t change(RingState &s, const unsigned char *rec)
{
    Ring in = ring_from(rec);
    uint32_t mask = u32(rec, 22);
    Ring *r = find(s, in.id);
    if (!r)
        return kNoRing;
    // An enabled ring takes nothing but being switched off or on again.
    if (r->state == 1 && (mask & ~kState) != 0)
        return kRingEnabled;
    // The checks see the merged result, not the bare request, and the table is written only after
    // they pass, so a refusal leaves the ring untouched.
    Ring next = applied(*r, in, mask);
    if (uint32_t st = shape_status(next))
        return st;
    // A disabled ring may stay incomplete; these checks apply only if the ring ends up enabled.
    if (next.state == 1)
        if (uint32_t st = run_status(next))
            return st;
    // Counts accepted requests, not differences: a mask of 0 that passes the checks still adds
    // one.
    next.changes = r->changes + 1;
    *r = next;
    return kOk;
}

// ---- the rows' behaviour. Each answers 0 (the exchange itself succeeds) and
// puts the module status in the record; a refused change leaves the state as
// it was.

int set_global(State &st, unsigned char *p) { st.rings.erps_state = u32(p, 0); put32(p, 4, kOk); return 0; }
// This and the three setters below use only the first four bytes of their 8-byte record and write
// no status.
int set_log(State &st, unsigned char *p) { st.rings.log_state = u32(p, 0); return 0; }
int set_sunring(State &st, unsigned char *p) { st.rings.sunring_state = u32(p, 0); return 0; }
int set_uerps(State &st, unsigned char *p) { st.rings.uerps_state = u32(p, 0); return 0; }
int set_heartbeat(State &st, unsigned char *p) { st.rings.heartbeat = u32(p, 0); return 0; }

int set_fields(State &st, unsigned char *p)
{
    put32(p, 26, change(st.rings, p));
    return 0;
}

int set_vlan(State &st, unsigned char *p)
{
    uint16_t vlan = u16(p, 0);
    // Only the chosen branch runs, so an action such as 2 answers kBadAction without touching the
    // table.
    uint32_t status = p[2] == 1 ? create(st.rings, vlan) : p[2] == 0 ? remove(st.rings, vlan) : kBadAction;
    put32(p, 3, status);
    return 0;
}

int get_protocol_state(State &st, unsigned char *p) { p[0] = static_cast<uint8_t>(st.rings.erps_state); return 0; }

int get_ring(State &st, unsigned char *p)
{
    const Ring *r = find(st.rings, u16(p, 0));
    if (r)
        ring_to(*r, st.rings, p);
    // For an unknown ring bytes 0-32 go back as they were sent; only the status tells that they
    // are no answer.
    put32(p, 33, r ? kOk : kNoRing);
    return 0;
}

int get_next_ring(State &st, unsigned char *p)
{
    uint16_t after = u16(p, 0);
    for (uint32_t i = 0; i < st.rings.count; ++i) {
        // The id given need not exist: with rings 10 and 30, 0 yields 10, both 10 and 20 yield 30,
        // and 30 ends the walk with kNoRing. A ring deleted during a walk therefore does not break
        // it.
        if (st.rings.ring[i].id > after) {
            ring_to(st.rings.ring[i], st.rings, p);
            put32(p, 33, kOk);
            return 0;
        }
    }
    put32(p, 33, kNoRing);
    return 0;
}

int get_check(State &st, unsigned char *p)
{
    Ring in = ring_from(p);
    uint32_t status = kNoRing;
    // The table only has to hold the id; the fields judged are the record's own, whatever its
    // state byte or select mask says.
    if (find(st.rings, in.id)) {
        status = shape_status(in);
        if (status == kOk)
            status = run_status(in);
    }
    put32(p, 26, status);
    return 0;
}

int get_vlan_used(State &st, unsigned char *p)
{
    uint32_t key = u32(p, 0);
    // The range test comes before narrowing: 65546 cut to 16 bits would be 10 and wrongly match
    // ring 10.
    put32(p, 4, key <= 0xFFFF && find(st.rings, static_cast<uint16_t>(key)) ? 1 : 0);
    return 0;
}

int get_ports_used(State &st, unsigned char *p)
{
    uint32_t mask = u32(p, 0);
    auto in_mask = [mask](uint8_t port) {
        // Port 0 would shift by a negative count and ports above 32 past the word's width. Port 9
        // tests bit 8, mask 0x100.
        return port != 0 && port != kNoPort && port <= 32 && ((mask >> (port - 1)) & 1u) != 0;
    };
    bool used = false;
    for (uint32_t i = 0; i < st.rings.count; ++i)
        used = used || in_mask(st.rings.ring[i].west) || in_mask(st.rings.ring[i].east);
    put32(p, 4, used ? 1 : 0);
    return 0;
}

int value_of(uint32_t v, unsigned char *p) { put32(p, 0, v); put32(p, 4, 0); return 0; }
int get_log(State &st, unsigned char *p) { return value_of(st.rings.log_state, p); }
int get_sunring(State &st, unsigned char *p) { return value_of(st.rings.sunring_state, p); }
int get_uerps(State &st, unsigned char *p) { return value_of(st.rings.uerps_state, p); }
int get_heartbeat(State &st, unsigned char *p) { return value_of(st.rings.heartbeat, p); }

// Lengths follow the offsets used above: 30 is 22 ring bytes, a 4-byte mask and a 4-byte status;
// 37 is the 33 bytes of ring_to() and a status.
const Option kRows[] = {
    //  option dir len key status serve
    {1218, S,  8, 0,  4, set_global},         // global state: value, status
    {1219, S, 30, 2, 26, set_fields},         // ring fields: ring, fields, select mask, status
    {1220, S,  7, 2,  3, set_vlan},           // ring create/delete: VLAN, action, status
    {1221, S,  8, 0, -1, set_log},            // log state
    {1222, S,  8, 0, -1, set_sunring},        // SunRing state
    {1223, S,  8, 0, -1, set_uerps},          // Uerps state
    {1224, S,  8, 0, -1, set_heartbeat},      // heartbeat interval
    {1218, G,  1, 0, -1, get_protocol_state}, // global state
    {1219, G, 37, 2, 33, get_ring},           // ring
    {1220, G, 37, 2, 33, get_next_ring},      // next ring
    {1222, G,  8, 4, -1, get_vlan_used},      // VLAN used: key, answer
    {1223, G,  8, 4, -1, get_ports_used},     // ports used: mask, answer
    {1224, G,  1, 0, -1, get_protocol_state}, // ERPS enabled
    {1225, G, 30, 2, 26, get_check},          // ring configuration check
    {1226, G,  8, 0, -1, get_log},            // log state
    {1228, G,  8, 0, -1, get_sunring},        // SunRing state
    {1229, G,  8, 0, -1, get_uerps},          // Uerps state
    {1230, G,  8, 0, -1, get_heartbeat},      // heartbeat interval
};

} // namespace

// The header's extern declaration gives this const object external linkage; without it the name
// would be local to this file.
const OptionTable kRingOptions = {kRows, sizeof kRows / sizeof kRows[0]};

void fresh_rings(State &state)
{
    memset(&state.rings, 0, sizeof state.rings);
    // Has to follow the memset, which would otherwise clear it.
    state.rings.heartbeat = 100;
}

} // namespace vorn::board::module
