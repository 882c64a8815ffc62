// The factory defaults. Each routine, run in its batch, must leave exactly the
// bytes that the plain sequence of setter calls leaves, one image write per
// set, on units that differ (modules, identity, every byte of both stores).
#include "tests/support/unit.h"

#include "board/control.h"
#include "store/factory_settings.h"
#include "vorncfg/store.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

using namespace vorn::test;

namespace {

constexpr size_t kImage = 7020;

// A text zero-padded to a field of n bytes.
struct Text {
    uint8_t bytes[64] = {};
    Text(const char *s, size_t n) { memcpy(bytes, s, strnlen(s, n)); }
};

const uint8_t kZeros[64] = {};

// The routines as the sequence of setters they stand for, every set written
// on its own. full = restore_default2.
void one_set_at_a_time(bool full)
{
    if (!full)
        set_model_name(Text("TK3216", 16).bytes);
    set_username(Text(VORN_FACTORY_USERNAME, 8).bytes);
    set_password(Text(VORN_FACTORY_PASSWORD, 8).bytes);
    for (unsigned lan = 0; lan <= 1; lan++) {
        uint8_t b[32];
        memset(b, 0, sizeof b), get_def_ip(lan, b), set_ip(lan, b);
        memset(b, 0, sizeof b), get_def_netmask(lan, b), set_netmask(lan, b);
        memset(b, 0, sizeof b), get_def_gateway(lan, b), set_gateway(lan, b);
        set_ipmode(lan, get_def_ipmode(lan));
        memset(b, 0, sizeof b), get_def_hostname(lan, b), set_hostname(lan, b);
        if (full)
            set_arp_interval(lan, 10);
    }
    for (unsigned e = 0; e <= 3; e++) {
        uint8_t b[32] = {};
        get_def_dns_ip(e, b);
        set_dns_ip(e, b);
    }
    set_snmp_enable(0);
    set_snmp_trap(kZeros);
    set_read_community(Text(VORN_FACTORY_READ_COMMUNITY, 16).bytes);
    set_write_community(Text(VORN_FACTORY_WRITE_COMMUNITY, 16).bytes);
    uint8_t mac[6];
    get_mac(0, mac);
    char name[33] = {};
    snprintf(name, sizeof name, "%02X%02X%02X-%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    set_snmp_sysname(name);
    set_snmp_syslocation(Text("location", 32).bytes);
    set_snmp_syscontact(Text("contact", 32).bytes);
    const uint8_t crlf[4] = {2, 0x0D, 0x0A, 0}, xon = 0x11, xoff = 0x13;
    for (unsigned p = 1; p <= 16; p++) {
        set_connect_limit(p, 1);
        set_link_mode(p, 0);
        set_vcom_use(p, 0);
        set_local_port(p, 4659 + p);
        set_des_ip(p, kZeros);
        set_des_port(p, 4659 + p);
        set_duplex_enable(p, 0);
        set_des2_ip(p, kZeros);
        set_des2_port(p, 4659 + p);
        set_baud_rate(p, 5);
        set_parity(p, 0);
        set_data_bit(p, 1);
        set_stop_bit(p, 0);
        set_flow_control(p, 0);
        set_uart_mode(p, get_rs232_exist(static_cast<int>(p)) ? 0 : 1);
        set_ip_filter(p, 0);
        set_source_ip(p, kZeros);
        set_uart_deli(p, 1);
        set_uart_deli_timer(p, full ? 32770 : 2);
        set_uart_deli_char(p, crlf);
        set_tcp_deli(p, 0);
        set_tcp_deli_timer(p, full ? 0 : 10);
        set_tcp_deli_char(p, crlf);
        set_connect_timeout(p, 3600);
        set_send_interval(p, 0);
        if (full) {
            set_transaction_enable(p, 0);
            set_replyall_enable(p, 1);
        }
        set_transaction_timeout(p, full ? 1000 : 0);
        set_com_always_open(p, 0);
        set_permit_control(p, 0);
        set_special_control(p, 0);
        if (full) {
            set_uart_deli_maxbyte(p, 1452);
            set_tcp_deli_maxbyte(p, 1452);
            set_disable_fifo_flag(p, 0);
            set_discard_type(p, 0);
            set_discard_length(p, 0);
            set_serial_timeout(p, 3600);
            set_alert_tcp_ip(p, kZeros);
            set_alert_tcp_port(p, 4649 + p);
            const uint8_t command[9] = {2, static_cast<uint8_t>(p), 1};
            set_alert_command(p, command);
        }
        set_ixon(p, &xon);
        set_ixoff(p, &xoff);
        set_udp_local_port(p, 4659 + p);
        for (unsigned g = 1; g <= 8; g++) {
            set_udp_des_be_ip(p, kZeros, g);
            set_udp_des_ed_ip(p, kZeros, g);
            set_udp_des_port(p, 4659 + p, g);
            set_udp_group_enable(p, 0, g);
        }
        if (full)
            set_udp_group_enable(p, 1, 1);
    }
    set_sender_name(kZeros);
    for (unsigned n = 1; n <= 5; n++)
        set_email_address(n, kZeros);
    for (unsigned e = 1; e <= (full ? 7u : 5u); e++) {
        set_alert_mail(e, 0);
        if (e <= 3)
            set_alert_trap(e, 0);
    }
    set_web_console(1);
    set_tel_console(1);
    set_lcm_chck(0);
    set_reset_chck(0);
    set_mail_serv(kZeros);
    set_mail_auth(0);
    set_mail_user(kZeros);
    set_mail_pass(kZeros);
    set_ntp_enable(full ? 0 : 1);
    set_city_index(22);
    set_timezone(0);
    set_ntp_server(full ? Text(VORN_FACTORY_NTP_SERVER, 48).bytes : kZeros);
    if (full) {
        set_log_flag(0);
        set_log_type(0);
        set_comlog_to_server(0);
        set_comlog_ip(kZeros);
        set_comlog_server_port(514);
        set_syslog_to_flash(0);
        set_syslog_level(3);
        set_syslog_to_server(0);
        set_syslog_ip(kZeros);
        set_syslog_server_port(514);
        set_lan_mode_select(0);
        ::unlink("/jffs2/tz_file.txt");
    }
}

enum class Unit { profile, one_module, codes_1_and_5, patterned };

const char *name_of(Unit u)
{
    switch (u) {
    case Unit::profile: return "default profile";
    case Unit::one_module: return "module 2 missing";
    case Unit::codes_1_and_5: return "modules of codes 1 and 5";
    case Unit::patterned: return "every byte patterned";
    }
    return "";
}

void prepare(Unit u)
{
    reset_unit();
    set_param_file(Bytes(kImage, 0x5A));
    switch (u) {
    case Unit::profile: break;
    case Unit::one_module: set_module(2, -1); break;
    case Unit::codes_1_and_5:
        set_module(1, 1);
        set_module(2, 5);
        break;
    case Unit::patterned: {
        Bytes e = eeprom_image(), f(kImage + 40);
        for (size_t i = 0; i < e.size(); i++)
            e[i] = static_cast<uint8_t>(i * 31 + 7);
        for (size_t i = 0; i < f.size(); i++)
            f[i] = static_cast<uint8_t>(i * 17 + 1);
        set_eeprom(0, e);
        set_param_file(f);
        break;
    }
    }
    write_file("/jffs2/tz_file.txt", Bytes{'x'});
}

struct Stores {
    Bytes eeprom, file;
    bool tz_file;
};

Stores stores()
{
    struct stat st;
    return {eeprom_image(), param_file(), ::stat("/jffs2/tz_file.txt", &st) == 0};
}

class FactoryDefaultsTest : public UnitTest {
protected:
    void TearDown() override { vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0); }
};

TEST_F(FactoryDefaultsTest, batched_routines_leave_the_bytes_of_one_set_at_a_time)
{
    for (bool full : {false, true}) {
        for (Unit u : {Unit::profile, Unit::one_module, Unit::codes_1_and_5, Unit::patterned}) {
            SCOPED_TRACE(std::string(full ? "restore_default2, " : "restore_default, ") + name_of(u));
            prepare(u);
            one_set_at_a_time(full);
            const Stores expected = stores();
            prepare(u);
            // One image write of the image and its tail is all the flash
            // allows: any further write under /jffs2 would fail the routine.
            vorn_board_flash_fault(VORN_BOARD_FLASH_FAIL, static_cast<long>(param_file().size()));
            EXPECT_EQ(full ? restore_default2() : restore_default(), 0);
            vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0);
            const Stores got = stores();
            EXPECT_EQ(got.eeprom, expected.eeprom);
            ASSERT_EQ(got.file.size(), expected.file.size());
            for (size_t i = 0; i < got.file.size(); i++)
                ASSERT_EQ(got.file[i], expected.file[i]) << "image byte " << i;
            EXPECT_EQ(got.tz_file, expected.tz_file);
        }
    }
}

TEST_F(FactoryDefaultsTest, per_port_values_of_both_routines)
{
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "restore_default2" : "restore_default");
        prepare(Unit::profile);
        set_alert_mail(6, 1);
        set_alert_mail(7, 1);
        full ? restore_default2() : restore_default();
        EXPECT_EQ(get_local_port(1), 4660u);
        EXPECT_EQ(get_local_port(16), 4675u);
        for (unsigned p = 1; p <= 16; p++) {
            EXPECT_EQ(get_baud_rate(p), 5u) << "port " << p;
            EXPECT_EQ(get_udp_group_enable(p, 1), full ? 1u : 0u) << "port " << p;
            for (unsigned g = 2; g <= 8; g++)
                EXPECT_EQ(get_udp_group_enable(p, g), 0u) << "port " << p << " group " << g;
        }
        EXPECT_EQ(get_alert_mail(6), full ? 0u : 1u);
        EXPECT_EQ(get_alert_mail(7), full ? 0u : 1u);
        uint8_t password[8];
        memset(password, 0xEE, sizeof password);
        get_password(password);
        EXPECT_EQ(Bytes(password, password + 8), Bytes(8, 0));
        EXPECT_EQ(get_uart_deli_timer(1), full ? 32770u : 2u);
        EXPECT_EQ(get_ntp_enable(), full ? 0u : 1u);
    }
    uint8_t command[9];
    get_alert_command(3, command);
    EXPECT_EQ(Bytes(command, command + 9), (Bytes{2, 3, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(get_alert_tcp_port(3), 4652u);
}

TEST_F(FactoryDefaultsTest, interface_mode_follows_the_fitted_module)
{
    prepare(Unit::codes_1_and_5); // neither code offers RS-232
    restore_default2();
    EXPECT_EQ(get_uart_mode(1), 1u) << "code 1: RS-422";
    EXPECT_EQ(get_uart_mode(9), 2u) << "code 5: RS-485 two-wire";
    prepare(Unit::one_module);
    restore_default();
    EXPECT_EQ(get_uart_mode(8), 0u);
    EXPECT_EQ(param_file()[1188 + 2 * 11], 0xFF) << "a port without module stores 65535";
    EXPECT_EQ(param_file()[1188 + 2 * 11 + 1], 0xFF);
}

TEST_F(FactoryDefaultsTest, system_name_is_lan1_mac_and_addresses_come_from_the_factory_copies)
{
    prepare(Unit::profile);
    set_eeprom(108, {0x02, 0x00, 0x00, 0x01, 0xa2, 0xb3});
    set_eeprom(114, {10, 0, 0, 1});         // live IP of LAN1, not the factory one
    set_eeprom(176 + 130, {172, 16, 0, 9}); // factory IP of LAN2
    restore_default();
    char name[32];
    get_snmp_sysname(name);
    EXPECT_EQ(std::string(name, 32), std::string("020000-01A2B3") + std::string(19, '\0'));
    EXPECT_EQ(eeprom(114, 4), eeprom(176, 4));
    EXPECT_EQ(eeprom(244, 4), (Bytes{172, 16, 0, 9}));
    const Text model("TK3216", 16);
    EXPECT_EQ(eeprom(16, 16), Bytes(model.bytes, model.bytes + 16));
}

TEST_F(FactoryDefaultsTest, full_reset_runs_its_commands_after_writing_the_image)
{
    prepare(Unit::profile);
    EXPECT_EQ(restore_default2(), 0);
    EXPECT_EQ(journal("commands"), "date -s 2000.01.01-00:00:00\nsystime2rtc \n");
    struct stat st;
    EXPECT_NE(::stat("/jffs2/tz_file.txt", &st), 0);
    char server[48];
    get_ntp_server(server);
    EXPECT_EQ(std::string(server), VORN_FACTORY_NTP_SERVER);
    EXPECT_EQ(get_lan_mode_select(), 0u);
}

TEST_F(FactoryDefaultsTest, a_failed_image_write_is_reported_and_leaves_the_old_image)
{
    for (bool full : {false, true}) {
        prepare(Unit::profile);
        const Bytes before = param_file();
        vorn_board_flash_fault(VORN_BOARD_FLASH_FAIL, 100);
        EXPECT_EQ(full ? restore_default2() : restore_default(), -1);
        vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0);
        EXPECT_EQ(param_file(), before);
    }
}

} // namespace
