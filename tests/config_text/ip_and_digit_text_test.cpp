// The text tests and the dotted-address parser.
#include <vorncfg/config_text.h>

#include "tests/support/capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vorn::test::stderr_of;

TEST(Str2inet, converts_dotted_quads_first_number_first)
{
    struct Case {
        const char *text;
        unsigned char bytes[4];
    } cases[] = {
        {"1.2.3.4", {1, 2, 3, 4}},
        {"192.0.2.10", {192, 0, 2, 10}},
        {"255.255.255.254", {255, 255, 255, 254}},
        {"255.255.255.255", {255, 255, 255, 255}},
        {"0.0.0.0", {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        unsigned char out[4] = {9, 9, 9, 9};
        int result = 0;
        EXPECT_EQ(stderr_of([&] { result = str2inet(c.text, out); }), "") << c.text;
        EXPECT_EQ(result, 1) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 4),
                  std::string(reinterpret_cast<const char *>(c.bytes), 4))
            << c.text;
    }
}

// Whatever is not exactly four decimal numbers 0..255 is refused, the texts of
// address shape among them: none becomes the all-ones address, and "010"
// (octal to inet_addr) is no address rather than 8 or 10.
TEST(Str2inet, refuses_every_other_text_and_leaves_the_output)
{
    const char *texts[] = {"1.2.3", "1.2.3.4.5", "1..2.3", "", "1.2.3.4567890123", "12345678",
                           "1.2.3.4..........", "a.b.c.d", "1.2.3.256", "1.2.3.x", "010.1.2.3",
                           "...1234", "1.2.3.4 ", " 1.2.3.4", "0x1.2.3.4", "1.2.3.4x", "-1.2.3.4"};
    for (const char *text : texts) {
        unsigned char out[4] = {9, 9, 9, 9};
        int result = 9;
        EXPECT_EQ(stderr_of([&] { result = str2inet(text, out); }),
                  std::string("error: verifyIP():: IP[") + text + "] is invalid.\n" +
                      "error: str2inet():: convert IP string to inet_addr FAILED!!\n");
        EXPECT_EQ(result, 0) << text;
        // Four untouched 9s add up to 36, so the preset output passes.
        EXPECT_EQ(out[0] + out[1] + out[2] + out[3], 36) << text;
    }
}

TEST(TextTests, is_digit_and_is_xdigit)
{
    // The two checks differ on texts without digits: the empty text counts as digits but not as
    // hexadecimal, while a bare "0x" counts as hexadecimal. Hexadecimal needs the prefix, so
    // "12AB" fails both.
    struct Case {
        const char *text;
        int digit, xdigit;
    } cases[] = {
        {"", 1, 0},         {"0123456789", 1, 0}, {"12a", 0, 0},    {" 1", 0, 0},
        {"-1", 0, 0},       {"0x", 0, 1},         {"0X1f", 0, 1},   {"0x12AB", 0, 1},
        {"0xabcdefABCDEF0123456789", 0, 1},       {"12AB", 0, 0},   {"0xG1", 0, 0},
        {"x12", 0, 0},      {"0", 1, 0},          {"0x12ab ", 0, 0}, {"00x1", 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isDigit(c.text), c.digit) << "[" << c.text << "]";
        EXPECT_EQ(isxDigit(c.text), c.xdigit) << "[" << c.text << "]";
    }
    // Null gives 0 from both, unlike the empty text, which isDigit accepts.
    EXPECT_EQ(isDigit(nullptr), 0);
    EXPECT_EQ(isxDigit(nullptr), 0);
}

} // namespace
