// Digits and numbers in text: the one digit check and the one saturating
// number reader of the parsers that take plain digits (port lists, text
// fields, rule checks, the value readers of value_text.h). A number of any
// length saturates just above the caller's limit, so it is compared with that
// limit without overflow and never wraps into range. The parsers that read a
// field the way atoi or strtol do (leading blanks, a sign, base 16 with or
// without 0x, the long's own saturation: section ports, delimiter characters,
// route gateways, the link speed, the address texts of the utilities) keep
// strtol, whose reading is what stored files and callers have always had.
#ifndef VORN_BASE_NUMBER_TEXT_H
#define VORN_BASE_NUMBER_TEXT_H

#include <stdint.h>

namespace vorn::base {

constexpr bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// 0..15 for a hexadecimal digit (either case), -1 for any other character.
constexpr int hex_digit_value(char c)
{
    return is_decimal_digit(c) ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// True when every character of [begin, end) is a decimal digit (so for none).
constexpr bool all_decimal_digits(const char *begin, const char *end)
{
    for (; begin != end; ++begin)
        if (!is_decimal_digit(*begin))
            return false;
    return true;
}

// The same for a terminated text.
constexpr bool all_decimal_digits(const char *text)
{
    for (; *text != '\0'; ++text)
        if (!is_decimal_digit(*text))
            return false;
    return true;
}

// value with one more digit in base, saturated at cap + 1: once a number is
// past cap it stays at cap + 1 however many digits follow.
constexpr uint64_t add_digit(uint64_t value, unsigned digit, unsigned base, uint64_t cap)
{
    if (value > cap)
        return cap + 1;
    uint64_t next = value * base + digit; // value <= cap < 2^56: no overflow
    return next > cap ? cap + 1 : next;
}

// Reads the decimal digits from text on (none gives 0), leaving text at the
// first other character; the value saturates at cap + 1 (cap < 2^56).
constexpr uint64_t read_decimal(const char *&text, uint64_t cap)
{
    uint64_t value = 0;
    for (; is_decimal_digit(*text); ++text)
        value = add_digit(value, static_cast<unsigned>(*text - '0'), 10, cap);
    return value;
}

// The value of the digits [begin, end), saturated at cap + 1.
constexpr uint64_t decimal_value(const char *begin, const char *end, uint64_t cap)
{
    uint64_t value = 0;
    for (; begin != end; ++begin)
        value = add_digit(value, static_cast<unsigned>(*begin - '0'), 10, cap);
    return value;
}

} // namespace vorn::base

#endif
