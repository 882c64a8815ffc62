/*
 * Pins down how port and VLAN lists turn into bit masks and how masks turn back into text. The
 * parsers share one convention, port or VLAN n being bit n-1, but differ in strictness and in what
 * they return, so the tables spell out text, return value and resulting bits together. Output
 * buffers and masks are mostly filled with junk before a call, so a row passes only if the
 * function wrote its result itself, on refusal too.
 */
#include "vorncfg/util.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// The result is the offset just past the separator, where the next call can resume: in "ab,cd" the
// comma is at 2, so 3 comes back. -1 means no separator was found, and the field then holds the
// whole text.
TEST(Getnext, splits_at_the_first_separator)
{
    struct Row {
        const char *text;
        int sep;
        int result;
        const char *field;
    } rows[] = {
        {"ab,cd", ',', 3, "ab"},
        {"cd", ',', -1, "cd"},
        {",x", ',', 1, ""},
        {"", ',', -1, ""},
        {"1.2.3", '.', 2, "1"},
        {"a:b", ',', -1, "a:b"},
    };
    for (const Row &r : rows) {
        char out[VORN_FIELD_MAX + 1];
        // With no zero byte in the buffer beforehand, the string comparison depends on the
        // terminator getnext stores, even for an empty field.
        memset(out, 'Z', sizeof out);
        EXPECT_EQ(getnext(r.text, r.sep, out), r.result) << r.text;
        EXPECT_STREQ(out, r.field) << r.text;
    }
}

// Null text leaves the buffer as it was, unlike empty text, which stores an empty field; both
// return -1.
TEST(Getnext, null_text_or_buffer)
{
    char out[8] = "keep";
    EXPECT_EQ(getnext(nullptr, ',', out), -1);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(getnext("a,b", ',', nullptr), -1);
}

// The copy is bounded by the 128-byte field buffer: a field of 127
// characters fits, one more is refused and nothing past the buffer is written.
TEST(Getnext, field_longer_than_the_buffer_is_refused)
{
    for (size_t len : {size_t(127), size_t(128), size_t(4000)}) {
        // Both endings are tried because a field can end at a separator or at the end of the text,
        // and the limit holds for either.
        for (const char *tail : {",rest", ""}) {
            std::string text = std::string(len, '7') + tail;
            // Sixteen guard bytes follow the field buffer, to show a write past its end.
            std::vector<char> out(VORN_FIELD_MAX + 1 + 16, 'Z');
            int got = getnext(text.c_str(), ',', out.data());
            if (len <= VORN_FIELD_MAX) {
                // With 127 characters and a tail the separator is at 127, so 128 is returned;
                // without a tail the field is the last one and gives -1.
                EXPECT_EQ(got, *tail ? int(len) + 1 : -1);
                EXPECT_EQ(std::string(out.data()), std::string(len, '7'));
            } else {
                // -1 is also the result for a last field that fits, so only the emptied buffer
                // tells a refusal apart.
                EXPECT_EQ(got, -1) << len;
                EXPECT_STREQ(out.data(), "") << len;
            }
            for (size_t i = VORN_FIELD_MAX + 1; i < out.size(); i++)
                ASSERT_EQ(out[i], 'Z') << "written past the field buffer at " << i;
        }
    }
}

// One expected parse, shared by the strict and the lenient port parser. The count is of ports
// named, not of bits set: "1,1" gives count 2 and word 1.
struct WordCase {
    const char *text;
    int count;
    uint32_t word;
};

// One bad item refuses the whole text with count 0 and word 0. A range adds its length to the
// count, so "1-2,1" gives 2 + 1 = 3. A reversed range keeps just its first number: "2-1" is port 2
// alone.
TEST(StrToMask, documented_lists)
{
    const WordCase rows[] = {
        {"1-2", 2, 3},  {"2-1", 1, 2},  {"1", 1, 1},    {"2", 1, 2},   {"1,2", 2, 3},   {"1,1", 2, 1},
        {"01", 1, 1},   {"0002", 1, 2}, {"1-1", 1, 1},  {"1-2,1", 3, 3},
        // refused: out of range, empty items, missing range end, other characters
        {"3", 0, 0},    {"0", 0, 0},    {"", 0, 0},     {"1 ,2", 0, 0}, {"1,,2", 0, 0}, {"1,", 0, 0},
        {",1", 0, 0},   {"1-", 0, 0},   {"-1", 0, 0},   {"1-2-3", 0, 0}, {"1-3", 0, 0}, {"+1", 0, 0},
        {"258", 0, 0},  {"2,258", 0, 0},
        // a number is compared at full value: these would wrap in 32 bits
        {"4294967297", 0, 0}, {"4294967298", 0, 0}, {"123456789012345678901234567890", 0, 0},
        {"000000000000000000000000000001", 1, 1},
    };
    for (const WordCase &r : rows) {
        // All bits set beforehand shows that the word is replaced rather than added to, and
        // cleared on refusal.
        uint32_t word = 0xFFFFFFFFu;
        EXPECT_EQ(str_to_mask(r.text, &word), r.count) << '"' << r.text << '"';
        EXPECT_EQ(word, r.word) << '"' << r.text << '"';
    }
}

TEST(StrToMask, null_text_clears_the_word)
{
    uint32_t word = 7;
    EXPECT_EQ(str_to_mask(nullptr, &word), 0);
    EXPECT_EQ(word, 0u);
}

// Here a field is read by its leading number and the rest of it is ignored, so "2x" is port 2 and
// "1-2" is port 1 alone. A trailing comma is accepted, but an empty field before another one is
// not. A bad port also drops the good ones before it: "1,3" ends with word 0.
TEST(CommaToMask, lenient_single_ports)
{
    const WordCase rows[] = {
        {"2", 1, 2},   {"1,", 1, 1},  {"1,2", 2, 3},  {"2,1", 2, 3},   {"1,1", 2, 1},  {"2x", 1, 2},
        {" 1", 1, 1},  {"+2", 1, 2},  {"1,2,", 2, 3}, {"", 0, 0},      {",1", 0, 0},   {"1,,2", 0, 0},
        {"3", 0, 0},   {"0", 0, 0},   {"-1", 0, 0},   {"1,3", 0, 0},   {"x", 0, 0},    {"1-2", 1, 1},
        {"4294967298", 0, 0}, {"123456789012345678901234567890", 0, 0}, {"-4294967295", 0, 0},
    };
    for (const WordCase &r : rows) {
        uint32_t word = 0xFFFFFFFFu;
        EXPECT_EQ(comma_to_mask(r.text, &word), r.count) << '"' << r.text << '"';
        EXPECT_EQ(word, r.word) << '"' << r.text << '"';
    }
}

// A field that would not fit the 128-byte buffer refuses the whole text,
// wherever it stands; one that fits is read like any other.
TEST(CommaToMask, long_fields)
{
    // Both texts have the value 2; at 127 and 128 characters, only their length decides the
    // outcome.
    std::string fits = std::string(126, '0') + "2";
    std::string too_long = std::string(127, '0') + "2";
    struct Row {
        std::string text;
        int count;
        uint32_t word;
    } rows[] = {
        {fits, 1, 2},
        {"1," + fits, 2, 3},
        {too_long, 0, 0},
        {too_long + ",1", 0, 0},
        {"1," + too_long, 0, 0},
        {"1," + std::string(200, ' '), 0, 0},
    };
    for (const Row &r : rows) {
        uint32_t word = 0xFFFFFFFFu;
        EXPECT_EQ(comma_to_mask(r.text.c_str(), &word), r.count) << r.text.size();
        EXPECT_EQ(word, r.word) << r.text.size();
    }
}

// The strict port-list rules carried over to 4096 VLANs: "5-3" sets 5 alone and "7,7" counts
// twice. "32-33" crosses from the last bit of word 0 to the first bit of word 1.
TEST(StrToVlanMask, ranges_limits_and_errors)
{
    struct Row {
        const char *text;
        int count;
        std::vector<unsigned> vlans; // set VLANs
    } rows[] = {
        {"1,4096", 2, {1, 4096}},
        {"10-12", 3, {10, 11, 12}},
        {"32-33", 2, {32, 33}},
        {"4095-4096", 2, {4095, 4096}},
        {"5-3", 1, {5}},
        {"7,7", 2, {7}},
        {"4097", 0, {}},
        {"0", 0, {}},
        {"1-4097", 0, {}},
        {"4294967297", 0, {}},
        {"99999999999999999999999999999999", 0, {}},
        {"1,", 0, {}},
        {"1-2-3", 0, {}},
        {"a", 0, {}},
    };
    for (const Row &r : rows) {
        uint32_t mask[128];
        memset(mask, 0xFF, sizeof mask);
        EXPECT_EQ(str_to_vlan_mask(r.text, mask), r.count) << r.text;
        uint32_t want[128] = {};
        // VLAN 4096 becomes word 4095 / 32 = 127, bit 31, the last bit of the mask.
        for (unsigned v : r.vlans)
            want[(v - 1) / 32] |= 1u << ((v - 1) % 32);
        for (int w = 0; w < 128; w++)
            EXPECT_EQ(mask[w], want[w]) << r.text << " word " << w;
    }
}

// 4096 VLANs fill 128 words of 32 bits exactly, so no bit may stay clear.
TEST(StrToVlanMask, whole_range_counts_every_vlan)
{
    uint32_t mask[128];
    EXPECT_EQ(str_to_vlan_mask("1-4096", mask), 4096);
    for (uint32_t w : mask)
        EXPECT_EQ(w, 0xFFFFFFFFu);
}

// The result is 1 for accepted and 0 for refused, not a count. Empty tokens are skipped, and a
// reversed range covers both ends here: "2-1" gives 3. A 0 is accepted but names no port, and a
// range with 0 at either end sets nothing. The trk form passes in any letter case, but only with
// zeros on both sides of the dash.
TEST(StrToLogicMask, tokens)
{
    struct Row {
        const char *text;
        int result;
        uint32_t word;
    } rows[] = {
        {",1,,2,", 1, 3},  {"0", 1, 0},      {"0-2", 1, 0},   {"2-0", 1, 0},      {"1", 1, 1},
        {"2", 1, 2},       {"1-2", 1, 3},    {"2-1", 1, 3},   {"2-2", 1, 2},      {"", 1, 0},
        {",,,", 1, 0},     {"trk0-0", 1, 0}, {"TRK00-0", 1, 0}, {"Trk0-000", 1, 0}, {"1,trk0-0,2", 1, 3},
        {"3", 0, 0},       {"Trk1", 0, 0},   {"trk0", 0, 0},  {"trk1-2", 0, 0},   {"trk0-1", 0, 0},
        {"trk", 0, 0},     {"trk-0", 0, 0},  {"trk0-", 0, 0}, {"tr", 0, 0},       {"x1", 0, 0},
        {"1-", 0, 0},      {"1-2-3", 0, 0},  {"1x", 0, 0},    {"1-x", 0, 0},      {" 1", 0, 0},
        {"1,3", 0, 0},     {"1-3", 0, 0},    {"-1", 0, 0},
        {"4294967297", 0, 0}, {"1-4294967298", 0, 0}, {"000000000000000000000000000002", 1, 2},
        {"trk0-4294967296", 0, 0},
    };
    for (const Row &r : rows) {
        // The parser writes into its text, so it needs a writable copy; the row's string literal
        // must not be modified.
        char text[64];
        strcpy(text, r.text);
        LPortMask mask;
        uint32_t all = 0xFFFFFFFFu;
        U_LPortMaskCopyUL(&mask, &all);
        EXPECT_EQ(str_to_logic_mask(text, &mask), r.result) << '"' << r.text << '"';
        uint32_t word;
        U_LPortMask2UL(&word, &mask);
        EXPECT_EQ(word, r.word) << '"' << r.text << '"';
    }
}

TEST(StrToLogicMask, cuts_the_text_at_the_commas_it_reached)
{
    char ok[] = "1,2";
    LPortMask mask;
    EXPECT_EQ(str_to_logic_mask(ok, &mask), 1);
    // The octal escape ends after three digits, so this is '1', NUL, '2', NUL; memcmp is needed to
    // look past the first NUL.
    EXPECT_EQ(memcmp(ok, "1\0002", 4), 0);

    char bad[] = "1,x,2";
    EXPECT_EQ(str_to_logic_mask(bad, &mask), 0);
    EXPECT_EQ(memcmp(bad, "1\0x\0002", 6), 0) << "the comma after the failing token is cut";
    // Port 1 was read before the bad token, yet it does not stay in the mask.
    EXPECT_EQ(U_LPortMaskIsZero(&mask), 1);

    char bad2[] = "3,1,2";
    EXPECT_EQ(str_to_logic_mask(bad2, &mask), 0);
    EXPECT_EQ(memcmp(bad2, "3\0001,2", 6), 0) << "later commas are not reached";
}

// Only the two lowest bits are printed: 0x5 gives "1", and 0xFFFFFFFC gives an empty string.
TEST(MaskPrinters, plain_word)
{
    struct Row {
        uint32_t word;
        const char *text;
    } rows[] = {{0xFFFFFFFFu, "1,2"}, {0, ""}, {1, "1"}, {2, "2"}, {0xFFFFFFFCu, ""}, {0x5u, "1"}};
    for (const Row &r : rows) {
        char buf[16];
        memset(buf, 'Z', sizeof buf);
        mask_to_comma(buf, r.word);
        EXPECT_STREQ(buf, r.text) << std::hex << r.word;
    }
    mask_to_comma(nullptr, 3); // does nothing
}

// The plain-word printer supplies the expected text, so this checks agreement among the three; the
// literal texts are checked in plain_word.
TEST(MaskPrinters, logical_and_physical_masks)
{
    for (uint32_t w : {0u, 1u, 2u, 3u, 0xFFFFFFFFu, 0x84u}) {
        LPortMask l;
        PPortMask p;
        U_LPortMaskCopyUL(&l, &w);
        U_PPortMaskCopyUL(&p, &w);
        char want[16], got_l[16], got_p[16];
        mask_to_comma(want, w);
        lmask_to_comma(got_l, &l);
        pmask_to_comma(got_p, &p);
        EXPECT_STREQ(got_l, want);
        EXPECT_STREQ(got_p, want);
    }
    LPortMask l = {};
    PPortMask p = {};
    lmask_to_comma(nullptr, &l);
    pmask_to_comma(nullptr, &p);
}

// A port in both masks is shown as static: static 0x1 with dynamic 0x3 prints "1(S),2(D)".
TEST(MaskPrinters, static_and_dynamic_ports)
{
    struct Row {
        uint32_t st, dy;
        const char *text;
    } rows[] = {
        {0x1, 0x3, "1(S),2(D)"}, {0x0, 0x2, "2(D)"}, {0x0, 0x0, ""},          {0x3, 0x3, "1(S),2(S)"},
        {0x2, 0x1, "1(D),2(S)"}, {0x3, 0x0, "1(S),2(S)"}, {0xFFFFFFFC, 0x1, "1(D)"},
    };
    for (const Row &r : rows) {
        LPortMask st, dy;
        U_LPortMaskCopyUL(&st, &r.st);
        U_LPortMaskCopyUL(&dy, &r.dy);
        char buf[16];
        memset(buf, 'Z', sizeof buf);
        stmask_dymask_to_comma(buf, &st, &dy);
        EXPECT_STREQ(buf, r.text);
    }
}

} // namespace
