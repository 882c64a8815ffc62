// Round trips on prepared units. On the same unit, export, import and export
// again give the identical file (DNS aside, which is exported from the
// servers in use). On a fresh unit of the same hardware, importing the first
// file gives back every item that the file enables.
#include "tests/support/capture.h"
#include "tests/support/unit.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <functional>
#include <string>

using namespace vorn::test;

namespace {

constexpr char kFirst[] = "/tmp/first.txt";
constexpr char kSecond[] = "/tmp/second.txt";

// The file without the lines of its DNS section.
std::string without_dns(const std::string &text)
{
    // The section runs from its heading to the first blank line after it, and the cut takes that
    // blank line along. A text without the heading, or without a blank line behind it, comes back
    // unchanged.
    size_t start = text.find("[DNS]\n");
    size_t end = text.find("\n\n", start);
    if (start == std::string::npos || end == std::string::npos)
        return text;
    return text.substr(0, start) + text.substr(end + 2);
}

// One prepared unit, used as the parameter of both round-trip tests. The two functions are
// separate because the fresh-unit test runs hardware again after the reset but leaves settings
// out, so that the settings can come back only through the import.
struct Unit {
    const char *name;
    std::function<void()> hardware; // what a reset does not undo
    std::function<void()> settings;
};

// The setter takes its field's width (at most 64) from the buffer.
void text_field(void (*set)(const void *), char fill)
{
    // The setter gets no length, and the buffer holds no terminator. A field wider than 64 bytes
    // would therefore be read past the end of buf.
    char buf[64];
    memset(buf, fill, sizeof buf);
    set(buf);
}

// The rule goes in through the import's own write function, addressed by section and key. A
// failing ASSERT_EQ returns from this helper only; the calling test is marked as failed but goes
// on.
void daylight(const char *rule)
{
    char value[128];
    snprintf(value, sizeof value, "%s", rule);
    ASSERT_EQ(eeprom_import_write_data("Daylight Saving Setting", "enable_daylight_saving_time", value), 1);
}

// Taking the port number modulo the count of values spreads each enumeration over the 16 ports.
// Parity p % 5, for example, gives 1, 2, 3, 4, 0 and starts over, so each value from 0 to 4 is
// exported at least three times.
void every_enumeration()
{
    for (unsigned p = 1; p <= 16; p++) {
        set_baud_rate(p, (p - 1) % 15);
        set_parity(p, p % 5);
        set_data_bit(p, p % 4);
        set_stop_bit(p, p % 2);
        set_flow_control(p, p % 3);
        set_disable_fifo_flag(p, p % 2);
        set_link_mode(p, p % 3);
        set_uart_mode(p, p % 4);
    }
    // The loop gave port 16 the value (16 - 1) % 15 = 0, the same as port 1; this replaces it with
    // the highest index, which otherwise only port 15 has.
    set_baud_rate(16, 14);
}

// Every port and every UDP group with values of their own, each port in a
// link mode that enables a different part of its section.
void distinct_ports_and_groups()
{
    for (unsigned p = 1; p <= 16; p++) {
        unsigned char ip[4] = {10, static_cast<unsigned char>(p), 0, 1};
        set_link_mode(p, p % 3);
        set_vcom_use(p, 1);
        set_max_connection(p, 1 + p % 4);
        set_local_port(p, 4000 + p);
        set_ip_filter(p, p % 2);
        set_source_ip(p, ip);
        ip[3] = 2;
        set_des_ip(p, ip);
        set_des_port(p, 5000 + p);
        set_duplex_enable(p, 1);
        ip[3] = 3;
        set_des2_ip(p, ip);
        set_des2_port(p, 6000 + p);
        set_udp_local_port(p, 7000 + p);
        set_uart_deli(p, p);
        set_uart_deli_timer(p, 100 + p);
        set_discard_length(p, 1000 + p);
        set_discard_type(p, p % 4);
        set_tcp_deli(p, 2 * p);
        set_tcp_deli_timer(p, 200 + p);
        // The first byte cycles through 0, 1 and 2 while the second is the port number, so
        // neighbouring ports differ in both.
        const unsigned char deli[4] = {static_cast<unsigned char>(p % 3), static_cast<unsigned char>(p), 0xFE, 0};
        set_uart_deli_char(p, deli);
        set_tcp_deli_char(p, deli);
        for (unsigned g = 1; g <= 8; g++) {
            unsigned char be[4] = {172, 16, static_cast<unsigned char>(p), static_cast<unsigned char>(g)};
            unsigned char ed[4] = {172, 17, static_cast<unsigned char>(p), static_cast<unsigned char>(g)};
            set_udp_group_enable(p, g % 2, g);
            set_udp_des_be_ip(p, be, g);
            set_udp_des_ed_ip(p, ed, g);
            set_udp_des_port(p, 100 * p + g, g);
        }
        set_connect_limit(p, p);
        set_connect_timeout(p, 30 + p);
        set_send_interval(p, 40 + p);
        set_transaction_timeout(p, 50 + p);
        set_com_always_open(p, p % 2);
        set_special_control(p, (p + 1) % 2);
        set_permit_control(p, p % 2);
        // The two ranges do not meet: on runs from 0x12 to 0x21 and off from 0xE1 to 0xF0, so
        // swapped characters would be noticed.
        const unsigned char on = static_cast<unsigned char>(0x11 + p), off = static_cast<unsigned char>(0xE0 + p);
        set_ixon(p, &on);
        set_ixoff(p, &off);
        set_uart_deli_maxbyte(p, 300 + p);
        set_tcp_deli_maxbyte(p, 400 + p);
        set_transaction_enable(p, p % 2);
        set_replyall_enable(p, (p + 1) % 2);
    }
    // Mail alerts are on for odd events and trap alerts for even ones, so for the three events
    // that both loops cover the two flags are always opposite.
    for (unsigned e = 1; e <= 7; e++)
        set_alert_mail(e, e % 2);
    for (unsigned e = 1; e <= 3; e++)
        set_alert_trap(e, (e + 1) % 2);
    set_lan_mode_select(2);
    set_log_type(0x8001);
    set_log_flag(0xA5A5);
    set_comlog_to_server(1);
    set_comlog_server_port(514);
    set_syslog_to_flash(1);
    set_syslog_level(1);
    set_syslog_to_server(1);
    set_syslog_server_port(1514);
    set_city_index(46);
    set_ntp_enable(1);
    set_snmp_enable(1);
    set_mail_auth(1);
    set_web_console(1);
    set_lcm_chck(1);
}

// Every text field filled to its width, with no terminator left.
void longest_texts()
{
    // The fresh-unit test skips items whose rule finds them disabled, so a text that depends on
    // one of these switches is compared only while the switch is on.
    set_snmp_enable(1);
    set_ntp_enable(1);
    set_mail_auth(1);
    text_field(set_snmp_sysname2, 'n');
    text_field(set_snmp_syslocation2, 'l');
    text_field(set_snmp_syscontact2, 'c');
    text_field(set_read_community, 'r');
    text_field(set_write_community, 'w');
    text_field(set_ntp_server, 't');
    text_field(set_mail_serv, 's');
    text_field(set_mail_user, 'u');
    text_field(set_mail_pass, 'p');
    text_field(set_sender_name, 'f');
    text_field(set_password, 'x');
    char mail[64];
    for (unsigned i = 1; i <= 5; i++) {
        // Each address is filled with its own digit, address 1 with '1' and address 5 with '5', so
        // exchanged addresses do not compare equal.
        memset(mail, static_cast<char>('0' + i), sizeof mail);
        set_email_address(i, mail);
    }
}

// The names become the suffixes of the generated test names, so they must be unique and free of
// spaces and dashes.
const Unit kUnits[] = {
    {"factory_state", [] {}, [] {}},
    {"every_enumeration_value", [] {}, every_enumeration},
    {"distinct_ports_and_groups", [] {}, distinct_ports_and_groups},
    {"longest_texts", [] {}, longest_texts},
    {"one_module_missing", [] { set_module(2, -1); }, [] { every_enumeration(); }},
    {"modules_of_other_codes", [] { set_module(1, 1); set_module(2, 5); }, distinct_ports_and_groups},
    {"daylight_saving_set", [] {}, [] { set_city_index(36); daylight("1 1 3 5 0 2 9 4 0 2"); }},
    {"daylight_saving_unset", [] {}, [] { daylight(""); }},
};

// Each TEST_P below runs once for every row of kUnits, which makes sixteen tests from eight units.
class RoundTrip : public UnitTest, public ::testing::WithParamInterface<Unit> {};

// The import writes to a unit that still holds the exported values, so an item that it leaves
// alone keeps its value too. That is why the whole files can be compared here, and not just the
// enabled items.
TEST_P(RoundTrip, export_import_export_gives_the_same_file)
{
    const Unit &u = GetParam();
    u.hardware();
    u.settings();
    ASSERT_GT(eeprom_export(kFirst), 1);
    // Validation findings (no ERPS section) are only logged.
    capture([] { ASSERT_EQ(eeprom_import(kFirst), 0); });
    ASSERT_GT(eeprom_export(kSecond), 1);
    EXPECT_EQ(without_dns(read_file(kSecond)), without_dns(read_file(kFirst)));
}

// After the reset, only the first file can bring the settings back. Disabled items are not
// expected to return, so the files are compared item by item instead of as text.
TEST_P(RoundTrip, a_fresh_unit_gets_back_every_enabled_item)
{
    const Unit &u = GetParam();
    u.hardware();
    u.settings();
    ASSERT_GT(eeprom_export(kFirst), 1);
    reset_unit();
    // The modules must be in place again before the import, so that it meets the same hardware as
    // the first export did.
    u.hardware();
    // ASSERT_EQ leaves only the lambda when it fails, so the export below still runs.
    capture([] { ASSERT_EQ(eeprom_import(kFirst), 0); });
    ASSERT_GT(eeprom_export(kSecond), 1);

    // Both chains belong to this test and are released at its end with freeSectionChain.
    Section *first = loadFromFile(kFirst), *second = loadFromFile(kSecond);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    size_t compared = 0;
    // The walk starts at the SNMP section and follows next, so sections ahead of it are not
    // compared. Were SNMP missing, the loop would not run at all and the count at the end would
    // fail the test.
    for (Section *s = findSection(first, "SNMP"); s != nullptr; s = s->next)
        for (Item *i = s->items; i != nullptr; i = i->next) {
            // A key without a rule gives -1 and is compared in any case. For the others, enabling
            // is judged by the values in the first file; both 0 (disabled) and -1 (error) skip the
            // item.
            int row = findItemIndex(s->name, i->key);
            if (row >= 0 && chkItemEnable(first, data_list[row].pred, data_list[row].enable) != 1)
                continue;
            char got[128];
            ASSERT_EQ(findValue(second, s->name, i->key, got), 1);
            EXPECT_STREQ(got, i->value) << s->name << "/" << i->key;
            compared++;
        }
    // Guards against a pass without substance: if nearly every item were skipped, the comparisons
    // above would have nothing left to fail on.
    EXPECT_GT(compared, 400u);
    freeSectionChain(first);
    freeSectionChain(second);
}

INSTANTIATE_TEST_SUITE_P(Units, RoundTrip, ::testing::ValuesIn(kUnits),
                         [](const ::testing::TestParamInfo<Unit> &i) { return std::string(i.param.name); });

} // namespace
