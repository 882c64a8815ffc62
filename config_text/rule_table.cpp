// The item rule tables. data_list is written once each from three parts: the
// rows before the port blocks, one COM block template (predecessors relative
// to the block) and one +COM block template, and the rows after the port
// blocks. The sixteen COM and +COM blocks are expanded from the templates, so
// they cannot drift apart, and every id and predecessor text comes from one
// pool of decimal texts.
//
// The expansion runs at compile time, into compact rows of 16-bit offsets into
// one blob of distinct texts (and row and shape numbers, below), so the file
// carries no pointer, and no relocation, per field. The library's constructor
// turns the rows into the exported pointer tables once, when it is loaded.
// The exported tables are const to their callers but filled here at load:
// this file defines them writable, under their exported names.
#define data_list vorn_data_list_as_declared
#define data_list_reserve vorn_data_list_reserve_as_declared
#include <vorncfg/config_text.h>
#undef data_list
#undef data_list_reserve

#include "abi/export.h"
#include "config_text/rule_table.h"
#include "base/number_text.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace vorn::config_text {
namespace {

// A row outside the port blocks, without its id (the id is its position).
struct FixedRow {
    // Section and item together form the key that findItemIndex compares, exactly and with case.
    // Its first match wins, so a pair repeated in a later row would never be returned; the same
    // item under two sections, such as "Password" in MAIL and SECURITY, is no repeat.
    const char *section;
    const char *item;
    // "1" sends the value through verify_ip in verifyData, which then skips the range test, so min
    // and max have no effect on such a row.
    const char *isip;
    // Lower bound, inclusive, read only when max asks for a range. A value that is not a number
    // counts as -1 there and so falls below every bound.
    const char *min;
    // Selects the check as well as the limit: a leading "x" asks for a hexadecimal text, a
    // positive number for a range that includes both ends, and "0" for no check of the content.
    // With "1" to "4094", as for erps_vlan, 4094 passes and 0 is reported, while a blank value is
    // skipped.
    const char *max;
    // The predecessor's final id, typed as text, or "0" for none. Since an id is a position plus
    // one, a row inserted ahead of the predecessor shifts it, and this text must be changed with
    // it: "6" in the SNMP rows means the sixth row, "Enable SNMP".
    const char *pred;
    const char *enable;
};

// A row of the COM block template. pred_k is the position of the
// predecessor inside the same block, or -1 for none.
struct PortRow {
    const char *item;
    const char *isip;
    const char *min;
    const char *max;
    // A position rather than an id because the id differs from port to port: com_link_mode is
    // position 15 in every block, but id 54 in COM1 and id 113 in COM2. The function row() turns
    // it into the id.
    int pred_k;
    const char *enable;
};

// clang-format off
constexpr FixedRow kHeadRows[] = {
    // section     item                             isip min  max    pred  enable
    {"DNS",        "DNS1",                          "1", "0", "0",   "0",  ""},
    {"DNS",        "DNS2",                          "1", "0", "0",   "0",  ""},
    {"SNMP",       "SysName",                       "0", "0", "0",   "0",  ""},
    {"SNMP",       "SysLocation",                   "0", "0", "0",   "0",  ""},
    {"SNMP",       "SysContact",                    "0", "0", "0",   "0",  ""},
    {"SNMP",       "Enable SNMP",                   "0", "0", "1",   "0",  ""},
    {"SNMP",       "Read Community",                "0", "0", "0",   "6",  "1"},
    {"SNMP",       "Write Community",               "0", "0", "0",   "6",  "1"},
    {"SNMP",       "SNMP Trap Server",              "1", "0", "0",   "6",  "1"},
    {"TIME",       "Timezone",                      "0", "1", "63",  "0",  ""},
    {"TIME",       "Enable NTP",                    "0", "0", "1",   "0",  ""},
    {"TIME",       "NTP Server",                    "0", "0", "0",   "11", "1"},
    {"MAIL",       "Mail Server",                   "0", "0", "0",   "0",  ""},
    {"MAIL",       "Authenticate",                  "0", "0", "1",   "0",  ""},
    {"MAIL",       "Username",                      "0", "0", "0",   "14", "1"},
    {"MAIL",       "Password",                      "0", "0", "0",   "14", "1"},
    {"MAIL",       "Sender",                        "0", "0", "0",   "0",  ""},
    {"MAIL",       "Mail1",                         "0", "0", "0",   "0",  ""},
    {"MAIL",       "Mail2",                         "0", "0", "0",   "0",  ""},
    {"MAIL",       "Mail3",                         "0", "0", "0",   "0",  ""},
    {"MAIL",       "Mail4",                         "0", "0", "0",   "0",  ""},
    {"MAIL",       "Mail5",                         "0", "0", "0",   "0",  ""},
    {"ALERT",      "cold_start_email",              "0", "0", "1",   "0",  ""},
    {"ALERT",      "cold_start_trap",               "0", "0", "1",   "0",  ""},
    {"ALERT",      "warm_start_email",              "0", "0", "1",   "0",  ""},
    {"ALERT",      "warm_start_trap",               "0", "0", "1",   "0",  ""},
    {"ALERT",      "authentication_failure_email",  "0", "0", "1",   "0",  ""},
    {"ALERT",      "authentication_failure_trap",   "0", "0", "1",   "0",  ""},
    {"ALERT",      "ip_address_change_email",       "0", "0", "1",   "0",  ""},
    {"ALERT",      "password_change_email",         "0", "0", "1",   "0",  ""},
    {"ALERT",      "gsm_modem_get_ip_email",        "0", "0", "1",   "0",  ""},
    {"ALERT",      "lan1_link_down",                "0", "0", "1",   "0",  ""},
    {"ALERT",      "lan2_link_down",                "0", "0", "1",   "0",  ""},
    {"SECURITY",   "Password",                      "0", "0", "0",   "0",  ""},
    {"SECURITY",   "Web Console",                   "0", "0", "1",   "0",  ""},
    {"SECURITY",   "Telnet Console",                "0", "0", "1",   "0",  ""},
    {"SECURITY",   "LCM password protect",          "0", "0", "1",   "0",  ""},
    {"SECURITY",   "Reset password protect",        "0", "0", "1",   "0",  ""},
};

// k = position in the block; the comment gives the id in COM1.
constexpr PortRow kComRows[] = {
    // item                       isip min  max      pred_k enable          k  id
    {"com_uart_mode",             "0", "0", "0",     -1,    ""},       //  0  39
    {"com_baud_rate",             "0", "0", "0",     -1,    ""},       //  1  40
    {"com_parity",                "0", "0", "0",     -1,    ""},       //  2  41
    {"com_data_bit",              "0", "5", "8",     -1,    ""},       //  3  42
    {"com_stop_bit",              "0", "1", "2",     -1,    ""},       //  4  43
    {"com_flow_control",          "0", "0", "0",     -1,    ""},       //  5  44
    {"com_disable_fifo",          "0", "0", "0",     -1,    ""},       //  6  45
    {"com_uart_deli",             "0", "0", "0",     -1,    ""},       //  7  46
    {"com_uart_deli_timer",       "0", "0", "0",     -1,    ""},       //  8  47
    {"com_uart_deli_char",        "0", "0", "0",     -1,    ""},       //  9  48
    {"com_uart_discard_length",   "0", "0", "1024",  -1,    ""},       // 10  49
    {"com_uart_discard_type",     "0", "0", "3",     -1,    ""},       // 11  50
    {"com_tcp_deli",              "0", "0", "0",     -1,    ""},       // 12  51
    {"com_tcp_deli_timer",        "0", "0", "0",     -1,    ""},       // 13  52
    {"com_tcp_deli_char",         "0", "0", "0",     -1,    ""},       // 14  53
    {"com_link_mode",             "0", "0", "0",     -1,    ""},       // 15  54
    {"com_vcom_use",              "0", "0", "1",     15,    "SERVER"}, // 16  55
    {"com_pair_connection",       "0", "1", "4",     15,    "SERVER"}, // 17  56
    {"com_local_port",            "0", "1", "65535", 15,    "SERVER"}, // 18  57
    {"com_ip_filter",             "0", "0", "1",     15,    "SERVER"}, // 19  58
    {"com_source_ip",             "1", "0", "0",     19,    "1"},      // 20  59
    {"com_des1_ip",               "1", "0", "0",     15,    "CLIENT"}, // 21  60
    {"com_des1_port",             "0", "1", "65535", 15,    "CLIENT"}, // 22  61
    {"com_des2_enable",           "0", "0", "1",     15,    "CLIENT"}, // 23  62
    {"com_des2_ip",               "1", "0", "0",     23,    "1"},      // 24  63
    {"com_des2_port",             "0", "1", "65535", 23,    "1"},      // 25  64
    {"com_udp_local_port",        "0", "1", "65535", 15,    "UDP"},    // 26  65
    {"com_udp1_enable",           "0", "0", "1",     15,    "UDP"},    // 27  66
    {"com_udp1_des_be_ip",        "1", "0", "0",     27,    "1"},      // 28  67
    {"com_udp1_des_ed_ip",        "1", "0", "0",     27,    "1"},      // 29  68
    {"com_udp1_des_port",         "0", "1", "65535", 27,    "1"},      // 30  69
    {"com_udp2_enable",           "0", "0", "1",     15,    "UDP"},    // 31  70
    {"com_udp2_des_be_ip",        "1", "0", "0",     31,    "1"},      // 32  71
    {"com_udp2_des_ed_ip",        "1", "0", "0",     31,    "1"},      // 33  72
    {"com_udp2_des_port",         "0", "1", "65535", 31,    "1"},      // 34  73
    {"com_udp3_enable",           "0", "0", "1",     15,    "UDP"},    // 35  74
    {"com_udp3_des_be_ip",        "1", "0", "0",     35,    "1"},      // 36  75
    {"com_udp3_des_ed_ip",        "1", "0", "0",     35,    "1"},      // 37  76
    {"com_udp3_des_port",         "0", "1", "65535", 35,    "1"},      // 38  77
    {"com_udp4_enable",           "0", "0", "1",     15,    "UDP"},    // 39  78
    {"com_udp4_des_be_ip",        "1", "0", "0",     39,    "1"},      // 40  79
    {"com_udp4_des_ed_ip",        "1", "0", "0",     39,    "1"},      // 41  80
    {"com_udp4_des_port",         "0", "1", "65535", 39,    "1"},      // 42  81
    {"com_udp5_enable",           "0", "0", "1",     15,    "UDP"},    // 43  82
    {"com_udp5_des_be_ip",        "1", "0", "0",     43,    "1"},      // 44  83
    {"com_udp5_des_ed_ip",        "1", "0", "0",     43,    "1"},      // 45  84
    {"com_udp5_des_port",         "0", "1", "65535", 43,    "1"},      // 46  85
    {"com_udp6_enable",           "0", "0", "1",     15,    "UDP"},    // 47  86
    {"com_udp6_des_be_ip",        "1", "0", "0",     47,    "1"},      // 48  87
    {"com_udp6_des_ed_ip",        "1", "0", "0",     47,    "1"},      // 49  88
    {"com_udp6_des_port",         "0", "1", "65535", 47,    "1"},      // 50  89
    {"com_udp7_enable",           "0", "0", "1",     15,    "UDP"},    // 51  90
    {"com_udp7_des_be_ip",        "1", "0", "0",     51,    "1"},      // 52  91
    {"com_udp7_des_ed_ip",        "1", "0", "0",     51,    "1"},      // 53  92
    {"com_udp7_des_port",         "0", "1", "65535", 51,    "1"},      // 54  93
    {"com_udp8_enable",           "0", "0", "1",     15,    "UDP"},    // 55  94
    {"com_udp8_des_be_ip",        "1", "0", "0",     55,    "1"},      // 56  95
    {"com_udp8_des_ed_ip",        "1", "0", "0",     55,    "1"},      // 57  96
    {"com_udp8_des_port",         "0", "1", "65535", 55,    "1"},      // 58  97
};

// No +COM row has a range or a predecessor.
constexpr const char *kPlusComItems[] = {
    "connect_limit",        "connect_time_out",     "send_interval",
    "tranaction_timeout",   "com_always_open",      "com_special_xon_xoff",
    "permit_xon_xoff_pass", "com_ixon",             "com_ixoff",
    "uart_deli_maxbyte",    "tcp_deli_maxbyte",     "transaction_enable",
    "replyall_enable",
};

// These rows have no predecessor, so verifyData checks them whatever the enable item of their
// section says. A predecessor added here would have to be typed as its final id, counted after the
// port blocks: the first row has id 1191, erps_enable 1192 and lldp_enable 1310.
constexpr FixedRow kTailRows[] = {
    // section                   item                             isip min      max          pred enable
    {"SELECTLANMODE",            "selectlanmode_status",          "0", "0",     "2",         "0", ""},
    {"ERPS",                     "erps_enable",                   "0", "0",     "1",         "0", ""},
    {"ERPS",                     "erps_vlan",                     "0", "1",     "4094",      "0", ""},
    {"ERPS",                     "erps_rpl_owner",                "0", "0",     "0",         "0", ""},
    {"ERPS",                     "erps_rpl_port",                 "0", "0",     "0",         "0", ""},
    {"ERPS",                     "erps_wtr_timer",                "0", "0",     "720000",    "0", ""},
    {"ERPS",                     "erps_holdoff_timer",            "0", "0",     "10000",     "0", ""},
    {"ERPS",                     "erps_guard_timer",              "0", "10",    "2000",      "0", ""},
    {"ERPS",                     "erps_mel",                      "0", "0",     "7",         "0", ""},
    {"STP",                      "stp_enable",                    "0", "0",     "1",         "0", ""},
    {"STP",                      "stp_force_version",             "0", "0",     "0",         "0", ""},
    {"STP",                      "stp_priority",                  "0", "0",     "61440",     "0", ""},
    {"STP",                      "stp_maximum_age",               "0", "6",     "40",        "0", ""},
    {"STP",                      "stp_hello_time",                "0", "1",     "10",        "0", ""},
    {"STP",                      "stp_forward_delay",             "0", "4",     "30",        "0", ""},
    {"STP",                      "stp_port1_path_cost",           "0", "1",     "200000000", "0", ""},
    {"STP",                      "stp_port1_priority",            "0", "0",     "240",       "0", ""},
    {"STP",                      "stp_port1_p2p",                 "0", "0",     "0",         "0", ""},
    {"STP",                      "stp_port1_edge",                "0", "0",     "1",         "0", ""},
    {"STP",                      "stp_port2_path_cost",           "0", "1",     "200000000", "0", ""},
    {"STP",                      "stp_port2_priority",            "0", "0",     "240",       "0", ""},
    {"STP",                      "stp_port2_p2p",                 "0", "0",     "0",         "0", ""},
    {"STP",                      "stp_port2_edge",                "0", "0",     "1",         "0", ""},
    {"ALERTSMS",                 "cold_start_sms",                "0", "0",     "1",         "0", ""},
    {"ALERTSMS",                 "warm_start_sms",                "0", "0",     "1",         "0", ""},
    {"ALERTSMS",                 "authentication_failure_sms",    "0", "0",     "1",         "0", ""},
    {"ALERTSMS",                 "ip_address_change_sms",         "0", "0",     "1",         "0", ""},
    {"ALERTSMS",                 "password_change_sms",           "0", "0",     "1",         "0", ""},
    {"ALERTSMS",                 "gsm_modem_get_ip_sms",          "0", "0",     "1",         "0", ""},
    {"ALERTSMS",                 "cold_start_sms_message",        "0", "0",     "0",         "0", ""},
    {"ALERTSMS",                 "warm_start_sms_message",        "0", "0",     "0",         "0", ""},
    {"ALERTSMS",                 "auth_failure_sms_message",      "0", "0",     "0",         "0", ""},
    {"ALERTSMS",                 "ip_change_sms_message",         "0", "0",     "0",         "0", ""},
    {"ALERTSMS",                 "password_change_sms_message",   "0", "0",     "0",         "0", ""},
    {"ALERTSMS",                 "gsm_modem_get_ip_sms_message",  "0", "0",     "0",         "0", ""},
    {"DDNS",                     "ddns_state",                    "0", "0",     "1",         "0", ""},
    {"DDNS",                     "ddns_user",                     "0", "0",     "0",         "0", ""},
    {"DDNS",                     "ddns_password",                 "0", "0",     "0",         "0", ""},
    {"DDNS",                     "ddns_hostname",                 "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_state",                     "0", "0",     "1",         "0", ""},
    {"GSM",                      "gsm_dial_on_boot",              "0", "0",     "1",         "0", ""},
    {"GSM",                      "gsm_send_to_phone_1",           "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_send_to_phone_2",           "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_send_to_phone_3",           "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_send_to_phone_4",           "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_send_to_phone_5",           "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_use_com",                   "0", "1",     "4",         "0", ""},
    {"GSM",                      "gsm_uart_mode",                 "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_baud_rate",                 "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_parity",                    "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_data_bit",                  "0", "5",     "8",         "0", ""},
    {"GSM",                      "gsm_stop_bit",                  "0", "1",     "2",         "0", ""},
    {"GSM",                      "gsm_flow_control",              "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_disable_fifo",              "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_pin_code",                  "0", "0",     "0",         "0", ""},
    {"GSM",                      "gsm_apn",                       "0", "0",     "0",         "0", ""},
    {"GSM",                      "keep_alive",                    "0", "0",     "1",         "0", ""},
    {"GSM",                      "check_interval",                "0", "0",     "99999",     "0", ""},
    {"MAIL COM LOG",             "com_log_mail_enable",           "0", "0",     "1",         "0", ""},
    {"MAIL COM LOG",             "com_log_mail_collection_time",  "0", "1",     "60",        "0", ""},
    {"MAIL COM LOG",             "com_log_mail_max_size_time",    "0", "1",     "1024",      "0", ""},
    {"NAT",                      "nat_status",                    "0", "0",     "1",         "0", ""},
    {"NAT",                      "nat_interface",                 "0", "1",     "2",         "0", ""},
    {"NAT",                      "vs_server_port_1",              "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_dest_ip_1",                  "1", "0",     "0",         "0", ""},
    {"NAT",                      "vs_dest_port_1",                "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_server_port_2",              "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_dest_ip_2",                  "1", "0",     "0",         "0", ""},
    {"NAT",                      "vs_dest_port_2",                "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_server_port_3",              "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_dest_ip_3",                  "1", "0",     "0",         "0", ""},
    {"NAT",                      "vs_dest_port_3",                "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_server_port_4",              "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_dest_ip_4",                  "1", "0",     "0",         "0", ""},
    {"NAT",                      "vs_dest_port_4",                "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_server_port_5",              "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_dest_ip_5",                  "1", "0",     "0",         "0", ""},
    {"NAT",                      "vs_dest_port_5",                "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_server_port_6",              "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_dest_ip_6",                  "1", "0",     "0",         "0", ""},
    {"NAT",                      "vs_dest_port_6",                "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_server_port_7",              "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_dest_ip_7",                  "1", "0",     "0",         "0", ""},
    {"NAT",                      "vs_dest_port_7",                "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_server_port_8",              "0", "0",     "65535",     "0", ""},
    {"NAT",                      "vs_dest_ip_8",                  "1", "0",     "0",         "0", ""},
    {"NAT",                      "vs_dest_port_8",                "0", "0",     "65535",     "0", ""},
    {"LOGFWD",                   "logfwd_enb",                    "0", "0",     "1",         "0", ""},
    {"LOGFWD",                   "logfwd_port",                   "0", "0",     "65535",     "0", ""},
    {"PPPOE",                    "pppoe_dial_on_boot",            "0", "0",     "1",         "0", ""},
    {"PPPOE",                    "pppoe_user",                    "0", "0",     "0",         "0", ""},
    {"PPPOE",                    "pppoe_password",                "0", "0",     "0",         "0", ""},
    {"PPPOE",                    "pppoe_if",                      "0", "1",     "2",         "0", ""},
    {"PPPOE",                    "pppoe_dial_by_sms",             "0", "0",     "1",         "0", ""},
    {"PPPOE",                    "pppoe_switch_to_gsm",           "0", "0",     "1",         "0", ""},
    {"PPPOE",                    "pppoe_check_interval",          "0", "0",     "99999",     "0", ""},
    {"VPN",                      "vpn_enb",                       "0", "0",     "1",         "0", ""},
    {"VPN",                      "vpn_user",                      "0", "0",     "0",         "0", ""},
    {"VPN",                      "vpn_password",                  "0", "0",     "0",         "0", ""},
    {"VPN",                      "vpn_psk",                       "0", "0",     "0",         "0", ""},
    {"VPN",                      "vpn_local_ip",                  "1", "0",     "0",         "0", ""},
    {"VPN",                      "vpn_start_ip",                  "1", "0",     "0",         "0", ""},
    {"VPN",                      "vpn_end_ip",                    "1", "0",     "0",         "0", ""},
    {"VPN",                      "vpn_if",                        "0", "1",     "3",         "0", ""},
    {"VPN",                      "vpn_firewall",                  "0", "0",     "1",         "0", ""},
    {"VPN",                      "vpn_type",                      "0", "1",     "2",         "0", ""},
    {"Log COM",                  "comlog_enable",                 "0", "0",     "1",         "0", ""},
    {"Log COM",                  "comlog_datatype",               "0", "0",     "1",         "0", ""},
    // The port map is a mask, not a number: max "0" keeps it out of the range check.
    {"Log COM",                  "comlog_portmap",                "0", "65535", "0",         "0", ""},
    {"Log COM",                  "comlog_to_server",              "0", "0",     "1",         "0", ""},
    {"Log COM",                  "comlog_server_ip",              "1", "0",     "0",         "0", ""},
    // A port number, written plainly by the export: the full port range.
    {"Log COM",                  "comlog_server_port",            "0", "0",     "65535",     "0", ""},
    {"Check ID",                 "ID",                            "0", "0",     "0",         "0", ""},
    {"Log SYSTEM",               "enable_log_event_to_flash",     "0", "0",     "1",         "0", ""},
    {"Log SYSTEM",               "log_level",                     "0", "0",     "1",         "0", ""},
    {"Log SYSTEM",               "enable_syslog_server",          "0", "0",     "1",         "0", ""},
    {"Log SYSTEM",               "syslog_server_ip",              "1", "0",     "0",         "0", ""},
    // A port number, as comlog_server_port.
    {"Log SYSTEM",               "syslog_server_port",            "0", "0",     "65535",     "0", ""},
    {"Daylight Saving Setting",  "enable_daylight_saving_time",   "0", "0",     "1",         "0", ""},
    {"LLDP",                     "lldp_enable",                   "0", "0",     "1",         "0", ""},
};
// clang-format on

constexpr size_t kPorts = 16;
// The counts come from the arrays, so the start positions below follow when a row is added.
// Positions are 0-based and ids are one higher: the COM blocks start at 38, the +COM blocks at 38
// + 16 * 59 = 982, the tail at 982 + 16 * 13 = 1190, and the filled rows end before 1310.
constexpr size_t kHeadCount = sizeof kHeadRows / sizeof kHeadRows[0];
constexpr size_t kComCount = sizeof kComRows / sizeof kComRows[0];
constexpr size_t kPlusComCount = sizeof kPlusComItems / sizeof kPlusComItems[0];
constexpr size_t kTailCount = sizeof kTailRows / sizeof kTailRows[0];
constexpr size_t kComStart = kHeadCount;                            // position of COM1's first row
constexpr size_t kPlusComStart = kComStart + kPorts * kComCount;    // +COM1's first row
constexpr size_t kTailStart = kPlusComStart + kPorts * kPlusComCount;
constexpr size_t kFilled = kTailStart + kTailCount;

// Adding or removing a row must be a deliberate act: it renumbers all rows after it, including
// those that typed predecessors name. The counts here have to be changed together with such texts
// and with kRuleRowsFilled.
static_assert(kHeadCount == 38 && kComCount == 59 && kPlusComCount == 13 && kTailCount == 120,
              "block sizes fix every id after them");
// Two rules that readers depend on. check_enable and ChainValues take kRuleRowsFilled as the end
// of usable rows, so it must equal what is filled here; and at least one row must stay null, since
// the loops over data_list also stop at a null id.
static_assert(kFilled == kRuleRowsFilled && kRuleRowsFilled < kRuleRows, "");

// Decimal texts "1".."1310": the ids, and the predecessors that name them.
struct IdPool {
    // The index is the id itself, so slot 0 is left as zero bytes. Five bytes hold the four digits
    // of the largest id and its NUL; a table that reached 10000 rows would need wider slots.
    char text[kFilled + 1][5];
};

// Builds the texts by hand because the usual formatting functions cannot run in a constant
// expression.
constexpr IdPool make_ids()
{
    // Zeroing the whole pool also supplies the terminators, as the loops below write digits only.
    IdPool pool{};
    for (size_t n = 1; n <= kFilled; ++n) {
        char digits[5] = {};
        size_t len = 0;
        // Division delivers the last digit first: 1310 is collected as 0, 1, 3, 1.
        for (size_t v = n; v != 0; v /= 10)
            digits[len++] = static_cast<char>('0' + v % 10);
        // Copies the digits in reverse, which puts them back in reading order.
        for (size_t i = 0; i < len; ++i)
            pool.text[n][i] = digits[len - 1 - i];
    }
    return pool;
}

// Static storage matters here: row() hands out pointers into this pool, and a pool local to a
// function would be gone when that function returned.
constexpr IdPool kIds = make_ids();

// "+COM1".."+COM16"; the COM section name is the same text after the "+".
struct PortNames {
    // Indexed by port number from 1, with slot 0 unused. Seven bytes fit the longest name,
    // "+COM16", and its NUL.
    char text[kPorts + 1][7];
};

constexpr PortNames make_port_names()
{
    // The zeroed bytes end each name, after t[4] for a port of one digit and after t[5] for one of
    // two.
    PortNames names{};
    for (size_t n = 1; n <= kPorts; ++n) {
        char *t = names.text[n];
        t[0] = '+';
        t[1] = 'C';
        t[2] = 'O';
        t[3] = 'M';
        // One digit for ports 1 to 9, so that the name is "+COM1" and not "+COM01"; sections are
        // looked up by their exact text. Port 12 takes the other branch and gets '1' and '2'.
        if (n < 10) {
            t[4] = static_cast<char>('0' + n);
        } else {
            t[4] = static_cast<char>('0' + n / 10);
            t[5] = static_cast<char>('0' + n % 10);
        }
    }
    return names;
}

constexpr PortNames kPortNames = make_port_names();

// Serves the head and the tail alike: pos is the position in the whole table, not in the array r
// comes from, and it decides only the id. The predecessor text is passed on as typed.
constexpr ItemRule fixed_row(const FixedRow &r, size_t pos)
{
    return ItemRule{kIds.text[pos + 1], r.section, r.item, r.isip, r.min, r.max, r.pred, r.enable};
}

// The row at 0-based position pos of data_list.
constexpr ItemRule row(size_t pos)
{
    // The tests run in ascending order of the start positions, so each branch can rely on pos
    // being at or past the start of its own part, and the subtractions cannot wrap.
    if (pos < kComStart)
        return fixed_row(kHeadRows[pos], pos);
    if (pos < kPlusComStart) {
        // Position 117, for example, gives (117 - 38) / 59 + 1 = port 2, whose block starts at 38
        // + 59 = 97, which leaves template position 20, com_source_ip.
        const size_t port = (pos - kComStart) / kComCount + 1;
        const size_t block = kComStart + (port - 1) * kComCount;
        const PortRow &r = kComRows[pos - block];
        // The + 1 turns a position into an id. For com_source_ip in COM2 the predecessor is at 97
        // + 19, so its text is "117", the id of com_ip_filter in the same block; the row itself
        // has id 118.
        const char *pred = r.pred_k < 0 ? "0" : kIds.text[block + static_cast<size_t>(r.pred_k) + 1];
        // Stepping one character into "+COM2" skips the plus sign and yields "COM2", so both kinds
        // of section share one text here.
        return ItemRule{kIds.text[pos + 1], kPortNames.text[port] + 1, r.item, r.isip, r.min, r.max,
                        pred, r.enable};
    }
    if (pos < kTailStart) {
        // The same division with blocks of 13: position 1000 gives 18 / 13 + 1 = port 2 and
        // remainder 5, the item com_special_xon_xoff of "+COM2".
        const size_t port = (pos - kPlusComStart) / kPlusComCount + 1;
        const size_t k = (pos - kPlusComStart) % kPlusComCount;
        return ItemRule{kIds.text[pos + 1], kPortNames.text[port], kPlusComItems[k], "0", "0", "0", "0", ""};
    }
    // The tail array is indexed from its own start, while fixed_row still receives the full
    // position so that the id continues the numbering.
    if (pos < kFilled)
        return fixed_row(kTailRows[pos - kTailStart], pos);
    // Same form as the unfilled end of data_list, where a null id marks that no rule follows.
    return ItemRule{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}

// Stands in for strcmp, which a constant expression cannot portably call. It also runs only while
// the tables are being computed, never on configuration values.
constexpr bool same_text(const char *a, const char *b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    // The loop ends at the first difference or at the end of a. The two characters are equal here
    // only if both texts ended together, so "1" and "13" differ although one begins the other.
    return *a == *b;
}

// Predecessors point backwards inside their own section.
constexpr bool preds_point_back()
{
    for (size_t pos = 0; pos < kFilled; ++pos) {
        const ItemRule r = row(pos);
        const char *p = r.pred;
        const size_t n = static_cast<size_t>(vorn::base::read_decimal(p, kFilled));
        if (n != 0 && (n > pos || !same_text(row(n - 1).section, r.section)))
            return false;
    }
    return true;
}
static_assert(preds_point_back(), "a predecessor must be an earlier row of the same section");

// The 12 device-information rows that only the export writes.
constexpr ItemRule kReserveRows[] = {
    {"1",  "Device Information (not changeable)", "Kernel Version",  "0", "0", "0", "0", ""},
    {"2",  "Device Information (not changeable)", "AP Version",      "0", "0", "0", "0", ""},
    {"3",  "LAN1 Settings (not changeable)",      "MAC Address",     "0", "0", "0", "0", ""},
    {"4",  "LAN1 Settings (not changeable)",      "DHCP",            "0", "0", "0", "0", ""},
    {"5",  "LAN1 Settings (not changeable)",      "IP Address",      "0", "0", "0", "0", ""},
    {"6",  "LAN1 Settings (not changeable)",      "Subnet Mask",     "0", "0", "0", "0", ""},
    {"7",  "LAN1 Settings (not changeable)",      "Default Gateway", "0", "0", "0", "0", ""},
    {"8",  "LAN2 Settings (not changeable)",      "MAC Address",     "0", "0", "0", "0", ""},
    {"9",  "LAN2 Settings (not changeable)",      "DHCP",            "0", "0", "0", "0", ""},
    {"10", "LAN2 Settings (not changeable)",      "IP Address",      "0", "0", "0", "0", ""},
    {"11", "LAN2 Settings (not changeable)",      "Subnet Mask",     "0", "0", "0", "0", ""},
    {"12", "LAN2 Settings (not changeable)",      "Default Gateway", "0", "0", "0", "0", ""},
};
// Sizes both the exported array and the last part of the compact rows. The exported array has no
// null row at its end, so a reader needs this count.
constexpr size_t kReserveCount = sizeof kReserveRows / sizeof kReserveRows[0];

// ---- compact rows ----------------------------------------------------------
// A row keeps its section and item as offsets into the blob, its predecessor
// as the predecessor's id (0 for none), and the rest (isip, min, max, enable:
// few distinct combinations) as the number of its shape. A row's id is its
// position + 1, and every id and predecessor text is one of the decimal
// texts "1".."1310", which the constructor writes rather than the file
// holding them.

constexpr size_t kCompactRows = kFilled + kReserveCount; // the filled rows of data_list, then data_list_reserve

// Puts both tables behind one row number, so the checks and the packing need a single loop: 0 to
// 1309 are the rows of data_list, 1310 to 1321 those of data_list_reserve.
constexpr ItemRule compact_source(size_t r) { return r < kFilled ? row(r) : kReserveRows[r - kFilled]; }
// The numbering starts again at 1 for the reserve rows: compact row 1310 has id 1 and compact row
// 1321 has id 12.
constexpr size_t id_of(size_t r) { return r < kFilled ? r + 1 : r - kFilled + 1; }

// Every id is its row's id text and every predecessor "0" or an id text, so
// both can be made from numbers.
constexpr bool ids_and_preds_are_numbers()
{
    for (size_t r = 0; r < kCompactRows; ++r) {
        const ItemRule x = compact_source(r);
        const char *p = x.pred;
        const size_t pred = static_cast<size_t>(vorn::base::read_decimal(p, kFilled));
        if (!same_text(x.id, kIds.text[id_of(r)]) || pred > kFilled ||
            !same_text(x.pred, pred == 0 ? "0" : kIds.text[pred]))
            return false;
    }
    return true;
}
static_assert(ids_and_preds_are_numbers(), "ids and predecessors are decimal row numbers");

constexpr size_t kShapeFields = 4; // isip, min, max, enable
// The limit of a shape number held in one byte, 0 to 255.
constexpr size_t kMaxShapes = 256;

// Interns texts into a blob, each distinct text once, through an open
// addressing table on the text's hash, and shapes into a table of shapes.
template <size_t Capacity>
struct Interner {
    static constexpr size_t kSlots = 2048; // a power of two, well above the distinct texts
    // Texts lie end to end, each with its NUL, so blob plus an offset is an ordinary C string.
    // Writing past Capacity is an error in a constant expression and stops the compilation.
    char blob[Capacity] = {};
    size_t used = 0;
    uint16_t slot[kSlots] = {}; // offset + 1 of the slot's text, 0 for free
    uint16_t shapes[kMaxShapes][kShapeFields] = {};
    size_t shape_count = 0;

    // Returns the offset of text in the blob and appends it only if it is new. Equal texts
    // therefore have equal offsets, which lets put_shape compare numbers in place of strings.
    constexpr uint16_t put(const char *text)
    {
        // A multiply-and-add hash; the mask keeps it to 24 bits, so that the next multiplication
        // by 33 fits even a 32-bit size_t. A poor spread would cost only compile time, because a
        // hit is confirmed by comparing the text.
        size_t h = 5381;
        for (const char *c = text; *c != '\0'; ++c)
            h = (h * 33 + static_cast<unsigned char>(*c)) & 0xFFFFFF;
        // The low 11 bits choose the first slot, and a taken slot holding another text moves the
        // search to the next one, wrapping from 2047 to 0. The search for a new text ends only at
        // a free slot, so the table must never fill up.
        for (h &= kSlots - 1; slot[h] != 0; h = (h + 1) & (kSlots - 1))
            if (same_text(blob + slot[h] - 1, text))
                return static_cast<uint16_t>(slot[h] - 1);
        const size_t at = used;
        // The test comes after the copy so that the NUL is stored too; this also gives a text
        // without characters one byte and an offset of its own.
        do
            blob[used++] = *text;
        while (*text++ != '\0');
        // The + 1 keeps offset 0 apart from a free slot. It still fits in 16 bits, because with a
        // capacity of 65535 the highest offset is 65534.
        slot[h] = static_cast<uint16_t>(at + 1);
        return static_cast<uint16_t>(at);
    }

    // Gives rows that agree in isip, min, max and enable the same number. Enable SNMP, erps_enable
    // and stp_enable, each an unconditional 0 to 1 switch, share one. The predecessor stays out of
    // the shape: with it, the port blocks would need new shapes for every port.
    constexpr uint8_t put_shape(const ItemRule &x)
    {
        // The order here is the one in which expand() reads the fields back, so a change must be
        // made in both places.
        const uint16_t shape[kShapeFields] = {put(x.isip), put(x.min), put(x.max), put(x.enable)};
        size_t n = 0;
        // A plain search from the start is enough for so few shapes; it leaves n at the match or,
        // for a new shape, at the next free entry.
        while (n < shape_count && !(shapes[n][0] == shape[0] && shapes[n][1] == shape[1] &&
                                    shapes[n][2] == shape[2] && shapes[n][3] == shape[3]))
            ++n;
        if (n == shape_count) {
            for (size_t f = 0; f < kShapeFields; ++f)
                shapes[n][f] = shape[f];
            ++shape_count; // past kMaxShapes the compilation fails here
        }
        return static_cast<uint8_t>(n);
    }
};

struct Sizes {
    // Both are exact, with no reserve, since they become array sizes in CompactTables.
    size_t blob, shapes;
};

// The blob's size and the number of shapes, from a first pass with room for
// as much as 16-bit offsets reach (a larger blob fails the compilation here).
constexpr Sizes sizes()
{
    // Packing takes two passes because an array size must be known before its type exists: this
    // one only measures, and compact() repeats the work in arrays of the measured size.
    Interner<0xFFFF> pass{};
    pass.put("0");
    // Must intern the same texts as compact() does. One left out here would make the second pass
    // overrun its exact blob, which fails to compile; an extra one would leave unused bytes in the
    // file.
    for (size_t r = 0; r < kCompactRows; ++r) {
        const ItemRule x = compact_source(r);
        pass.put(x.section);
        pass.put(x.item);
        pass.put_shape(x);
    }
    return {pass.used, pass.shape_count};
}
constexpr Sizes kSizes = sizes();

struct CompactTables {
    // The arrays below are parallel, with the compact row number as their index. Kept as one
    // struct per row, the three 16-bit fields and the byte would be padded from 7 to 8 bytes.
    char blob[kSizes.blob];
    uint16_t zero; // the text "0"
    // Each entry is a blob offset, in the order isip, min, max, enable.
    uint16_t shapes[kSizes.shapes][kShapeFields];
    uint16_t section[kCompactRows];
    uint16_t item[kCompactRows];
    // Unlike its neighbours, this holds an id and not a blob offset; adding it to blob would point
    // into some unrelated text.
    uint16_t pred[kCompactRows];
    uint8_t shape[kCompactRows];
};

constexpr CompactTables compact()
{
    Interner<kSizes.blob> texts{};
    CompactTables out{};
    out.zero = texts.put("0");
    for (size_t r = 0; r < kCompactRows; ++r) {
        const ItemRule x = compact_source(r);
        const char *p = x.pred;
        out.section[r] = texts.put(x.section);
        out.item[r] = texts.put(x.item);
        out.pred[r] = static_cast<uint16_t>(vorn::base::read_decimal(p, kFilled));
        out.shape[r] = texts.put_shape(x);
    }
    for (size_t i = 0; i < kSizes.blob; ++i)
        out.blob[i] = texts.blob[i];
    for (size_t n = 0; n < kSizes.shapes; ++n)
        for (size_t f = 0; f < kShapeFields; ++f)
            out.shapes[n][f] = texts.shapes[n][f];
    return out;
}

// Holds offsets and small numbers only, so it can stay in read-only data and be shared between
// processes, wherever the library is loaded.
constexpr CompactTables kCompact = compact();

// "1".."1310", written at load (the digits of kIds, which only the
// compilation uses).
char g_ids[kFilled + 1][sizeof kIds.text[0]];

// Repeats the digit loops of make_ids() at run time. Slot 0 and the terminators are never written:
// they are zero because g_ids has static storage.
void write_ids()
{
    for (size_t n = 1; n <= kFilled; ++n) {
        char digits[sizeof g_ids[0]] = {};
        size_t len = 0;
        for (size_t v = n; v != 0; v /= 10)
            digits[len++] = static_cast<char>('0' + v % 10);
        for (size_t i = 0; i < len; ++i)
            g_ids[n][i] = digits[len - 1 - i];
    }
}

// Turns compact row r back into eight pointers. They point into kCompact and g_ids, which live as
// long as the library stays loaded, so nothing is allocated and nobody has to free a field.
ItemRule expand(size_t r)
{
    const char *blob = kCompact.blob;
    // Two steps: the row gives its shape number, and the shape gives the four offsets that many
    // rows have in common.
    const uint16_t *shape = kCompact.shapes[kCompact.shape[r]];
    const uint16_t pred = kCompact.pred[r];
    // The initializers follow the field order of ItemRule, where the predecessor stands between
    // max and enable. A predecessor of 0 takes the text "0" from the blob, because g_ids[0] has no
    // digits and check_enable expects a number before it treats a row as unconditional.
    return ItemRule{g_ids[id_of(r)],
                    blob + kCompact.section[r],
                    blob + kCompact.item[r],
                    blob + shape[0],
                    blob + shape[1],
                    blob + shape[2],
                    pred != 0 ? g_ids[pred] : blob + kCompact.zero,
                    blob + shape[3]};
}

} // namespace
} // namespace vorn::config_text

#pragma GCC visibility push(default)

extern "C" {
// Static storage starts out as null pointers, and the constructor writes only the filled rows, so
// the first null id ends a walk such as those in findItemIndex and verifyData.
ItemRule data_list[vorn::config_text::kRuleRows]; // rows past the filled ones stay null
ItemRule data_list_reserve[vorn::config_text::kReserveCount];
}

#pragma GCC visibility pop

static_assert(vorn::config_text::kReserveCount == 12, "the size the public header declares");

namespace vorn::config_text {
namespace {

// A program's copy of a table (a copy relocation: a program that is not
// position-independent reads the table in its own data, made from this
// library's empty one before any constructor ran) is filled as well. Only an
// object of the table's own size is a copy: a program's unrelated object of
// the same name is left alone, and the library goes on reading its own.
void fill_copy(const char *name, const void *own, size_t size)
{
    void *resolved = ::dlsym(RTLD_DEFAULT, name);
    if (resolved == nullptr || resolved == own)
        return;
    Dl_info info;
    void *entry = nullptr;
    if (::dladdr1(resolved, &info, &entry, RTLD_DL_SYMENT) != 0 && entry != nullptr &&
        static_cast<const ElfW(Sym) *>(entry)->st_size == size)
        memcpy(resolved, own, size);
}

void fill_rule_tables()
{
    write_ids();
    for (size_t r = 0; r < kFilled; ++r)
        data_list[r] = expand(r);
    for (size_t r = 0; r < kReserveCount; ++r)
        data_list_reserve[r] = expand(kFilled + r);
    fill_copy("data_list", data_list, sizeof data_list);
    fill_copy("data_list_reserve", data_list_reserve, sizeof data_list_reserve);
}

pthread_once_t g_filled = PTHREAD_ONCE_INIT;

// At load, so that a program reading a table finds it filled; the exported
// functions that read the tables call ensure_rule_tables too, for callers
// that run before this constructor (a .preinit_array function, the
// constructor of a library loaded before this one).
__attribute__((constructor)) void fill_at_load() { ensure_rule_tables(); }

} // namespace

void ensure_rule_tables() { (void)::pthread_once(&g_filled, fill_rule_tables); }

} // namespace vorn::config_text
