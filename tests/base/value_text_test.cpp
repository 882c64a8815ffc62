// The readers of values from outside: each text is read whole as one value
// or refused, and a refused text leaves the result as it was.
#include "base/value_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vorn::base::HexPrefix;
using vorn::base::read_hex_byte;
using vorn::base::read_ipv4;
using vorn::base::read_number;
using vorn::base::read_word;

TEST(ReadIpv4, takes_exactly_a_dotted_quad_of_decimal_numbers)
{
    struct Case {
        const char *text;
        bool ok;
        uint8_t bytes[4];
    } cases[] = {
        {"1.2.3.4", true, {1, 2, 3, 4}},
        {"192.0.2.10", true, {192, 0, 2, 10}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"10.0.100.200", true, {10, 0, 100, 200}},
        // refused: a leading zero (octal to the C library), out of range,
        // too few or too many numbers, blanks, signs, other digits, trailing text
        {"010.1.2.3", false, {}},
        {"1.2.3.00", false, {}},
        {"1.2.3.256", false, {}},
        {"1.2.3.1000", false, {}},
        {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1..2.3", false, {}},
        {"1.2.3.", false, {}},
        {".1.2.3", false, {}},
        {" 1.2.3.4", false, {}},
        {"1.2.3.4 ", false, {}},
        {"1.2.3.4x", false, {}},
        {"0x1.2.3.4", false, {}},
        {"+1.2.3.4", false, {}},
        {"-1.2.3.4", false, {}},
        {"a.b.c.d", false, {}},
        {"99999999999999999999.1.2.3", false, {}},
        {"", false, {}},
    };
    for (const Case &c : cases) {
        uint8_t out[4] = {9, 9, 9, 9};
        EXPECT_EQ(read_ipv4(c.text, out), c.ok) << "[" << c.text << "]";
        // A refused row has only zeros in its bytes field, so what it must leave behind is taken
        // from the four-nines marker instead.
        const uint8_t *want = c.ok ? c.bytes : reinterpret_cast<const uint8_t *>("\x09\x09\x09\x09");
        EXPECT_EQ(std::string(out, out + 4), std::string(want, want + 4)) << "[" << c.text << "]";
    }
    uint8_t out[4];
    EXPECT_FALSE(read_ipv4(nullptr, out));
}

// The max is inclusive: with 65535, "65535" is taken and "65536" refused. The oversized rows also
// catch silent wrapping, since 70000 cut to 16 bits would be 4464 and 4294967296 cut to 32 bits
// would be 0, both within range.
TEST(ReadNumber, takes_decimal_digits_up_to_the_callers_max)
{
    struct Case {
        const char *text;
        uint32_t max;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"0", 65535, true, 0},
        {"65535", 65535, true, 65535},
        {"010", 65535, true, 10}, // decimal, as every path has read it
        {"4294967295", 0xFFFFFFFFu, true, 0xFFFFFFFFu},
        {"65536", 65535, false, 0},
        {"70000", 65535, false, 0},
        {"4294967296", 0xFFFFFFFFu, false, 0},
        {"99999999999999999999999", 0xFFFFFFFFu, false, 0},
        {"-1", 65535, false, 0},
        {"+1", 65535, false, 0},
        {" 1", 65535, false, 0},
        {"1 ", 65535, false, 0},
        {"12abc", 65535, false, 0},
        {"yes please", 65535, false, 0},
        {"0x10", 65535, false, 0},
        {"", 65535, false, 0},
        {"2", 1, false, 0},
    };
    for (const Case &c : cases) {
        // No accepted row has the value 77, so a refusal that wrote to the result shows up in the
        // second check.
        uint32_t out = 77;
        EXPECT_EQ(read_number(c.text, c.max, out), c.ok) << "[" << c.text << "]";
        EXPECT_EQ(out, c.ok ? c.value : 77u) << "[" << c.text << "]";
    }
    uint32_t out = 77;
    EXPECT_FALSE(read_number(nullptr, 1, out));
}

// Each text is read under both prefix rules. "13" is the row that separates them: it gives 0x13,
// not decimal 13, when the prefix is optional, and is refused when it is required.
TEST(ReadHexByte, takes_one_or_two_hexadecimal_digits)
{
    struct Case {
        const char *text;
        bool optional, required; // taken with the prefix optional / required
        uint32_t value;
    } cases[] = {
        {"0x13", true, true, 0x13}, {"0XfF", true, true, 0xFF}, {"0x7", true, true, 7},
        {"13", true, false, 0x13},  {"a", true, false, 0x0A},   {"0x", false, false, 0},
        {"0x1FF", false, false, 0}, {"0x-1", false, false, 0},  {"-1", false, false, 0},
        {" 0x13", false, false, 0}, {"0x13 ", false, false, 0}, {"zz", false, false, 0},
        {"", false, false, 0},
    };
    for (const Case &c : cases) {
        for (HexPrefix p : {HexPrefix::optional, HexPrefix::required}) {
            bool want = p == HexPrefix::optional ? c.optional : c.required;
            // 777 is above 0xFF, so no one-byte result can be mistaken for an untouched one.
            uint32_t out = 777;
            EXPECT_EQ(read_hex_byte(c.text, p, out), want) << "[" << c.text << "]";
            EXPECT_EQ(out, want ? c.value : 777u) << "[" << c.text << "]";
        }
    }
}

// The result is the word's place in the table, so "EVEN" gives 2. The digit "2" is not taken as
// that place, and "EVE" shows that a beginning of a word does not match.
TEST(ReadWord, takes_one_word_of_the_table_whole)
{
    const char *const words[] = {"NONE", "ODD", "EVEN"};
    struct Case {
        const char *text;
        bool any_case;
        bool ok;
        unsigned index;
    } cases[] = {
        {"EVEN", false, true, 2}, {"even", true, true, 2}, {"even", false, false, 0},
        {"EVEN ", true, false, 0}, {" EVEN", true, false, 0}, {"EVE", true, false, 0},
        {"2", true, false, 0},     {"", true, false, 0},
    };
    for (const Case &c : cases) {
        // 9 lies outside the three places of the table, so it marks a result that was not written.
        unsigned out = 9;
        EXPECT_EQ(read_word(words, 3, c.any_case, c.text, out), c.ok) << "[" << c.text << "]";
        EXPECT_EQ(out, c.ok ? c.index : 9u) << "[" << c.text << "]";
    }
}

} // namespace
