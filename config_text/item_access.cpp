// The section and item rules of the configuration text file, in the order in
// which they are tried, beside data_list (rule_table.cpp) whose sections and
// keys they serve. Each row names the item's accessors once for both
// directions; rows without a setter are exported only, rows without a getter
// imported only.
#include "config_text/item_access.h"

#include "base/value_text.h"
#include "store/params.h"

#include <vorncfg/store.h>
#include <vorncfg/util.h>

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

namespace vorn::config_text {
namespace {

// The largest number a parameter's field holds: the import refuses a larger
// one rather than let the setter cut it.
constexpr uint32_t holds(const vorn::store::Param &p) { return vorn::store::number_max(p.encoding); }

// The largest number of a parameter's field, and which parameter it is: two
// rows of one parameter (com_pair_connection and connect_limit) write one
// stored value.
struct Holds {
    constexpr Holds(uint32_t m) : max(m) {} // a bare maximum, of no parameter row
    constexpr Holds(const vorn::store::Param &p) : max(holds(p)), param(&p) {}
    uint32_t max;
    const void *param = nullptr;
};

// Accessor pairs, by how the item is indexed: none (0), by the section's port
// (P) or by the row's or the key's index (I); a number pair ends with the
// largest number its parameter (the map row of that name) holds.
#define NUM0(name) [](unsigned, unsigned) { return get_##name(); }, \
                   [](unsigned, unsigned, unsigned v) { set_##name(v); }, Holds(vorn::store::row::name)
#define NUMP_OF(name, param) [](unsigned p, unsigned) { return get_##name(p); }, \
                   [](unsigned p, unsigned, unsigned v) { set_##name(p, v); }, Holds(vorn::store::row::param)
#define NUMP(name) NUMP_OF(name, name)
#define NUMI(name) [](unsigned, unsigned i) { return get_##name(i); }, \
                   [](unsigned, unsigned i, unsigned v) { set_##name(i, v); }, Holds(vorn::store::row::name)
// Field accessors pass a buffer instead of a number. The buffer carries no length, so the caller's
// must be as wide as the field that the accessor works on.
#define FLD0(name) [](unsigned, unsigned, void *d) { get_##name(d); }, \
                   [](unsigned, unsigned, const void *s) { set_##name(s); }
#define FLDP(name) [](unsigned p, unsigned, void *d) { get_##name(p, d); }, \
                   [](unsigned p, unsigned, const void *s) { set_##name(p, s); }

constexpr ItemAccess number(const char *key, GetNumber get, SetNumber set, Holds holds, unsigned index = 0)
{
    return {key, 0, 0, Form::number, 0, -1, 0, index, 0, holds.max, nullptr, nullptr, get, set, nullptr, nullptr,
            holds.param};
}

// A number the file writes above the stored one: the file's min..max.
constexpr ItemAccess number_from(ItemAccess row, uint32_t min)
{
    row.min = min;
    row.max += min;
    return row;
}

constexpr ItemAccess text(const char *key, uint8_t width, GetField get, SetField set, unsigned index = 0)
{
    return {key, 0, 0, Form::text, width, -1, 0, index, 0, 0, nullptr, nullptr, nullptr, nullptr, get, set};
}

constexpr ItemAccess address(const char *key, GetField get, SetField set)
{
    return {key, 0, 0, Form::address, 0, -1, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, get, set};
}

constexpr ItemAccess lax_address(const char *key, GetField get, SetField set)
{
    return {key, 0, 0, Form::lax_address, 0, -1, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, get, set};
}

constexpr ItemAccess choice(const char *key, const Enumeration *choices, GetNumber get, SetNumber set, Holds holds)
{
    return {key, 0, 0, Form::choice, 0, -1, 0, 0, 0, holds.max, choices, nullptr, get, set, nullptr, nullptr,
            holds.param};
}

constexpr ItemAccess record(const char *key, Form form, GetField get, SetField set)
{
    return {key, 0, 0, form, 0, -1, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, get, set};
}

constexpr ItemAccess hex_byte(const char *key, GetNumber get, SetNumber set)
{
    return {key, 0, 0, Form::hex_byte, 0, -1, 0, 0, 0, 0xFF, nullptr, nullptr, get, set, nullptr, nullptr};
}

// The import prints some values on standard output before it stores them.
constexpr ItemAccess echoed(ItemAccess row, const char *format)
{
    // The format is handed to printf with the value as its one argument, so it must hold exactly
    // one %s. The print comes before parsing: a value that is then rejected has been printed too.
    row.echo = format;
    return row;
}

// Takes the row by value and returns the changed copy, so the wrappers can be nested in a constant
// table. Each prefix is a count of leading characters to compare, 0 meaning the whole key; the two
// directions may differ.
constexpr ItemAccess prefixed(ItemAccess row, uint8_t export_prefix, uint8_t import_prefix)
{
    row.export_prefix = export_prefix;
    row.import_prefix = import_prefix;
    return row;
}

// The position counts from 0 and base is the character that stands for index 0. With position 3
// and base '1', "DNS2" gives index 1.
constexpr ItemAccess indexed_by_key(ItemAccess row, int8_t position, char base)
{
    row.key_digit = position;
    row.digit_base = base;
    return row;
}

// Brings the masked bit down to 0 or 1, the form the file uses: for the mask 0x8000 the plain AND
// would give 32768.
template <unsigned Bit>
unsigned log_type_bit(unsigned, unsigned)
{
    return (get_log_type() & Bit) != 0 ? 1 : 0;
}

// Only this bit of the shared word changes.
template <unsigned Bit>
void set_log_type_bit(unsigned, unsigned, unsigned value)
{
    // The word is read afresh for each item, so the two items that share it can be imported in
    // either order. With the word at 0x8001, storing 0 through the 0x0001 mask leaves 0x8000. A
    // value other than 1 clears the bit.
    unsigned type = get_log_type();
    set_log_type(value == 1 ? type | Bit : type & ~Bit);
}

// Both masks select bits of the one word behind get_log_type() and set_log_type(), so they must
// not overlap.
constexpr unsigned kComLogOn = 0x0001;
constexpr unsigned kComLogDataType = 0x8000;

// ---- enumerations --------------------------------------------------------

constexpr const char *kUartModeTexts[] = {"RS232", "RS422", "RS485-2WIRE", "RS485-4WIRE"};
// In these lists the position of a text is the number stored for it. Reordering one, or inserting
// in the middle, would change the meaning of settings already stored; the texts themselves are
// what files are matched against.
constexpr const char *kParityTexts[] = {"NONE", "ODD", "EVEN", "MARK", "SPACE"};
// The order is not numeric: "7" is stored as 0, "8" as 1, "5" as 2 and "6" as 3.
constexpr const char *kDataBitTexts[] = {"7", "8", "5", "6"};
constexpr const char *kStopBitTexts[] = {"1", "2"};
constexpr const char *kFlowTexts[] = {"NONE", "Xon/Xoff", "RTC/CTS"};
constexpr const char *kFifoTexts[] = {"No", "Yes"};
constexpr const char *kLinkModeTexts[] = {"Server", "Client", "UDP"};

// The count is taken from the array, so adding a text needs no second change. It is held in a
// uint8_t, which limits a list to 255 texts.
template <size_t N>
constexpr Enumeration texts(const char *const (&t)[N], bool any_case, bool decimal_fallback = false)
{
    return {t, static_cast<uint8_t>(N), any_case, decimal_fallback};
}

// The interface mode the module allows (65535 when none) is its number.
constexpr Enumeration kUartMode = texts(kUartModeTexts, true, true);
constexpr Enumeration kParity = texts(kParityTexts, true);
constexpr Enumeration kDataBit = texts(kDataBitTexts, false);
constexpr Enumeration kStopBit = texts(kStopBitTexts, false);
constexpr Enumeration kFlow = texts(kFlowTexts, true);
constexpr Enumeration kFifo = texts(kFifoTexts, true);
constexpr Enumeration kLinkMode = texts(kLinkModeTexts, true);
// The texts come from the baud_rate array, which must hold at least the 15 entries counted here.
// With no decimal fallback, a rate that is not in the list is rejected.
const Enumeration kBaudRate = {baud_rate, 15, false, false};

// ---- item rules, per section, in the order they are tried ------------------

// clang-format off
constexpr ItemAccess kDeviceItems[] = {
    record("Kernel Version", Form::version, [](unsigned, unsigned, void *d) { get_kernel_version(d); }, nullptr),
    record("AP Version",     Form::version, [](unsigned, unsigned, void *d) { get_ap_version(d); }, nullptr),
};

constexpr ItemAccess kLanItems[] = {
    prefixed(record("MAC", Form::mac, [](unsigned lan, unsigned, void *d) { get_mac(lan, d); }, nullptr), 3, 3),
    number("DHCP", [](unsigned lan, unsigned) { return get_ipmode(lan) == 0 ? 1u : 0u; }, nullptr, 1),
    // The addresses in force, which DHCP may have given.
    prefixed(address("IP", [](unsigned lan, unsigned, void *d) { get_dev_ip(static_cast<int>(lan), d); },
                     nullptr), 2, 2),
    prefixed(address("Subnet", [](unsigned lan, unsigned, void *d) { get_dev_netmask(static_cast<int>(lan), d); },
                     nullptr), 6, 6),
    address("Default Gateway", [](unsigned lan, unsigned, void *d) { get_dev_gateway(static_cast<int>(lan), d); },
            nullptr),
};

// One row serves every DNS key: the prefix of 3 matches "DNS1" and "DNS2" alike, and the digit
// after it, less '1', picks server 0 or 1.
constexpr ItemAccess kDnsItems[] = {
    // Exported from the servers in use, imported into the stored ones.
    indexed_by_key(prefixed(address("DNS",
        [](unsigned, unsigned i, void *d) { get_dev_dns_ip(static_cast<int>(i), d); },
        [](unsigned, unsigned i, const void *s) { set_dns_ip(i, s); }), 3, 3), 3, '1'),
};

// The trap address is strict, so a malformed or empty one stops the import here, unlike the server
// addresses of the two log sections.
constexpr ItemAccess kSnmpItems[] = {
    text("SysName", 32, FLD0(snmp_sysname2)),
    text("SysLocation", 32, FLD0(snmp_syslocation2)),
    text("SysContact", 32, FLD0(snmp_syscontact2)),
    number("Enable SNMP", NUM0(snmp_enable)),
    text("Read Community", 16, FLD0(read_community)),
    text("Write Community", 16, FLD0(write_community)),
    address("SNMP Trap Server", FLD0(snmp_trap)),
};

constexpr ItemAccess kTimeItems[] = {
    // The file counts cities from 1.
    number_from(number("Timezone", [](unsigned, unsigned) { return get_city_index() + 1; },
                       [](unsigned, unsigned, unsigned v) { set_city_index(v - 1); },
                       holds(vorn::store::row::city_index)), 1),
    number("Enable NTP", NUM0(ntp_enable)),
    text("NTP Server", 48, FLD0(ntp_server)),
};

// Getter and setter differ by more than get_ and set_ (the getter's name ends in 2), so the
// pasting macros above cannot make this pair.
#define MAIL_ADDRESS [](unsigned, unsigned i, void *d) { get_email_address2(i, d); }, \
                     [](unsigned, unsigned i, const void *s) { set_email_address(i, s); }
constexpr ItemAccess kMailItems[] = {
    text("Mail Server", 64, FLD0(mail_serv)),
    number("Authenticate", NUM0(mail_auth)),
    text("Username", 32, FLD0(mail_user)),
    text("Password", 32, FLD0(mail_pass)),
    text("Sender", 64, FLD0(sender_name)),
    text("Mail1", 64, MAIL_ADDRESS, 1),
    text("Mail2", 64, MAIL_ADDRESS, 2),
    text("Mail3", 64, MAIL_ADDRESS, 3),
    text("Mail4", 64, MAIL_ADDRESS, 4),
    text("Mail5", 64, MAIL_ADDRESS, 5),
};
#undef MAIL_ADDRESS

// The last number is the slot passed to the accessors. Mail slots and trap slots are counted
// separately, each from 1: cold_start is slot 1 in both. Changing a number would tie the key to
// another event's setting.
constexpr ItemAccess kAlertItems[] = {
    number("cold_start_email", NUMI(alert_mail), 1),
    number("warm_start_email", NUMI(alert_mail), 2),
    number("authentication_failure_email", NUMI(alert_mail), 3),
    number("ip_address_change_email", NUMI(alert_mail), 4),
    number("password_change_email", NUMI(alert_mail), 5),
    number("lan1_link_down", NUMI(alert_mail), 6),
    number("lan2_link_down", NUMI(alert_mail), 7),
    number("cold_start_trap", NUMI(alert_trap), 1),
    number("warm_start_trap", NUMI(alert_trap), 2),
    number("authentication_failure_trap", NUMI(alert_trap), 3),
};

constexpr ItemAccess kSecurityItems[] = {
    text("Password", 8, FLD0(password)),
    number("Web Console", NUM0(web_console)),
    number("Telnet Console", NUM0(tel_console)),
    number("LCM password protect", NUM0(lcm_chck)),
    number("Reset password protect", NUM0(reset_chck)),
};

constexpr ItemAccess kPortItems[] = {
    choice("com_uart_mode", &kUartMode, NUMP(uart_mode)),
    choice("com_baud_rate", &kBaudRate, NUMP(baud_rate)),
    choice("com_parity", &kParity, NUMP(parity)),
    choice("com_data_bit", &kDataBit, NUMP(data_bit)),
    choice("com_stop_bit", &kStopBit, NUMP(stop_bit)),
    choice("com_flow_control", &kFlow, NUMP(flow_control)),
    choice("com_disable_fifo", &kFifo, NUMP(disable_fifo_flag)),
    choice("com_link_mode", &kLinkMode, NUMP(link_mode)),
    record("com_uart_deli_char", Form::delimiter, FLDP(uart_deli_char)),
    record("com_tcp_deli_char", Form::delimiter, FLDP(tcp_deli_char)),
    number("com_uart_deli", NUMP(uart_deli)),
    number("com_uart_deli_timer", NUMP(uart_deli_timer)),
    number("com_uart_discard_length", NUMP(discard_length)),
    number("com_uart_discard_type", NUMP(discard_type)),
    number("com_tcp_deli", NUMP(tcp_deli)),
    number("com_tcp_deli_timer", NUMP(tcp_deli_timer)),
    number("com_vcom_use", NUMP(vcom_use)),
    number("com_pair_connection", NUMP_OF(max_connection, connect_limit)),
    echoed(number("com_local_port", NUMP(local_port)), "port_value=%s\n"),
    number("com_ip_filter", NUMP(ip_filter)),
    echoed(address("com_source_ip", FLDP(source_ip)), "ip_value=%s\n"),
    address("com_des1_ip", FLDP(des_ip)),
    address("com_des2_ip", FLDP(des2_ip)),
    number("com_des1_port", NUMP(des_port)),
    number("com_des2_enable", NUMP(duplex_enable)),
    number("com_des2_port", NUMP(des2_port)),
    number("com_udp_local_port", NUMP(udp_local_port)),
    // After the keys above: "com_udp" + group digit + "_" + field.
    indexed_by_key(prefixed({"com_udp", 0, 0, Form::udp_group, 0, -1, 0, 0, 0, 0, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr}, 7, 7), 7, '0'),
};

// The fields of a UDP group, by the key from its tenth character on; the
// index is the group.
constexpr ItemAccess kUdpFields[] = {
    number("enable", [](unsigned p, unsigned g) { return get_udp_group_enable(p, g); },
                     [](unsigned p, unsigned g, unsigned v) { set_udp_group_enable(p, v, g); },
                     holds(vorn::store::row::udp_group_enable)),
    address("des_be_ip", [](unsigned p, unsigned g, void *d) { get_udp_des_be_ip(p, d, g); },
                         [](unsigned p, unsigned g, const void *s) { set_udp_des_be_ip(p, s, g); }),
    address("des_ed_ip", [](unsigned p, unsigned g, void *d) { get_udp_des_ed_ip(p, d, g); },
                         [](unsigned p, unsigned g, const void *s) { set_udp_des_ed_ip(p, s, g); }),
    number("des_port", [](unsigned p, unsigned g) { return get_udp_des_port(p, g); },
                       [](unsigned p, unsigned g, unsigned v) { set_udp_des_port(p, v, g); },
                       holds(vorn::store::row::udp_des_port)),
};
constexpr size_t kUdpFieldOffset = 9; // "com_udp3_" precedes the field

// The getter returns a number but the setter wants a pointer to a byte, so neither NUMP nor FLDP
// fits. The value is narrowed into a local, whose address is good only during the call.
#define XON_XOFF(name) [](unsigned p, unsigned) { return get_##name(p); }, \
    [](unsigned p, unsigned, unsigned v) { unsigned char b = static_cast<unsigned char>(v); set_##name(p, &b); }
// Keys are compared whole, so a spelling such as "tranaction_timeout" is part of the file format:
// correcting it here would leave the item of existing files unmatched.
constexpr ItemAccess kPortExtraItems[] = {
    number("connect_limit", NUMP(connect_limit)),
    number("connect_time_out", NUMP(connect_timeout)),
    number("send_interval", NUMP(send_interval)),
    number("tranaction_timeout", NUMP(transaction_timeout)),
    number("com_always_open", NUMP(com_always_open)),
    number("com_special_xon_xoff", NUMP(special_control)),
    number("permit_xon_xoff_pass", NUMP(permit_control)),
    number("uart_deli_maxbyte", NUMP(uart_deli_maxbyte)),
    number("tcp_deli_maxbyte", NUMP(tcp_deli_maxbyte)),
    number("transaction_enable", NUMP(transaction_enable)),
    number("replyall_enable", NUMP(replyall_enable)),
    hex_byte("com_ixon", XON_XOFF(ixon)),
    hex_byte("com_ixoff", XON_XOFF(ixoff)),
};
#undef XON_XOFF

// The row has no accessors at all. It lets the item be found, and store() then accepts it by its
// form without writing.
constexpr ItemAccess kCheckIdItems[] = {
    prefixed(record("ID", Form::identity, nullptr, nullptr), 2, 2),
};

constexpr ItemAccess kLanModeItems[] = {
    // The export compares "selectlanmode_", the import the whole key.
    prefixed(number("selectlanmode_status", [](unsigned, unsigned) { return get_lan_mode_select(); },
                    [](unsigned, unsigned, unsigned v) { set_lan_mode_select(v == 1 || v == 2 ? v : 0); },
                    holds(vorn::store::row::lan_mode_select)),
             14, 0),
};

constexpr ItemAccess kComLogItems[] = {
    number("comlog_enable", log_type_bit<kComLogOn>, set_log_type_bit<kComLogOn>, holds(vorn::store::row::log_type)),
    number("comlog_datatype", log_type_bit<kComLogDataType>, set_log_type_bit<kComLogDataType>,
           holds(vorn::store::row::log_type)),
    number("comlog_portmap", NUM0(log_flag)),
    number("comlog_to_server", NUM0(comlog_to_server)),
    number("comlog_server_port", NUM0(comlog_server_port)),
    lax_address("comlog_server_ip", FLD0(comlog_ip)),
};

constexpr ItemAccess kSysLogItems[] = {
    number("enable_log_event_to_flash", NUM0(syslog_to_flash)),
    number("log_level", NUM0(syslog_level)),
    number("enable_syslog_server", NUM0(syslog_to_server)),
    number("syslog_server_port", NUM0(syslog_server_port)),
    lax_address("syslog_server_ip", FLD0(syslog_ip)),
};

// No accessors are needed: on import the form sends the whole value to import_daylight_saving(),
// whose result decides whether the walk goes on.
constexpr ItemAccess kDaylightItems[] = {
    record("enable_daylight_saving_time", Form::daylight, nullptr, nullptr),
};

// Keeps a pointer to the rows, not a copy, so the array must have static storage. The count is
// deduced and follows the array.
template <size_t N>
constexpr ItemTable table(const ItemAccess (&rows)[N])
{
    return {rows, N};
}

// Section rules, first match wins. A prefix rule compares that many
// characters; the port comes from what follows the prefix.
const SectionAccess kSections[] = {
    {"Device Information",      18, PortFrom::none,    table(kDeviceItems)},
    {"LAN",                     3,  PortFrom::digit,   table(kLanItems)},
    {"DNS",                     0,  PortFrom::none,    table(kDnsItems)},
    {"SNMP",                    0,  PortFrom::none,    table(kSnmpItems)},
    {"TIME",                    0,  PortFrom::none,    table(kTimeItems)},
    {"MAIL",                    0,  PortFrom::none,    table(kMailItems)},
    {"ALERT",                   0,  PortFrom::none,    table(kAlertItems)},
    {"SECURITY",                0,  PortFrom::none,    table(kSecurityItems)},
    {"COM",                     3,  PortFrom::decimal, table(kPortItems)},
    {"+COM",                    4,  PortFrom::decimal, table(kPortExtraItems)},
    {"Check ID",                8,  PortFrom::none,    table(kCheckIdItems)},
    {"SELECTLANMODE",           7,  PortFrom::none,    table(kLanModeItems)},
    {"Log COM",                 0,  PortFrom::none,    table(kComLogItems)},
    {"Log SYSTEM",              0,  PortFrom::none,    table(kSysLogItems)},
    {"Daylight Saving Setting", 0,  PortFrom::none,    table(kDaylightItems)},
};
// clang-format on

#undef NUM0
#undef NUMP
#undef NUMP_OF
#undef NUMI
#undef FLD0
#undef FLDP

// A name shorter than the prefix cannot match, since its terminator differs from the pattern: "LA"
// fails against "LAN". That is why section_port() may step over the prefix of a matched name.
bool name_matches(const char *pattern, size_t prefix, const char *name)
{
    return prefix == 0 ? strcmp(pattern, name) == 0 : strncmp(pattern, name, prefix) == 0;
}

// Returns the first match, so a prefix row placed before a longer key that begins the same way
// would hide it: "com_udp" has to come after "com_udp_local_port". The result points into the
// static rows and outlives the ItemTable passed in.
const ItemAccess *find_in(const ItemTable &t, const char *key, bool for_import)
{
    for (size_t i = 0; i < t.count; i++) {
        const ItemAccess &row = t.rows[i];
        if (name_matches(row.key, for_import ? row.import_prefix : row.export_prefix, key))
            return &row;
    }
    return nullptr;
}

} // namespace

// Returns null for a name that no rule matches; the import passes over such a section as a
// success. The comparison is case-sensitive.
const SectionAccess *find_section_access(const char *name)
{
    for (const SectionAccess &s : kSections)
        if (name_matches(s.name, s.prefix, name))
            return &s;
    return nullptr;
}

// The direction can change the answer: "selectlanmode_x" finds its row for the export, where 14
// characters count, but not for the import, which compares the whole key.
const ItemAccess *find_item_access(const SectionAccess &section, const char *key, bool for_import)
{
    return find_in(section.items, key, for_import);
}

// The name must be one that matched this section, because the prefix is skipped without looking at
// the length.
unsigned section_port(const SectionAccess &section, const char *name)
{
    const char *rest = name + section.prefix;
    switch (section.port) {
    case PortFrom::decimal: {
        // Saturated: a number too long for an int is no port either.
        long n = strtol(rest, nullptr, 10);
        // "COM3" gives 3 and a bare "COM" gives 0. "COM70000" and "COM-1" both become 0xFFFF, so
        // that an out-of-range number cannot wrap round to an existing port.
        return n < 0 || n > 0xFFFF ? 0xFFFFu : static_cast<unsigned>(n);
    }
    // Only one character is read and it counts from '1': "LAN2" gives 1. A character below '1',
    // the terminator included, wraps to a very large number.
    case PortFrom::digit: return static_cast<unsigned>(rest[0] - '1');
    case PortFrom::none: break;
    }
    return 0;
}

// Gives the index passed to the accessors. The key must be the full text from the file, not the
// row's key, which lacks the digit.
unsigned item_index(const ItemAccess &row, const char *key)
{
    if (row.key_digit < 0)
        return row.index;
    // A key too short to hold the digit has its terminator there.
    if (strlen(key) <= static_cast<size_t>(row.key_digit))
        return ~0u;
    // For "com_udp3_enable" position 7 holds '3', and less '0' that is group 3. The character is
    // not checked to be a digit, so the result may lie outside the item's range.
    return static_cast<unsigned>(key[row.key_digit] - row.digit_base);
}

bool choice_number(const Enumeration &e, const char *text, uint32_t max, unsigned &n)
{
    if (vorn::base::read_word(e.texts, e.count, e.any_case, text, n))
        return true;
    uint32_t v = 0;
    if (!e.decimal_fallback || !vorn::base::read_number(text, max, v))
        return false;
    n = v;
    return true;
}

Refusal read_item_value(const ItemAccess &row, const char *value, unsigned &n)
{
    uint32_t v = 0;
    switch (row.form) {
    case Form::number:
        if (!vorn::base::read_number(value, row.max, v) || v < row.min)
            return Refusal::number;
        n = v;
        return Refusal::none;
    case Form::hex_byte:
        if (!vorn::base::read_hex_byte(value, vorn::base::HexPrefix::optional, v))
            return Refusal::hex_byte;
        n = v;
        return Refusal::none;
    case Form::choice: return choice_number(*row.choices, value, row.max, n) ? Refusal::none : Refusal::choice;
    default: return Refusal::none;
    }
}

// The reverse of choice_number(): data bit number 1 gives "8". A number past the list is printed
// in decimal if the enumeration allows it, as 65535 is for the interface mode; otherwise the
// result is false and out is not written.
bool choice_text(const Enumeration &e, unsigned n, char *out, size_t size)
{
    if (n < e.count)
        snprintf(out, size, "%s", e.texts[n]);
    else if (e.decimal_fallback)
        snprintf(out, size, "%u", n);
    else
        return false;
    return true;
}

bool import_target(const char *section, const char *key, ItemTarget &out)
{
    const SectionAccess *s = find_section_access(section);
    const ItemAccess *row = s != nullptr ? find_item_access(*s, key, true) : nullptr;
    if (row == nullptr)
        return false;
    const ItemAccess *field = row->form == Form::udp_group ? find_udp_field(key, true) : row;
    if (field == nullptr)
        return false;
    out = {s, row, field, section_port(*s, section), item_index(*row, key)};
    return field->set_number != nullptr || field->set_field != nullptr || field->form == Form::daylight;
}

namespace {

bool port_stored(PortFrom from, unsigned port)
{
    using vorn::store::in_range;
    using vorn::store::index_range;
    using vorn::store::Index;
    switch (from) {
    case PortFrom::decimal: return in_range(index_range(Index::com_port), port);
    case PortFrom::digit: return in_range(index_range(Index::lan), port);
    case PortFrom::none: break;
    }
    return true;
}

} // namespace

bool section_stored(const SectionAccess &section, const char *name)
{
    return port_stored(section.port, section_port(section, name));
}

bool target_stored(const ItemTarget &t)
{
    using vorn::store::in_range;
    using vorn::store::index_range;
    using vorn::store::Index;
    if (!port_stored(t.section->port, t.port))
        return false;
    // The index a key's digit carries: a UDP group, or a DNS server entry.
    if (t.row->form == Form::udp_group)
        return in_range(vorn::store::kGroupRange, t.index);
    if (t.row->key_digit >= 0)
        return in_range(index_range(Index::entry), t.index);
    return true;
}

void target_names(const ItemTarget &t, char (&section)[64], char (&key)[64])
{
    const SectionAccess &s = *t.section;
    if (s.port == PortFrom::decimal)
        snprintf(section, sizeof section, "%.*s%u", static_cast<int>(s.prefix), s.name, t.port);
    else
        snprintf(section, sizeof section, "%s", s.name);
    const ItemAccess &r = *t.row;
    if (r.form == Form::udp_group)
        snprintf(key, sizeof key, "%s%u_%s", r.key, t.index, t.field->key);
    else if (r.key_digit >= 0)
        snprintf(key, sizeof key, "%.*s%c", static_cast<int>(r.key_digit), r.key,
                 static_cast<char>(r.digit_base + static_cast<int>(t.index)));
    else
        snprintf(key, sizeof key, "%s", r.key);
}

bool same_stored_value(const ItemAccess &field, const char *a, const char *b)
{
    switch (field.form) {
    case Form::number:
    case Form::hex_byte:
    case Form::choice: {
        unsigned m = 0, n = 0;
        if (read_item_value(field, a, m) == Refusal::none && read_item_value(field, b, n) == Refusal::none)
            return m == n;
        break;
    }
    case Form::text: return strncmp(a, b, field.width) == 0;
    case Form::address:
    case Form::lax_address: {
        uint8_t x[4], y[4];
        if (vorn::base::read_ipv4(a, x) && vorn::base::read_ipv4(b, y))
            return memcmp(x, y, sizeof x) == 0;
        break;
    }
    case Form::delimiter: {
        uint8_t x[4], y[4];
        delimiter_record(a, x);
        delimiter_record(b, y);
        return memcmp(x, y, sizeof x) == 0;
    }
    default: break;
    }
    return strcmp(a, b) == 0;
}

namespace {

// A delimiter character: base 16 the way strtol reads it ("0x" allowed), of
// which the low 8 bits count.
uint8_t delimiter_byte(const char *text)
{
    return static_cast<uint8_t>(static_cast<unsigned long>(strtol(text, nullptr, 16)) & 0xFFu);
}

} // namespace

void delimiter_record(const char *value, uint8_t record[4])
{
    memset(record, 0, 4);
    size_t len = strlen(value);
    if (len == 4) {
        record[0] = 1;
        record[1] = delimiter_byte(value);
    } else if (len == 6) {
        char first[5];
        memcpy(first, value, 4);
        first[4] = '\0';
        record[0] = 2;
        record[1] = delimiter_byte(first);
        record[2] = delimiter_byte(value + 4);
    }
}

const ItemAccess *find_udp_field(const char *key, bool for_import)
{
    // A key of exactly nine characters passes this test, but leaves an empty field text, which
    // matches no row, so the result is null as well.
    if (strlen(key) < kUdpFieldOffset)
        return nullptr;
    // For "com_udp3_enable" the search text is "enable". The group digit is skipped here; it
    // reaches the accessors as the index that item_index() took from the full key.
    return find_in(table(kUdpFields), key + kUdpFieldOffset, for_import);
}

} // namespace vorn::config_text
