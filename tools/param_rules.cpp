// What the configuration text says about each stored parameter: the item
// that carries it in an exported file (so its words or hexadecimal form, and
// the min/max of the rule table), and its meaning in a few words. The forms
// and rules themselves are the library's (config_text/item_access.cpp and
// data_list); this table only links a parameter to its item.
#include "tools/param_rules.h"

#include "store/params.h"
#include "config_text/rule_value.h"

#include <stdio.h>
#include <string.h>

namespace vorn::tool {
namespace {

// clang-format off
const ParamText kTexts[] = {
    {"kernel_version", nullptr, nullptr, "Kernel version"},
    {"ap_version", nullptr, nullptr, "Application version"},
    {"kernel_test", nullptr, nullptr, "Kernel test bytes"},
    {"model_name", nullptr, nullptr, "Model name"},
    {"dl_port", nullptr, nullptr, "DL port"},
    {"dl_flag", nullptr, nullptr, "DL flag"},
    {"device_name", nullptr, nullptr, "Device name"},
    {"vcom_flag", nullptr, nullptr, "VCOM flag"},
    {"username", nullptr, nullptr, "Login user name"},
    {"password", nullptr, nullptr, "Login password"},
    {"def_username", nullptr, nullptr, "Factory user name"},
    {"def_password", nullptr, nullptr, "Factory password"},
    {"mac", nullptr, nullptr, "MAC address"},
    {"ip", nullptr, nullptr, "IP address"},
    {"netmask", nullptr, nullptr, "Netmask"},
    {"gateway", nullptr, nullptr, "Default gateway"},
    {"ipmode", nullptr, nullptr, "Address mode (0 DHCP, else static)"},
    {"hostname", nullptr, nullptr, "Host name"},
    {"def_ip", nullptr, nullptr, "Factory IP address"},
    {"def_netmask", nullptr, nullptr, "Factory netmask"},
    {"def_gateway", nullptr, nullptr, "Factory default gateway"},
    {"def_ipmode", nullptr, nullptr, "Factory address mode"},
    {"def_hostname", nullptr, nullptr, "Factory host name"},
    {"dns_ip", nullptr, nullptr, "DNS server"},
    {"def_dns_ip", nullptr, nullptr, "Factory DNS server"},
    {"routing_netmask", nullptr, nullptr, "Routing netmask"},
    {"def_routing_netmask", nullptr, nullptr, "Factory routing netmask"},
    {"lan_mode_select", "SELECTLANMODE", "selectlanmode_status", "LAN mode (0 separate, 1 bridged br0, 2 LAN1 on eth from /tmp/a_eth)"},
    {"erps", "ERPS", "erps_enable", "ERPS enable"},
    {"erpslog", nullptr, nullptr, "ERPS logging"},
    {"ErpsRapsVlan", "ERPS", "erps_vlan", "ERPS R-APS VLAN"},
    {"erpsrplowner", "ERPS", "erps_rpl_owner", "ERPS RPL owner"},
    {"ErpsRplPort", "ERPS", "erps_rpl_port", "ERPS RPL port"},
    {"ErpsWtr", "ERPS", "erps_wtr_timer", "ERPS wait-to-restore time (ms)"},
    {"ErpsHoldoff", "ERPS", "erps_holdoff_timer", "ERPS hold-off time (ms)"},
    {"ErpsGuard", "ERPS", "erps_guard_timer", "ERPS guard time (ms)"},
    {"ErpsMel", "ERPS", "erps_mel", "ERPS MEL"},
    {"StpState", "STP", "stp_enable", "STP on"},
    {"StpForceVersion", "STP", "stp_force_version", "STP force version"},
    {"StpPriority", "STP", "stp_priority", "STP bridge priority"},
    {"StpMaximumAge", "STP", "stp_maximum_age", "STP maximum age (s)"},
    {"StpHelloTime", "STP", "stp_hello_time", "STP hello time (s)"},
    {"StpForwardDelay", "STP", "stp_forward_delay", "STP forward delay (s)"},
    {"StpPortPathCost", "STP", "stp_port%u_path_cost", "STP port path cost"},
    {"StpPortPriority", "STP", "stp_port%u_priority", "STP port priority"},
    {"StpPortP2p", "STP", "stp_port%u_p2p", "STP port point-to-point"},
    {"StpPortEdge", "STP", "stp_port%u_edge", "STP port edge"},
    {"arp_interval", nullptr, nullptr, "ARP interval"},
    {"link_mode", "COM", "com_link_mode", "Link mode"},
    {"vcom_use", "COM", "com_vcom_use", "Virtual COM use"},
    {"pair_connection", nullptr, nullptr, "Pair connection"},
    {"local_port", "COM", "com_local_port", "Local TCP port"},
    {"des_ip", nullptr, nullptr, "Destination 1 address"},
    {"des_port", "COM", "com_des1_port", "Destination 1 port"},
    {"baud_rate", "COM", "com_baud_rate", "Baud rate"},
    {"parity", "COM", "com_parity", "Parity"},
    {"data_bit", "COM", "com_data_bit", "Data bits"},
    {"stop_bit", "COM", "com_stop_bit", "Stop bits"},
    {"flow_control", "COM", "com_flow_control", "Flow control"},
    {"uart_mode", "COM", "com_uart_mode", "Interface mode"},
    {"ip_filter", "COM", "com_ip_filter", "IP filter"},
    {"source_ip", nullptr, nullptr, "Permitted source address"},
    {"uart_deli", "COM", "com_uart_deli", "Serial delimiter enable"},
    {"uart_deli_timer", "COM", "com_uart_deli_timer", "Serial delimiter timer"},
    {"uart_deli_char", nullptr, nullptr, "Serial delimiter record (count, char 1, char 2, 0)"},
    {"tcp_deli", "COM", "com_tcp_deli", "Network delimiter enable"},
    {"tcp_deli_timer", "COM", "com_tcp_deli_timer", "Network delimiter timer"},
    {"tcp_deli_char", nullptr, nullptr, "Network delimiter record (count, char 1, char 2, 0)"},
    {"des2_ip", nullptr, nullptr, "Destination 2 address"},
    {"des2_port", "COM", "com_des2_port", "Destination 2 port"},
    {"duplex_enable", "COM", "com_des2_enable", "Destination 2 enable"},
    {"connect_limit", "+COM", "connect_limit", "Connection limit"},
    {"connect_timeout", "+COM", "connect_time_out", "Connection timeout"},
    {"send_interval", "+COM", "send_interval", "Send interval"},
    {"transaction_timeout", "+COM", "tranaction_timeout", "Transaction timeout"},
    {"com_always_open", "+COM", "com_always_open", "COM always open"},
    {"special_control", "+COM", "com_special_xon_xoff", "Special XON/XOFF handling"},
    {"permit_control", "+COM", "permit_xon_xoff_pass", "XON/XOFF pass-through permit"},
    {"ixon", "+COM", "com_ixon", "XON character"},
    {"ixoff", "+COM", "com_ixoff", "XOFF character"},
    {"uart_deli_maxbyte", "+COM", "uart_deli_maxbyte", "Serial delimiter maximum bytes"},
    {"tcp_deli_maxbyte", "+COM", "tcp_deli_maxbyte", "Network delimiter maximum bytes"},
    {"transaction_enable", "+COM", "transaction_enable", "Transaction enable"},
    {"replyall_enable", "+COM", "replyall_enable", "Reply-all enable"},
    {"udp_des_be_ip", nullptr, nullptr, "UDP group first destination address"},
    {"udp_des_ed_ip", nullptr, nullptr, "UDP group last destination address"},
    {"udp_des_port", "COM", "com_udp%u_des_port", "UDP group destination port"},
    {"udp_group_enable", "COM", "com_udp%u_enable", "UDP group enable"},
    {"udp_local_port", "COM", "com_udp_local_port", "UDP local port"},
    {"disable_fifo_flag", "COM", "com_disable_fifo", "FIFO disabled"},
    {"serial_timeout", nullptr, nullptr, "Serial timeout"},
    {"alert_tcp_ip", nullptr, nullptr, "Alert connection address"},
    {"alert_tcp_port", nullptr, nullptr, "Alert connection port"},
    {"alert_command", nullptr, nullptr, "Alert command"},
    {"discard_type", "COM", "com_uart_discard_type", "Discard type"},
    {"discard_length", "COM", "com_uart_discard_length", "Discard length"},
    {"ntp_enable", "TIME", "Enable NTP", "NTP enable"},
    {"timezone", nullptr, nullptr, "Time zone"},
    {"ntp_server", nullptr, nullptr, "NTP server"},
    {"city_index", "TIME", "Timezone", "Time-zone city (the file counts from 1)"},
    {"email_address", nullptr, nullptr, "E-mail address"},
    {"email_enable", nullptr, nullptr, "E-mail enable"},
    {"snmp_enable", "SNMP", "Enable SNMP", "SNMP enable"},
    {"snmp_sysname", nullptr, nullptr, "SNMP system name"},
    {"snmp_syslocation", nullptr, nullptr, "SNMP system location"},
    {"snmp_syscontact", nullptr, nullptr, "SNMP system contact"},
    {"snmp_trap", nullptr, nullptr, "SNMP trap server"},
    {"read_community", nullptr, nullptr, "SNMP read community"},
    {"write_community", nullptr, nullptr, "SNMP write community"},
    {"sender_name", nullptr, nullptr, "Mail sender name"},
    {"alert_mail", nullptr, nullptr, "Alert e-mail switch"},
    {"alert_trap", nullptr, nullptr, "Alert trap switch"},
    {"web_console", "SECURITY", "Web Console", "Web console"},
    {"tel_console", "SECURITY", "Telnet Console", "Telnet console"},
    {"lcm_chck", "SECURITY", "LCM password protect", "LCM password protect"},
    {"lcm_pass", nullptr, nullptr, "LCM password"},
    {"reset_chck", "SECURITY", "Reset password protect", "Reset password protect"},
    {"reset_pass", nullptr, nullptr, "Reset password"},
    {"restart_flag", nullptr, nullptr, "Restart flag"},
    {"mail_serv", nullptr, nullptr, "Mail server"},
    {"mail_user", nullptr, nullptr, "Mail user name"},
    {"mail_pass", nullptr, nullptr, "Mail password"},
    {"mail_auth", "MAIL", "Authenticate", "Mail authentication"},
    {"log_flag", nullptr, nullptr, "COM-log port map"},
    {"log_type", nullptr, nullptr, "Log type (bit 0 COM log on, bit 15 COM-log data type)"},
    {"syslog_to_flash", "Log SYSTEM", "enable_log_event_to_flash", "System log to flash"},
    {"syslog_level", "Log SYSTEM", "log_level", "System log level"},
    {"syslog_to_server", "Log SYSTEM", "enable_syslog_server", "System log to server"},
    {"syslog_ip", nullptr, nullptr, "System log server address"},
    {"syslog_server_port", nullptr, nullptr, "System log server port"},
    {"comlog_to_server", "Log COM", "comlog_to_server", "COM log to server"},
    {"comlog_ip", nullptr, nullptr, "COM log server address"},
    {"comlog_server_port", nullptr, nullptr, "COM log server port"},
};
// clang-format on

static_assert(sizeof kTexts / sizeof kTexts[0] == store::kParamCount, "a row for every parameter");

} // namespace

// The match is exact and case-sensitive, which matters because the names mix styles, such as
// erpslog and ErpsMel. The result points into the constant table, so it stays valid for the whole
// run and must not be freed.
const ParamText *param_text(const char *name)
{
    for (const ParamText &t : kTexts)
        if (strcmp(t.name, name) == 0)
            return &t;
    return nullptr;
}

// Turns the table row into the section and key names of one particular port or group, then looks
// these up in two separate library tables: data_list for the range and the section access for the
// form. Either lookup can miss without the other, so callers must test rule and item separately.
ValueRule value_rule(const store::Param &p, unsigned index, unsigned group)
{
    // Starts with both pointers null and offset 0. This is also the answer for a parameter that
    // has no item, and rule_range, value_words and value_hex_byte all take it as having nothing to
    // offer.
    ValueRule out{};
    const ParamText *t = param_text(p.name);
    // Covers an unknown name as well as a row such as mac that is listed for its meaning alone.
    // Section and key are null together in the table, so this one test also protects the uses of
    // t->key below.
    if (t == nullptr || t->section == nullptr)
        return out;
    // The buffers take their sizes from the library's own fields, so a name that fits there also
    // fits here. sizeof does not evaluate its operand, so no Section or Item is built.
    char section[sizeof(Section{}.name)], key[sizeof(Item{}.key)];
    // The whole name is compared, so "Log COM" is not taken for a numbered section although it
    // ends in COM.
    bool numbered = strcmp(t->section, "COM") == 0 || strcmp(t->section, "+COM") == 0;
    if (numbered)
        snprintf(section, sizeof section, "%s%u", t->section, index);
    else
        snprintf(section, sizeof section, "%s", t->section);
    // A parameter indexed by port and group has already used its index in the section name, so the
    // key takes the group: udp_des_port with index 2 and group 3 becomes com_udp3_des_port in
    // COM2. For the spanning-tree port rows the index goes into the key instead, so
    // StpPortPriority with index 2 becomes stp_port2_priority.
    unsigned key_number = p.index == store::Index::port_group ? group : index;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The key serves as the format, hence the silenced warning. A key without %u comes out
    // unchanged, because printf functions ignore surplus arguments. A new row may hold at most one
    // %u and no other conversion, since just one unsigned number is passed.
    snprintf(key, sizeof key, t->key, key_number);
#pragma GCC diagnostic pop
    int row = findItemIndex(section, key);
    // Points at the library's row and does not copy it. A negative index means there is no such
    // row, which rule_range later reports as no range.
    out.rule = row >= 0 ? &data_list[row] : nullptr;
    // Stored city 4 is therefore 5 in the file. The offset is added on the way to the file and
    // taken off in rule_range; the other keys in the table are written as stored.
    out.offset = strcmp(t->key, "Timezone") == 0 ? 1 : 0; // the file counts the cities from 1
    // A section without an access entry leaves item null, while rule may still be set from
    // data_list.
    if (const config_text::SectionAccess *s = config_text::find_section_access(section)) {
        out.item = config_text::find_item_access(*s, key, true);
        // An entry of the udp_group form is replaced by the one found for the same key among the
        // group's fields, so that value_words and value_hex_byte judge the field itself. The null
        // test has to come first, since the key may have no entry at all.
        if (out.item != nullptr && out.item->form == config_text::Form::udp_group)
            out.item = config_text::find_udp_field(key, true);
    }
    return out;
}

bool rule_range(const ValueRule &r, uint32_t &min, uint32_t &max)
{
    uint32_t lo = 0, hi = 0;
    if (r.rule == nullptr || r.rule->isip[0] == '1' || !config_text::rule_range(*r.rule, lo, hi))
        return false;
    if (lo > hi || lo < r.offset)
        return false;
    min = lo - r.offset;
    max = hi - r.offset;
    return true;
}

const config_text::Enumeration *value_words(const ValueRule &r)
{
    // choices is read for the choice form alone; for another form, or without an item, the caller
    // gets null and has to show the plain number.
    return r.item != nullptr && r.item->form == config_text::Form::choice ? r.item->choices : nullptr;
}

// Without an item the answer is false, so the value is then treated as an ordinary number.
bool value_hex_byte(const ValueRule &r) { return r.item != nullptr && r.item->form == config_text::Form::hex_byte; }

} // namespace vorn::tool
