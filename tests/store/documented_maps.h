// The three parameter maps as documented, typed in by hand, with the call
// shape of every accessor. The store tests walk these rows; they must never be
// derived from the library's own tables, or a wrong offset there would be
// "confirmed" here.
#ifndef VORN_TESTS_STORE_DOCUMENTED_MAPS_H
#define VORN_TESTS_STORE_DOCUMENTED_MAPS_H

#include "vorncfg/store.h"

#include <stdint.h>
#include <vector>

namespace vorn::test::maps {

// The EEPROM and the parameter file each number their bytes from their own start, so an offset
// means something only together with this value.
enum class Where { eeprom, file };
// Byte, word, dword, ipv4 and mac have fixed widths of 1, 2, 4, 4 and 6. Text and bytes do not:
// text rows run from 8 to 64 bytes and bytes rows from 2 to 9, so the width must be read from the
// row.
enum class Enc { byte, word, dword, ipv4, mac, text, bytes };
// Selects the index range: lan 0 to 1, entry 0 to 3, stp_port 1 to 2, com_port 1 to 16, port_group
// the same ports with groups 1 to 8, mail_event 1 to 7, trap_event 1 to 3, mail_index 1 to 5. A
// new kind also needs its case in refused().
enum class Idx { none, lan, entry, stp_port, com_port, port_group, mail_event, trap_event, mail_index };

// One documented place: index (and UDP group) and the offset the map gives.
struct At {
    // Unused parts are 0. LAN and entry indexes count from 0, the other kinds from 1, so index 0
    // is a real place in some rows and a refused one in others.
    unsigned index, group, offset;
};

using NumSet = void (*)(unsigned index, unsigned group, uint32_t value);
using NumGet = uint32_t (*)(unsigned index, unsigned group);
using FieldSet = void (*)(unsigned index, unsigned group, const uint8_t *src);
using FieldGet = void (*)(unsigned index, unsigned group, uint8_t *dst);

// A row fills either the numeric pair or the field pair and leaves the other pair null, so code
// walking the rows must test the pointers before calling. The accessor macros fill the four
// pointers by position; reordering the members would break every row.
struct Doc {
    const char *name;
    Where where;
    // Bytes taken by one element, and also the distance from one port to the next within an array.
    unsigned width;
    Enc enc;
    Idx idx;
    // Sample places, not every valid index. The first and last elements together fix both the base
    // and the stride, so a wrong stride shows up at the far end.
    std::vector<At> at;
    // Byte, word and dword rows use this pair; values travel as 32 bits whatever the stored width.
    NumSet nset;
    NumGet nget;
    // Text, address and raw byte rows use this pair; the caller's buffer has to hold the row's
    // full width.
    FieldSet fset;
    FieldGet fget;
    // Rows that leave this out get 0. The ipmode row states 0xFFFFFFFF, which is -1 seen as an
    // unsigned number.
    uint32_t refused_reads = 0; // what a numeric getter gives for a refused index
};

// Port rows: the map gives port 1's offset and the last byte of the array.
inline std::vector<At> ports(unsigned first, unsigned last_byte, unsigned width)
{
    // For link_mode, 772 to 803 with width 2 puts port 16 at 803 + 1 - 2 = 802, the same as 772 +
    // 15 * 2. A mistyped end or width therefore makes the row disagree with a correct accessor at
    // port 16.
    return {{1, 0, first}, {16, 0, last_byte + 1 - width}};
}

// Each of these macros expands to four initialisers in the order nset, nget, fset, fget. The
// lambdas capture nothing, which is what lets them convert to plain function pointers.
#define N0(n) [](unsigned, unsigned, uint32_t v) { set_##n(v); }, \
              [](unsigned, unsigned) -> uint32_t { return get_##n(); }, nullptr, nullptr
// For accessors that take an index; the setter gets the index before the value. The cast carries a
// signed getter's -1 over as 0xFFFFFFFF.
#define N1(n) [](unsigned i, unsigned, uint32_t v) { set_##n(i, v); }, \
              [](unsigned i, unsigned) -> uint32_t { return static_cast<uint32_t>(get_##n(i)); }, nullptr, nullptr
// Takes both function names in full, for a row whose label should not decide which accessors are
// called.
#define N1X(s, g) [](unsigned i, unsigned, uint32_t v) { s(i, v); }, \
              [](unsigned i, unsigned) -> uint32_t { return g(i); }, nullptr, nullptr
// The group is the last argument of the setter, after the value, although the lambda receives it
// second.
#define N2(n) [](unsigned i, unsigned g, uint32_t v) { set_##n(i, v, g); }, \
              [](unsigned i, unsigned g) -> uint32_t { return get_##n(i, g); }, nullptr, nullptr
// For ixon and ixoff, whose setters take a pointer to one byte while their getters return the
// value. Only the low 8 bits of v are passed on, and the pointer is valid just for the duration of
// the call.
#define NP(n) [](unsigned i, unsigned, uint32_t v) { const uint8_t b = static_cast<uint8_t>(v); set_##n(i, &b); }, \
              [](unsigned i, unsigned) -> uint32_t { return get_##n(i); }, nullptr, nullptr
// Needed where setter and getter names differ. The model_name row reads through get_model_name0,
// because get_model_name puts the live port count into the text and would not return the stored
// bytes.
#define F0X(s, g) nullptr, nullptr, [](unsigned, unsigned, const uint8_t *p) { s(p); }, \
              [](unsigned, unsigned, uint8_t *p) { g(p); }
#define F0(n) F0X(set_##n, get_##n)
// Lets email_address2 write through set_email_address and read through its own getter, which
// checks that both getters see the same bytes.
#define F1X(s, g) nullptr, nullptr, [](unsigned i, unsigned, const uint8_t *p) { s(i, p); }, \
              [](unsigned i, unsigned, uint8_t *p) { g(i, p); }
#define F1(n) F1X(set_##n, get_##n)
// Here too the group comes last, after the buffer pointer.
#define F2(n) nullptr, nullptr, [](unsigned i, unsigned g, const uint8_t *p) { set_##n(i, p, g); }, \
              [](unsigned i, unsigned g, uint8_t *p) { get_##n(i, p, g); }

constexpr Where E = Where::eeprom;
constexpr Where F = Where::file;

// Rows may share bytes: email_address2 repeats email_address, the snmp names ending in 2 repeat
// their partners, and max_connection covers the same 1700 to 1731 as connect_limit. A test that
// writes one row must not expect all other rows to stay unchanged. LAN 2 lies 130 bytes after LAN
// 1, as with mac at 108 and 238. UDP arrays run through 16 ports and then the next group:
// udp_des_be_ip for port 16, group 8 is 2532 + 7 * 64 + 15 * 4 = 3040.
inline const std::vector<Doc> &documented()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The function is inline, so all test files that include this header share one table.
    static const std::vector<Doc> rows = {
        // EEPROM
        {"kernel_version", E, 2, Enc::bytes, Idx::none, {{0, 0, 6}}, F0(kernel_version)},
        {"ap_version", E, 2, Enc::bytes, Idx::none, {{0, 0, 8}}, F0(ap_version)},
        {"kernel_test", E, 6, Enc::bytes, Idx::none, {{0, 0, 10}}, F0(kernel_test)},
        {"model_name", E, 16, Enc::text, Idx::none, {{0, 0, 16}}, F0X(set_model_name, get_model_name0)},
        {"dl_port", E, 2, Enc::word, Idx::none, {{0, 0, 32}}, N0(dl_port)},
        {"dl_flag", E, 2, Enc::word, Idx::none, {{0, 0, 34}}, N0(dl_flag)},
        {"device_name", E, 16, Enc::text, Idx::none, {{0, 0, 44}}, F0(device_name)},
        {"vcom_flag", E, 2, Enc::word, Idx::none, {{0, 0, 66}}, N0(vcom_flag)},
        {"username", E, 8, Enc::text, Idx::none, {{0, 0, 68}}, F0(username)},
        {"password", E, 8, Enc::text, Idx::none, {{0, 0, 76}}, F0(password)},
        {"def_username", E, 8, Enc::text, Idx::none, {{0, 0, 88}}, F0(def_username)},
        {"def_password", E, 8, Enc::text, Idx::none, {{0, 0, 96}}, F0(def_password)},
        {"mac", E, 6, Enc::mac, Idx::lan, {{0, 0, 108}, {1, 0, 238}}, F1(mac)},
        {"ip", E, 4, Enc::ipv4, Idx::lan, {{0, 0, 114}, {1, 0, 244}}, F1(ip)},
        {"netmask", E, 4, Enc::ipv4, Idx::lan, {{0, 0, 118}, {1, 0, 248}}, F1(netmask)},
        {"gateway", E, 4, Enc::ipv4, Idx::lan, {{0, 0, 122}, {1, 0, 252}}, F1(gateway)},
        {"ipmode", E, 2, Enc::word, Idx::lan, {{0, 0, 126}, {1, 0, 256}}, N1(ipmode), 0xFFFFFFFFu},
        {"hostname", E, 16, Enc::text, Idx::lan, {{0, 0, 128}, {1, 0, 258}}, F1(hostname)},
        {"def_ip", E, 4, Enc::ipv4, Idx::lan, {{0, 0, 176}, {1, 0, 306}}, F1(def_ip)},
        {"def_netmask", E, 4, Enc::ipv4, Idx::lan, {{0, 0, 180}, {1, 0, 310}}, F1(def_netmask)},
        {"def_gateway", E, 4, Enc::ipv4, Idx::lan, {{0, 0, 184}, {1, 0, 314}}, F1(def_gateway)},
        {"def_ipmode", E, 2, Enc::word, Idx::lan, {{0, 0, 188}, {1, 0, 318}}, N1(def_ipmode)},
        {"def_hostname", E, 16, Enc::text, Idx::lan, {{0, 0, 190}, {1, 0, 320}}, F1(def_hostname)},
        {"dns_ip", E, 4, Enc::ipv4, Idx::entry, {{0, 0, 628}, {1, 0, 632}, {3, 0, 640}}, F1(dns_ip)},
        {"def_dns_ip", E, 4, Enc::ipv4, Idx::entry, {{0, 0, 644}, {3, 0, 656}}, F1(def_dns_ip)},
        {"routing_netmask", E, 4, Enc::ipv4, Idx::entry, {{0, 0, 670}, {3, 0, 682}}, F1(routing_netmask)},
        {"def_routing_netmask", E, 4, Enc::ipv4, Idx::entry, {{0, 0, 686}, {3, 0, 698}}, F1(def_routing_netmask)},
        {"lan_mode_select", E, 2, Enc::word, Idx::none, {{0, 0, 5212}}, N0(lan_mode_select)},
        {"erps", E, 2, Enc::word, Idx::none, {{0, 0, 5214}}, N0(erps)},
        {"erpslog", E, 2, Enc::word, Idx::none, {{0, 0, 5216}}, N0(erpslog)},
        {"ErpsRapsVlan", E, 2, Enc::word, Idx::none, {{0, 0, 5218}}, N0(ErpsRapsVlan)},
        {"erpsrplowner", E, 2, Enc::word, Idx::none, {{0, 0, 5220}}, N0(erpsrplowner)},
        {"ErpsRplPort", E, 2, Enc::word, Idx::none, {{0, 0, 5222}}, N0(ErpsRplPort)},
        {"ErpsWtr", E, 4, Enc::dword, Idx::none, {{0, 0, 5224}}, N0(ErpsWtr)},
        {"ErpsHoldoff", E, 2, Enc::word, Idx::none, {{0, 0, 5228}}, N0(ErpsHoldoff)},
        {"ErpsGuard", E, 2, Enc::word, Idx::none, {{0, 0, 5230}}, N0(ErpsGuard)},
        {"ErpsMel", E, 2, Enc::word, Idx::none, {{0, 0, 5232}}, N0(ErpsMel)},
        {"StpState", E, 2, Enc::word, Idx::none, {{0, 0, 5234}}, N0(StpState)},
        {"StpForceVersion", E, 2, Enc::word, Idx::none, {{0, 0, 5236}}, N0(StpForceVersion)},
        {"StpPriority", E, 2, Enc::word, Idx::none, {{0, 0, 5238}}, N0(StpPriority)},
        {"StpMaximumAge", E, 2, Enc::word, Idx::none, {{0, 0, 5240}}, N0(StpMaximumAge)},
        {"StpHelloTime", E, 2, Enc::word, Idx::none, {{0, 0, 5242}}, N0(StpHelloTime)},
        {"StpForwardDelay", E, 2, Enc::word, Idx::none, {{0, 0, 5244}}, N0(StpForwardDelay)},
        {"StpPortPathCost", E, 4, Enc::dword, Idx::stp_port, {{1, 0, 5246}, {2, 0, 5250}}, N1(StpPortPathCost)},
        {"StpPortPriority", E, 2, Enc::word, Idx::stp_port, {{1, 0, 5254}, {2, 0, 5256}}, N1(StpPortPriority)},
        {"StpPortP2p", E, 2, Enc::word, Idx::stp_port, {{1, 0, 5258}, {2, 0, 5260}}, N1(StpPortP2p)},
        {"StpPortEdge", E, 2, Enc::word, Idx::stp_port, {{1, 0, 5262}, {2, 0, 5264}}, N1(StpPortEdge)},

        // parameter file: serial ports
        {"arp_interval", F, 2, Enc::word, Idx::lan, {{0, 0, 145}, {1, 0, 275}}, N1(arp_interval)},
        {"link_mode", F, 2, Enc::word, Idx::com_port, ports(772, 803, 2), N1(link_mode)},
        {"vcom_use", F, 2, Enc::word, Idx::com_port, ports(804, 835, 2), N1(vcom_use)},
        {"pair_connection", F, 2, Enc::word, Idx::com_port, ports(836, 867, 2), N1(pair_connection)},
        {"local_port", F, 2, Enc::word, Idx::com_port, ports(868, 899, 2), N1(local_port)},
        {"des_ip", F, 4, Enc::ipv4, Idx::com_port, ports(900, 963, 4), F1(des_ip)},
        {"des_port", F, 2, Enc::word, Idx::com_port, ports(964, 995, 2), N1(des_port)},
        {"baud_rate", F, 4, Enc::dword, Idx::com_port, {{1, 0, 996}, {2, 0, 1000}, {16, 0, 1056}}, N1(baud_rate)},
        {"parity", F, 2, Enc::word, Idx::com_port, ports(1060, 1091, 2), N1(parity)},
        {"data_bit", F, 2, Enc::word, Idx::com_port, ports(1092, 1123, 2), N1(data_bit)},
        {"stop_bit", F, 2, Enc::word, Idx::com_port, ports(1124, 1155, 2), N1(stop_bit)},
        {"flow_control", F, 2, Enc::word, Idx::com_port, ports(1156, 1187, 2), N1(flow_control)},
        {"uart_mode", F, 2, Enc::word, Idx::com_port, ports(1188, 1219, 2), N1(uart_mode)},
        {"ip_filter", F, 2, Enc::word, Idx::com_port, ports(1220, 1251, 2), N1(ip_filter)},
        {"source_ip", F, 4, Enc::ipv4, Idx::com_port, ports(1252, 1315, 4), F1(source_ip)},
        {"uart_deli", F, 2, Enc::word, Idx::com_port, ports(1316, 1347, 2), N1(uart_deli)},
        {"uart_deli_timer", F, 2, Enc::word, Idx::com_port, ports(1348, 1379, 2), N1(uart_deli_timer)},
        {"uart_deli_char", F, 4, Enc::bytes, Idx::com_port, ports(1380, 1443, 4), F1(uart_deli_char)},
        {"tcp_deli", F, 2, Enc::word, Idx::com_port, ports(1444, 1475, 2), N1(tcp_deli)},
        {"tcp_deli_timer", F, 2, Enc::word, Idx::com_port, ports(1476, 1507, 2), N1(tcp_deli_timer)},
        {"tcp_deli_char", F, 4, Enc::bytes, Idx::com_port, ports(1508, 1571, 4), F1(tcp_deli_char)},
        {"des2_ip", F, 4, Enc::ipv4, Idx::com_port, ports(1572, 1635, 4), F1(des2_ip)},
        {"des2_port", F, 2, Enc::word, Idx::com_port, ports(1636, 1667, 2), N1(des2_port)},
        {"duplex_enable", F, 2, Enc::word, Idx::com_port, ports(1668, 1699, 2), N1(duplex_enable)},
        {"connect_limit", F, 2, Enc::word, Idx::com_port, ports(1700, 1731, 2), N1(connect_limit)},
        {"connect_timeout", F, 2, Enc::word, Idx::com_port, ports(1732, 1763, 2), N1(connect_timeout)},
        {"send_interval", F, 2, Enc::word, Idx::com_port, ports(1764, 1795, 2), N1(send_interval)},
        {"transaction_timeout", F, 2, Enc::word, Idx::com_port, ports(1796, 1827, 2), N1(transaction_timeout)},
        {"com_always_open", F, 2, Enc::word, Idx::com_port, ports(1828, 1859, 2), N1(com_always_open)},
        {"ixon", F, 1, Enc::byte, Idx::com_port, ports(1892, 1907, 1), NP(ixon)},
        {"ixoff", F, 1, Enc::byte, Idx::com_port, ports(1908, 1923, 1), NP(ixoff)},
        {"uart_deli_maxbyte", F, 2, Enc::word, Idx::com_port, ports(1924, 1955, 2), N1(uart_deli_maxbyte)},
        {"tcp_deli_maxbyte", F, 2, Enc::word, Idx::com_port, ports(1956, 1987, 2), N1(tcp_deli_maxbyte)},
        {"transaction_enable", F, 1, Enc::byte, Idx::com_port, ports(1988, 2003, 1), N1(transaction_enable)},
        {"replyall_enable", F, 1, Enc::byte, Idx::com_port, ports(2004, 2019, 1), N1(replyall_enable)},
        {"udp_des_be_ip", F, 4, Enc::ipv4, Idx::port_group,
         {{1, 1, 2532}, {16, 1, 2592}, {1, 2, 2596}, {16, 8, 3040}}, F2(udp_des_be_ip)},
        {"udp_des_ed_ip", F, 4, Enc::ipv4, Idx::port_group,
         {{1, 1, 3044}, {16, 1, 3104}, {1, 2, 3108}, {16, 8, 3552}}, F2(udp_des_ed_ip)},
        {"udp_des_port", F, 2, Enc::word, Idx::port_group,
         {{1, 1, 3556}, {16, 1, 3586}, {1, 2, 3588}, {16, 8, 3810}}, N2(udp_des_port)},
        {"udp_group_enable", F, 2, Enc::word, Idx::port_group,
         {{1, 1, 3812}, {16, 1, 3842}, {1, 2, 3844}, {16, 8, 4066}}, N2(udp_group_enable)},
        {"udp_local_port", F, 2, Enc::word, Idx::com_port, ports(4068, 4099, 2), N1(udp_local_port)},
        {"disable_fifo_flag", F, 1, Enc::byte, Idx::com_port, ports(4876, 4891, 1), N1(disable_fifo_flag)},
        {"serial_timeout", F, 2, Enc::word, Idx::com_port, ports(4892, 4923, 2), N1(serial_timeout)},
        {"alert_tcp_ip", F, 4, Enc::ipv4, Idx::com_port, ports(4924, 4987, 4), F1(alert_tcp_ip)},
        {"alert_tcp_port", F, 2, Enc::word, Idx::com_port, ports(4988, 5019, 2), N1(alert_tcp_port)},
        {"alert_command", F, 9, Enc::bytes, Idx::com_port, ports(5020, 5163, 9), F1(alert_command)},
        {"discard_type", F, 1, Enc::byte, Idx::com_port, ports(5164, 5179, 1), N1(discard_type)},
        {"discard_length", F, 2, Enc::word, Idx::com_port, ports(5180, 5211, 2), N1(discard_length)},

        // parameter file: system services
        {"ntp_enable", F, 2, Enc::word, Idx::none, {{0, 0, 4100}}, N0(ntp_enable)},
        {"timezone", F, 2, Enc::word, Idx::none, {{0, 0, 4102}}, N0(timezone)},
        {"ntp_server", F, 48, Enc::text, Idx::none, {{0, 0, 4104}}, F0(ntp_server)},
        {"city_index", F, 2, Enc::word, Idx::none, {{0, 0, 4152}}, N0(city_index)},
        {"email_address", F, 64, Enc::text, Idx::mail_index,
         {{1, 0, 4164}, {2, 0, 4228}, {5, 0, 4420}}, F1(email_address)},
        {"email_address2", F, 64, Enc::text, Idx::mail_index,
         {{1, 0, 4164}, {5, 0, 4420}}, F1X(set_email_address, get_email_address2)},
        {"email_enable", F, 2, Enc::word, Idx::none, {{0, 0, 4484}}, N0(email_enable)},
        {"snmp_enable", F, 2, Enc::word, Idx::none, {{0, 0, 4486}}, N0(snmp_enable)},
        {"snmp_sysname", F, 32, Enc::text, Idx::none, {{0, 0, 4488}}, F0(snmp_sysname)},
        {"snmp_sysname2", F, 32, Enc::text, Idx::none, {{0, 0, 4488}}, F0(snmp_sysname2)},
        {"snmp_syslocation", F, 32, Enc::text, Idx::none, {{0, 0, 4520}}, F0(snmp_syslocation)},
        {"snmp_syslocation2", F, 32, Enc::text, Idx::none, {{0, 0, 4520}}, F0(snmp_syslocation2)},
        {"snmp_syscontact", F, 32, Enc::text, Idx::none, {{0, 0, 4552}}, F0(snmp_syscontact)},
        {"snmp_syscontact2", F, 32, Enc::text, Idx::none, {{0, 0, 4552}}, F0(snmp_syscontact2)},
        {"snmp_trap", F, 4, Enc::ipv4, Idx::none, {{0, 0, 4584}}, F0(snmp_trap)},
        {"read_community", F, 16, Enc::text, Idx::none, {{0, 0, 4588}}, F0(read_community)},
        {"write_community", F, 16, Enc::text, Idx::none, {{0, 0, 4604}}, F0(write_community)},
        {"sender_name", F, 64, Enc::text, Idx::none, {{0, 0, 4620}}, F0(sender_name)},
        {"alert_mail", F, 2, Enc::word, Idx::mail_event,
         {{1, 0, 4684}, {4, 0, 4690}, {7, 0, 4696}}, N1(alert_mail)},
        {"alert_trap", F, 2, Enc::word, Idx::trap_event,
         {{1, 0, 4698}, {2, 0, 4700}, {3, 0, 4702}}, N1(alert_trap)},
        {"web_console", F, 2, Enc::word, Idx::none, {{0, 0, 4704}}, N0(web_console)},
        {"tel_console", F, 2, Enc::word, Idx::none, {{0, 0, 4706}}, N0(tel_console)},
        {"lcm_chck", F, 2, Enc::word, Idx::none, {{0, 0, 4708}}, N0(lcm_chck)},
        {"lcm_pass", F, 4, Enc::bytes, Idx::none, {{0, 0, 4710}}, F0(lcm_pass)},
        {"reset_chck", F, 2, Enc::word, Idx::none, {{0, 0, 4714}}, N0(reset_chck)},
        {"reset_pass", F, 4, Enc::bytes, Idx::none, {{0, 0, 4716}}, F0(reset_pass)},
        {"restart_flag", F, 2, Enc::word, Idx::none, {{0, 0, 4720}}, N0(restart_flag)},
        {"mail_serv", F, 64, Enc::text, Idx::none, {{0, 0, 4722}}, F0(mail_serv)},
        {"mail_user", F, 32, Enc::text, Idx::none, {{0, 0, 4786}}, F0(mail_user)},
        {"mail_pass", F, 32, Enc::text, Idx::none, {{0, 0, 4818}}, F0(mail_pass)},
        {"mail_auth", F, 2, Enc::word, Idx::none, {{0, 0, 4850}}, N0(mail_auth)},
        {"log_flag", F, 2, Enc::word, Idx::none, {{0, 0, 4852}}, N0(log_flag)},
        {"log_type", F, 2, Enc::word, Idx::none, {{0, 0, 4854}}, N0(log_type)},
        {"syslog_to_flash", F, 2, Enc::word, Idx::none, {{0, 0, 4856}}, N0(syslog_to_flash)},
        {"syslog_level", F, 2, Enc::word, Idx::none, {{0, 0, 4858}}, N0(syslog_level)},
        {"syslog_to_server", F, 2, Enc::word, Idx::none, {{0, 0, 4860}}, N0(syslog_to_server)},
        {"syslog_ip", F, 4, Enc::ipv4, Idx::none, {{0, 0, 4862}}, F0(syslog_ip)},
        {"syslog_server_port", F, 2, Enc::word, Idx::none, {{0, 0, 4866}}, N0(syslog_server_port)},
        {"comlog_to_server", F, 2, Enc::word, Idx::none, {{0, 0, 4868}}, N0(comlog_to_server)},
        {"comlog_ip", F, 4, Enc::ipv4, Idx::none, {{0, 0, 4870}}, F0(comlog_ip)},
        {"comlog_server_port", F, 2, Enc::word, Idx::none, {{0, 0, 4874}}, N0(comlog_server_port)},
        {"max_connection", F, 2, Enc::word, Idx::com_port, ports(1700, 1731, 2),
         N1X(set_max_connection, get_max_connection)},
    };
    return rows;
}

// Indexes each kind refuses: both ends just outside the range, and a
// negative number as the unsigned value it arrives as. A port_group row is
// refused for a bad port with a good group and for a bad group with a good
// port. STP ports are 8-bit, so only 0..255 are meaningful there.
struct Refused {
    // Passed to the accessor just as it stands; kinds without a group carry 0 there.
    unsigned index, group;
};

// A row without an index has nothing to refuse and gets an empty list, so a loop over the result
// simply does nothing.
inline std::vector<Refused> refused(Idx idx)
{
    // Without a range check this value could still reach real data: for dns_ip, 628 + 4 *
    // 0xFFFFFFFF wraps in 32 bits to 624, which lies inside the EEPROM.
    constexpr unsigned kMinusOne = 0xFFFFFFFFu;
    switch (idx) {
    // An unchecked index 2 would put mac at 108 + 2 * 130 = 368, still inside the store, so
    // checking only the store's size would miss it.
    case Idx::lan: return {{2, 0}, {kMinusOne, 0}};
    // Entry 4 of dns_ip would be 628 + 16 = 644, the first def_dns_ip entry.
    case Idx::entry: return {{4, 0}, {kMinusOne, 0}};
    // The 255 is what -1 becomes in 8 bits. Port 3 of StpPortPriority would be 5258, where
    // StpPortP2p begins.
    case Idx::stp_port: return {{0, 0}, {3, 0}, {255, 0}};
    // Port 0 of vcom_use would be 802, which is link_mode of port 16, and port 17 would be 836,
    // which is pair_connection of port 1.
    case Idx::com_port: return {{0, 0}, {17, 0}, {kMinusOne, 0}};
    // Port 17 of group 1 would silently become port 1 of group 2 (2532 + 64 = 2596), and group 9
    // would run into udp_des_ed_ip at 3044. Each of the two arguments therefore needs its own
    // check.
    case Idx::port_group: return {{0, 1}, {17, 1}, {1, 0}, {1, 9}, {kMinusOne, 1}, {1, kMinusOne}};
    // Event 8 would be 4684 + 14 = 4698, the first alert_trap word.
    case Idx::mail_event: return {{0, 0}, {8, 0}};
    // Event 0 would be 4696, the last alert_mail word, and event 4 would be 4704, which is
    // web_console.
    case Idx::trap_event: return {{0, 0}, {4, 0}};
    // Index 6 would start at 4484 and spread 64 bytes over email_enable, snmp_enable and the names
    // after them.
    case Idx::mail_index: return {{0, 0}, {6, 0}, {kMinusOne, 0}};
    // Listed by name instead of using a default label, so compilers that warn about unhandled
    // enumerators can point out a new kind.
    case Idx::none: break;
    }
    return {};
}

} // namespace vorn::test::maps

#endif
