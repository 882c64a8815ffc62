// The diagnostic writer: level prefixes, the error-bit filter, the stream bit
// and the 1023-character cut.
#include "tests/support/capture.h"

// This program also sees <cmath> (through GoogleTest): the writer is called
// by its own name.
#include <vorncfg/util.h>

#include <gtest/gtest.h>

#include <string>

using vorn::test::capture;

namespace {

// One call's flags and the exact text expected on each of the two streams; an empty string means
// that stream must stay silent.
struct LogCase {
    unsigned flags;
    const char *out;
    const char *err;
};

// Bit 4 lets a message through and without it nothing is written. Bit 8 moves it from standard
// output to standard error. The "error: " prefix appears only when both low bits are clear: 12 is
// 8 + 4 and gets it, 13 adds 1 and loses it.
TEST(Log, flags_select_prefix_stream_and_filter)
{
    const LogCase cases[] = {
        {12, "", "error: saveToFile():: cannot open file!!\n"},
        {1, "", ""},
        {2, "", ""},
        {9, "", ""},
        {10, "", ""},
        {4, "error: saveToFile():: cannot open file!!\n", ""},
        {5, "saveToFile():: cannot open file!!\n", ""},
        {13, "", "saveToFile():: cannot open file!!\n"},
        {6, "saveToFile():: cannot open file!!\n", ""},
        {15, "", "saveToFile():: cannot open file!!\n"},
        {0, "", ""},
        {8, "", ""},
    };
    for (const LogCase &c : cases) {
        auto got = capture([&] { vorn_log(c.flags, "saveToFile():: cannot open file!!\n"); });
        EXPECT_EQ(got.out, c.out) << "flags " << c.flags;
        EXPECT_EQ(got.err, c.err) << "flags " << c.flags;
    }
}

TEST(Log, formats_arguments_and_adds_no_newline)
{
    auto got = capture([] { vorn_log(12, "findSection():: section[%s] not found.%d", "COM2", 7); });
    EXPECT_EQ(got.err, "error: findSection():: section[COM2] not found.7");
}

// The limit applies to the formatted message alone, so the output is 7 + 1023 = 1030 characters
// with the prefix. The repeating alphabet shows a shifted or damaged text, which equal letters
// would hide.
TEST(Log, long_message_is_cut_at_1023_characters)
{
    std::string message(2000, 'a');
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<char>('a' + i % 26);
    auto got = capture([&] { vorn_log(12, "%s", message.c_str()); });
    EXPECT_EQ(got.err, "error: " + message.substr(0, 1023));
}

} // namespace
