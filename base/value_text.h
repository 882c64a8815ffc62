// One reader per type of value that arrives as text from outside: a setting
// given to the tool, an item of an imported file, the rule checks that judge
// either. Each takes the whole text or nothing: no blanks, no sign, no text
// after the value, no number cut to fit, so that every path reads one text
// as one value or refuses it. Each writes its result only on success.
#ifndef VORN_BASE_VALUE_TEXT_H
#define VORN_BASE_VALUE_TEXT_H

#include "base/number_text.h"

#include <stdint.h>
#include <string.h>
#include <strings.h>

namespace vorn::base {

// A decimal number of at most max: one or more digits and nothing else.
// Leading zeros are decimal ("010" is 10), as every path has always read them.
constexpr bool read_number(const char *text, uint32_t max, uint32_t &out)
{
    if (text == nullptr || *text == '\0' || !all_decimal_digits(text))
        return false;
    uint64_t value = read_decimal(text, max);
    if (value > max)
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

// An IPv4 address: exactly four decimal numbers 0..255 joined by dots, the
// first one first in out. A number has no leading zero ("010" is refused):
// the dotted-quad conversions of the C library read such a number as octal,
// so the text means two different addresses to two readers.
constexpr bool read_ipv4(const char *text, uint8_t out[4])
{
    if (text == nullptr)
        return false;
    uint8_t octets[4] = {};
    for (int part = 0; part < 4; part++) {
        const char *start = text;
        uint64_t value = read_decimal(text, 255);
        long digits = text - start;
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && *start == '0'))
            return false;
        octets[part] = static_cast<uint8_t>(value);
        if (part < 3 && *text++ != '.')
            return false;
    }
    if (*text != '\0')
        return false;
    for (int i = 0; i < 4; i++)
        out[i] = octets[i];
    return true;
}

// A byte in hexadecimal as the configuration file writes it: "0x" or "0X",
// then one or two hexadecimal digits. An imported file may leave the prefix
// out ("13" is 0x13, as files have always been read); a person's setting
// must carry it, since "13" there is as likely meant as decimal.
enum class HexPrefix : bool { optional, required };
constexpr bool read_hex_byte(const char *text, HexPrefix prefix, uint32_t &out)
{
    if (text == nullptr)
        return false;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    else if (prefix == HexPrefix::required)
        return false;
    int hi = hex_digit_value(text[0]);
    if (hi < 0)
        return false;
    if (text[1] == '\0') {
        out = static_cast<uint32_t>(hi);
        return true;
    }
    int lo = hex_digit_value(text[1]);
    if (lo < 0 || text[2] != '\0')
        return false;
    out = static_cast<uint32_t>(hi * 16 + lo);
    return true;
}

// One word of a table, exactly or, where the table allows it, in any case:
// out is its position.
inline bool read_word(const char *const *words, unsigned count, bool any_case, const char *text, unsigned &out)
{
    if (text == nullptr)
        return false;
    for (unsigned i = 0; i < count; i++)
        if ((any_case ? strcasecmp(words[i], text) : strcmp(words[i], text)) == 0) {
            out = i;
            return true;
        }
    return false;
}

} // namespace vorn::base

#endif
