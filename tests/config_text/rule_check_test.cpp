// Rule lookup, the enable decision and the validation pass, with the exact
// lines they leave on standard error.
#include <vorncfg/config_text.h>

#include "tests/config_text/chain_builder.h"
#include "tests/support/capture.h"
#include "tests/support/unit.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

using vorn::test::Chain;
using vorn::test::Line;
using vorn::test::stderr_of;

// ---- findItemIndex ---------------------------------------------------------

TEST(FindItemIndex, finds_the_row_position_of_a_section_and_key)
{
    // Position 0 is a valid match and -1 means none, so a caller has to compare with -1 and not
    // test for zero. Section and key must both match exactly, since the same key stands in many
    // sections: com_baud_rate is looked up here in COM2 and found at row 98.
    struct Case {
        const char *section, *key;
        int position;
    } cases[] = {
        {"DNS", "DNS1", 0},
        {"COM2", "com_baud_rate", 98},
        {"+COM16", "replyall_enable", 1189},
        {"COM16", "replyall_enable", -1}, // only the +COM sections carry it
        {"LLDP", "lldp_enable", 1309},
        {"MAIL", "Password", 15},         // first match of a key used twice
        {"SECURITY", "Password", 33},
        {"dns", "DNS1", -1},               // exact comparison
        {"DNS", "DNS1 ", -1},
        {"Check ID", "ID", 1302},
        {"", "", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findItemIndex(c.section, c.key), c.position) << c.section << "/" << c.key;
    // A null section or key counts as no match and gives -1.
    EXPECT_EQ(findItemIndex(nullptr, "DNS1"), -1);
    EXPECT_EQ(findItemIndex("DNS", nullptr), -1);
}

// ---- chkItemEnable ---------------------------------------------------------

class ChkItemEnable : public vorn::test::UnitTest {};

// The second argument names a data_list row, the predecessor, and the third is the value that
// row's item must hold in the chain. Row 54 is com_link_mode of COM1. Letter case is ignored, but
// the whole text has to match, so "SERVER " with its trailing blank gives 0.
TEST_F(ChkItemEnable, follows_the_link_mode_in_any_case)
{
    struct Case {
        const char *link_mode;
        int result;
    } cases[] = {{"SERVER", 1}, {"Server", 1}, {"server", 1}, {"Client", 0}, {"SERVER ", 0}, {"", 0}};
    for (const Case &c : cases) {
        Chain chain({{"COM1", "com_uart_mode", "RS232"}, {"COM1", "com_link_mode", c.link_mode}});
        int result = 9;
        // The result starts as 9, which is none of the answers 1, 0 and -1, so it can't pass for
        // an answer. Empty standard error shows that a disabled item (0) is an ordinary outcome
        // and not an error.
        EXPECT_EQ(stderr_of([&] { result = chkItemEnable(chain.get(), "54", "SERVER"); }), "");
        EXPECT_EQ(result, c.result) << c.link_mode;
    }
}

// COM2 does hold com_link_mode=SERVER, but row 54 belongs to COM1 and the lookup stays in that
// section. The answer is therefore -1, which a caller must keep apart from 0: the condition could
// not be decided, rather than being unmet.
TEST_F(ChkItemEnable, predecessor_missing_from_the_file_is_an_error)
{
    Chain chain({{"COM1", "com_uart_mode", "RS232"}, {"COM2", "com_link_mode", "SERVER"}});
    int result = 9;
    EXPECT_EQ(stderr_of([&] { result = chkItemEnable(chain.get(), "54", "SERVER"); }),
              "error: findItemlist():: Item[com_link_mode] not found.\n"
              "error: chkItemEnable():: value not found [COM1][com_link_mode]!!\n");
    EXPECT_EQ(result, -1);
}

// An item is enabled when each step of its chain holds. With link mode "Client" and
// com_udp2_enable "1", the first step (row 70 is "1") passes, but row 70 itself depends on row 54
// being "UDP", so the result is 0. With "UDP" and "0" the first step already fails.
TEST_F(ChkItemEnable, follows_a_two_step_chain)
{
    // com_udp2_des_port of COM1: after 70 = "1", and 70 after 54 = "UDP".
    struct Case {
        const char *link_mode, *udp2_enable;
        int result;
    } cases[] = {{"UDP", "1", 1}, {"udp", "1", 1}, {"Client", "1", 0}, {"UDP", "0", 0}};
    for (const Case &c : cases) {
        Chain chain({{"COM1", "com_link_mode", c.link_mode}, {"COM1", "com_udp2_enable", c.udp2_enable}});
        // Predecessor and value come from data_list row 72 itself, so this also ties the table's
        // row numbers to the items they are meant to name. Inserting or moving a row breaks the
        // numbers that refer to it.
        EXPECT_EQ(chkItemEnable(chain.get(), data_list[72].pred, data_list[72].enable), c.result)
            << c.link_mode << " " << c.udp2_enable;
    }
    // The same chain in COM2: com_source_ip is after 117, 117 after 113.
    Chain server({{"COM2", "com_link_mode", "SERVER"}, {"COM2", "com_ip_filter", "1"}});
    Chain client({{"COM2", "com_link_mode", "CLIENT"}, {"COM2", "com_ip_filter", "1"}});
    // Row 117 is com_ip_filter of COM2 and holds "1" in both chains; the results differ through
    // its own predecessor, row 113, which is com_link_mode.
    EXPECT_EQ(chkItemEnable(server.get(), "117", "1"), 1);
    EXPECT_EQ(chkItemEnable(client.get(), "117", "1"), 0);
}

TEST_F(ChkItemEnable, missing_link_at_the_second_step_is_an_error)
{
    // com_udp2_enable is "1", so the first step passes and the search goes on to row 54, which
    // this chain lacks. An error at a later step has to come back as -1 too, and the message names
    // the item of that step, not the one asked about.
    Chain chain({{"COM1", "com_udp2_enable", "1"}});
    int result = 9;
    EXPECT_EQ(stderr_of([&] { result = chkItemEnable(chain.get(), "70", "1"); }),
              "error: findItemlist():: Item[com_link_mode] not found.\n"
              "error: chkItemEnable():: value not found [COM1][com_link_mode]!!\n");
    EXPECT_EQ(result, -1);
}

TEST_F(ChkItemEnable, bad_predecessor_numbers)
{
    // Number 0 means no predecessor, so the item is enabled whatever the chain holds. "054"
    // converts to 54, but the text is also compared with the row's id "54" and refused, so a row
    // number must be written without leading zeros.
    struct Case {
        const char *pred;
        int result;
        const char *err;
    } cases[] = {
        {"0", 1, ""},
        {"", 1, ""}, // empty counts as digits, converts to 0
        {"000", 1, ""},
        {"abc", -1, "error: chkItemEnable():: precedessor number[abc] is not digit!!\n"},
        {"-1", -1, "error: chkItemEnable():: precedessor number[-1] is not digit!!\n"},
        {"5 ", -1, "error: chkItemEnable():: precedessor number[5 ] is not digit!!\n"},
        {"054", -1, "error: chkItemEnable():: data id[54] and precedessor[054] are not match!!\n"},
        // Beyond the filled rows, and far beyond any integer: no row is read.
        {"1311", -1, "error: chkItemEnable():: precedessor number[1311] is invalid!!\n"},
        {"1315", -1, "error: chkItemEnable():: precedessor number[1315] is invalid!!\n"},
        {"99999999999999999999999",
         -1,
         "error: chkItemEnable():: precedessor number[99999999999999999999999] is invalid!!\n"},
        {"4294967350", // 2^32 + 54: would wrap to row 54 in 32 bits
         -1,
         "error: chkItemEnable():: precedessor number[4294967350] is invalid!!\n"},
    };
    // The chain satisfies row 54 with "SERVER". A number that was wrongly brought down to 54 by
    // wrapping or by dropping digits would therefore give 1 instead of the expected -1.
    Chain chain({{"COM1", "com_link_mode", "SERVER"}});
    for (const Case &c : cases) {
        int result = 9;
        EXPECT_EQ(stderr_of([&] { result = chkItemEnable(chain.get(), c.pred, "SERVER"); }), c.err)
            << c.pred;
        EXPECT_EQ(result, c.result) << c.pred;
    }
    // A null predecessor is an error, printed as empty brackets, although the empty text above
    // counts as 0 and enables the item.
    int result = 9;
    EXPECT_EQ(stderr_of([&] { result = chkItemEnable(chain.get(), nullptr, "SERVER"); }),
              "error: chkItemEnable():: precedessor number[] is not digit!!\n");
    EXPECT_EQ(result, -1);
}

TEST_F(ChkItemEnable, long_predecessor_values_are_compared_whole)
{
    // Values of up to 127 characters: a 64-character buffer would overflow,
    // or compare only a prefix.
    const std::string long_value(127, 'S');
    // This text is 6 + 121 = 127 characters long and begins with "SERVER", so a comparison that
    // stopped at the end of the shorter text would wrongly match it.
    const std::string prefix_64 = std::string("SERVER") + std::string(121, 'X');
    Chain whole({{"COM1", "com_link_mode", long_value}});
    Chain prefixed({{"COM1", "com_link_mode", prefix_64}});
    EXPECT_EQ(chkItemEnable(whole.get(), "54", long_value.c_str()), 1);
    // 63 characters and the end mark fill a 64-byte buffer, so a value cut to that size would
    // equal this argument and give 1. The temporary string lives to the end of the full
    // expression, which keeps its c_str() valid during the call.
    EXPECT_EQ(chkItemEnable(whole.get(), "54", long_value.substr(0, 63).c_str()), 0);
    EXPECT_EQ(chkItemEnable(prefixed.get(), "54", "SERVER"), 0);
    EXPECT_EQ(chkItemEnable(prefixed.get(), "54", prefix_64.substr(0, 63).c_str()), 0);
}

// ---- verifyData ------------------------------------------------------------

// One line per data_list row, every value passing its rule.
std::vector<Line> valid_lines()
{
    std::vector<Line> lines;
    // The scan ends at the first row without an id or at the array's bound of 1315, whichever
    // comes first. The lines keep the table's order, which the tests below rely on when they say
    // what comes before or after a stop.
    for (int i = 0; i < 1315 && data_list[i].id != nullptr; ++i) {
        const ItemRule &r = data_list[i];
        std::string value = "text";
        // The address test comes first, so an address row gets an address whatever its max says. A
        // row with a positive max gets its own min, the lowest value its range accepts. What is
        // left has no range, and "text" will do.
        if (r.isip[0] == '1')
            value = "192.0.2.1";
        else if (atoi(r.max) > 0)
            value = r.min;
        // This comes after the choice above so that it wins whatever the row's rule is. It turns
        // on the items that depend on SERVER and turns off those that depend on another mode.
        if (strcmp(r.item, "com_link_mode") == 0)
            value = "SERVER";
        lines.push_back({r.section, r.item, value});
    }
    return lines;
}

void set(std::vector<Line> &lines, const char *section, const char *key, const std::string &value)
{
    // The first line with this section and key is changed and the search ends, which matches the
    // lookup of a single item. A misspelled name fails the test instead of leaving the lines valid
    // by accident. FAIL() needs a function that returns void, and it leaves only this helper, not
    // the calling test.
    for (Line &l : lines)
        if (l.section == section && l.key == key) {
            l.value = value;
            return;
        }
    FAIL() << section << "/" << key;
}

void drop_section(std::vector<Line> &lines, const char *section)
{
    std::vector<Line> kept;
    // Every line of the section goes, and the order of the others stays.
    for (const Line &l : lines)
        if (l.section != section)
            kept.push_back(l);
    lines.swap(kept);
}

class VerifyData : public vorn::test::UnitTest {
protected:
    // Runs verifyData on lines; returns the failing item's key and value (or
    // "OK"), whether it is one of the chain's own items, and standard error.
    struct Outcome {
        std::string found;
        bool from_chain = false;
        std::string err;
    };
    // The result of verifyData has two kinds of owner: a failing item of the chain still belongs
    // to the chain, while an "item not found" item is newly made and belongs to the caller. The
    // outcome carries copied text, so it stays valid after both are gone.
    Outcome run(const std::vector<Line> &lines)
    {
        Chain chain(lines);
        Item *bad = nullptr;
        Outcome o;
        o.err = stderr_of([&] { bad = verifyData(chain.get()); });
        if (bad == nullptr) {
            o.found = "OK";
            return o;
        }
        // Key and value are copied before the free below and before the chain goes out of scope.
        o.found = std::string(bad->key) + "=" + bad->value;
        o.from_chain = chain.owns(bad);
        // Freeing an item that the chain owns would leave the chain with a dangling pointer, so
        // ownership is asked first.
        if (!o.from_chain)
            free(bad);
        return o;
    }
};

TEST_F(VerifyData, a_complete_valid_file_passes_silently)
{
    // This is the baseline for the tests that follow: they change a few lines of this set, so what
    // they report comes from the change.
    const Outcome o = run(valid_lines());
    EXPECT_EQ(o.found, "OK");
    EXPECT_EQ(o.err, "");
}

TEST_F(VerifyData, missing_section_stops_at_its_first_row_with_a_new_item)
{
    std::vector<Line> lines = valid_lines();
    drop_section(lines, "ERPS");
    set(lines, "STP", "stp_priority", "61441"); // after the stop: never checked
    // Only the two lookup messages appear. The STP value 61441 would add a range message if the
    // pass went on, so its absence shows that the stop is immediate.
    const Outcome o = run(lines);
    EXPECT_EQ(o.found, "erps_enable=item not found");
    EXPECT_FALSE(o.from_chain);
    EXPECT_EQ(o.err, "error: findSection():: section[ERPS] not found.\n"
                     "error: findValue():: section[ERPS] not found.\n");
}

TEST_F(VerifyData, missing_item_replaces_an_earlier_range_failure)
{
    std::vector<Line> lines = valid_lines();
    set(lines, "TIME", "Timezone", "0");
    // This was the only line of its section, which is why the messages speak of the section and
    // not of the item. The last row is used so that the Timezone failure has been logged before
    // the pass ends.
    lines.pop_back(); // LLDP/lldp_enable
    const Outcome o = run(lines);
    // The earlier range failure is still logged, but the returned item is the missing one. A
    // caller that shows only the returned item therefore doesn't show every problem.
    EXPECT_EQ(o.found, "lldp_enable=item not found");
    EXPECT_EQ(o.err, "error: verifyData():: the data must be 1 - 63\n"
                     "error: findSection():: section[LLDP] not found.\n"
                     "error: findValue():: section[LLDP] not found.\n");
}

TEST_F(VerifyData, range_failures_are_logged_and_the_pass_goes_on_to_the_last)
{
    std::vector<Line> lines = valid_lines();
    set(lines, "TIME", "Timezone", "0");
    set(lines, "ERPS", "erps_guard_timer", "2001");
    set(lines, "Log COM", "comlog_server_port", "65536");
    // Three values are out of range in table order and each leaves its line, but one item is
    // returned: the last one that failed, here comlog_server_port.
    const Outcome o = run(lines);
    EXPECT_EQ(o.found, "comlog_server_port=65536");
    EXPECT_TRUE(o.from_chain);
    EXPECT_EQ(o.err, "error: verifyData():: the data must be 1 - 63\n"
                     "error: verifyData():: the data must be 10 - 2000\n"
                     "error: verifyData():: the data must be 0 - 65535\n");
}

TEST_F(VerifyData, address_failure_stops_the_pass)
{
    struct Case {
        const char *value;
        const char *err;
    } cases[] = {
        {"1.2.3", "error: verifyIP():: IP[1.2.3] is invalid.\n"
                  "error: verifyData():: the IP(1.2.3) is invalid.\n"},
        // Address items need an address even when empty.
        {"", "error: verifyIP():: IP[] is invalid.\n"
             "error: verifyData():: the IP() is invalid.\n"},
        // Of address shape, but no address as the import reads one.
        {"1.2.3.256", "error: verifyIP():: IP[1.2.3.256] is invalid.\n"
                      "error: verifyData():: the IP(1.2.3.256) is invalid.\n"},
        {"010.1.2.3", "error: verifyIP():: IP[010.1.2.3] is invalid.\n"
                      "error: verifyData():: the IP(010.1.2.3) is invalid.\n"},
    };
    // The lines are built anew for each case, so one bad value can't stay behind and affect the
    // next.
    for (const Case &c : cases) {
        std::vector<Line> lines = valid_lines();
        set(lines, "DNS", "DNS2", c.value);
        set(lines, "TIME", "Timezone", "0"); // after the stop: not reached
        const Outcome o = run(lines);
        EXPECT_EQ(o.found, std::string("DNS2=") + c.value);
        // Unlike a missing item, a bad address comes back as the chain's own item, so the caller
        // must not free it. The error text has no range line for Timezone, which shows that the
        // pass ended at DNS2.
        EXPECT_TRUE(o.from_chain);
        EXPECT_EQ(o.err, c.err);
    }
}

TEST_F(VerifyData, range_rule_by_value)
{
    // bounds is the range expected in the message and is read only for failing cases. The text
    // must consist of digits before it is converted: "01" becomes 1 and passes 1 - 63, while "+5"
    // and "5 " are refused although a lenient conversion would give 5.
    struct Case {
        const char *section, *key, *value;
        bool passes;
        const char *bounds;
    } cases[] = {
        {"TIME", "Timezone", "", true, ""}, // an empty value passes a range
        {"TIME", "Timezone", "1", true, ""},
        {"TIME", "Timezone", "63", true, ""},
        {"TIME", "Timezone", "64", false, "1 - 63"},
        {"TIME", "Timezone", "0", false, "1 - 63"},
        {"TIME", "Timezone", "01", true, ""},
        {"TIME", "Timezone", "-1", false, "1 - 63"},
        {"TIME", "Timezone", "+5", false, "1 - 63"},
        {"TIME", "Timezone", "5 ", false, "1 - 63"},
        {"TIME", "Timezone", "abc", false, "1 - 63"},
        {"ERPS", "erps_guard_timer", "10", true, ""},
        {"ERPS", "erps_guard_timer", "2000", true, ""},
        {"ERPS", "erps_guard_timer", "9", false, "10 - 2000"},
        {"STP", "stp_port2_path_cost", "200000000", true, ""},
        {"STP", "stp_port2_path_cost", "200000001", false, "1 - 200000000"},
        // Numbers past any integer stay out of range instead of wrapping
        // into it (2^32 + 1 would wrap to 1).
        {"ALERT", "lan1_link_down", "4294967297", false, "0 - 1"},
        {"ALERT", "lan1_link_down", "99999999999999999999999999", false, "0 - 1"},
        {"Log COM", "comlog_server_port", "0", true, ""},
        {"Log COM", "comlog_server_port", "65535", true, ""},
        {"Log SYSTEM", "syslog_server_port", "514", true, ""},
        {"Log SYSTEM", "syslog_server_port", "65536", false, "0 - 65535"},
        // Not checked at all: max "0".
        {"Log COM", "comlog_portmap", "ffff", true, ""},
        {"COM1", "com_parity", "anything", true, ""},
        {"Check ID", "ID", "", true, ""},
    };
    for (const Case &c : cases) {
        std::vector<Line> lines = valid_lines();
        set(lines, c.section, c.key, c.value);
        const Outcome o = run(lines);
        // The trace adds the key and value to a failure of the checks below, up to the end of this
        // round of the loop.
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        if (c.passes) {
            EXPECT_EQ(o.found, "OK");
            EXPECT_EQ(o.err, "");
        } else {
            EXPECT_EQ(o.found, std::string(c.key) + "=" + c.value);
            EXPECT_EQ(o.err, std::string("error: verifyData():: the data must be ") + c.bounds + "\n");
        }
    }
}

TEST_F(VerifyData, disabled_items_are_not_checked)
{
    // Each bad value here sits behind a condition that isn't met. With com_link_mode "Client", for
    // example, com_local_port=0 is skipped because it depends on SERVER. If one of them were
    // checked, its failure would be returned instead of "OK".
    std::vector<Line> lines = valid_lines();
    set(lines, "SNMP", "Enable SNMP", "0");
    set(lines, "SNMP", "SNMP Trap Server", "nowhere");
    set(lines, "COM1", "com_link_mode", "Client");
    set(lines, "COM1", "com_local_port", "0");      // a SERVER item
    set(lines, "COM1", "com_udp1_des_be_ip", "x");  // after a UDP item
    set(lines, "COM1", "com_des2_enable", "0");
    set(lines, "COM1", "com_des2_ip", "");          // after com_des2_enable
    EXPECT_EQ(run(lines).found, "OK");

    set(lines, "SNMP", "Enable SNMP", "1");
    // Only Enable SNMP has changed since the passing run, so the address "nowhere" was skipped
    // before and not accepted.
    const Outcome o = run(lines);
    EXPECT_EQ(o.found, "SNMP Trap Server=nowhere");
    EXPECT_EQ(o.err, "error: verifyIP():: IP[nowhere] is invalid.\n"
                     "error: verifyData():: the IP(nowhere) is invalid.\n");
}

TEST_F(VerifyData, enabled_second_step_items_are_checked)
{
    // valid_lines sets SERVER, which disables the UDP items, so both steps have to be set: the
    // mode, in lower case here, and com_udp8_enable. Port 0 then falls below the minimum of 1 and
    // is reported.
    std::vector<Line> lines = valid_lines();
    set(lines, "COM5", "com_link_mode", "udp");
    set(lines, "COM5", "com_udp8_enable", "1");
    set(lines, "COM5", "com_udp8_des_port", "0");
    const Outcome o = run(lines);
    EXPECT_EQ(o.found, "com_udp8_des_port=0");
    EXPECT_EQ(o.err, "error: verifyData():: the data must be 1 - 65535\n");
}

TEST_F(VerifyData, null_chain_reports_the_first_item_missing)
{
    // A null chain is treated as a file without sections: the first row, DNS1, is reported as
    // missing. Each of the three lookup functions leaves its own line, so their order shows the
    // path of the call.
    Item *bad = nullptr;
    const std::string err = stderr_of([&] { bad = verifyData(nullptr); });
    // An ASSERT ends the test here if nothing came back, before the pointer is read below.
    ASSERT_NE(bad, nullptr);
    EXPECT_STREQ(bad->key, "DNS1");
    EXPECT_STREQ(bad->value, "item not found");
    EXPECT_EQ(err, "error: rewindSection():: sect isn't allow to NULL.\n"
                   "error: findSection():: sect isn't allow to NULL.\n"
                   "error: findValue():: section[DNS] not found.\n");
    // The item was made for the caller and is in no chain, so nothing else frees it.
    free(bad);
}

} // namespace
