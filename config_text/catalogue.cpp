// The parameter catalogue: each map row of store/*.def beside its texts
// (config_text/catalogue.def), with its value rule found at the call in the
// configuration file's own tables (the item rules of item_access.cpp and the
// rule rows of data_list), so nothing here restates a range, a word or a form.
//
// The rows are compact: numbers and 16-bit offsets into two blobs of texts
// (the names, then section, key, unit and meaning of each row), so the table
// holds no pointer and needs no relocation. The values go through the
// exported accessors, one switch case per row, for the same reason.
#include "abi/export.h"
#include "base/value_text.h"
#include "config_text/item_access.h"
#include "config_text/rule_value.h"
#include "store/factory_value.h"
#include "store/param_shapes.h"
#include "store/params.h"

#include <vorncfg/config_text.h>
#include <vorncfg/param.h>
#include <vorncfg/store.h>

#include <errno.h>
#include <stdio.h>
#include <string.h>

using vorn::store::Encoding;
using vorn::store::Index;
using vorn::store::RowId;

namespace vorn::config_text {
// What the catalogue checks beyond the configuration file's rule.
enum class Check : uint8_t { any, host, netmask, step_4096 };
} // namespace vorn::config_text

// The handle of the C interface is a row of the table.
struct vorn_param {
    uint16_t name;   // offset into kNames
    uint16_t texts;  // offset of the row's section into kTexts
    uint16_t offset;
    uint8_t width;
    uint8_t stride;
    vorn::store::Store store;
    Encoding encoding;
    Index index;
    vorn::config_text::Check check;
};

namespace vorn::config_text {
namespace {

using store::kParamCount;

constexpr char kNames[] =
#define VORN_PARAM(name, ...) #name "\0"
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
#undef VORN_PARAM
    ;

constexpr char kTexts[] =
#define VORN_TEXT(name, section, key, unit, check, meaning) section "\0" key "\0" unit "\0" meaning "\0"
#include "config_text/catalogue.def"
#undef VORN_TEXT
    ;

// The text rows stand in map order under the names of map rows.
enum class TextRow : uint16_t {
#define VORN_TEXT(name, ...) name,
#include "config_text/catalogue.def"
#undef VORN_TEXT
    count
};
#define VORN_TEXT(name, ...)                                                                          \
    static_assert(static_cast<unsigned>(TextRow::name) == static_cast<unsigned>(RowId::name),       \
                  #name ": its text row is out of map order");
#include "config_text/catalogue.def"
#undef VORN_TEXT
static_assert(static_cast<size_t>(TextRow::count) == kParamCount, "a text row for every map row");

constexpr Check kChecks[] = {
#define VORN_TEXT(name, section, key, unit, check, meaning) Check::check,
#include "config_text/catalogue.def"
#undef VORN_TEXT
};

// Where each row's group of `per` texts starts in a blob of NUL-ended texts.
struct Starts {
    uint16_t at[kParamCount];
};
template <size_t N>
constexpr Starts starts_of(const char (&blob)[N], unsigned per)
{
    Starts s{};
    size_t at = 0;
    for (size_t row = 0; row < kParamCount; row++) {
        s.at[row] = static_cast<uint16_t>(at);
        for (unsigned t = 0; t < per; t++)
            while (blob[at++] != '\0') {
            }
    }
    return s;
}
static_assert(sizeof kNames < 65536 && sizeof kTexts < 65536, "the blobs outgrow their 16-bit offsets");
constexpr Starts kNameStarts = starts_of(kNames, 1);
constexpr Starts kTextStarts = starts_of(kTexts, 4);

#define VORN_PARAM(name, st, off, w, enc, idx, stride, acc)                                            \
    {kNameStarts.at[static_cast<size_t>(RowId::name)], kTextStarts.at[static_cast<size_t>(RowId::name)], \
     off, w, stride, store::Store::st, Encoding::enc, Index::idx, kChecks[static_cast<size_t>(RowId::name)]},
constexpr vorn_param kRows[] = {
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
};
#undef VORN_PARAM
static_assert(sizeof kRows / sizeof kRows[0] == kParamCount);

const vorn_param *checked(const vorn_param *p)
{
    if (p < kRows || p >= kRows + kParamCount)
        return nullptr;
    return p;
}

RowId id_of(const vorn_param &p) { return static_cast<RowId>(&p - kRows); }

// The n-th text of a row's group: 0 section, 1 key, 2 unit, 3 meaning.
const char *row_text(const vorn_param &p, unsigned n)
{
    const char *t = kTexts + p.texts;
    for (unsigned i = 0; i < n; i++)
        t += strlen(t) + 1;
    return t;
}

// ---- the values, through the exported accessors ----------------------------

struct Value {
    uint32_t number;
    uint8_t bytes[store::kFieldMax];
};

#define CAT_GETTER_gen(n)      get_##n
#define CAT_GETTER_get0(n)     get_##n##0
#define CAT_GETTER_hand_set(n) get_##n
#define CAT_GETTER_hand_get(n) get_##n
#define CAT_GETTER_hand(n)     get_##n

#define CAT_GET_num_0(g)   v.number = static_cast<uint32_t>(g())
#define CAT_GET_num_1(g)   v.number = static_cast<uint32_t>(g(i))
#define CAT_GET_num_stp(g) v.number = static_cast<uint32_t>(g(static_cast<unsigned char>(i)))
#define CAT_GET_num_2(g)   v.number = static_cast<uint32_t>(g(i, j))
#define CAT_GET_bptr_1(g)  CAT_GET_num_1(g)
#define CAT_GET_field_0(g) g(v.bytes)
#define CAT_GET_field_1(g) g(i, v.bytes)
#define CAT_GET_field_2(g) g(i, v.bytes, j)

#define CAT_SET_num_0(n)   set_##n(v.number)
#define CAT_SET_num_1(n)   set_##n(i, v.number)
#define CAT_SET_num_stp(n) set_##n(static_cast<unsigned char>(i), v.number)
#define CAT_SET_num_2(n)   set_##n(i, v.number, j)
#define CAT_SET_bptr_1(n)  do { const uint8_t b = static_cast<uint8_t>(v.number); set_##n(i, &b); } while (0)
#define CAT_SET_field_0(n) set_##n(v.bytes)
#define CAT_SET_field_1(n) set_##n(i, v.bytes)
#define CAT_SET_field_2(n) set_##n(i, v.bytes, j)

// i and j are the accessors' own indexes.
void read_value(RowId id, unsigned i, unsigned j, Value &v)
{
    (void)i;
    (void)j;
    switch (id) {
#define VORN_PARAM(name, st, off, w, enc, idx, stride, acc)                                  \
    case RowId::name: VORN_CAT2(CAT_GET_, VORN_SHAPE(enc, idx))(VORN_CAT2(CAT_GETTER_, acc)(name)); break;
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
#undef VORN_PARAM
    }
}

void write_value(RowId id, unsigned i, unsigned j, const Value &v)
{
    (void)i;
    (void)j;
    switch (id) {
#define VORN_PARAM(name, st, off, w, enc, idx, stride, acc)                                  \
    case RowId::name: VORN_CAT2(CAT_SET_, VORN_SHAPE(enc, idx))(name); break;
#include "store/eeprom_map.def"
#include "store/port_map.def"
#include "store/service_map.def"
#undef VORN_PARAM
    }
}

// ---- indexes ------------------------------------------------------------------

// The catalogue counts every index from 1; the accessors count LANs and
// entries from 0.
int index_kind(Index k)
{
    switch (k) {
    case Index::lan: return VORN_PARAM_INDEX_LAN;
    case Index::entry: return VORN_PARAM_INDEX_ENTRY;
    case Index::stp_port: return VORN_PARAM_INDEX_SWITCH_PORT;
    case Index::com_port:
    case Index::port_group: return VORN_PARAM_INDEX_SERIAL_PORT;
    case Index::mail_event: return VORN_PARAM_INDEX_MAIL_EVENT;
    case Index::trap_event: return VORN_PARAM_INDEX_TRAP_EVENT;
    case Index::mail_index: return VORN_PARAM_INDEX_MAIL;
    case Index::none: break;
    }
    return -1;
}

unsigned first_stored(Index k) { return store::index_range(k).first; }

// The accessors' indexes of the catalogue's, or false when one is outside
// its range or not taken.
bool stored_indexes(const vorn_param &p, unsigned index, unsigned index2, unsigned &i, unsigned &j)
{
    unsigned n = store::index_count(p.index);
    if ((n < 1 && index != 0) || (n < 2 && index2 != 0))
        return false;
    i = j = 0;
    if (n >= 1) {
        store::IndexRange r = store::index_range(p.index);
        unsigned count = r.last - r.first + 1;
        if (index < 1 || index > count)
            return false;
        i = index - 1 + r.first;
    }
    if (n >= 2) {
        if (!store::in_range(store::kGroupRange, index2))
            return false;
        j = index2;
    }
    return true;
}

// ---- the rule of a value --------------------------------------------------------

struct Rule {
    const ItemRule *row;      // the data_list row, or null
    const ItemAccess *item;   // the import's item rule, or null
    unsigned offset;          // the file's number = stored + offset
};

bool numeric(Encoding e)
{
    return e == Encoding::byte || e == Encoding::byte_ptr || e == Encoding::word || e == Encoding::dword ||
           e == Encoding::flag;
}

// The configuration file's item of p at the accessors' indexes i, j.
Rule rule_of(const vorn_param &p, unsigned i, unsigned j)
{
    Rule out{};
    const char *section_form = row_text(p, 0), *key_form = row_text(p, 1);
    if (*section_form == '\0')
        return out;
    char section[sizeof(Section{}.name)], key[sizeof(Item{}.key)];
    unsigned key_number = p.index == Index::port_group ? j : i;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf(section, sizeof section, section_form, i);
    snprintf(key, sizeof key, key_form, key_number);
#pragma GCC diagnostic pop
    int at = findItemIndex(section, key);
    out.row = at >= 0 ? &data_list[at] : nullptr;
    // The file counts the time-zone cities from 1, the store from 0.
    out.offset = p.index == Index::none && strcmp(key_form, "Timezone") == 0 ? 1 : 0;
    if (const SectionAccess *s = find_section_access(section)) {
        out.item = find_item_access(*s, key, true);
        if (out.item != nullptr && out.item->form == Form::udp_group)
            out.item = find_udp_field(key, true);
    }
    return out;
}

const Enumeration *words_of(const Rule &r)
{
    return r.item != nullptr && r.item->form == Form::choice ? r.item->choices : nullptr;
}

bool hex_byte_of(const Rule &r) { return r.item != nullptr && r.item->form == Form::hex_byte; }

// The stored numbers the rule takes, within what the encoding holds.
void number_range(const vorn_param &p, const Rule &r, uint32_t &min, uint32_t &max)
{
    min = 0;
    max = store::number_max(p.encoding);
    uint32_t lo = 0, hi = 0;
    if (r.row == nullptr || r.row->isip[0] == '1' || !rule_range(*r.row, lo, hi) || lo > hi || lo < r.offset)
        return;
    lo -= r.offset;
    hi -= r.offset;
    if (hi < max)
        max = hi;
    min = lo > max ? max : lo;
}

int kind_of(const vorn_param &p, const Rule &r)
{
    switch (p.encoding) {
    case Encoding::ipv4: return VORN_PARAM_IPV4;
    case Encoding::mac: return VORN_PARAM_MAC;
    case Encoding::text: return VORN_PARAM_TEXT;
    case Encoding::bytes: return VORN_PARAM_BYTES;
    default: break;
    }
    if (words_of(r) != nullptr)
        return VORN_PARAM_WORD;
    return hex_byte_of(r) ? VORN_PARAM_HEX_BYTE : VORN_PARAM_NUMBER;
}

// ---- reading and writing texts ---------------------------------------------------

// Exactly two hexadecimal digits at s.
bool hex_pair(const char *s, uint8_t &out)
{
    int hi = base::hex_digit_value(s[0]);
    int lo = hi < 0 ? -1 : base::hex_digit_value(s[1]);
    if (lo < 0)
        return false;
    out = static_cast<uint8_t>(hi * 16 + lo);
    return true;
}

// Six two-digit hexadecimal bytes joined by colons.
bool read_mac(const char *s, uint8_t *out)
{
    uint8_t b[6];
    for (int part = 0; part < 6; part++) {
        if (!hex_pair(s, b[part]))
            return false;
        s += 2;
        if (part < 5 && *s++ != ':')
            return false;
    }
    if (*s != '\0')
        return false;
    memcpy(out, b, 6);
    return true;
}

// 2 x width hexadecimal digits, the bytes optionally joined by ':'.
bool read_hex_bytes(const char *s, size_t width, uint8_t *out)
{
    uint8_t b[store::kFieldMax];
    for (size_t i = 0; i < width; i++) {
        if (i > 0 && *s == ':')
            s++;
        if (!hex_pair(s, b[i]))
            return false;
        s += 2;
    }
    if (*s != '\0')
        return false;
    memcpy(out, b, width);
    return true;
}

uint32_t step_of(Check c) { return c == Check::step_4096 ? 4096 : 1; }

// The catalogue's own checks of an address: one host's, or a netmask's
// contiguous ones.
bool address_passes(Check c, const uint8_t b[4])
{
    uint32_t a = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    if (c == Check::host)
        return a != 0 && a != 0xFFFFFFFFu;
    if (c == Check::netmask)
        return (~a & (~a + 1)) == 0; // the zeros, all at the end, count up to a power of two
    return true;
}

// Printable ASCII: a stored text is shown and exported as it is.
bool printable(const char *text)
{
    for (const char *c = text; *c; c++)
        if (*c < 0x20 || *c > 0x7E)
            return false;
    return true;
}

// The text as the value p holds at i, j: false when the rule refuses it.
bool parse_text(const vorn_param &p, unsigned i, unsigned j, const char *text, Value &v)
{
    memset(&v, 0, sizeof v);
    switch (p.encoding) {
    case Encoding::ipv4: return base::read_ipv4(text, v.bytes) && address_passes(p.check, v.bytes);
    case Encoding::mac: return read_mac(text, v.bytes);
    case Encoding::bytes: return read_hex_bytes(text, p.width, v.bytes);
    case Encoding::text: {
        size_t n = strlen(text);
        if (n > p.width || !printable(text))
            return false;
        memcpy(v.bytes, text, n); // the rest stays NUL
        return true;
    }
    default: break;
    }
    Rule r = rule_of(p, i, j);
    if (const Enumeration *e = words_of(r)) {
        unsigned n = 0;
        if (!choice_number(*e, text, store::number_max(p.encoding), n))
            return false;
        v.number = n;
        return true;
    }
    if (hex_byte_of(r))
        return base::read_hex_byte(text, base::HexPrefix::required, v.number);
    uint32_t min = 0, max = 0;
    number_range(p, r, min, max);
    return base::read_number(text, max, v.number) && v.number >= min && (v.number - min) % step_of(p.check) == 0;
}

int put(char *buf, size_t size, const char *text)
{
    size_t n = strlen(text);
    if (n >= size)
        return VORN_PARAM_ESPACE;
    memcpy(buf, text, n + 1);
    return VORN_PARAM_OK;
}

int put_hex(char *buf, size_t size, const uint8_t *b, size_t n, const char *sep)
{
    char text[VORN_PARAM_TEXT_MAX] = "";
    size_t at = 0;
    for (size_t k = 0; k < n; k++)
        at += static_cast<size_t>(snprintf(text + at, sizeof text - at, "%s%02x", k ? sep : "", b[k]));
    return put(buf, size, text);
}

int format_text(const vorn_param &p, unsigned i, unsigned j, const Value &v, char *buf, size_t size)
{
    char text[VORN_PARAM_TEXT_MAX];
    switch (p.encoding) {
    case Encoding::ipv4:
        snprintf(text, sizeof text, "%u.%u.%u.%u", v.bytes[0], v.bytes[1], v.bytes[2], v.bytes[3]);
        return put(buf, size, text);
    case Encoding::mac: return put_hex(buf, size, v.bytes, 6, ":");
    case Encoding::bytes: return put_hex(buf, size, v.bytes, p.width, "");
    case Encoding::text: {
        const void *nul = memchr(v.bytes, 0, p.width);
        size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t *>(nul) - v.bytes) : p.width;
        memcpy(text, v.bytes, n);
        text[n] = '\0';
        return put(buf, size, text);
    }
    default: break;
    }
    Rule r = rule_of(p, i, j);
    snprintf(text, sizeof text, "%u", v.number);
    if (const Enumeration *e = words_of(r)) {
        char word[sizeof(Item{}.value)];
        if (!choice_text(*e, v.number, word, sizeof word)) {
            int rc = put(buf, size, text);
            return rc != 0 ? rc : VORN_PARAM_ESTORED;
        }
        return put(buf, size, word);
    }
    if (hex_byte_of(r)) {
        snprintf(text, sizeof text, "0x%02x", v.number & 0xFFu);
        return put(buf, size, text);
    }
    uint32_t min = 0, max = 0;
    number_range(p, r, min, max);
    int rc = put(buf, size, text);
    bool outside = v.number < min || v.number > max || (v.number - min) % step_of(p.check) != 0;
    return rc == 0 && outside ? VORN_PARAM_ESTORED : rc;
}

// The text of a store code, in the store's words.
const char *store_text(int code)
{
    switch (code) {
    case ETIMEDOUT: return "the store (the EEPROM device or the parameter file) was still unavailable when the "
                           "bounded wait ended";
    case ERANGE: return "an index outside its range: no store was opened";
    case ENOMEM: return "the batch could not get its memory: nothing of it is kept";
    case ECANCELED: return "the batch was given up after a failed access: nothing of it was written";
    case EINVAL: return "the store is not a regular file (or no batch is open)";
    case ELOOP: return "the parameter file is a symbolic link, which is never followed";
    default: return nullptr;
    }
}

} // namespace
} // namespace vorn::config_text

using namespace vorn::config_text;

VORN_EXPORT const vorn_param *vorn_param_find(const char *name)
{
    if (name == nullptr)
        return nullptr;
    for (const vorn_param &p : kRows)
        if (strcmp(kNames + p.name, name) == 0)
            return &p;
    return nullptr;
}

VORN_EXPORT unsigned int vorn_param_count(void)
{
    return static_cast<unsigned>(vorn::store::kParamCount);
}

VORN_EXPORT const vorn_param *vorn_param_at(unsigned int i)
{
    return i < vorn::store::kParamCount ? &kRows[i] : nullptr;
}

VORN_EXPORT int vorn_param_describe(const vorn_param *handle, struct vorn_param_info *out)
{
    const vorn_param *p = checked(handle);
    if (p == nullptr)
        return VORN_PARAM_EUNKNOWN;
    if (out == nullptr)
        return VORN_PARAM_EARGUMENT;
    vorn_param_info d{};
    d.name = kNames + p->name;
    d.section = row_text(*p, 0);
    d.key = row_text(*p, 1);
    d.unit = row_text(*p, 2);
    d.meaning = row_text(*p, 3);
    if (*d.section == '\0')
        d.section = d.key = nullptr;
    d.store = p->store == vorn::store::Store::eeprom ? VORN_PARAM_STORE_EEPROM : VORN_PARAM_STORE_FILE;
    d.offset = p->offset;
    d.width = p->width;
    d.stride = p->index == Index::none ? 0 : p->stride;
    switch (p->encoding) {
    case Encoding::byte:
    case Encoding::byte_ptr: d.encoding = VORN_PARAM_ENC_BYTE; break;
    case Encoding::word: d.encoding = VORN_PARAM_ENC_WORD; break;
    case Encoding::dword: d.encoding = VORN_PARAM_ENC_DWORD; break;
    case Encoding::flag: d.encoding = VORN_PARAM_ENC_FLAG; break;
    case Encoding::ipv4: d.encoding = VORN_PARAM_ENC_IPV4; break;
    case Encoding::mac: d.encoding = VORN_PARAM_ENC_MAC; break;
    case Encoding::text: d.encoding = VORN_PARAM_ENC_TEXT; break;
    case Encoding::bytes: d.encoding = VORN_PARAM_ENC_BYTES; break;
    }
    d.index_count = vorn::store::index_count(p->index);
    if (d.index_count >= 1) {
        vorn::store::IndexRange r = vorn::store::index_range(p->index);
        d.index_kind[0] = index_kind(p->index);
        d.index_first[0] = 1;
        d.index_last[0] = r.last - r.first + 1;
    }
    if (d.index_count >= 2) {
        d.index_kind[1] = VORN_PARAM_INDEX_UDP_GROUP;
        d.index_first[1] = vorn::store::kGroupRange.first;
        d.index_last[1] = vorn::store::kGroupRange.last;
    }
    unsigned i = p->index == Index::none ? 0 : first_stored(p->index);
    unsigned j = p->index == Index::port_group ? vorn::store::kGroupRange.first : 0;
    Rule r = rule_of(*p, i, j);
    d.kind = kind_of(*p, r);
    d.address = p->check == Check::host      ? VORN_PARAM_ADDRESS_HOST
                : p->check == Check::netmask ? VORN_PARAM_ADDRESS_NETMASK
                                             : VORN_PARAM_ADDRESS_ANY;
    if (d.kind == VORN_PARAM_NUMBER || d.kind == VORN_PARAM_HEX_BYTE) {
        number_range(*p, r, d.min, d.max);
        d.step = step_of(p->check);
        if (d.kind == VORN_PARAM_HEX_BYTE)
            d.max = 0xFF;
    }
    if (const Enumeration *e = words_of(r)) {
        d.word_count = e->count;
        d.word_any_case = e->any_case;
        d.word_or_number = e->decimal_fallback;
        d.max = e->decimal_fallback ? vorn::store::number_max(p->encoding) : e->count - 1u;
    }
    *out = d;
    return VORN_PARAM_OK;
}

VORN_EXPORT const char *vorn_param_word(const vorn_param *handle, unsigned int i)
{
    const vorn_param *p = checked(handle);
    if (p == nullptr || !numeric(p->encoding))
        return nullptr;
    unsigned first = p->index == Index::none ? 0 : first_stored(p->index);
    const Enumeration *e = words_of(rule_of(*p, first, p->index == Index::port_group ? 1 : 0));
    return e != nullptr && i < e->count ? e->texts[i] : nullptr;
}

namespace {

// The checks vorn_param_check_text and vorn_param_set_text share: the handle,
// the text, the indexes (into their stored numbers i and j), the text under
// the rule (into v). VORN_PARAM_OK, or the code of the first that fails.
int checked_text(const vorn_param *handle, unsigned int index, unsigned int index2, const char *text,
                 const vorn_param *&p, unsigned &i, unsigned &j, Value &v)
{
    p = checked(handle);
    if (p == nullptr)
        return VORN_PARAM_EUNKNOWN;
    if (text == nullptr)
        return VORN_PARAM_EARGUMENT;
    if (!stored_indexes(*p, index, index2, i, j))
        return VORN_PARAM_EINDEX;
    return parse_text(*p, i, j, text, v) ? VORN_PARAM_OK : VORN_PARAM_EVALUE;
}

} // namespace

VORN_EXPORT int vorn_param_check_text(const vorn_param *handle, unsigned int index, unsigned int index2,
                                      const char *text)
{
    const vorn_param *p;
    unsigned i = 0, j = 0;
    Value v;
    return checked_text(handle, index, index2, text, p, i, j, v);
}

VORN_EXPORT int vorn_param_set_text(const vorn_param *handle, unsigned int index, unsigned int index2,
                                    const char *text)
{
    const vorn_param *p;
    unsigned i = 0, j = 0;
    Value v;
    if (int code = checked_text(handle, index, index2, text, p, i, j, v))
        return code;
    write_value(id_of(*p), i, j, v);
    return vorn_store_status();
}

VORN_EXPORT int vorn_param_get_text(const vorn_param *handle, unsigned int index, unsigned int index2, char *buf,
                                    size_t size)
{
    const vorn_param *p = checked(handle);
    unsigned i = 0, j = 0;
    if (p == nullptr)
        return VORN_PARAM_EUNKNOWN;
    if (buf == nullptr)
        return VORN_PARAM_EARGUMENT;
    if (!stored_indexes(*p, index, index2, i, j))
        return VORN_PARAM_EINDEX;
    Value v{};
    read_value(id_of(*p), i, j, v);
    if (int code = vorn_store_status())
        return code;
    return format_text(*p, i, j, v, buf, size);
}

VORN_EXPORT int vorn_param_factory_text(const vorn_param *handle, unsigned int index, unsigned int index2,
                                       char *buf, size_t size)
{
    const vorn_param *p = checked(handle);
    unsigned i = 0, j = 0;
    if (p == nullptr)
        return VORN_PARAM_EUNKNOWN;
    if (buf == nullptr)
        return VORN_PARAM_EARGUMENT;
    if (!stored_indexes(*p, index, index2, i, j))
        return VORN_PARAM_EINDEX;
    vorn::store::FactoryValue f = vorn::store::factory_value(p->store, p->offset, i, j);
    Value v{};
    switch (f.kind) {
    case vorn::store::FactoryKind::none: return VORN_PARAM_ENOFACTORY;
    case vorn::store::FactoryKind::decided: return VORN_PARAM_EFACTORYUNIT;
    case vorn::store::FactoryKind::number: v.number = f.number; break;
    case vorn::store::FactoryKind::field:
        memcpy(v.bytes, f.field, sizeof v.bytes);
        for (unsigned b = 0; b < p->width && numeric(p->encoding); b++) // the bytes of a number, first byte highest
            v.number = v.number << 8 | f.field[b];
        break;
    case vorn::store::FactoryKind::copy: {
        const vorn_param *copy = nullptr;
        for (const vorn_param &c : kRows)
            if (c.store == p->store && c.offset == f.copy_offset)
                copy = &c;
        if (copy == nullptr)
            return VORN_PARAM_ENOFACTORY;
        read_value(id_of(*copy), i, j, v);
        if (int code = vorn_store_status())
            return code;
        break;
    }
    }
    int rc = format_text(*p, i, j, v, buf, size);
    return rc == VORN_PARAM_ESTORED ? 0 : rc;
}

VORN_EXPORT int vorn_param_get_number(const vorn_param *handle, unsigned int index, unsigned int index2,
                                      uint32_t *out)
{
    const vorn_param *p = checked(handle);
    unsigned i = 0, j = 0;
    if (p == nullptr)
        return VORN_PARAM_EUNKNOWN;
    if (!numeric(p->encoding))
        return VORN_PARAM_ENOTNUMBER;
    if (out == nullptr)
        return VORN_PARAM_EARGUMENT;
    if (!stored_indexes(*p, index, index2, i, j))
        return VORN_PARAM_EINDEX;
    Value v{};
    read_value(id_of(*p), i, j, v);
    if (int code = vorn_store_status())
        return code;
    *out = v.number;
    return VORN_PARAM_OK;
}

VORN_EXPORT int vorn_param_set_number(const vorn_param *handle, unsigned int index, unsigned int index2,
                                      uint32_t number)
{
    const vorn_param *p = checked(handle);
    unsigned i = 0, j = 0;
    if (p == nullptr)
        return VORN_PARAM_EUNKNOWN;
    if (!numeric(p->encoding))
        return VORN_PARAM_ENOTNUMBER;
    if (!stored_indexes(*p, index, index2, i, j))
        return VORN_PARAM_EINDEX;
    if (number > vorn::store::number_max(p->encoding))
        return VORN_PARAM_EVALUE;
    Value v{};
    v.number = number;
    write_value(id_of(*p), i, j, v);
    return vorn_store_status();
}

VORN_EXPORT const char *vorn_strerror(int code)
{
    switch (code) {
    case VORN_PARAM_OK: return "success";
    case VORN_PARAM_EUNKNOWN: return "no such parameter";
    case VORN_PARAM_EINDEX: return "an index outside the parameter's range, or one it does not take";
    case VORN_PARAM_EVALUE: return "a value the parameter's rule does not take; nothing written";
    case VORN_PARAM_ESPACE: return "the buffer is too small for the value";
    case VORN_PARAM_ESTORED: return "the stored value has no text under the parameter's rule";
    case VORN_PARAM_ENOTNUMBER: return "the parameter does not hold a number";
    case VORN_PARAM_EARGUMENT: return "a null pointer where a text or a buffer was needed";
    case VORN_PARAM_ENOFACTORY: return "the factory reset leaves the parameter as it is";
    case VORN_PARAM_EFACTORYUNIT: return "the factory reset decides the value from the unit";
    default: break;
    }
    if (const char *text = store_text(code))
        return text;
    return code > 0 ? strerror(code) : "unknown code";
}
