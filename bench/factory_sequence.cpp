// The factory-default routines spelled out as the plain sequence of setter
// calls they stand for, one call per step, every set written on its own: what
// the batched routines must match byte for byte, and what they are measured
// against.
#include "bench/factory_sequence.h"

#include "store/factory_settings.h"
#include "vorncfg/store.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace vorn::test {

namespace {

// A text zero-padded to a field of n bytes.
struct Text {
    // Zeroed first, so whatever the constructor does not copy stays zero and serves as the padding
    // of the field.
    uint8_t bytes[64] = {};
    // strnlen stops at n, so a text of n or more characters fills the field with no terminating
    // zero; "TK3216" with n = 16 copies 6 bytes and leaves 10 zeros. n must not exceed 64.
    Text(const char *s, size_t n) { memcpy(bytes, s, strnlen(s, n)); }
};

// Shared source for every address or text that is cleared; it has to be at least as long as the
// widest field set from it.
const uint8_t kZeros[64] = {};

} // namespace

// Both variants share one walk: the conditionals on full mark where their values or steps differ.
void one_set_at_a_time(bool full)
{
    if (!full)
        set_model_name(Text("TK3216", 16).bytes);
    // The temporary Text lives until the end of the full expression, so its bytes stay valid
    // throughout the call.
    set_username(Text(VORN_FACTORY_USERNAME, 8).bytes);
    set_password(Text(VORN_FACTORY_PASSWORD, 8).bytes);
    for (unsigned lan = 0; lan <= 1; lan++) {
        // One buffer serves four defaults in turn; the memset before each keeps bytes of the
        // previous value out of the next when a getter fills only part of it.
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
    // The system name is derived from the MAC of interface 0: 00 11 22 33 44 55 gives
    // "001122-334455". The zeroed array pads the rest.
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
        // Port numbers follow the serial port: 4660 for port 1 up to 4675 for port 16, the same
        // for the local, destination and UDP settings.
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
        // This value depends on the unit: 0 where get_rs232_exist reports nonzero for the port,
        // otherwise 1.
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
            // The base here is 4649, not 4659, so port 1 gets 4650.
            set_alert_tcp_port(p, 4649 + p);
            // The second byte carries the port number, so port 3 sends 2, 3, 1 and six zeros. The
            // cast is needed because braces reject a narrowing conversion from unsigned.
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
        // Must follow the loop, which has just disabled all eight groups; run earlier, its enable
        // of group 1 would be overwritten.
        if (full)
            set_udp_group_enable(p, 1, 1);
    }
    set_sender_name(kZeros);
    for (unsigned n = 1; n <= 5; n++)
        set_email_address(n, kZeros);
    // The basic variant leaves mail alerts 6 and 7 untouched, and traps exist here for events 1 to
    // 3 only.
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
    // The two 10 ms pauses around the NTP switch count towards the measured wall time.
    usleep(10000);
    set_ntp_enable(full ? 0 : 1);
    usleep(10000);
    set_city_index(22);
    set_timezone(0);
    set_ntp_server(full ? Text(VORN_FACTORY_NTP_SERVER, 48).bytes : kZeros);
    // Beyond the log settings, this block changes the running system: it sets the clock and
    // removes a file under /jffs2. The (void)! form discards the result of system(), so a failing
    // command does not stop the sequence.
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
        (void)!system("date -s 2000.01.01-00:00:00 >/dev/null 2>&1");
        (void)!system("systime2rtc >/dev/null 2>&1");
        (void)!system("rm -rf /jffs2/tz_file.txt");
    }
}

} // namespace vorn::test
