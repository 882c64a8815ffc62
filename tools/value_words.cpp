/*
 * Turns parameter values into text and back, choosing for each number between a list of words, a
 * 0x byte and a min..max range. The choice comes from the value's rule, looked up by parameter and
 * index, and the kinds are tested in that same order when reading, printing and listing. With raw,
 * or for an encoding that holds no number, reading and printing go straight to parse_value(),
 * format_value() and format_json(). stored_problem() judges a number already stored, by the erased
 * pattern and the range alone.
 */
#include "tools/value_words.h"

#include "tools/param_rules.h"
#include "tools/value_text.h"
#include "base/value_text.h"

#include <stdio.h>
#include <string.h>

namespace vorn::tool {

using store::Encoding;
using store::Param;

namespace {

ValueRule rule_of(const Param &p, const unsigned idx[2]) { return value_rule(p, idx[0], idx[1]); }

// A rule applies to the numbers of a numeric encoding.
bool numeric(const Param &p) { return is_number(p.encoding); }

std::string words_text(const config_text::Enumeration &e)
{
    std::string out;
    for (unsigned i = 0; i < e.count; i++)
        out += (i ? ", " : "") + std::string(e.texts[i]);
    return out;
}

} // namespace

bool parse_setting(const Param &p, const unsigned idx[2], const char *text, bool raw, Value &v, std::string &why)
{
    ValueRule r = rule_of(p, idx);
    if (raw || !numeric(p))
        return parse_value(p, text, v, why);
    // Only number is filled in below, so the rest of v must not keep what the caller had in it.
    memset(&v, 0, sizeof v);
    if (const config_text::Enumeration *e = value_words(r)) {
        unsigned n = 0;
        if (config_text::choice_number(*e, text, number_max(p.encoding), n)) {
            v.number = n;
            return true;
        }
        why = "one of " + words_text(*e) + (e->decimal_fallback ? ", or a number" : "");
        return false;
    }
    if (value_hex_byte(r)) {
        if (vorn::base::read_hex_byte(text, vorn::base::HexPrefix::required, v.number))
            return true;
        why = "a hexadecimal byte 0x00..0xff";
        return false;
    }
    // The bounds start as the encoding's full span and are used as they stand when the rule has no
    // range. The refusal then names the encoding, since the limit is the encoding's and not a
    // rule's.
    uint32_t min = 0, max = number_max(p.encoding);
    bool ranged = rule_range(r, min, max);
    if (read_number(text, max, v.number) && v.number >= min)
        return true;
    why = "a number " + std::to_string(min) + ".." + std::to_string(max);
    if (!ranged)
        why = "a " + std::string(encoding_name(p.encoding)) + " takes " + why;
    return false;
}

std::string format_setting(const Param &p, const unsigned idx[2], const Value &v, bool raw)
{
    if (raw || !numeric(p))
        return format_value(p, v);
    ValueRule r = rule_of(p, idx);
    if (const config_text::Enumeration *e = value_words(r)) {
        char text[sizeof(Item{}.value)];
        if (config_text::choice_text(*e, v.number, text, sizeof text))
            return text;
        return format_value(p, v) + " (a stored number without a word)";
    }
    if (value_hex_byte(r)) {
        // Two digits after 0x and the NUL take 5 of the 8 bytes; the mask keeps it so for a larger
        // stored number. 17 gives "0x11".
        char text[8];
        snprintf(text, sizeof text, "0x%02x", v.number & 0xFFu);
        return text;
    }
    return format_value(p, v);
}

std::string json_setting(const Param &p, const unsigned idx[2], const Value &v, bool raw)
{
    if (raw || !numeric(p))
        return format_json(p, v);
    ValueRule r = rule_of(p, idx);
    const config_text::Enumeration *e = value_words(r);
    // Only a probe for whether a word exists: format_setting() builds the string that is returned.
    char text[sizeof(Item{}.value)];
    // A stored number without a word stays a number.
    if ((e != nullptr && config_text::choice_text(*e, v.number, text, sizeof text)) || value_hex_byte(r))
        return json_string(format_setting(p, idx, v, false));
    return format_json(p, v);
}

std::string allowed_text(const Param &p, bool raw)
{
    store::IndexRange first = store::index_range(p.index);
    // A listing has no index to go by, so the rule at the first index of each range speaks for the
    // whole parameter.
    unsigned idx[2] = {first.first, store::kGroupRange.first};
    ValueRule r = rule_of(p, idx);
    uint32_t min = 0, max = number_max(p.encoding);
    switch (p.encoding) {
    case Encoding::ipv4: return "dotted IPv4 address";
    case Encoding::mac: return "MAC aa:bb:cc:dd:ee:ff";
    case Encoding::text: return "text, at most " + std::to_string(p.width) + " characters";
    case Encoding::bytes: return std::to_string(p.width) + " bytes in hexadecimal";
    default: break;
    }
    if (!raw) {
        if (const config_text::Enumeration *e = value_words(r))
            return words_text(*e) + (e->decimal_fallback ? ", or a number" : "");
        if (value_hex_byte(r))
            return "0x00..0xff";
    }
    rule_range(r, min, max);
    return std::to_string(min) + ".." + std::to_string(max);
}

std::string stored_problem(const Param &p, const unsigned idx[2], const Value &v)
{
    if (!numeric(p))
        return "";
    // All ones is the erased pattern of a word or dword. A byte of 255 is not taken for erased and
    // only has to pass its range.
    if ((p.encoding == Encoding::word && v.number == 0xFFFFu) ||
        (p.encoding == Encoding::dword && v.number == 0xFFFFFFFFu))
        return "erased (" + std::to_string(v.number) + ")";
    // The zeros are never compared: the test reads min and max only after rule_range() has
    // returned true.
    uint32_t min = 0, max = 0;
    if (rule_range(rule_of(p, idx), min, max) && (v.number < min || v.number > max))
        return std::to_string(v.number) + " is outside " + std::to_string(min) + ".." + std::to_string(max);
    return "";
}

} // namespace vorn::tool
