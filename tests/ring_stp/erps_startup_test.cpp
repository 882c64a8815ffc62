// Start-up: the stored ring and the four global values reach the module in
// order, with the stored timers converted from ms to tens of ms.
#include "tests/ring_stp/module_journal.h"

#include "ring_stp/erps_ring_loader.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <sys/stat.h>

namespace vorn::test {
namespace {

using ErpsStartup = UnitTest;

// The stored ERPS items of one ring (EEPROM 5214..5233).
void store_ring(unsigned vlan)
{
    set_erps(1);
    set_erpslog(1);
    set_ErpsRapsVlan(vlan);
    set_erpsrplowner(1);
    set_ErpsRplPort(2);
    set_ErpsWtr(300000);
    set_ErpsHoldoff(500);
    set_ErpsGuard(500);
    set_ErpsMel(5);
}

const std::vector<std::string> kGlobals = {"set 1221", "set 1224", "set 1223", "set 1218"};

TEST_F(ErpsStartup, stored_ring_then_the_four_global_values)
{
    store_ring(100);
    EXPECT_EQ(U_ErpsInitFromFlash(), 0u);
    auto ex = exchanges();
    ASSERT_EQ(ex.size(), 6u);
    std::vector<std::string> names = exchange_names();
    EXPECT_EQ(names, (std::vector<std::string>{"set 1220", "set 1219", "set 1221", "set 1224", "set 1223", "set 1218"}));
    EXPECT_EQ(ex[0].hex, hex("6400 01 00000000"));
    EXPECT_EQ(ex[1].hex, hex("6400 01 02 01 02 32000000 32000000 30750000 05 00 00 01 ff070000 00000000"));
    EXPECT_EQ(ex[2].hex, hex("01000000 00000000")); // log state
    EXPECT_EQ(ex[3].hex, hex("64000000 00000000")); // heartbeat 1000 ms in tens, not the log state
    EXPECT_EQ(ex[4].hex, hex("00000000 00000000")); // Uerps off
    EXPECT_EQ(ex[5].hex, hex("01000000 00000000")); // the ring protocol on

    ErpsRingRecord r;
    memset(&r, 0, sizeof r);
    r.ring_id = 100;
    ASSERT_EQ(U_ErpsGetRing(&r), 0u);
    EXPECT_EQ(r.wtr_timer, 30000u);
    EXPECT_EQ(r.ring_state, 1);
    uint32_t ms = 0;
    ASSERT_EQ(U_ErpsGetHbTxinterval(&ms), 0u);
    EXPECT_EQ(ms, 1000u);
    uint8_t log = 0;
    ASSERT_EQ(U_ErpsGetLogState(&log), 0u);
    EXPECT_EQ(log, 1);
}

TEST_F(ErpsStartup, no_stored_ring_sends_only_the_global_values)
{
    for (unsigned vlan : {0u, 4095u, 65535u}) {
        reset_unit();
        store_ring(vlan);
        set_erps(0);
        EXPECT_EQ(U_ErpsInitFromFlash(), 0u) << vlan;
        EXPECT_EQ(exchange_names(), kGlobals) << vlan;
        EXPECT_EQ(exchanges().back().hex, hex("00000000 00000000"));
    }
}

TEST_F(ErpsStartup, a_refused_ring_is_passed_over)
{
    store_ring(100);
    ASSERT_EQ(U_ErpsSetRapsVlan(100, 1), 0u);
    ASSERT_EQ(U_ErpsSetRingState(100, 1), 77u); // no ring ports yet: the module will not run it
    ASSERT_EQ(U_ErpsSetWestPort(100, 1), 0u);
    ASSERT_EQ(U_ErpsSetEastPort(100, 2), 0u);
    ASSERT_EQ(U_ErpsSetRplPort(100, 2), 0u);
    ASSERT_EQ(U_ErpsSetOwner(100, 1), 0u);
    ASSERT_EQ(U_ErpsSetRingState(100, 1), 0u);
    clear_journal();
    EXPECT_EQ(U_ErpsInitFromFlash(), 0u); // ring exists (7), ring enabled (10): both passed over
    EXPECT_EQ(exchange_names().size(), 6u);
}

TEST_F(ErpsStartup, stops_at_the_first_transport_failure)
{
    struct Row {
        const char *fault, *content;
        uint32_t code;
        size_t sent;
    };
    const Row rows[] = {
        {"raw_socket_fails", "", 10, 0},
        {"module_refuse_set", "1220", 11, 1},
        {"module_refuse_set", "1219", 11, 2},
        {"module_refuse_set", "1224", 11, 4},
        {"module_refuse_set", "1218", 11, 6},
    };
    for (const Row &row : rows) {
        reset_unit();
        store_ring(100);
        set_fault(row.fault, row.content);
        EXPECT_EQ(U_ErpsInitFromFlash(), row.code) << row.content;
        EXPECT_EQ(exchanges().size(), row.sent) << row.content;
    }
}

// The fault seen: with the EEPROM unreadable the start-up turned the ring
// protocol off (a stored 0). Nothing is sent, and the result is of the
// transport class.
TEST_F(ErpsStartup, nothing_is_sent_when_a_stored_value_cannot_be_read)
{
    store_ring(100);
    ASSERT_EQ(chmod("/dev/vorn_eeprom", 0200), 0);
    EXPECT_EQ(U_ErpsInitFromFlash(), static_cast<uint32_t>(U_ERR_SOCKET));
    EXPECT_EQ(vorn_store_status(), EACCES);
    EXPECT_TRUE(exchanges().empty());
    chmod("/dev/vorn_eeprom", 0644);
}

TEST_F(ErpsStartup, a_slot_without_a_west_port_leaves_its_bit_out)
{
    using namespace vorn::ring_stp;
    ErpsRingFields slots[kStoredRingSlots] = {};
    slots[1] = ErpsRingFields{200, 255, 2, 1, 2, 5, 0, 0, 0, 1, 0, 0};
    slots[3] = ErpsRingFields{300, 1, 255, 0, 0, 5, 0, 0, 0, 2, 1, 1};
    EXPECT_EQ(load_rings(slots, ErpsStartValues{0xFF, 0}), 0u);
    auto ex = exchanges();
    ASSERT_EQ(ex.size(), 8u);
    EXPECT_EQ(ex[0].hex, hex("c800 01 00000000"));
    EXPECT_EQ(ex[1].hex, hex("c800 00 02 01 02 05000000 00000000 00000000 00 01 00 00 fe070000 00000000"));
    EXPECT_EQ(ex[2].hex, hex("2c01 01 00000000"));
    EXPECT_EQ(ex[3].hex, hex("2c01 01 00 00 00 05000000 00000000 00000000 00 02 01 01 fd070000 00000000"));
    EXPECT_EQ(ex[4].hex, hex("ffffffff 00000000")); // an 8-bit log state, sign-extended
    ErpsRingRecord r;
    memset(&r, 0, sizeof r);
    r.ring_id = 200;
    ASSERT_EQ(U_ErpsGetRing(&r), 0u);
    EXPECT_EQ(r.west_port, 0); // never set
    EXPECT_EQ(r.east_port, 2);
}

} // namespace
} // namespace vorn::test
