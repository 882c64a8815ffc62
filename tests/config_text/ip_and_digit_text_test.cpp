// The text tests and the dotted-address parser.
#include <vorncfg/config_text.h>

#include "tests/support/capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vorn::test::stderr_of;

TEST(Str2inet, converts_texts_of_address_shape)
{
    struct Case {
        const char *text;
        unsigned char bytes[4];
    } cases[] = {
        {"1.2.3.4", {1, 2, 3, 4}},
        {"192.0.2.10", {192, 0, 2, 10}},
        {"255.255.255.254", {255, 255, 255, 254}},
        {"0.0.0.0", {0, 0, 0, 0}},
        // Shape only: what inet_addr cannot read becomes the all-ones address.
        {"a.b.c.d", {255, 255, 255, 255}},
        {"1.2.3.256", {255, 255, 255, 255}},
        {"1.2.3.x", {255, 255, 255, 255}},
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

TEST(Str2inet, refuses_texts_without_address_shape_and_leaves_the_output)
{
    // Each text breaks the shape in its own way: "1..2.3" has its three dots but only six
    // characters, "1.2.3.4567890123" has three dots but sixteen characters, and "12345678" has a
    // fitting length but no dot.
    const char *texts[] = {"1.2.3", "1.2.3.4.5", "1..2.3", "", "1.2.3.4567890123", "12345678",
                           "1.2.3.4.........."};
    for (const char *text : texts) {
        unsigned char out[4] = {9, 9, 9, 9};
        int result = 9;
        EXPECT_EQ(stderr_of([&] { result = str2inet(text, out); }),
                  std::string("error: verifyIP():: IP[") + text + "] is invalid.\n" +
                      "error: str2inet():: convert IP string to inet_addr FAILED!!\n");
        EXPECT_EQ(result, 0) << text;
        // Four untouched nines add up to 36.
        EXPECT_EQ(out[0] + out[1] + out[2] + out[3], 36) << text;
    }
}

TEST(Str2inet, shape_is_seven_to_fifteen_characters_with_three_dots)
{
    struct Case {
        const char *text;
        int result;
    } cases[] = {
        {"1.2.3.4", 1},          {"111.222.111.222", 1}, {"1.2.3.", 0},
        {"1111.222.111.222", 0}, {"...1234", 1},         {"1.2.3.4 ", 1},
    };
    for (const Case &c : cases) {
        unsigned char out[4] = {};
        int result = 9;
        stderr_of([&] { result = str2inet(c.text, out); });
        EXPECT_EQ(result, c.result) << "[" << c.text << "]";
    }
}

// The two functions treat empty input differently: isDigit takes "" as digits, which chkItemEnable
// relies on for an empty predecessor, while isxDigit insists on a leading 0x or 0X. The prefix
// alone is enough for it, so "0x" passes. A null pointer gives 0 from both.
TEST(TextTests, is_digit_and_is_xdigit)
{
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
    EXPECT_EQ(isDigit(nullptr), 0);
    EXPECT_EQ(isxDigit(nullptr), 0);
}

} // namespace
