// How each item of the configuration text file reaches its store: the section
// rules and, per section, the item rules that both the export (rendering a
// stored value as text) and the import (parsing a text into its setter) walk.
// One row serves both directions, so an item cannot be written one way and
// read back another.
#ifndef VORN_CONFIG_TEXT_ITEM_ACCESS_H
#define VORN_CONFIG_TEXT_ITEM_ACCESS_H

#include <stddef.h>
#include <stdint.h>

namespace vorn::config_text {

// How a value is written as text and read back.
enum class Form : uint8_t {
    number,      // "%u" / a decimal number within min..max
    text,        // the stored text of `width` bytes, up to its first NUL
    address,     // dotted IPv4; an unparsable text is rejected
    lax_address, // dotted IPv4; an unparsable text writes nothing and passes
    choice,      // one text of an Enumeration by stored number
    delimiter,   // delimiter-character record: "", "0x0d" or "0x0d0a"
    hex_byte,    // "0x%02x" / a hexadecimal byte, "0x" optional
    mac,         // export only: "%02X:...:%02X"
    version,     // export only: "%d.%d" of major and minor byte
    identity,    // export only: the identity of the model name
    daylight,    // the daylight-saving rule of the time-zone files
    udp_group,   // "com_udp<g>_<field>": the field rules of kUdpFields
};

// Stored numbers and their texts.
struct Enumeration {
    const char *const *texts;
    uint8_t count;
    bool any_case;         // the import accepts the texts in any case
    bool decimal_fallback; // another number is its decimal text, both ways
};

// The accessors of one item. `port` comes from the section name (0 when it
// has none), `index` from the row or from a digit of the key.
using GetNumber = unsigned (*)(unsigned port, unsigned index);
using SetNumber = void (*)(unsigned port, unsigned index, unsigned value);
using GetField = void (*)(unsigned port, unsigned index, void *dst);
using SetField = void (*)(unsigned port, unsigned index, const void *src);

struct ItemAccess {
    const char *key;
    uint8_t export_prefix; // characters of key the export compares, 0 = all, exactly
    uint8_t import_prefix; // the same for the import
    Form form;
    uint8_t width;     // text: field width in bytes
    int8_t key_digit;  // >= 0: index = key[key_digit] - digit_base
    char digit_base;
    unsigned index;    // the index when key_digit < 0
    uint32_t min, max; // number forms: the file's numbers the field holds
    const Enumeration *choices;
    const char *echo;     // import: logged at debug level with the value
    GetNumber get_number; // number-like forms
    SetNumber set_number;
    GetField get_field;   // field forms (text, addresses, records)
    SetField set_field;
    // The parameter a number row writes, where another row may write it too;
    // null when the row is the only one.
    const void *param = nullptr;
};

struct ItemTable {
    const ItemAccess *rows;
    size_t count;
};

// Where the port of a section comes from.
enum class PortFrom : uint8_t {
    none,
    decimal, // the decimal number after the matched prefix ("COM12" -> 12)
    digit,   // the digit after the prefix, from 1 ("LAN2" -> index 1)
};

struct SectionAccess {
    const char *name;
    uint8_t prefix; // characters of name compared, 0 = the whole name
    PortFrom port;
    ItemTable items;
};

// The section rule matching name, first match in rule order, or null.
const SectionAccess *find_section_access(const char *name);
// The item rule of key in section (for the export or the import), or null.
const ItemAccess *find_item_access(const SectionAccess &section, const char *key, bool for_import);
// The port or index that the section name carries.
unsigned section_port(const SectionAccess &section, const char *name);
// The index of an item: from the row, or from a digit of the key.
unsigned item_index(const ItemAccess &row, const char *key);
// The field rules of a UDP group key ("com_udp3_des_port" -> "des_port"),
// or null when the key is too short to carry a field.
const ItemAccess *find_udp_field(const char *key, bool for_import);

// Where the import writes an item: its section and item rules (for a UDP
// group key, the field's row), the port its section names and the index.
struct ItemTarget {
    const SectionAccess *section;
    const ItemAccess *row;   // the key's row
    const ItemAccess *field; // the row that writes: row, or a UDP group's field row
    unsigned port, index;
};
// The target of key in section as the import finds it; false when the import
// writes nothing there (no rule, or an item without a setter).
bool import_target(const char *section, const char *key, ItemTarget &out);
// Whether the stores hold the port that a section of this rule named name
// carries: a [COM17] or a [COM0] has none.
bool section_stored(const SectionAccess &section, const char *name);
// Whether the stores hold the target's port and index: a [COM17], a DNS5 or
// a ninth UDP group has none, and the import's write of it stores nothing.
bool target_stored(const ItemTarget &t);
// The section and key the rule table names the target by ("COM1" and
// "com_local_port" for the key com_local_port of a section [COM01]).
void target_names(const ItemTarget &t, char (&section)[64], char (&key)[64]);
// Whether the import stores the same for the texts a and b in field (a
// target's field row).
bool same_stored_value(const ItemAccess &field, const char *a, const char *b);
// The delimiter record of a text: "0x0d" gives one character, "0x0d0a" two,
// any other length none.
void delimiter_record(const char *value, uint8_t record[4]);

// The stored number of a choice text, as the import reads it (the texts in
// any case where the enumeration allows it, another number of at most max as
// its decimal value where it has a decimal fallback). False when the text is
// none of them.
bool choice_number(const Enumeration &e, const char *text, uint32_t max, unsigned &n);

// Why the import refuses value for row (a UDP group's field row, not the
// group's), or none. Address forms are read by str2inet, which logs.
enum class Refusal : uint8_t { none, number, hex_byte, choice };
// The number the import hands to the setter of a number-like row: filled
// when the value is not refused.
Refusal read_item_value(const ItemAccess &row, const char *value, unsigned &n);
// The text of stored number n, as the export writes it, into out (size
// bytes); false when n has no text.
bool choice_text(const Enumeration &e, unsigned n, char *out, size_t size);

} // namespace vorn::config_text

#endif
