// The live network queries against the kernel's own interfaces and route
// table in the simulated unit, and the unit's /tmp/a_eth and /tmp/route.
//
// The unit: eth0 192.0.2.10/24, eth1 198.51.100.10/25, br0 203.0.113.10/26;
// kernel default routes via 192.0.2.1 (eth0) and 198.51.100.1 (eth1); the
// DHCP client's /tmp/route names other gateways (.254) so that a reader of
// the wrong table shows. The stored settings are 10.x addresses, so that
// stored and live values never agree.
#include "tests/support/network.h"

#include <vorncfg/store.h>
#include <vorncfg/util.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace vorn::test;

namespace {

// Prints the bytes in memory order, first byte first, so the tests compare readable addresses and
// a failure names the address it got.
std::string dotted(const uint8_t *a)
{
    char buf[16];
    snprintf(buf, sizeof buf, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    return buf;
}

// Takes the setter as a parameter because the address, netmask, gateway and name-server setters
// share one shape: an index and four bytes in dotted order.
void store_address(void (*setter)(unsigned, const void *), unsigned lan, uint8_t a, uint8_t b,
                   uint8_t c, uint8_t d)
{
    const uint8_t bytes[4] = {a, b, c, d};
    setter(lan, bytes);
}

const char kTmpRoute[] =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "eth0\t00000000\tFE0200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
    "eth1\t00000000\tFE6433C6\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";

// Gives each source of an address its own values, so an expected text also tells where the answer
// came from: 10.x from the store, a gateway ending in .254 from /tmp/route, one ending in .1 from
// the kernel's table.
class NetState : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        set_interface_address("eth0", "192.0.2.10/24");
        set_interface_address("eth1", "198.51.100.10/25");
        set_interface_address("br0", "203.0.113.10/26");
        set_default_route("192.0.2.1", "eth0");
        add_default_route("198.51.100.1", "eth1", 100);
        set_file("/tmp/route", kTmpRoute);
        // Tests start without an active-interface file; those that need one write it through
        // configure.
        remove_file("/tmp/a_eth");
        store_address(set_ip, 0, 10, 0, 0, 5);
        store_address(set_netmask, 0, 255, 0, 0, 0);
        store_address(set_gateway, 0, 10, 0, 0, 1);
        store_address(set_ip, 1, 10, 1, 0, 5);
        store_address(set_netmask, 1, 255, 255, 0, 0);
        store_address(set_gateway, 1, 10, 1, 0, 1);
    }

    // Sets every input that decides which source a query uses. A null a_eth removes the file, so a
    // table row can't inherit it from the row before; an empty string makes an empty file, which
    // is a separate case.
    void configure(unsigned lan_mode, int mode0, int mode1, const char *a_eth)
    {
        set_lan_mode_select(lan_mode);
        set_ipmode(0, static_cast<unsigned>(mode0));
        set_ipmode(1, static_cast<unsigned>(mode1));
        if (a_eth != nullptr)
            set_file("/tmp/a_eth", a_eth);
        else
            remove_file("/tmp/a_eth");
    }
};

// The values set_ipmode stores. The -1 that get_ipmode gives for a bad index equals neither, and
// the queries treat it like the stored path.
constexpr int DHCP = 0, STATIC = 1;

// ---- the "dev" queries and the summary line, in every LAN mode ---------------

struct DevCase {
    // Printed through SCOPED_TRACE, so a failure inside the loop names its row.
    const char *name;
    unsigned lan_mode;
    // Address modes of LAN1 and LAN2, DHCP or STATIC.
    int mode0, mode1;
    const char *a_eth; // null: no file
    // Zero-based index passed to the queries: 0 is LAN1, 1 is LAN2. The last rows go outside that
    // range on purpose.
    int lan;
    const char *ip, *netmask, *gateway;
    const char *conf; // get_network_conf for the same index
};

const DevCase kDevCases[] = {
    {"separate_lan1_dhcp", 0, DHCP, STATIC, nullptr, 0, "192.0.2.10", "255.255.255.0", "192.0.2.254",
     "DHCP on, IP 192.0.2.10, Netmask 255.255.255.0, Gateway 192.0.2.254"},
    {"separate_lan1_static", 0, STATIC, DHCP, nullptr, 0, "10.0.0.5", "255.0.0.0", "10.0.0.1",
     "DHCP off, IP 10.0.0.5, Netmask 255.0.0.0, Gateway 10.0.0.1"},
    {"separate_lan2_dhcp", 0, STATIC, DHCP, nullptr, 1, "198.51.100.10", "255.255.255.128",
     "198.51.100.254", "DHCP on, IP 198.51.100.10, Netmask 255.255.255.128, Gateway 198.51.100.254"},
    {"separate_lan2_static", 0, DHCP, STATIC, nullptr, 1, "10.1.0.5", "255.255.0.0", "10.1.0.1",
     "DHCP off, IP 10.1.0.5, Netmask 255.255.0.0, Gateway 10.1.0.1"},
    {"separate_ignores_active_interface", 0, DHCP, DHCP, "1", 0, "192.0.2.10", "255.255.255.0",
     "192.0.2.254", "DHCP on, IP 192.0.2.10, Netmask 255.255.255.0, Gateway 192.0.2.254"},
    {"unknown_mode_is_separate", 7, DHCP, DHCP, "1", 0, "192.0.2.10", "255.255.255.0", "192.0.2.254",
     "DHCP on, IP 192.0.2.10, Netmask 255.255.255.0, Gateway 192.0.2.254"},

    {"bridge_dhcp_lan1", 1, DHCP, DHCP, nullptr, 0, "203.0.113.10", "255.255.255.0", "192.0.2.254",
     "DHCP on, IP 203.0.113.10, Netmask 255.255.255.0, Gateway 192.0.2.254"},
    // The address follows the bridge; netmask and gateway still ask LAN2's
    // own; the summary line is LAN1's.
    {"bridge_dhcp_lan2_dhcp", 1, DHCP, DHCP, nullptr, 1, "203.0.113.10", "255.255.255.128",
     "198.51.100.254", "DHCP on, IP 203.0.113.10, Netmask 255.255.255.0, Gateway 192.0.2.254"},
    {"bridge_dhcp_lan2_static", 1, DHCP, STATIC, nullptr, 1, "203.0.113.10", "255.255.0.0",
     "10.1.0.1", "DHCP on, IP 203.0.113.10, Netmask 255.255.255.0, Gateway 192.0.2.254"},
    {"bridge_static_lan1", 1, STATIC, DHCP, nullptr, 0, "10.0.0.5", "255.0.0.0", "10.0.0.1",
     "DHCP off, IP 10.0.0.5, Netmask 255.0.0.0, Gateway 10.0.0.1"},
    {"bridge_static_lan2_dhcp", 1, STATIC, DHCP, nullptr, 1, "10.0.0.5", "255.255.255.128",
     "198.51.100.254", "DHCP off, IP 10.0.0.5, Netmask 255.0.0.0, Gateway 10.0.0.1"},

    // LAN1 on the active interface; its gateway comes from the kernel's table.
    {"active_eth1_dhcp", 2, DHCP, STATIC, "1", 0, "198.51.100.10", "255.255.255.128", "198.51.100.1",
     "DHCP on, IP 198.51.100.10, Netmask 255.255.255.128, Gateway 198.51.100.1"},
    {"active_file_with_line_feed", 2, DHCP, STATIC, "1\n", 0, "198.51.100.10", "255.255.255.128",
     "198.51.100.1", "DHCP on, IP 198.51.100.10, Netmask 255.255.255.128, Gateway 198.51.100.1"},
    {"active_without_file_is_eth0", 2, DHCP, STATIC, nullptr, 0, "192.0.2.10", "255.255.255.0",
     "192.0.2.1", "DHCP on, IP 192.0.2.10, Netmask 255.255.255.0, Gateway 192.0.2.1"},
    {"active_empty_file_is_eth0", 2, DHCP, STATIC, "", 0, "192.0.2.10", "255.255.255.0", "192.0.2.1",
     "DHCP on, IP 192.0.2.10, Netmask 255.255.255.0, Gateway 192.0.2.1"},
    {"active_missing_interface", 2, DHCP, STATIC, "5", 0, "0.0.0.0", "0.0.0.0", "0.0.0.0",
     "DHCP on, IP 0.0.0.0, Netmask 0.0.0.0, Gateway 0.0.0.0"},
    {"active_static_lan1", 2, STATIC, DHCP, "1", 0, "10.0.0.5", "255.0.0.0", "10.0.0.1",
     "DHCP off, IP 10.0.0.5, Netmask 255.0.0.0, Gateway 10.0.0.1"},
    {"active_lan2_keeps_eth1", 2, DHCP, DHCP, "0", 1, "198.51.100.10", "255.255.255.128",
     "198.51.100.254", "DHCP on, IP 198.51.100.10, Netmask 255.255.255.128, Gateway 198.51.100.254"},

    // Beyond LAN2 get_ipmode answers -1, the stored path, which has nothing.
    {"lan_index_out_of_range", 0, DHCP, DHCP, nullptr, 2, "0.0.0.0", "0.0.0.0", "0.0.0.0",
     "DHCP off, IP 0.0.0.0, Netmask 0.0.0.0, Gateway 0.0.0.0"},
    {"negative_lan_index", 0, DHCP, DHCP, nullptr, -1, "0.0.0.0", "0.0.0.0", "0.0.0.0",
     "DHCP off, IP 0.0.0.0, Netmask 0.0.0.0, Gateway 0.0.0.0"},
};

TEST_F(NetState, dev_queries_follow_lan_mode_and_address_mode)
{
    for (const auto &c : kDevCases) {
        SCOPED_TRACE(c.name);
        configure(c.lan_mode, c.mode0, c.mode1, c.a_eth);
        uint8_t ip[4], mask[4], gw[4];
        memset(ip, 0xAA, 4);
        memset(mask, 0xAA, 4);
        memset(gw, 0xAA, 4);
        get_dev_ip(c.lan, ip);
        get_dev_netmask(c.lan, mask);
        get_dev_gateway(c.lan, gw);
        EXPECT_EQ(dotted(ip), c.ip);
        EXPECT_EQ(dotted(mask), c.netmask);
        EXPECT_EQ(dotted(gw), c.gateway);
        char conf[79];
        // With no zero byte in the buffer beforehand, the comparison below also depends on the
        // function writing its own terminator.
        memset(conf, 'x', sizeof conf);
        EXPECT_EQ(get_network_conf(conf, c.lan), 0);
        EXPECT_STREQ(conf, c.conf);
    }
}

TEST_F(NetState, dhcp_lan_without_address_or_route_copy_gives_zero)
{
    configure(0, DHCP, DHCP, nullptr);
    // An empty text takes the address off the interface.
    set_interface_address("eth0", "");
    remove_file("/tmp/route");
    uint8_t ip[4] = {1, 2, 3, 4}, mask[4] = {1, 2, 3, 4}, gw[4] = {1, 2, 3, 4};
    get_dev_ip(0, ip);
    get_dev_netmask(0, mask);
    get_dev_gateway(0, gw);
    EXPECT_EQ(dotted(ip), "0.0.0.0");
    EXPECT_EQ(dotted(mask), "0.0.0.0");
    EXPECT_EQ(dotted(gw), "0.0.0.0");
    // The route copy is created empty for its next reader.
    struct stat st;
    // The file was removed above and only the queries ran since, so its presence shows that the
    // gateway query made it.
    ASSERT_EQ(::stat("/tmp/route", &st), 0);
    EXPECT_EQ(st.st_size, 0);
}

// /tmp is everyone's. The faults seen: a link planted at /tmp/route made
// root create a file at the link's target; a FIFO there hung the query.
TEST_F(NetState, whatever_is_planted_at_the_route_copy_is_neither_followed_nor_waited_on)
{
    configure(0, DHCP, DHCP, nullptr);
    const char *target = "/tmp/elsewhere";
    for (bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "link");
        remove_file("/tmp/route");
        ::unlink(target);
        // The link's target was removed just before, so the link dangles: an open that follows
        // links and creates files would make the target, which the check after the child looks
        // for.
        ASSERT_EQ(fifo ? ::mkfifo("/tmp/route", 0600) : ::symlink(target, "/tmp/route"), 0);
        // The query runs in a child because opening a FIFO without a writer can block for good;
        // wait_child then ends the child after 5 seconds and the test goes on to fail properly.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(20);
            uint8_t gw[4] = {1, 2, 3, 4};
            get_dev_gateway(1, gw);
            // Leaves at once with the verdict as exit status, so the child doesn't run the test
            // program's exit handlers or continue with the remaining tests.
            _exit(dotted(gw) == "0.0.0.0" ? 0 : 1);
        }
        EXPECT_EQ(wait_child(child, 5), 0) << "blocked, or a gateway from nowhere";
        struct stat st;
        EXPECT_NE(::lstat(target, &st), 0) << "a file was made at the link's target";
        // lstat looks at the entry itself. stat would follow the link to its missing target and
        // fail, although the link is still in place.
        ASSERT_EQ(::lstat("/tmp/route", &st), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        ::unlink("/tmp/route");
    }
}

TEST_F(NetState, bridge_without_address_gives_zero)
{
    configure(1, DHCP, DHCP, nullptr);
    set_interface_address("br0", "");
    uint8_t ip[4] = {1, 2, 3, 4};
    get_dev_ip(1, ip);
    EXPECT_EQ(dotted(ip), "0.0.0.0");
}

TEST_F(NetState, network_conf_longest_text_fits_79_bytes)
{
    // STATIC gives the longer "off" and lets the stored values reach three digits in every octet.
    // The text is then 78 characters, and 79 with its terminator.
    configure(0, STATIC, STATIC, nullptr);
    store_address(set_ip, 0, 255, 255, 255, 255);
    store_address(set_netmask, 0, 255, 255, 255, 255);
    store_address(set_gateway, 0, 255, 255, 255, 255);
    char *buf = new char[79]; // exactly the documented size: the sanitizer sees any overrun
    get_network_conf(buf, 0);
    EXPECT_STREQ(buf, "DHCP off, IP 255.255.255.255, Netmask 255.255.255.255, Gateway 255.255.255.255");
    delete[] buf;
}

// A null result pointer must be harmless in each query. The calls have no value to compare, so
// returning without a crash is the check; get_network_conf also still answers 0.
TEST_F(NetState, null_results_write_nothing)
{
    configure(0, DHCP, DHCP, "1");
    get_dev_ip(0, nullptr);
    get_dev_netmask(0, nullptr);
    get_dev_gateway(0, nullptr);
    get_dev_dns_ip(0, nullptr);
    get_real_ip(0, nullptr);
    get_real_ip2(0, nullptr);
    get_real_br_ip(nullptr);
    get_real_netmask(0, nullptr);
    get_real_gateway(0, nullptr);
    EXPECT_EQ(get_network_conf(nullptr, 0), 0);
}

// ---- the active interface -------------------------------------------------------

TEST_F(NetState, active_interface_is_the_first_character_of_its_file)
{
    // Only a digit in the first position counts. "12" gives 1, while a letter, a sign or a blank
    // in front gives 0, the same answer as a missing or empty file.
    struct {
        const char *text; // null: no file
        int expected;
    } cases[] = {{nullptr, 0}, {"", 0}, {"0", 0}, {"1", 1}, {"1\n", 1},
                 {"9", 9},     {"12", 1}, {"x1", 0}, {"-1", 0}, {" 1", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        if (c.text != nullptr)
            set_file("/tmp/a_eth", c.text);
        else
            remove_file("/tmp/a_eth");
        EXPECT_EQ(get_active_interface(), c.expected);
    }
}

// ---- the route-table scan, through the DHCP client's copy -------------------------

TEST_F(NetState, route_lines_give_the_last_default_gateway_of_the_interface)
{
    // A line counts when its interface matches in the first four characters, its destination is
    // zero and its gateway is not. The last such line wins, so a later zero gateway leaves the
    // earlier one standing. The name comparison is why eth01 passes for eth0.
    struct {
        const char *name;
        const char *table;
        const char *expected; // get_dev_gateway(0) on DHCP
    } cases[] = {
        {"kernel_byte_order", "eth0 00000000 0101A8C0 0003\n", "192.168.1.1"},
        {"lower_case_digits", "eth0 00000000 0101a8c0 0003\n", "192.168.1.1"},
        {"header_line_never_matches",
         "Iface\tDestination\tGateway \tFlags\neth0\t00000000\t0101A8C0\t0003\n", "192.168.1.1"},
        {"no_gateway_is_ignored", "eth0 00000000 0101A8C0\neth0 00000000 00000000\n", "192.168.1.1"},
        {"later_line_wins", "eth0 00000000 0101A8C0\neth0 00000000 FE0200C0\n", "192.0.2.254"},
        {"other_destination_is_no_default", "eth0 0000A8C0 0101A8C0\n", "0.0.0.0"},
        {"other_interface", "eth1 00000000 0101A8C0\n", "0.0.0.0"},
        {"four_characters_of_the_name_count", "eth01 00000000 0101A8C0\n", "192.168.1.1"},
        {"short_line", "eth0 00000000\n", "0.0.0.0"},
        {"empty_file", "", "0.0.0.0"},
    };
    // Separate LANs with DHCP on LAN1 make get_dev_gateway(0) read /tmp/route, so each table below
    // goes straight through the scan.
    configure(0, DHCP, DHCP, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        set_file("/tmp/route", c.table);
        uint8_t gw[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        get_dev_gateway(0, gw);
        EXPECT_EQ(dotted(gw), c.expected);
    }
}

TEST_F(NetState, overlong_route_line_is_read_in_pieces)
{
    configure(0, DHCP, DHCP, nullptr);
    std::string table = "eth0 00000000 0101A8C0 " + std::string(3000, 'x') + "\n" +
                        "eth0 00000000 FE0200C0\n";
    set_file("/tmp/route", table);
    uint8_t gw[4];
    get_dev_gateway(0, gw);
    EXPECT_EQ(dotted(gw), "192.0.2.254");
}

// ---- the "real" queries ------------------------------------------------------------

struct RealIpCase {
    // One LAN1 query: the settings, whether eth0 has an address, and the five result bytes
    // expected.
    const char *name;
    unsigned lan_mode;
    int mode0;
    // False takes the address off eth0, which forces the fallback.
    bool eth0_address;
    const char *a_eth;
    const char *ip;
    // 1 when the LAN's own interface gave the address, 0 when the fallback did. It stays 0 even if
    // the fallback found a live address on another interface, as in the br0 and eth1 rows.
    int source; // byte 4
};

// The first four rows show that LAN mode and address mode don't matter while eth0 has an address.
// The others show the fallback giving what get_dev_ip gives for LAN1 in the same mode: stored,
// nothing, bridge or active interface.
const RealIpCase kRealIpCases[] = {
    {"dhcp_interface_address", 0, DHCP, true, nullptr, "192.0.2.10", 1},
    {"static_still_asks_the_interface", 0, STATIC, true, nullptr, "192.0.2.10", 1},
    {"bridge_still_asks_eth0", 1, DHCP, true, nullptr, "192.0.2.10", 1},
    {"active_still_asks_eth0", 2, DHCP, true, "1", "192.0.2.10", 1},
    {"no_address_static_falls_back_to_stored", 0, STATIC, false, nullptr, "10.0.0.5", 0},
    {"no_address_dhcp_falls_back_to_nothing", 0, DHCP, false, nullptr, "0.0.0.0", 0},
    {"no_address_bridge_falls_back_to_br0", 1, DHCP, false, nullptr, "203.0.113.10", 0},
    {"no_address_active_falls_back_to_eth1", 2, DHCP, false, "1", "198.51.100.10", 0},
};

TEST_F(NetState, real_ip_asks_the_interface_then_falls_back)
{
    // Both functions are held to the same table, so a change to one of them alone fails here.
    for (auto query : {get_real_ip, get_real_ip2}) {
        for (const auto &c : kRealIpCases) {
            SCOPED_TRACE(std::string(c.name) + (query == get_real_ip ? " get_real_ip" : " get_real_ip2"));
            configure(c.lan_mode, c.mode0, DHCP, c.a_eth);
            // Set again for every row, since earlier rows may have taken the address away.
            set_interface_address("eth0", c.eth0_address ? "192.0.2.10/24" : "");
            // Four address bytes and the source byte; a four-byte buffer would be overrun.
            uint8_t ip[5];
            memset(ip, 0xAA, sizeof ip);
            query(0, ip);
            EXPECT_EQ(dotted(ip), c.ip);
            EXPECT_EQ(ip[4], c.source);
        }
    }
}

// Index 1 asks eth1 and reports source 1, so neither the interface nor the flag is tied to LAN1.
TEST_F(NetState, real_ip_of_lan2)
{
    configure(0, DHCP, DHCP, nullptr);
    uint8_t ip[5];
    get_real_ip(1, ip);
    EXPECT_EQ(dotted(ip), "198.51.100.10");
    EXPECT_EQ(ip[4], 1);
}

TEST_F(NetState, real_br_ip_falls_back_to_stored_lan1_address)
{
    for (int mode0 : {DHCP, STATIC}) {
        SCOPED_TRACE(mode0 == DHCP ? "dhcp" : "static");
        configure(1, mode0, DHCP, nullptr);
        // The first round ends with br0 stripped of its address, so the second has to put it back.
        set_interface_address("br0", "203.0.113.10/26");
        uint8_t ip[5];
        memset(ip, 0xAA, sizeof ip);
        get_real_br_ip(ip);
        EXPECT_EQ(dotted(ip), "203.0.113.10");
        EXPECT_EQ(ip[4], 1);
        set_interface_address("br0", "");
        memset(ip, 0xAA, sizeof ip);
        get_real_br_ip(ip);
        EXPECT_EQ(dotted(ip), "10.0.0.5");
        EXPECT_EQ(ip[4], 0);
    }
}

// The same four answers are expected in all six combinations of LAN mode and address mode. The
// gateways end in .1, so they come from the kernel's table and not from /tmp/route.
TEST_F(NetState, real_netmask_and_gateway_ask_only_the_interface)
{
    for (unsigned lan_mode : {0u, 1u, 2u}) {
        for (int mode : {DHCP, STATIC}) {
            SCOPED_TRACE("LAN mode " + std::to_string(lan_mode) + (mode == DHCP ? " dhcp" : " static"));
            // The active interface is set to 1, yet in LAN mode 2 index 0 must still give eth0's
            // netmask and gateway.
            configure(lan_mode, mode, mode, "1");
            uint8_t mask[4], gw[4];
            get_real_netmask(0, mask);
            EXPECT_EQ(dotted(mask), "255.255.255.0");
            get_real_netmask(1, mask);
            EXPECT_EQ(dotted(mask), "255.255.255.128");
            get_real_gateway(0, gw);
            EXPECT_EQ(dotted(gw), "192.0.2.1");
            get_real_gateway(1, gw);
            EXPECT_EQ(dotted(gw), "198.51.100.1");
        }
    }
}

TEST_F(NetState, real_queries_without_address_or_route_give_zero)
{
    // Static mode with stored values present makes the point: eth1 without an address gives a zero
    // netmask, not the stored 255.255.0.0.
    configure(0, STATIC, STATIC, nullptr);
    set_interface_address("eth1", "");
    set_default_route("", "");
    uint8_t mask[4] = {1, 2, 3, 4}, gw[4] = {1, 2, 3, 4};
    get_real_netmask(1, mask);
    EXPECT_EQ(dotted(mask), "0.0.0.0");
    get_real_gateway(0, gw);
    EXPECT_EQ(dotted(gw), "0.0.0.0");
    // The bytes are made nonzero again, otherwise the zeros of the earlier call would pass for an
    // answer about the missing interface.
    memset(mask, 1, 4);
    get_real_netmask(3, mask); // no eth3 on the unit
    EXPECT_EQ(dotted(mask), "0.0.0.0");
}

// ---- name servers ----------------------------------------------------------------

class NameServers : public NetState {
protected:
    void SetUp() override
    {
        NetState::SetUp();
        // Entry e holds 10.e.0.53, so the second octet tells which of the four stored entries was
        // read.
        for (unsigned e = 0; e < 4; e++)
            store_address(set_dns_ip, e, 10, static_cast<uint8_t>(e), 0, 53);
    }

    // Asks for one name server with a prefilled buffer. A server that can't be found leaves the
    // buffer alone, unlike the address queries above, which write zeros.
    std::string server(int index)
    {
        uint8_t dns[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        get_dev_dns_ip(index, dns);
        return dotted(dns);
    }
};

// Four bytes of 0xAA as text, the mark of a result that wasn't written.
constexpr char kUnchanged[] = "170.170.170.170";

// With LAN1 static the resolver file must be ignored, although it exists and LAN2 is on DHCP.
// Indexes 0 to 3 reach the stored entries; 4, 5 and -1 write nothing.
TEST_F(NameServers, static_lan1_gives_the_stored_entries)
{
    for (unsigned lan_mode : {0u, 1u, 2u}) {
        SCOPED_TRACE("LAN mode " + std::to_string(lan_mode));
        configure(lan_mode, STATIC, DHCP, "1");
        set_file("/etc/resolv.conf", "nameserver 192.0.2.53\n");
        EXPECT_EQ(server(0), "10.0.0.53");
        EXPECT_EQ(server(3), "10.3.0.53");
        EXPECT_EQ(server(4), kUnchanged);
        EXPECT_EQ(server(5), kUnchanged);
        EXPECT_EQ(server(-1), kUnchanged);
    }
}

// Servers are counted among the first eleven lines, comments included. The overlong row puts its
// server on the eleventh line, so counting the long line as two pieces would push it out of reach.
// Octets are decimal even with leading zeros: 010 is 10, not octal 8. A keyword without a value
// takes no index.
TEST_F(NameServers, dhcp_lan1_reads_the_resolver_file)
{
    struct {
        const char *name;
        std::string resolv;
        int index;
        const char *expected;
    } cases[] = {
        {"first", "nameserver 8.8.8.8\nnameserver 1.1.1.1\n", 0, "8.8.8.8"},
        {"second", "nameserver 8.8.8.8\nnameserver 1.1.1.1\n", 1, "1.1.1.1"},
        {"beyond_the_servers", "nameserver 8.8.8.8\n", 1, kUnchanged},
        {"index_five", "nameserver 8.8.8.8\n", 5, kUnchanged},
        {"negative_index", "nameserver 8.8.8.8\n", -1, kUnchanged},
        {"fifth_server", "nameserver 1.0.0.1\nnameserver 2.0.0.2\nnameserver 3.0.0.3\n"
                         "nameserver 4.0.0.4\nnameserver 5.0.0.5\n", 4, "5.0.0.5"},
        {"other_keywords_do_not_count", "# nameserver 9.9.9.9\nsearch example.org\n"
                                        "domain example.org\nnameserver 8.8.8.8\n", 0, "8.8.8.8"},
        {"blanks_and_tabs", "  nameserver\t8.8.4.4   # resolver\n", 0, "8.8.4.4"},
        {"no_line_feed_at_the_end", "nameserver 8.8.8.8", 0, "8.8.8.8"},
        {"leading_zeros", "nameserver 010.001.000.099\n", 0, "10.1.0.99"},
        {"empty_file", "", 0, kUnchanged},
        {"keyword_without_value", "nameserver\nnameserver 8.8.8.8\n", 0, "8.8.8.8"},
        {"eleventh_line_counts", "#\n#\n#\n#\n#\n#\n#\n#\n#\n#\nnameserver 8.8.8.8\n", 0, "8.8.8.8"},
        {"twelfth_line_does_not", "#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\nnameserver 8.8.8.8\n", 0, kUnchanged},
        {"overlong_line_counts_once",
         "# " + std::string(600, 'x') + "\n#\n#\n#\n#\n#\n#\n#\n#\n#\nnameserver 8.8.8.8\n", 0,
         "8.8.8.8"},
    };
    // The resolver file depends on LAN1's address mode only.
    for (unsigned lan_mode : {0u, 1u, 2u}) {
        configure(lan_mode, DHCP, STATIC, "1");
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in LAN mode " + std::to_string(lan_mode));
            set_file("/etc/resolv.conf", c.resolv);
            EXPECT_EQ(server(c.index), c.expected);
        }
    }
}

// Servers the dotted decoding cannot read are passed over: they take no index,
// and an index they would have had finds nothing.
TEST_F(NameServers, servers_that_are_no_dotted_ipv4_are_passed_over)
{
    configure(0, DHCP, DHCP, nullptr);
    const char *not_ipv4[] = {
        "2001:db8::53", "2001:db8:0:0:0:0:0:53", "::1", "1.2.3.4.5", "1.2.3", "1.2.3.", ".1.2.3",
        "1..2.3", "1234.1.1.1", "256.1.1.1", "1.2.3.4x", "8.8.8.8/24", "dns.example.org", "-1.2.3.4",
    };
    for (const char *v : not_ipv4) {
        SCOPED_TRACE(v);
        // The refused server comes first: index 0 must already give the second line's address, and
        // index 1 must find nothing.
        set_file("/etc/resolv.conf", std::string("nameserver ") + v + "\nnameserver 192.0.2.53\n");
        EXPECT_EQ(server(0), "192.0.2.53");
        EXPECT_EQ(server(1), kUnchanged);
        // With no other server in the file, nothing is written, so a half-decoded address would
        // show as well.
        set_file("/etc/resolv.conf", std::string("nameserver ") + v + "\n");
        EXPECT_EQ(server(0), kUnchanged);
    }
}

} // namespace
