/*
 * Pins how the library turns IPv4, IPv6 and MAC texts into binary values and back, with tables of
 * input, return code and expected bytes. The parsers return 0 on success and 1 on refusal, and
 * results are prefilled with a marker so that a write on a refused text shows. The three parsers
 * differ there: IPv4 leaves its result alone, while IPv6 and MAC keep the groups stored before the
 * fault. The tests share no state and run in any order.
 */
#include "vorncfg/util.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Three dots are required, but an empty field counts as 0 and a fifth field is ignored. 4294967297
// is 2^32 + 1 and would pass as 1 if cut to 32 bits, so the range check must see the full value.
TEST(StrToIp, dotted_texts)
{
    struct Row {
        const char *text;
        int result;
        uint32_t ip;
    } rows[] = {
        {"192.168.1.1", 0, 0xC0A80101u},
        {"0.0.0.0", 0, 0},
        {"255.255.255.255", 0, 0xFFFFFFFFu},
        {"1..2.3", 0, 0x01000203u},
        {"1.2.3.4.5", 0, 0x01020304u},
        {" 1.+2.3x.4y", 0, 0x01020304u},
        {"1.2.3.", 0, 0x01020300u},
        {"256.1.1.1", 1, 0},
        {"1.2.3.256", 1, 0},
        {"1.-1.2.3", 1, 0},
        {"1.2.3", 1, 0},
        {"", 1, 0},
        {"1.2.3.4294967297", 1, 0},
        {"4294967297.2.3.4", 1, 0},
        {"1.2.3.123456789012345678901234567890", 1, 0},
        {"1.2.3.-4294967295", 1, 0},
    };
    for (const Row &r : rows) {
        uint32_t ip = 0xDEADBEEFu;
        EXPECT_EQ(str_to_ip(&ip, r.text), r.result) << r.text;
        EXPECT_EQ(ip, r.result == 0 ? r.ip : 0xDEADBEEFu) << r.text << ": written only on success";
    }
}

TEST(StrToIp, octet_fields_longer_than_the_buffer_are_refused)
{
    uint32_t ip = 7;
    // The first field is 126 zeros and a 1, 127 characters, the longest accepted; one more zero
    // below makes 128 and is refused.
    std::string fits = std::string(126, '0') + "1.2.3.4";
    EXPECT_EQ(str_to_ip(&ip, fits.c_str()), 0);
    EXPECT_EQ(ip, 0x01020304u);
    std::string too_long = std::string(127, '0') + "1.2.3.4";
    EXPECT_EQ(str_to_ip(&ip, too_long.c_str()), 1);
    std::string third = "1.2." + std::string(300, ' ') + "3.4";
    EXPECT_EQ(str_to_ip(&ip, third.c_str()), 1);
    // Still the value of the first call, since neither refused text wrote anything.
    EXPECT_EQ(ip, 0x01020304u);
}

TEST(IpToStr, most_significant_octet_first)
{
    struct Row {
        uint32_t ip;
        const char *text;
    } rows[] = {{0xC0A80101u, "192.168.1.1"}, {0, "0.0.0.0"}, {0xFFFFFFFFu, "255.255.255.255"}, {0x0A000102u, "10.0.1.2"}};
    for (const Row &r : rows) {
        // Fifteen characters for the longest address plus the terminator.
        char buf[16];
        ip_to_str(buf, r.ip);
        EXPECT_STREQ(buf, r.text);
    }
}

TEST(StrToIpv6, groups_split_by_length)
{
    // A group keeps its first four characters, so 12345 gives 0x1234. Text without leading hex
    // digits gives 0, and -1 wraps to 0xFFFF.
    struct Row {
        const char *text;
        int result;
        Bytes bytes;
    } rows[] = {
        {"2001:db8:0:0:0:0:0:1", 0, {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}},
        {"1:2:3:4:5:6:7:12345", 0, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0x12, 0x34}},
        {"::::::ff:", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0}},
        {"abc:ABCD:abcde:g:zz00:0x:-1:FFFF", 0,
         {0x0A, 0xBC, 0xAB, 0xCD, 0xAB, 0xCD, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF}},
    };
    for (const Row &r : rows) {
        unsigned char got[16];
        memset(got, 0x55, sizeof got);
        EXPECT_EQ(str_to_ipv6(got, r.text), r.result) << r.text;
        EXPECT_EQ(Bytes(got, got + 16), r.bytes) << r.text;
    }
}

// In "::1" the two colons end two empty groups, which store four zero bytes; the third group has
// no colon after it, so parsing stops and twelve bytes keep the fill.
TEST(StrToIpv6, missing_separators_keep_the_groups_already_stored)
{
    unsigned char got[16];
    memset(got, 0x55, sizeof got);
    EXPECT_EQ(str_to_ipv6(got, "::1"), 1);
    EXPECT_EQ(Bytes(got, got + 16), Bytes({0, 0, 0, 0, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
                                           0x55, 0x55}));
    memset(got, 0x55, sizeof got);
    std::string long_group = "1:" + std::string(128, 'f') + ":3:4:5:6:7:8";
    EXPECT_EQ(str_to_ipv6(got, long_group.c_str()), 1);
    EXPECT_EQ(got[1], 0x01);
    EXPECT_EQ(got[2], 0x55) << "the too-long group stores nothing";
}

TEST(Ipv6ToStr, eight_padded_upper_case_groups)
{
    // Eight groups of four digits, seven colons and the terminator make 40.
    char buf[40];
    unsigned char zero[16] = {};
    ipv6_to_str(buf, zero);
    EXPECT_STREQ(buf, "0000:0000:0000:0000:0000:0000:0000:0000");
    unsigned char a[16] = {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0xCD, 0, 0x01};
    ipv6_to_str(buf, a);
    EXPECT_STREQ(buf, "2001:0DB8:0000:0000:0000:0000:ABCD:0001");
}

// Each field keeps its low byte, so 1FF gives 0xFF. The 24-digit field gives 0xFF too, not the
// 0x89 its last digits spell. A seventh field is ignored, but five colons are required.
TEST(StrToMac, colon_separated_hex)
{
    struct Row {
        const char *text;
        int result;
        Bytes bytes;
    } rows[] = {
        {"00:11:22:aa:BB:cc", 0, {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC}},
        {"0G:1FF:1:2:3:4", 0, {0x00, 0xFF, 0x01, 0x02, 0x03, 0x04}},
        {"::::: ", 0, {0, 0, 0, 0, 0, 0}},
        {"1:2:3:4:5:6:7", 0, {1, 2, 3, 4, 5, 6}},
        {"1:2:3:4:5:123456789abcdef123456789", 0, {1, 2, 3, 4, 5, 0xFF}},
        {"00-11-22-33-44-55", 1, {0x55, 0x55, 0x55, 0x55, 0x55, 0x55}},
        {"1:2:3:4", 1, {1, 2, 3, 0x55, 0x55, 0x55}},
    };
    for (const Row &r : rows) {
        unsigned char got[6];
        memset(got, 0x55, sizeof got);
        EXPECT_EQ(str_to_mac(got, r.text), r.result) << r.text;
        EXPECT_EQ(Bytes(got, got + 6), r.bytes) << r.text;
    }
}

TEST(StrToMac, fields_longer_than_the_buffer_are_refused)
{
    unsigned char got[6] = {};
    std::string text = std::string(200, '0') + "1:2:3:4:5:6";
    EXPECT_EQ(str_to_mac(got, text.c_str()), 1);
}

// Only the prefix 01:00:5E counts as multicast; the fourth byte is not checked, and the IPv6
// prefix 33:33 gives 0.
TEST(MacToStr, padded_upper_case_and_multicast_prefix)
{
    unsigned char mac[6] = {0x01, 0x00, 0x5E, 0x7F, 0x00, 0x01};
    char buf[18];
    mac_to_str(buf, mac);
    EXPECT_STREQ(buf, "01:00:5E:7F:00:01");
    EXPECT_EQ(is_multicast_addr(mac), 1);
    struct Row {
        Bytes mac;
        int multicast;
    } rows[] = {
        {{0x01, 0x00, 0x5F, 0, 0, 0}, 0},
        {{0x01, 0x00, 0x5E, 0xFF, 0xFF, 0xFF}, 1},
        {{0x00, 0x00, 0x5E, 0, 0, 1}, 0},
        {{0x01, 0x01, 0x5E, 0, 0, 1}, 0},
        {{0x33, 0x33, 0, 0, 0, 1}, 0},
    };
    for (const Row &r : rows)
        EXPECT_EQ(is_multicast_addr(r.mac.data()), r.multicast);
}

} // namespace
