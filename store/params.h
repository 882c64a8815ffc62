// The rows of the three parameter maps as constants: row::NAME for one
// parameter, kParams for all of them in map order (EEPROM, serial ports,
// system services). Header-only so the command-line tool reads the very rows
// the library's accessors are generated from.
#ifndef VORNCFG_STORE_PARAMS_H
#define VORNCFG_STORE_PARAMS_H

#include "store/eeprom.h"
#include "store/param_file.h"
#include "store/param_table.h"

#include <stddef.h>

namespace vorn::store {

namespace row {
#define VORN_PARAM(name, st, off, w, enc, idx, stride, acc) \
    inline constexpr Param name{#name, Store::st, off, w, Encoding::enc, Index::idx, stride, Accessors::acc};
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
#undef VORN_PARAM
} // namespace row

inline constexpr const Param *kParams[] = {
#define VORN_PARAM(name, ...) &row::name,
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
#undef VORN_PARAM
};

inline constexpr size_t kParamCount = sizeof kParams / sizeof kParams[0];

// Each row's place in kParams, under the row's name.
enum class RowId : uint16_t {
#define VORN_PARAM(name, ...) name,
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
#undef VORN_PARAM
};

// Pairs of rows that hold the same bytes by design, each with why. Every other
// pair of rows shares no byte: both stores use one layout, so this holds
// across the stores too. Second exported names that call a row's accessors
// (store/accessor_aliases.cpp) are not rows and need no pair here.
struct Alias {
    RowId first, second;
};

inline constexpr Alias kAliases[] = {
    // The two flags of one control word per port, bits 0 and 1: each setter
    // rewrites the word keeping the other flag (store/xon_xoff_flags.cpp).
    {RowId::special_control, RowId::permit_control},
};

// A row that breaks these would compile and then read zeros and write
// nothing at run time, so every row is checked here instead.
namespace row_check {

// The one width each numeric encoding's codec handles.
constexpr bool width_matches_encoding(const Param &p)
{
    switch (p.encoding) {
    case Encoding::byte:
    case Encoding::byte_ptr: return p.width == 1;
    case Encoding::word:
    case Encoding::flag: return p.width == 2;
    case Encoding::dword:
    case Encoding::ipv4: return p.width == 4;
    case Encoding::mac: return p.width == 6;
    case Encoding::text:
    case Encoding::bytes: return p.width >= 1;
    }
    return false;
}

// One transfer carries the whole field: at most 16 bytes to the EEPROM
// device, at most the field buffer anywhere.
constexpr bool fits_transport(const Param &p)
{
    return p.width <= kFieldMax && (p.store != Store::eeprom || p.width <= kEepromMaxTransfer);
}

// The field at the last index (and last UDP group) still lies inside the
// layout both stores share.
constexpr bool last_index_inside_layout(const Param &p)
{
    unsigned last = p.index == Index::none ? 0 : index_range(p.index).last;
    unsigned last_group = p.index == Index::port_group ? kGroupRange.last : 0;
    return offset_of(p, last, last_group) + p.width <= kImageSize;
}

// An indexed row steps at least its own width, so neighbouring indexes never
// share bytes (the two XON/XOFF flag rows share a word by design, not by step).
constexpr bool stride_covers_width(const Param &p)
{
    return p.index == Index::none || p.stride >= p.width;
}

// Two rows on the same bytes would each pass their own accessor tests while a
// set of one changes the other, so no two rows share a byte unless declared in
// kAliases. The first byte of the layout that two rows hold, with the two rows:
struct SharedByte {
    bool found;
    size_t first, second; // places in the rows walked
    uint32_t byte;
};

constexpr bool declared_alias(size_t a, size_t b, const Alias *aliases, size_t n_aliases)
{
    for (size_t i = 0; i < n_aliases; i++) {
        size_t x = static_cast<size_t>(aliases[i].first), y = static_cast<size_t>(aliases[i].second);
        if ((x == a && y == b) || (x == b && y == a))
            return true;
    }
    return false;
}

// Walks every index (and UDP group) of every row and marks each byte with the
// row it belongs to, so a row counts over its whole extent, and the gaps
// between its indexes stay free for others (the LAN blocks interleave rows).
// The aliases name places in rows.
constexpr SharedByte first_shared_byte(const Param *const *rows, size_t n_rows, const Alias *aliases,
                                       size_t n_aliases)
{
    uint16_t holder[kImageSize] = {}; // 1 + the place of the byte's row, 0 for a free byte
    for (size_t r = 0; r < n_rows; r++) {
        const Param &p = *rows[r];
        IndexRange indexes = p.index == Index::none ? IndexRange{0, 0} : index_range(p.index);
        IndexRange groups = p.index == Index::port_group ? kGroupRange : IndexRange{0, 0};
        for (unsigned g = groups.first; g <= groups.last; g++) {
            for (unsigned i = indexes.first; i <= indexes.last; i++) {
                uint32_t at = offset_of(p, i, g);
                // a row past the layout is last_index_inside_layout's to report
                for (uint32_t b = at; b < at + p.width && b < kImageSize; b++) {
                    if (holder[b] != 0 && !declared_alias(holder[b] - 1u, r, aliases, n_aliases))
                        return {true, holder[b] - 1u, r, b};
                    holder[b] = static_cast<uint16_t>(r + 1);
                }
            }
        }
    }
    return {false, 0, 0, 0};
}

// A declared pair holds exactly the same bytes, so declaring it hides no
// overlap beyond the one it was declared for.
constexpr bool alias_holds_same_bytes(const Alias &a)
{
    const Param &x = *kParams[static_cast<size_t>(a.first)], &y = *kParams[static_cast<size_t>(a.second)];
    return x.store == y.store && x.offset == y.offset && x.width == y.width && x.index == y.index &&
           x.stride == y.stride;
}

constexpr bool all_aliases_hold_same_bytes()
{
    for (const Alias &a : kAliases)
        if (!alias_holds_same_bytes(a))
            return false;
    return true;
}

// Instantiated with the first shared byte found, so that the compiler's
// message names both rows and the byte in the template arguments it prints.
template <bool Found, RowId First, RowId Second, uint32_t Byte>
struct rows_share_no_byte {
    static_assert(!Found, "two rows share a byte: the rows and the byte are this template's arguments; move "
                          "one, or declare the pair in kAliases when they share it by design");
    static constexpr bool value = true;
};

inline constexpr SharedByte kSharedByte =
    first_shared_byte(kParams, kParamCount, kAliases, sizeof kAliases / sizeof kAliases[0]);

} // namespace row_check

#define VORN_PARAM(name, ...)                                                                   \
    static_assert(row_check::width_matches_encoding(row::name),                                  \
                  #name ": width does not match its encoding");                                  \
    static_assert(row_check::fits_transport(row::name),                                          \
                  #name ": wider than its store can transfer in one access");                    \
    static_assert(row_check::last_index_inside_layout(row::name),                                \
                  #name ": its last index runs past the 7020-byte layout");                      \
    static_assert(row_check::stride_covers_width(row::name),                                     \
                  #name ": neighbouring indexes overlap");
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
#undef VORN_PARAM

static_assert(row_check::all_aliases_hold_same_bytes(), "a pair in kAliases does not hold the same bytes");
static_assert(row_check::rows_share_no_byte<row_check::kSharedByte.found,
                                            static_cast<RowId>(row_check::kSharedByte.first),
                                            static_cast<RowId>(row_check::kSharedByte.second),
                                            row_check::kSharedByte.byte>::value);

} // namespace vorn::store

#endif
