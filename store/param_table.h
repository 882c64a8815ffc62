// What one row of a parameter map says, and where an index puts it. Shared,
// header-only, by the library's accessors and the command-line tool, so both
// read the same rows.
#ifndef VORNCFG_STORE_PARAM_TABLE_H
#define VORNCFG_STORE_PARAM_TABLE_H

#include <stdint.h>

namespace vorn::store {

enum class Store : uint8_t { eeprom, file };

enum class Encoding : uint8_t {
    byte,     // one byte, set from an integer's low 8 bits
    byte_ptr, // one byte, set from the byte a pointer points to
    word,     // 16 bits, high byte first
    dword,    // 32 bits, most significant byte first
    flag,     // one bit of a shared word (the XON/XOFF control word)
    ipv4,     // 4 octets, first octet first
    mac,      // 6 octets, first octet first
    text,     // exactly width bytes, no terminator added or sought
    bytes,    // width raw bytes
};

enum class Index : uint8_t {
    none,
    lan,        // 0 = LAN1, 1 = LAN2
    entry,      // DNS or routing entry 0..3
    stp_port,   // 1..2, passed as an unsigned 8-bit number
    com_port,   // 1..16
    port_group, // COM port 1..16, then UDP group 1..8
    mail_event, // alert event 1..7
    trap_event, // alert event 1..3: events 4..7 have no trap switch
    mail_index, // e-mail address 1..5
};

// Which of a row's two exported functions are generated from it.
enum class Accessors : uint8_t {
    gen,      // set_NAME and get_NAME
    get0,     // set_NAME and get_NAME0 (get_NAME is taken by a query of its own)
    hand_set, // get_NAME generated, set_NAME written by hand
    hand_get, // set_NAME generated, get_NAME written by hand
    hand,     // both written by hand
};

struct Param {
    const char *name;
    Store store;
    uint16_t offset; // of the first valid index
    uint8_t width;
    Encoding encoding;
    Index index;
    uint16_t stride; // between neighbouring index values; 0 when unindexed
    Accessors accessors;
};

struct IndexRange {
    unsigned first, last;
};

// The largest number a numeric encoding holds: a larger one would be cut to
// fit, so every reader of a number refuses it instead.
constexpr uint32_t number_max(Encoding e)
{
    switch (e) {
    case Encoding::byte:
    case Encoding::byte_ptr: return 0xFF;
    case Encoding::word: return 0xFFFF;
    case Encoding::flag: return 1;
    default: return 0xFFFFFFFFu;
    }
}

// The widest field any row may have: every field buffer, the library's and
// the tool's, is this size, and the rows are checked against it at build time.
constexpr unsigned kFieldMax = 64;

constexpr unsigned kComPorts = 16;
constexpr unsigned kUdpGroups = 8;

// The range of the row's (first) index; the UDP group is the second index of
// port_group rows.
constexpr IndexRange index_range(Index kind)
{
    switch (kind) {
    case Index::lan: return {0, 1};
    case Index::entry: return {0, 3};
    case Index::stp_port: return {1, 2};
    case Index::com_port:
    case Index::port_group: return {1, kComPorts};
    case Index::mail_event: return {1, 7};
    case Index::trap_event: return {1, 3};
    case Index::mail_index: return {1, 5};
    case Index::none: break;
    }
    return {0, 0};
}

constexpr IndexRange kGroupRange = {1, kUdpGroups};

constexpr unsigned index_count(Index kind)
{
    return kind == Index::none ? 0 : kind == Index::port_group ? 2 : 1;
}

constexpr bool in_range(IndexRange r, unsigned v) { return v >= r.first && v <= r.last; }

constexpr bool index_valid(const Param &p, unsigned index, unsigned group)
{
    if (p.index == Index::none)
        return true;
    if (!in_range(index_range(p.index), index))
        return false;
    return p.index != Index::port_group || in_range(kGroupRange, group);
}

// The byte offset of a valid index. UDP group arrays run group by group: all
// sixteen ports of group 1, then group 2, and so on.
constexpr uint32_t offset_of(const Param &p, unsigned index, unsigned group)
{
    if (p.index == Index::none)
        return p.offset;
    uint32_t at = p.offset + p.stride * (index - index_range(p.index).first);
    if (p.index == Index::port_group)
        at += kComPorts * p.stride * (group - kGroupRange.first);
    return at;
}

} // namespace vorn::store

#endif
