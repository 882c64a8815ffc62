/*
 * Checks the mapping from result codes to message text and the line printed for a code. A table of
 * the known texts serves as the reference: every 16-bit code is looked up both there and through
 * U_ErrGetMsg, and a code missing from the table must read "unknown error". Further cases cover
 * values wider than 16 bits, the named constants of the header, and the exact output of
 * U_ErrPrintMsg.
 */
#include "tests/support/capture.h"
#include "vorncfg/ring_stp.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <string>

namespace {

// Gaps in the numbering matter as much as the entries: 74, 93 and 94 are absent, so the test
// expects "unknown error" for them. A new message needs its row here, or the sweep over all codes
// fails.
const std::map<unsigned, std::string> kTexts = {
    {0, "no error"},
    {72, "Error"},
    {73, "The ring does not exist"},
    {75, "The RPL port must be specified, when the node is the ring owner"},
    {76, "The specified port is already used in the other ring port"},
    {77, "The ring port is not specified"},
    {78, "The guard timer is in steps of 10 ms"},
    {79, "The holdoff timer is in steps of 100 ms"},
    {80, "The RAPS VLAN is existence"},
    {81, "The ring table is full"},
    {82, "The VLAN does not exist"},
    {83, "The ring is enabled"},
    {84, "The VLAN is used by the ring"},
    {85, "The trunk is used by the ring"},
    {86, "The port is used by the ring"},
    {87, "The port is used by the trunk"},
    {88, "The trunk does not exist"},
    {89, "The virtual channel is the RPL port"},
    {90, "The ERPS is enabled"},
    {91, "STP is enabled"},
    {92, "The RAPS VLAN ID is invalid"},
    {95, "Guard timer is invalid"},
    {96, "Holdoff timer is invalid"},
    {97, "WTR timer is invalid"},
    {98, "MEL is invalid"},
    {99, "The port number is invalid"},
    {100, "It is not supported more than one virtual channel"},
    {101, "DIP Switch Control is enabled now. Please disable DIP Switch Control to enable ERPS config."},
};

// Every code below 65536: listed ones have their text, all others (10, 74,
// 102, 115, 116, ...) read "unknown error".
TEST(ErrorText, every_16_bit_code)
{
    // ASSERT rather than EXPECT stops at the first mismatch, so one mistake does not produce
    // thousands of failures.
    for (unsigned code = 0; code < 65536; code++) {
        auto it = kTexts.find(code);
        const char *want = it == kTexts.end() ? "unknown error" : it->second.c_str();
        const char *got = U_ErrGetMsg(static_cast<uint16_t>(code));
        ASSERT_NE(got, nullptr) << code;
        ASSERT_STREQ(got, want) << code;
    }
}

// 72 + 65536 is 65608, whose low 16 bits are 72, so it reads as the text of 72. 65536 itself
// reduces to 0 and reads "no error", which means a wide failure value can look like success.
TEST(ErrorText, wider_values_are_reduced_modulo_65536)
{
    unsigned wide = 72 + 65536;
    EXPECT_STREQ(U_ErrGetMsg(wide), "Error");
    wide = 65536;
    EXPECT_STREQ(U_ErrGetMsg(wide), "no error");
}

// The header's constants carry the documented numbers; checked once, when
// this test is compiled.
static_assert(U_ERR_YES == 70, "");
static_assert(U_ERR_NO == 71, "");
static_assert(U_ERR_MODULE_STATUS_15 == 102, "");
static_assert(U_ERR_BH_INTERVAL_RANGE == 104, "");

TEST(ErrorText, header_constants_name_their_texts)
{
    EXPECT_STREQ(U_ErrGetMsg(U_ERR_STP_ENABLED), "STP is enabled");
    EXPECT_STREQ(U_ErrGetMsg(U_ERR_RING_NOT_EXIST), "The ring does not exist");
}


// The number printed is the reduced one: 65608 appears as #72, not as #65608. Codes without a text
// still print their number, and each line ends in a newline that belongs to the comparison.
TEST(ErrorText, print_writes_one_exact_line)
{
    struct Row {
        unsigned code;
        const char *line;
    } rows[] = {
        {0, "Error #0: no error\n"},
        {72 + 65536, "Error #72: Error\n"},
        {101, "Error #101: DIP Switch Control is enabled now. Please disable DIP Switch Control to enable ERPS "
              "config.\n"},
        {102, "Error #102: unknown error\n"},
        {65535, "Error #65535: unknown error\n"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(vorn::test::capture([&] { U_ErrPrintMsg(r.code); }).out, r.line);
}

} // namespace
