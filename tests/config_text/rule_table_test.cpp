// The item rule tables against the numbers the file format documents,
// written down here on their own rather than derived from the table.
#include <vorncfg/config_text.h>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Reads the rule tables data_list and data_list_reserve directly, without calling a library
// function. The first test establishes what the others build on: row i holds id i + 1, and the
// rows after id 1310 are null. by_id relies on this to turn an id into an array position. The
// tests then go from outline to detail: section runs, the repeated port blocks, chosen rows,
// predecessor links and the reserve table. text turns a null field into a visible "<null>",
// because a std::string may not be built from a null pointer. The tests change nothing they share,
// so they need no order among themselves.
std::string text(const char *s) { return s == nullptr ? "<null>" : s; }

// Ids start at 1 and the array at 0, so id 39 is data_list[38]. Nothing is checked here: an id of
// 0 would read before the array, so callers pass 1 or more.
const ItemRule &by_id(int id) { return data_list[id - 1]; }

// Positions and ids are compared first because the other tests look rows up by position. Inserting
// a row in the middle of the table shifts the ids after it and fails here at the first row out of
// step.
TEST(RuleTable, ids_are_positions_and_the_last_five_rows_are_null)
{
    // ASSERT ends the test at the first bad row, since one missing row would otherwise repeat the
    // same failure for the rest of the table.
    for (int i = 0; i < 1310; ++i) {
        const ItemRule &r = data_list[i];
        ASSERT_EQ(text(r.id), std::to_string(i + 1)) << "row " << i;
        // An unused field holds "0" or an empty text, not null. The predecessor test depends on
        // this when it hands pred straight to strcmp and atoi.
        for (const char *field : {r.section, r.item, r.isip, r.min, r.max, r.pred, r.enable})
            ASSERT_NE(field, nullptr) << "row " << i;
    }
    // Rows 1310 to 1314 by index follow the last id, 1310. All eight fields have to be null, not
    // just the id that the section scan below stops on.
    for (int i = 1310; i < 1315; ++i) {
        const ItemRule &r = data_list[i];
        for (const char *field : {r.id, r.section, r.item, r.isip, r.min, r.max, r.pred, r.enable})
            EXPECT_EQ(field, nullptr) << "row " << i;
    }
}

// One unbroken stretch of rows with the same section text. The equality operator is what lets two
// vectors of runs be compared in a single EXPECT_EQ.
struct SectionRun {
    std::string section;
    int first_id;
    int rows;
    bool operator==(const SectionRun &o) const
    {
        return section == o.section && first_id == o.first_id && rows == o.rows;
    }
};

// GoogleTest finds this operator through the type's namespace and uses it to print the runs when
// the vectors differ. Without it a failure would show only raw bytes.
std::ostream &operator<<(std::ostream &os, const SectionRun &r)
{
    return os << "[" << r.section << "] from id " << r.first_id << ", " << r.rows << " rows";
}

TEST(RuleTable, sections_come_in_documented_order_and_size)
{
    // The starts and sizes have to join up: SECURITY begins at 34 with 5 rows, so COM1 begins at
    // 39.
    std::vector<SectionRun> expected = {
        {"DNS", 1, 2}, {"SNMP", 3, 7}, {"TIME", 10, 3}, {"MAIL", 13, 10}, {"ALERT", 23, 11},
        {"SECURITY", 34, 5},
    };
    // Sixteen blocks of 59 rows: COM16 starts at 39 + 59 * 15 = 924 and ends at 982, just before
    // +COM1.
    for (int n = 1; n <= 16; ++n)
        expected.push_back({"COM" + std::to_string(n), 39 + 59 * (n - 1), 59});
    // Sixteen blocks of 13 rows: +COM16 starts at 983 + 13 * 15 = 1178 and ends at 1190, just
    // before SELECTLANMODE.
    for (int n = 1; n <= 16; ++n)
        expected.push_back({"+COM" + std::to_string(n), 983 + 13 * (n - 1), 13});
    const std::vector<SectionRun> tail = {
        {"SELECTLANMODE", 1191, 1}, {"ERPS", 1192, 8},       {"STP", 1200, 14},
        {"ALERTSMS", 1214, 12},     {"DDNS", 1226, 4},       {"GSM", 1230, 19},
        {"MAIL COM LOG", 1249, 3},  {"NAT", 1252, 26},       {"LOGFWD", 1278, 2},
        {"PPPOE", 1280, 7},         {"VPN", 1287, 10},       {"Log COM", 1297, 6},
        {"Check ID", 1303, 1},      {"Log SYSTEM", 1304, 5}, {"Daylight Saving Setting", 1309, 1},
        {"LLDP", 1310, 1},
    };
    expected.insert(expected.end(), tail.begin(), tail.end());

    std::vector<SectionRun> actual;
    // The index is tested before the id is read, so the scan stays inside the 1315 rows even if
    // the null rows at the end were gone.
    for (int i = 0; i < 1315 && data_list[i].id != nullptr; ++i) {
        // A run opens only when the section text differs from that of the row before. A section
        // split in two by foreign rows therefore gives two runs and fails the comparison, where a
        // plain count per name would not notice.
        if (actual.empty() || actual.back().section != data_list[i].section)
            actual.push_back({data_list[i].section, i + 1, 0});
        // A run is opened with 0 rows and its first row is counted here too. DNS opens at i = 0 as
        // id 1 and reaches 2 rows at i = 1.
        ++actual.back().rows;
    }
    EXPECT_EQ(actual, expected);
}

// The 59 rows of COM1 as the file format documents them, typed out here: key,
// isip, min, max, predecessor id (0 for none) and enable text.
struct ComRow {
    // Both id and pred are numbers as they stand in COM1, so that the test can shift them to
    // another block; the remaining fields are texts that are the same in all sixteen blocks.
    int id;
    const char *item, *isip, *min, *max;
    int pred;
    const char *enable;
};

// Most links lead to id 54, com_link_mode, with SERVER, CLIENT or UDP as enable text. Some rows
// hang one step further down: 59 on 58, 63 and 64 on 62, and in each UDP group the two addresses
// and the port on the group's own enable row, as 67 to 69 on 66.
const ComRow kCom1Rows[] = {
    {39, "com_uart_mode",           "0", "0", "0",      0, ""},
    {40, "com_baud_rate",           "0", "0", "0",      0, ""},
    {41, "com_parity",              "0", "0", "0",      0, ""},
    {42, "com_data_bit",            "0", "5", "8",      0, ""},
    {43, "com_stop_bit",            "0", "1", "2",      0, ""},
    {44, "com_flow_control",        "0", "0", "0",      0, ""},
    {45, "com_disable_fifo",        "0", "0", "0",      0, ""},
    {46, "com_uart_deli",           "0", "0", "0",      0, ""},
    {47, "com_uart_deli_timer",     "0", "0", "0",      0, ""},
    {48, "com_uart_deli_char",      "0", "0", "0",      0, ""},
    {49, "com_uart_discard_length", "0", "0", "1024",   0, ""},
    {50, "com_uart_discard_type",   "0", "0", "3",      0, ""},
    {51, "com_tcp_deli",            "0", "0", "0",      0, ""},
    {52, "com_tcp_deli_timer",      "0", "0", "0",      0, ""},
    {53, "com_tcp_deli_char",       "0", "0", "0",      0, ""},
    {54, "com_link_mode",           "0", "0", "0",      0, ""},
    {55, "com_vcom_use",            "0", "0", "1",     54, "SERVER"},
    {56, "com_pair_connection",     "0", "1", "4",     54, "SERVER"},
    {57, "com_local_port",          "0", "1", "65535", 54, "SERVER"},
    {58, "com_ip_filter",           "0", "0", "1",     54, "SERVER"},
    {59, "com_source_ip",           "1", "0", "0",     58, "1"},
    {60, "com_des1_ip",             "1", "0", "0",     54, "CLIENT"},
    {61, "com_des1_port",           "0", "1", "65535", 54, "CLIENT"},
    {62, "com_des2_enable",         "0", "0", "1",     54, "CLIENT"},
    {63, "com_des2_ip",             "1", "0", "0",     62, "1"},
    {64, "com_des2_port",           "0", "1", "65535", 62, "1"},
    {65, "com_udp_local_port",      "0", "1", "65535", 54, "UDP"},
    {66, "com_udp1_enable",         "0", "0", "1",     54, "UDP"},
    {67, "com_udp1_des_be_ip",      "1", "0", "0",     66, "1"},
    {68, "com_udp1_des_ed_ip",      "1", "0", "0",     66, "1"},
    {69, "com_udp1_des_port",       "0", "1", "65535", 66, "1"},
    {70, "com_udp2_enable",         "0", "0", "1",     54, "UDP"},
    {71, "com_udp2_des_be_ip",      "1", "0", "0",     70, "1"},
    {72, "com_udp2_des_ed_ip",      "1", "0", "0",     70, "1"},
    {73, "com_udp2_des_port",       "0", "1", "65535", 70, "1"},
    {74, "com_udp3_enable",         "0", "0", "1",     54, "UDP"},
    {75, "com_udp3_des_be_ip",      "1", "0", "0",     74, "1"},
    {76, "com_udp3_des_ed_ip",      "1", "0", "0",     74, "1"},
    {77, "com_udp3_des_port",       "0", "1", "65535", 74, "1"},
    {78, "com_udp4_enable",         "0", "0", "1",     54, "UDP"},
    {79, "com_udp4_des_be_ip",      "1", "0", "0",     78, "1"},
    {80, "com_udp4_des_ed_ip",      "1", "0", "0",     78, "1"},
    {81, "com_udp4_des_port",       "0", "1", "65535", 78, "1"},
    {82, "com_udp5_enable",         "0", "0", "1",     54, "UDP"},
    {83, "com_udp5_des_be_ip",      "1", "0", "0",     82, "1"},
    {84, "com_udp5_des_ed_ip",      "1", "0", "0",     82, "1"},
    {85, "com_udp5_des_port",       "0", "1", "65535", 82, "1"},
    {86, "com_udp6_enable",         "0", "0", "1",     54, "UDP"},
    {87, "com_udp6_des_be_ip",      "1", "0", "0",     86, "1"},
    {88, "com_udp6_des_ed_ip",      "1", "0", "0",     86, "1"},
    {89, "com_udp6_des_port",       "0", "1", "65535", 86, "1"},
    {90, "com_udp7_enable",         "0", "0", "1",     54, "UDP"},
    {91, "com_udp7_des_be_ip",      "1", "0", "0",     90, "1"},
    {92, "com_udp7_des_ed_ip",      "1", "0", "0",     90, "1"},
    {93, "com_udp7_des_port",       "0", "1", "65535", 90, "1"},
    {94, "com_udp8_enable",         "0", "0", "1",     54, "UDP"},
    {95, "com_udp8_des_be_ip",      "1", "0", "0",     94, "1"},
    {96, "com_udp8_des_ed_ip",      "1", "0", "0",     94, "1"},
    {97, "com_udp8_des_port",       "0", "1", "65535", 94, "1"},
};
// The loop below visits only the rows listed here, so a row left out by mistake would go unchecked
// without any failure. This stops the build instead.
static_assert(sizeof kCom1Rows / sizeof kCom1Rows[0] == 59, "a port block has 59 rows");

TEST(RuleTable, every_port_block_carries_the_documented_com1_rows_with_its_predecessors_inside_the_block)
{
    for (int n = 1; n <= 16; ++n) {
        // The distance from a COM1 id to the same row in block n. For COM3 it is 118, so
        // com_vcom_use moves from id 55 to 173 and its predecessor from 54 to 172.
        const int shift = 59 * (n - 1);
        const std::string section = "COM" + std::to_string(n);
        for (const ComRow &e : kCom1Rows) {
            const ItemRule &r = by_id(e.id + shift);
            // The trace covers the checks in this pass of the loop and names the block and the
            // COM1 id, which leads back to the line of kCom1Rows that failed.
            SCOPED_TRACE(section + " row of COM1 id " + std::to_string(e.id));
            EXPECT_EQ(text(r.id), std::to_string(e.id + shift));
            EXPECT_EQ(text(r.section), section);
            EXPECT_EQ(text(r.item), e.item);
            EXPECT_EQ(text(r.isip), e.isip);
            EXPECT_EQ(text(r.min), e.min);
            EXPECT_EQ(text(r.max), e.max);
            // The 0 for "no predecessor" must not be shifted, or COM2 rows without one would be
            // expected to name id 59. A real predecessor moves with its block, so a COM2 row still
            // pointing at 54 instead of 113 fails.
            EXPECT_EQ(text(r.pred), e.pred == 0 ? "0" : std::to_string(e.pred + shift));
            EXPECT_EQ(text(r.enable), e.enable);
        }
    }
}

TEST(RuleTable, every_plus_com_block_repeats_plus_com1_without_predecessors)
{
    // The order is the order of ids within a block, as k serves both as index here and as offset
    // from the block's first row. Spelling is compared exactly, so tranaction_timeout has to read
    // the same in the table.
    const char *keys[] = {"connect_limit",     "connect_time_out",   "send_interval",
                          "tranaction_timeout", "com_always_open",   "com_special_xon_xoff",
                          "permit_xon_xoff_pass", "com_ixon",        "com_ixoff",
                          "uart_deli_maxbyte", "tcp_deli_maxbyte",   "transaction_enable",
                          "replyall_enable"};
    for (int n = 1; n <= 16; ++n)
        for (int k = 0; k < 13; ++k) {
            // For n = 2 and k = 3 this is 983 + 13 + 3 = 999. The largest id reached is 1190, at n
            // = 16 and k = 12.
            const ItemRule &r = by_id(983 + 13 * (n - 1) + k);
            SCOPED_TRACE("+COM" + std::to_string(n) + " k " + std::to_string(k));
            EXPECT_EQ(text(r.section), "+COM" + std::to_string(n));
            // EXPECT_STREQ compares contents, not pointers, and reports a null field as a
            // mismatch, so these checks do without text.
            EXPECT_STREQ(r.item, keys[k]);
            EXPECT_STREQ(r.isip, "0");
            EXPECT_STREQ(r.min, "0");
            EXPECT_STREQ(r.max, "0");
            EXPECT_STREQ(r.pred, "0");
            EXPECT_STREQ(r.enable, "");
        }
}

struct Row {
    // All eight fields have the same type and are filled by position, so two swapped columns in a
    // row below would still compile and show only as a failing test.
    const char *id, *section, *item, *isip, *min, *max, *pred, *enable;
};

// The first and last row of every section and rows with their own rule.
const Row kSpotRows[] = {
    {"1", "DNS", "DNS1", "1", "0", "0", "0", ""},
    {"2", "DNS", "DNS2", "1", "0", "0", "0", ""},
    {"3", "SNMP", "SysName", "0", "0", "0", "0", ""},
    {"6", "SNMP", "Enable SNMP", "0", "0", "1", "0", ""},
    {"7", "SNMP", "Read Community", "0", "0", "0", "6", "1"},
    {"9", "SNMP", "SNMP Trap Server", "1", "0", "0", "6", "1"},
    {"10", "TIME", "Timezone", "0", "1", "63", "0", ""},
    {"12", "TIME", "NTP Server", "0", "0", "0", "11", "1"},
    {"13", "MAIL", "Mail Server", "0", "0", "0", "0", ""},
    {"16", "MAIL", "Password", "0", "0", "0", "14", "1"},
    {"22", "MAIL", "Mail5", "0", "0", "0", "0", ""},
    {"23", "ALERT", "cold_start_email", "0", "0", "1", "0", ""},
    {"33", "ALERT", "lan2_link_down", "0", "0", "1", "0", ""},
    {"34", "SECURITY", "Password", "0", "0", "0", "0", ""},
    {"38", "SECURITY", "Reset password protect", "0", "0", "1", "0", ""},
    {"39", "COM1", "com_uart_mode", "0", "0", "0", "0", ""},
    {"42", "COM1", "com_data_bit", "0", "5", "8", "0", ""},
    {"49", "COM1", "com_uart_discard_length", "0", "0", "1024", "0", ""},
    {"54", "COM1", "com_link_mode", "0", "0", "0", "0", ""},
    {"57", "COM1", "com_local_port", "0", "1", "65535", "54", "SERVER"},
    {"59", "COM1", "com_source_ip", "1", "0", "0", "58", "1"},
    {"77", "COM1", "com_udp3_des_port", "0", "1", "65535", "74", "1"},
    {"97", "COM1", "com_udp8_des_port", "0", "1", "65535", "94", "1"},
    {"99", "COM2", "com_baud_rate", "0", "0", "0", "0", ""},
    {"173", "COM3", "com_vcom_use", "0", "0", "1", "172", "SERVER"},
    {"982", "COM16", "com_udp8_des_port", "0", "1", "65535", "979", "1"},
    {"983", "+COM1", "connect_limit", "0", "0", "0", "0", ""},
    {"1190", "+COM16", "replyall_enable", "0", "0", "0", "0", ""},
    {"1191", "SELECTLANMODE", "selectlanmode_status", "0", "0", "2", "0", ""},
    {"1192", "ERPS", "erps_enable", "0", "0", "1", "0", ""},
    {"1196", "ERPS", "erps_wtr_timer", "0", "0", "720000", "0", ""},
    {"1198", "ERPS", "erps_guard_timer", "0", "10", "2000", "0", ""},
    {"1199", "ERPS", "erps_mel", "0", "0", "7", "0", ""},
    {"1200", "STP", "stp_enable", "0", "0", "1", "0", ""},
    {"1206", "STP", "stp_port1_path_cost", "0", "1", "200000000", "0", ""},
    {"1213", "STP", "stp_port2_edge", "0", "0", "1", "0", ""},
    {"1214", "ALERTSMS", "cold_start_sms", "0", "0", "1", "0", ""},
    {"1225", "ALERTSMS", "gsm_modem_get_ip_sms_message", "0", "0", "0", "0", ""},
    {"1226", "DDNS", "ddns_state", "0", "0", "1", "0", ""},
    {"1229", "DDNS", "ddns_hostname", "0", "0", "0", "0", ""},
    {"1230", "GSM", "gsm_state", "0", "0", "1", "0", ""},
    {"1237", "GSM", "gsm_use_com", "0", "1", "4", "0", ""},
    {"1248", "GSM", "check_interval", "0", "0", "99999", "0", ""},
    {"1249", "MAIL COM LOG", "com_log_mail_enable", "0", "0", "1", "0", ""},
    {"1251", "MAIL COM LOG", "com_log_mail_max_size_time", "0", "1", "1024", "0", ""},
    {"1252", "NAT", "nat_status", "0", "0", "1", "0", ""},
    {"1254", "NAT", "vs_server_port_1", "0", "0", "65535", "0", ""},
    {"1276", "NAT", "vs_dest_ip_8", "1", "0", "0", "0", ""},
    {"1277", "NAT", "vs_dest_port_8", "0", "0", "65535", "0", ""},
    {"1279", "LOGFWD", "logfwd_port", "0", "0", "65535", "0", ""},
    {"1280", "PPPOE", "pppoe_dial_on_boot", "0", "0", "1", "0", ""},
    {"1286", "PPPOE", "pppoe_check_interval", "0", "0", "99999", "0", ""},
    {"1287", "VPN", "vpn_enb", "0", "0", "1", "0", ""},
    {"1296", "VPN", "vpn_type", "0", "1", "2", "0", ""},
    {"1297", "Log COM", "comlog_enable", "0", "0", "1", "0", ""},
    {"1299", "Log COM", "comlog_portmap", "0", "65535", "0", "0", ""},
    {"1302", "Log COM", "comlog_server_port", "0", "0", "65535", "0", ""},
    {"1303", "Check ID", "ID", "0", "0", "0", "0", ""},
    {"1307", "Log SYSTEM", "syslog_server_ip", "1", "0", "0", "0", ""},
    {"1308", "Log SYSTEM", "syslog_server_port", "0", "0", "65535", "0", ""},
    {"1309", "Daylight Saving Setting", "enable_daylight_saving_time", "0", "0", "1", "0", ""},
    {"1310", "LLDP", "lldp_enable", "0", "0", "1", "0", ""},
};

// Shared by the spot rows and the reserve table. The checks are EXPECT, so one run shows all the
// fields that differ in a row. Only the table side goes through text; the expected row must not
// contain a null pointer.
void expect_row(const ItemRule &r, const Row &e)
{
    SCOPED_TRACE(std::string("id ") + e.id);
    EXPECT_EQ(text(r.id), e.id);
    EXPECT_EQ(text(r.section), e.section);
    EXPECT_EQ(text(r.item), e.item);
    EXPECT_EQ(text(r.isip), e.isip);
    EXPECT_EQ(text(r.min), e.min);
    EXPECT_EQ(text(r.max), e.max);
    EXPECT_EQ(text(r.pred), e.pred);
    EXPECT_EQ(text(r.enable), e.enable);
}

TEST(RuleTable, spot_rows_carry_their_documented_texts)
{
    // The expected id both selects the row and is compared with the id text found there.
    for (const Row &e : kSpotRows)
        expect_row(by_id(atoi(e.id)), e);
}

TEST(RuleTable, predecessors_name_earlier_rows_of_their_own_section_and_chains_are_short)
{
    // Stops at 1310 because the rows after it have a null pred, which strcmp must not be given.
    for (int i = 0; i < 1310; ++i) {
        int depth = 0;
        // Follows the links from row to row until a pred of "0", with depth counting the steps. Id
        // 67 goes to 66 and then to 54, which has no predecessor, so its depth is 2.
        for (const ItemRule *r = &data_list[i]; strcmp(r->pred, "0") != 0; ++depth) {
            const int p = atoi(r->pred);
            // atoi gives 0 for text that is not a number, which would make by_id read before the
            // array.
            ASSERT_GT(p, 0);
            // Because each step goes to a smaller id, the walk cannot circle and has to end. It
            // also keeps p within the table. ASSERT is needed here, as the next lines already use
            // p as a position.
            ASSERT_LT(p, atoi(r->id)) << "row " << r->id;
            ASSERT_STREQ(by_id(p).section, r->section) << "row " << r->id;
            r = &by_id(p);
        }
        // Two steps is the deepest nesting allowed, as with com_source_ip: 59 to 58 to 54.
        EXPECT_LE(depth, 2) << "row " << i + 1;
    }
}

TEST(RuleTable, reserve_table_lists_the_device_information)
{
    const Row expected[] = {
        {"1", "Device Information (not changeable)", "Kernel Version", "0", "0", "0", "0", ""},
        {"2", "Device Information (not changeable)", "AP Version", "0", "0", "0", "0", ""},
        {"3", "LAN1 Settings (not changeable)", "MAC Address", "0", "0", "0", "0", ""},
        {"4", "LAN1 Settings (not changeable)", "DHCP", "0", "0", "0", "0", ""},
        {"5", "LAN1 Settings (not changeable)", "IP Address", "0", "0", "0", "0", ""},
        {"6", "LAN1 Settings (not changeable)", "Subnet Mask", "0", "0", "0", "0", ""},
        {"7", "LAN1 Settings (not changeable)", "Default Gateway", "0", "0", "0", "0", ""},
        {"8", "LAN2 Settings (not changeable)", "MAC Address", "0", "0", "0", "0", ""},
        {"9", "LAN2 Settings (not changeable)", "DHCP", "0", "0", "0", "0", ""},
        {"10", "LAN2 Settings (not changeable)", "IP Address", "0", "0", "0", "0", ""},
        {"11", "LAN2 Settings (not changeable)", "Subnet Mask", "0", "0", "0", "0", ""},
        {"12", "LAN2 Settings (not changeable)", "Default Gateway", "0", "0", "0", "0", ""},
    };
    // Unlike data_list, this table has no null rows at its end. The size check makes sure the loop
    // covers the whole array and cannot run past it.
    static_assert(sizeof data_list_reserve / sizeof data_list_reserve[0] == 12, "");
    // Rows are matched by position, and LAN1 and LAN2 use the same five keys, so it is the section
    // text that tells id 3 from id 8.
    for (int i = 0; i < 12; ++i)
        expect_row(data_list_reserve[i], expected[i]);
}

} // namespace
