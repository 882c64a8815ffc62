// The accessors whose behaviour is more than their row: the interface mode
// through the fitted module, the two XON/XOFF flags in one word, the single
// open of set_username, the 8-bit STP port, and the documented byte examples.
#include "tests/support/unit.h"

#include "vorncfg/store.h"

#include <string.h>
#include <unistd.h>

using namespace vorn::test;

namespace {

// Drives the accessors against two stores, the EEPROM and the parameter image file, and compares
// raw bytes at fixed offsets with literal values. Setters are checked by reading the store
// directly, and several getters by planting bytes first, so a setter and getter that share one
// mistake cannot hide it. Tests change the fitted modules, the stored bytes or the device faults
// between calls, so the order of steps inside a test matters.
constexpr size_t kImage = 7020;

// A file that ends before the range gives an empty result, so the comparison fails instead of
// reading past the end.
Bytes file_bytes(size_t offset, size_t n)
{
    Bytes f = param_file();
    if (f.size() < offset + n)
        return {};
    return Bytes(f.begin() + static_cast<long>(offset), f.begin() + static_cast<long>(offset + n));
}

// Brings the file to exactly 7020 bytes first, zero-filling a short one and cutting a longer one.
// The copy is unchecked: offset plus the length of b must stay within 7020.
void put_file_bytes(size_t offset, const Bytes &b)
{
    Bytes f = param_file();
    f.resize(kImage, 0);
    memcpy(f.data() + offset, b.data(), b.size());
    set_param_file(f);
}

class MapQuirksTest : public UnitTest {};

TEST_F(MapQuirksTest, documented_byte_examples)
{
    // Numbers are stored high byte first: 720000 is 0x000AFC80.
    set_ErpsWtr(720000);
    EXPECT_EQ(eeprom(5224, 4), (Bytes{0x00, 0x0A, 0xFC, 0x80}));
    EXPECT_EQ(get_ErpsWtr(), 720000u);

    // These bytes sit directly below port 2's cost at 5250, so a write starting too low would
    // change them.
    set_eeprom(5246, {1, 2, 3, 4});
    set_StpPortPathCost(2, 200000000);
    EXPECT_EQ(eeprom(5250, 4), (Bytes{0x0B, 0xEB, 0xC2, 0x00}));
    EXPECT_EQ(eeprom(5246, 4), (Bytes{1, 2, 3, 4}));

    // Only the low 16 bits fit the field: 0x51234 is stored as 0x1234.
    set_ipmode(1, 0x51234);
    EXPECT_EQ(eeprom(256, 2), (Bytes{0x12, 0x34}));

    set_udp_des_port(16, 5000, 8);
    EXPECT_EQ(file_bytes(3810, 2), (Bytes{0x13, 0x88}));
    set_udp_group_enable(1, 1, 1);
    EXPECT_EQ(file_bytes(3812, 2), (Bytes{0x00, 0x01}));
    set_arp_interval(1, 10);
    EXPECT_EQ(file_bytes(275, 2), (Bytes{0x00, 0x0A}));
    const uint8_t xon = 0x11;
    set_ixon(4, &xon);
    EXPECT_EQ(file_bytes(1895, 1), Bytes{0x11});
    EXPECT_EQ(get_ixon(4), 0x11u);
    set_baud_rate(2, 5);
    EXPECT_EQ(file_bytes(1000, 4), (Bytes{0, 0, 0, 5}));
    set_timezone(0x1234);
    EXPECT_EQ(file_bytes(4102, 2), (Bytes{0x12, 0x34}));
}

TEST_F(MapQuirksTest, stp_port_counts_only_its_low_eight_bits)
{
    // The port parameter is 8 bits wide: a caller's 257 arrives as port 1.
    unsigned int wide = 257;
    set_StpPortPriority(static_cast<unsigned char>(wide), 0x0102);
    EXPECT_EQ(eeprom(5254, 2), (Bytes{0x01, 0x02}));
    // Port 2's priority lies one two-byte step after port 1's: 5254 + 2 = 5256.
    set_eeprom(5256, {0x00, 0x07});
    wide = 258;
    EXPECT_EQ(get_StpPortPriority(static_cast<unsigned char>(wide)), 7u);
}

TEST_F(MapQuirksTest, refused_stp_ports_keep_their_neighbours)
{
    // The window covers offsets 5240 to 5265, so a refused set that still wrote near these fields
    // would show.
    Bytes before = eeprom(5240, 26); // maximum age .. port edges
    set_StpPortPriority(0, 0xAAAA);  // would land on the forward delay
    set_StpPortPathCost(0, 0xAAAAAAAA);
    set_StpPortP2p(3, 0xAAAA);       // would land on port 1's edge value
    EXPECT_EQ(eeprom(5240, 26), before);
    EXPECT_EQ(get_StpPortEdge(0), 0u);
}

TEST_F(MapQuirksTest, uart_mode_is_stored_and_read_through_the_fitted_module)
{
    set_module(1, 5); // RS-485 two-wire only
    // Mode 0 is not available on this module, so the setter stores 2 in its place. Port 3's word
    // is at 1188 + 2 * 2 = 1192.
    set_uart_mode(3, 0);
    EXPECT_EQ(file_bytes(1192, 2), (Bytes{0x00, 0x02}));
    EXPECT_EQ(get_uart_mode(3), 2u);

    set_module(2, -1); // no module: no mode allowed
    set_uart_mode(12, 1);
    EXPECT_EQ(file_bytes(1210, 2), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(get_uart_mode(12), 65535u);

    set_module(1, 4);
    set_uart_mode(1, 1);
    EXPECT_EQ(file_bytes(1188, 2), (Bytes{0x00, 0x01}));
    // The stored 1 no longer suits the new module. The getter works out its answer, 0, at read
    // time and leaves the file alone.
    set_module(1, 0); // replaced by an RS-232-only module
    EXPECT_EQ(get_uart_mode(1), 0u);
    EXPECT_EQ(file_bytes(1188, 2), (Bytes{0x00, 0x01})) << "reading must not rewrite";
}

TEST_F(MapQuirksTest, xon_xoff_flags_share_one_word)
{
    struct Case { Bytes word; void (*set)(unsigned, unsigned); unsigned flag; Bytes after; };
    // Bit 0 is the special flag and bit 1 the permit flag. Switching on takes any nonzero value,
    // as 7 shows, and keeps the high byte. Switching off clears the flag and the high byte too:
    // 0x1234 becomes 0x0034 although bit 0 was already clear.
    const Case cases[] = {
        {{0x00, 0x03}, set_special_control, 0, {0x00, 0x02}},
        {{0x01, 0x03}, set_permit_control, 0, {0x00, 0x01}},
        {{0x01, 0x00}, set_special_control, 1, {0x01, 0x01}},
        {{0x00, 0x01}, set_permit_control, 7, {0x00, 0x03}},
        {{0x12, 0x34}, set_special_control, 0, {0x00, 0x34}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.word[0]) << "," << int(c.word[1]) << " flag " << c.flag);
        // The words start at 1860 for port 1, so port 3 is at 1860 + 2 * 2 = 1864.
        put_file_bytes(1864, c.word); // port 3
        Bytes before = param_file();
        c.set(3, c.flag);
        Bytes expected = before;
        memcpy(expected.data() + 1864, c.after.data(), 2);
        EXPECT_EQ(param_file(), expected);
    }
    put_file_bytes(1890, {0x00, 0x02}); // port 16
    EXPECT_EQ(get_special_control(16), 0u);
    EXPECT_EQ(get_permit_control(16), 1u);
    // 0xFFFD has only bit 1 clear, so each getter must mask out its own bit and answer 0 or 1.
    put_file_bytes(1890, {0xFF, 0xFD});
    EXPECT_EQ(get_special_control(16), 1u);
    EXPECT_EQ(get_permit_control(16), 0u);
}

TEST_F(MapQuirksTest, xon_xoff_flags_refuse_ports_outside_one_to_sixteen)
{
    // With no file present, an access that created one would be noticed.
    remove_param_file();
    for (unsigned port : {0u, 17u, 0xFFFFFFFFu}) {
        set_special_control(port, 1);
        set_permit_control(port, 1);
        EXPECT_EQ(get_special_control(port), 0u);
        EXPECT_EQ(get_permit_control(port), 0u);
        EXPECT_FALSE(param_file_exists()) << "port " << port;
    }
}

TEST_F(MapQuirksTest, username_tries_the_device_once_other_setters_wait)
{
    Bytes name_before = eeprom(68, 8);
    set_fault("eeprom_missing");
    alarm(10); // a setter that waited for the device would hang here
    set_username("intruder");
    alarm(0);
    clear_fault("eeprom_missing");
    EXPECT_EQ(eeprom(68, 8), name_before);

    // The fault file counts the opens still to fail. Its drop from 1 to 0 proves that one open was
    // tried, and the unchanged name that no second followed.
    set_fault("eeprom_late", "1");
    set_username("operator");
    EXPECT_EQ(eeprom(68, 8), name_before) << "the one failed open must not be retried";
    EXPECT_EQ(read_file("/run/board/fault/eeprom_late"), "0\n");

    // Three opens fail before the password is written, so this setter has to keep retrying.
    set_fault("eeprom_late", "3");
    set_password("secret12");
    EXPECT_EQ(eeprom(76, 8), Bytes({'s', 'e', 'c', 'r', 'e', 't', '1', '2'}));
    EXPECT_EQ(read_file("/run/board/fault/eeprom_late"), "0\n");

    // Two letters, five written zeros and the literal's own terminator make up the eight bytes of
    // the field.
    set_username("op\0\0\0\0\0");
    EXPECT_EQ(eeprom(68, 8), (Bytes{'o', 'p', 0, 0, 0, 0, 0, 0}));
}

TEST_F(MapQuirksTest, second_names_reach_the_same_fields)
{
    char name[32];
    memset(name, 'n', sizeof name); // a full-width name has no terminator
    set_snmp_sysname(name);
    // The extra byte stays zero and ends the string, since the 32 stored characters bring no
    // terminator.
    char back[33] = {};
    get_snmp_sysname2(back);
    EXPECT_EQ(std::string(back, 32), std::string(32, 'n'));
    char location[32] = "rack 4";
    set_snmp_syslocation2(location);
    memset(back, 0, sizeof back);
    get_snmp_syslocation(back);
    EXPECT_STREQ(back, "rack 4");
    set_max_connection(3, 8);
    EXPECT_EQ(get_connect_limit(3), 8u);
    set_connect_limit(4, 2);
    EXPECT_EQ(get_max_connection(4), 2u);
}

TEST_F(MapQuirksTest, model_name_field_and_model_name_query_agree)
{
    // The literal fills all 16 bytes, terminator included. The raw getter returns them as stored,
    // while the query answers TK0816-XY for the same field.
    set_model_name("TK0808-XY\0\0\0\0\0\0");
    char raw[16], shown[16];
    get_model_name0(raw);
    get_model_name(shown);
    EXPECT_EQ(std::string(raw, 16), std::string("TK0808-XY\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(std::string(shown, 16), std::string("TK0816-XY\0\0\0\0\0\0\0", 16));
}

} // namespace
