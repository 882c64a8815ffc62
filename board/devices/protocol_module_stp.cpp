// The spanning-tree options of the simulated protocol module (1269-1317).
// Behaviour choices are listed in protocol_module.h.
#include "board/devices/protocol_module.h"

#include <errno.h>
#include <string.h>

namespace vorn::board::module {
namespace {

constexpr Direction S = Direction::set;
constexpr Direction G = Direction::get;

// Port values start at byte 1 of the record, where a 16- or 32-bit value is unaligned, so they are
// copied out rather than read through a cast pointer.
template <typename T> T take(const unsigned char *at)
{
    T v;
    memcpy(&v, at, sizeof v);
    return v;
}

// The number of bytes written is the size of T, so T must match the row's length: a uint16_t
// priority fills exactly two bytes.
template <typename T> void put(unsigned char *at, T v) { memcpy(at, &v, sizeof v); }

// ---- bridge values: the record is the value itself

template <uint8_t BridgeStp::*F> int set_byte(State &s, unsigned char *r)
{
    // The field is a template argument, so each instantiation is an ordinary function that fits
    // the plain pointer in Option::serve.
    s.bridge.*F = r[0];
    return 0;
}

// Also answers the root view's timers, which read the same fields as the bridge's own.
template <uint8_t BridgeStp::*F> int get_byte(State &s, unsigned char *r)
{
    r[0] = s.bridge.*F;
    return 0;
}

int set_enable(State &s, unsigned char *r)
{
    // Compares with the old value, so it must come before the store below. Going from 0 to 1
    // counts a change; 1 to 1, 1 to 2 and 1 to 0 do not.
    if (s.bridge.enable == 0 && r[0] != 0) {
        s.bridge.tcn_count++;
        s.bridge.last_tcn = 0;
    }
    s.bridge.enable = r[0];
    return 0;
}

int set_priority(State &s, unsigned char *r)
{
    s.bridge.priority = take<uint16_t>(r);
    return 0;
}

// Shared by the bridge priority and the root priority rows, so a set of 1275 shows in both.
int get_priority(State &s, unsigned char *r)
{
    put(r, s.bridge.priority);
    return 0;
}

int get_mac(State &s, unsigned char *r)
{
    memcpy(r, s.bridge.mac, 6);
    return 0;
}

int get_zero_byte(State &, unsigned char *r)
{
    r[0] = 0;
    return 0;
}

// Writes four zero bytes, the full length of its row, so nothing the caller sent remains in the
// answer.
int get_zero_word(State &, unsigned char *r)
{
    put<uint32_t>(r, 0);
    return 0;
}

template <uint32_t BridgeStp::*F> int get_word(State &s, unsigned char *r)
{
    put(r, s.bridge.*F);
    return 0;
}

// ---- port values: byte 0 is the port index, the value follows

PortStp *port_of(State &s, const unsigned char *r) { return r[0] < kPorts ? &s.port[r[0]] : nullptr; }

template <uint8_t PortStp::*F> int set_port_byte(State &s, unsigned char *r)
{
    // port_of() tests the index before using it, so indexes 0 and 1 give a port and anything
    // higher gives null and EINVAL, with nothing written.
    PortStp *p = port_of(s, r);
    if (p == nullptr)
        return EINVAL;
    p->*F = r[1];
    return 0;
}

template <uint8_t PortStp::*F> int get_port_byte(State &s, unsigned char *r)
{
    PortStp *p = port_of(s, r);
    if (p == nullptr)
        return EINVAL;
    // Byte 0 is left alone, so the answer still names the port it belongs to.
    r[1] = p->*F;
    return 0;
}

template <uint32_t PortStp::*F> int set_port_word(State &s, unsigned char *r)
{
    PortStp *p = port_of(s, r);
    if (p == nullptr)
        return EINVAL;
    // The value takes bytes 1-4, which with the index makes the 5-byte record. Path cost is the
    // only port word with a set row; the other words can only be read.
    p->*F = take<uint32_t>(r + 1);
    return 0;
}

template <uint32_t PortStp::*F> int get_port_word(State &s, unsigned char *r)
{
    PortStp *p = port_of(s, r);
    if (p == nullptr)
        return EINVAL;
    put(r + 1, p->*F);
    return 0;
}

int set_port_debug(State &s, unsigned char *r)
{
    PortStp *p = port_of(s, r);
    if (p == nullptr)
        return EINVAL;
    // The size comes from the field: 11 bytes after the index make the row's length of 12, so
    // resizing debug means changing that row too.
    memcpy(p->debug, r + 1, sizeof p->debug);
    return 0;
}

// Worked out on each read rather than stored, so state and role follow at once when spanning tree
// or a port's non-STP flag is switched, and cannot disagree with each other.
bool in_tree(const State &s, const PortStp &p) { return s.bridge.enable != 0 && p.nonstp == 0; }

int get_port_state(State &s, unsigned char *r)
{
    PortStp *p = port_of(s, r);
    if (p == nullptr)
        return EINVAL;
    r[1] = in_tree(s, *p) ? 4 : 0; // forwarding : disabled
    return 0;
}

int get_port_role(State &s, unsigned char *r)
{
    PortStp *p = port_of(s, r);
    if (p == nullptr)
        return EINVAL;
    // Uses the same test as get_port_state(), so a port reads as designated exactly when it reads
    // as forwarding.
    r[1] = in_tree(s, *p) ? 2 : 0; // designated : disabled
    return 0;
}

int get_des_port_id(State &s, unsigned char *r)
{
    // The port itself is not needed, only the proof that the index is in range.
    if (port_of(s, r) == nullptr)
        return EINVAL;
    // Index 0 answers 1 and index 1 answers 2; the range check above keeps the addition from
    // wrapping at 255.
    r[1] = static_cast<uint8_t>(r[0] + 1);
    return 0;
}

int get_des_path_cost(State &s, unsigned char *r)
{
    if (port_of(s, r) == nullptr)
        return EINVAL;
    // The type is spelled out to fix the width at four bytes, matching the row's length of 5.
    put<uint32_t>(r + 1, 0);
    return 0;
}

int get_des_bridge_priority(State &s, unsigned char *r)
{
    if (port_of(s, r) == nullptr)
        return EINVAL;
    // Read from the bridge rather than kept per port, so a new bridge priority shows on both ports
    // at once.
    put(r + 1, s.bridge.priority);
    return 0;
}

int get_des_bridge_mac(State &s, unsigned char *r)
{
    if (port_of(s, r) == nullptr)
        return EINVAL;
    // The address fills bytes 1-6, the rest of the 7-byte record.
    memcpy(r + 1, s.bridge.mac, 6);
    return 0;
}

using B = BridgeStp;
using P = PortStp;

// Set and get rows with one number may concern different values: a set of 1304 stores port debug,
// while a get of 1304 answers the port priority. A handler's widest access must stay within its
// row's length, since handlers do not check it.
const Option kRows[] = {
    //  option dir len key status serve
    {1269, S,  1, 0, -1, set_enable},
    {1270, S,  1, 0, -1, set_byte<&B::debug>},
    {1271, S,  1, 0, -1, set_byte<&B::force_version>},
    {1272, S,  1, 0, -1, set_byte<&B::forward_delay>},
    {1273, S,  1, 0, -1, set_byte<&B::hello_time>},
    {1274, S,  1, 0, -1, set_byte<&B::max_age>},
    {1275, S,  2, 0, -1, set_priority},
    {1298, S,  5, 1, -1, set_port_word<&P::path_cost>},
    {1299, S,  2, 1, -1, set_port_byte<&P::priority>},
    {1300, S,  2, 1, -1, set_port_byte<&P::mcheck>},
    {1301, S,  2, 1, -1, set_port_byte<&P::edge>},
    {1302, S,  2, 1, -1, set_port_byte<&P::nonstp>},
    {1303, S,  2, 1, -1, set_port_byte<&P::p2p>},
    {1304, S, 12, 1, -1, set_port_debug},

    {1269, G,  1, 0, -1, get_byte<&B::enable>},
    {1270, G,  1, 0, -1, get_byte<&B::debug>},
    {1271, G,  1, 0, -1, get_byte<&B::force_version>},
    {1272, G,  1, 0, -1, get_byte<&B::forward_delay>},
    {1273, G,  1, 0, -1, get_byte<&B::hello_time>},
    {1274, G,  1, 0, -1, get_byte<&B::max_age>},
    {1275, G,  2, 0, -1, get_priority},
    {1279, G,  1, 0, -1, get_byte<&B::hello_time>},    // root hello time: this bridge is the root
    {1280, G,  1, 0, -1, get_byte<&B::forward_delay>}, // root forward delay
    {1281, G,  1, 0, -1, get_byte<&B::max_age>},       // root maximum age
    {1282, G,  2, 0, -1, get_priority},                // root priority
    {1283, G,  6, 0, -1, get_mac},                     // root MAC
    {1284, G,  1, 0, -1, get_zero_byte},               // root port: none, this bridge is the root
    {1285, G,  4, 0, -1, get_zero_word},               // root path cost
    {1286, G,  4, 0, -1, get_word<&B::tcn_count>},
    {1287, G,  4, 0, -1, get_word<&B::last_tcn>},
    {1298, G,  5, 1, -1, get_port_word<&P::path_cost>},
    {1299, G,  2, 1, -1, get_port_byte<&P::priority>},
    {1300, G,  2, 1, -1, get_port_byte<&P::mcheck>},
    {1301, G,  2, 1, -1, get_port_byte<&P::edge>},
    {1302, G,  2, 1, -1, get_port_byte<&P::nonstp>},
    {1303, G,  2, 1, -1, get_port_byte<&P::p2p>},
    {1304, G,  2, 1, -1, get_port_byte<&P::priority>}, // designated port priority
    {1305, G,  2, 1, -1, get_des_port_id},
    {1306, G,  5, 1, -1, get_des_path_cost},
    {1307, G,  3, 1, -1, get_des_bridge_priority},
    {1308, G,  7, 1, -1, get_des_bridge_mac},
    {1309, G,  2, 1, -1, get_port_state},
    {1310, G,  2, 1, -1, get_port_role},
    {1311, G,  5, 1, -1, get_port_word<&P::uptime>},
    {1312, G,  5, 1, -1, get_port_word<&P::rx_cfg>},
    {1313, G,  5, 1, -1, get_port_word<&P::tx_cfg>},
    {1314, G,  5, 1, -1, get_port_word<&P::rx_rst>},
    {1315, G,  5, 1, -1, get_port_word<&P::tx_rst>},
    {1316, G,  5, 1, -1, get_port_word<&P::rx_tcn>},
    {1317, G,  5, 1, -1, get_port_word<&P::tx_tcn>},
};

} // namespace

// The count is computed from the array, so adding a row needs no second edit.
const OptionTable kStpOptions = {kRows, sizeof kRows / sizeof kRows[0]};

void fresh_stp(State &s)
{
    // Clears the fields first, so those not named below, such as enable and the topology counters,
    // start at 0. The ring part, magic and size are not touched here.
    s.bridge = BridgeStp{};
    s.bridge.force_version = 2;
    s.bridge.forward_delay = 15;
    s.bridge.hello_time = 2;
    s.bridge.max_age = 20;
    s.bridge.priority = 32768;
    static const uint8_t kMac[6] = {0x00, 0x00, 0x5e, 0x00, 0x53, 0x00};
    memcpy(s.bridge.mac, kMac, 6);
    for (PortStp &p : s.port) {
        // The whole port is reset before its two nonzero defaults are set; the other order would
        // wipe them.
        p = PortStp{};
        p.path_cost = 200000;
        p.priority = 128;
    }
}

} // namespace vorn::board::module
