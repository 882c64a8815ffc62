// The DIP switch ring replaces every ring, and its deletion walk ends even
// against a module that refuses to delete.
#include "tests/ring_stp/module_journal.h"

namespace vorn::test {
namespace {

using ErpsDipSwitch = UnitTest;

// The walk starts from id 0 and each answer overwrites r, so the id just read is the key of the
// next step. Any nonzero result ends it, so a failed read looks the same as the end of the table.
std::vector<uint16_t> ring_ids()
{
    std::vector<uint16_t> ids;
    ErpsRingRecord r;
    memset(&r, 0, sizeof r);
    while (U_ErpsGetNextRing(&r) == 0)
        ids.push_back(r.ring_id);
    return ids;
}

ErpsRingRecord dip_ring()
{
    ErpsRingRecord r;
    memset(&r, 0, sizeof r);
    r.ring_id = 4090;
    EXPECT_EQ(U_ErpsGetRing(&r), 0u);
    return r;
}

// Ring 20 and the global state are switched on, so a replacement has to cope with a running ring
// and protocol, not only idle ones. A failed ASSERT here ends this helper but not the test that
// called it.
void make_rings()
{
    for (uint16_t id : {10, 20, 4000}) {
        ASSERT_EQ(U_ErpsSetRapsVlan(id, 1), 0u);
        ASSERT_EQ(U_ErpsSetWestPort(id, 1), 0u);
        ASSERT_EQ(U_ErpsSetEastPort(id, 2), 0u);
    }
    ASSERT_EQ(U_ErpsSetRingState(20, 1), 0u);
    ASSERT_EQ(U_ErpsSetGlobalState(1), 0u);
}

TEST_F(ErpsDipSwitch, control_off_sends_nothing)
{
    make_rings();
    clear_journal();
    // Only a first argument of 1 acts; 0 and 2 still return 0. The journal was cleared after the
    // setup, so an empty one means that not even a read was sent.
    EXPECT_EQ(U_ErpsDipSwitchConfigEnable(0, 1, 1, 0, 0), 0u);
    EXPECT_EQ(U_ErpsDipSwitchConfigEnable(2, 1, 1, 0, 0), 0u);
    EXPECT_TRUE(exchanges().empty());
}

TEST_F(ErpsDipSwitch, every_ring_is_replaced_by_the_dip_ring)
{
    struct Row {
        uint8_t ring_enable, owner, hold;
        uint8_t want_owner, want_rpl, want_state, want_protocol;
    };
    // The ring and the protocol come up only with ring_enable 1 and hold 0. The owner flag alone
    // decides the RPL port: owner 1 gives 2, owner 0 gives 0, even where the ring stays disabled,
    // as in the last row.
    const Row rows[] = {
        {1, 1, 1, 1, 2, 0, 0}, // held: built but left disabled
        {1, 1, 0, 1, 2, 1, 1},
        {1, 0, 0, 0, 0, 1, 1},
        {0, 1, 0, 1, 2, 0, 0},
    };
    for (const Row &row : rows) {
        // Without the reset, ring 4090 from the row before would still be in the table.
        reset_unit();
        make_rings();
        EXPECT_EQ(U_ErpsDipSwitchConfigEnable(1, row.ring_enable, row.owner, row.hold, 7), 0u);
        EXPECT_EQ(ring_ids(), std::vector<uint16_t>{4090});
        ErpsRingRecord r = dip_ring();
        EXPECT_EQ(r.west_port, 9);
        EXPECT_EQ(r.east_port, 10);
        EXPECT_EQ(r.wtr_timer, 0u);
        EXPECT_EQ(r.owner, row.want_owner);
        EXPECT_EQ(r.rpl_port, row.want_rpl);
        EXPECT_EQ(r.ring_state, row.want_state);
        // 9 is neither state, so a read that leaves the variable untouched fails the comparison
        // below.
        uint8_t protocol = 9;
        ASSERT_EQ(U_ErpsGetGlobalState(&protocol), 0u);
        EXPECT_EQ(protocol, row.want_protocol);
        // The module's defaults of a new ring stay: guard, hold-off, MEL.
        EXPECT_EQ(r.guard_timer, 50u);
        EXPECT_EQ(r.mel, 7);
    }
}

TEST_F(ErpsDipSwitch, sequence_on_an_empty_module)
{
    EXPECT_EQ(U_ErpsDipSwitchConfigEnable(1, 1, 1, 0, 0), 0u);
    std::vector<std::string> ring_sets;
    // Reads are dropped, so the list pins the order of the changes alone.
    for (const Exchange &e : exchanges())
        if (e.dir == "set")
            ring_sets.push_back(std::to_string(e.option) + " " + e.hex);
    // The global state goes to 0 first and to 1 last, so the ring is built while the protocol is
    // off. Ring 4090 is 0x0ffa, sent low byte first as fa0f. The 40000000 record carries a timer
    // of 0: its mask bit, not its value, marks the field as set.
    const std::vector<std::string> want = {
        "1218 " + hex("00000000 00000000"),
        "1220 " + hex("fa0f 01 00000000"),
        "1218 " + hex("00000000 00000000"),
        "1219 " + hex("fa0f 09 00 00 00 00000000 00000000 00000000 00 00 00 00 01000000 00000000"),
        "1219 " + hex("fa0f 00 0a 00 00 00000000 00000000 00000000 00 00 00 00 02000000 00000000"),
        "1219 " + hex("fa0f 00 00 00 00 00000000 00000000 00000000 00 00 00 00 40000000 00000000"),
        "1219 " + hex("fa0f 00 00 01 00 00000000 00000000 00000000 00 00 00 00 04000000 00000000"),
        "1219 " + hex("fa0f 00 00 00 02 00000000 00000000 00000000 00 00 00 00 08000000 00000000"),
        "1219 " + hex("fa0f 00 00 00 00 00000000 00000000 00000000 00 00 00 01 00040000 00000000"),
        "1218 " + hex("01000000 00000000"),
    };
    EXPECT_EQ(ring_sets, want);
}

TEST_F(ErpsDipSwitch, the_deletion_walk_ends_against_a_module_that_refuses)
{
    make_rings();
    set_fault("erps_refuse_delete");
    clear_journal();
    EXPECT_EQ(U_ErpsDipSwitchConfigEnable(1, 1, 1, 0, 0), 0u);
    int deletions = 0;
    // Digits 4 and 5 are the third byte, after the two-byte ring id: 00 deletes and 01 creates, so
    // the creation of ring 4090 is not counted.
    for (const Exchange &e : exchanges())
        if (e.dir == "set" && e.option == 1220 && e.hex.substr(4, 2) == "00")
            ++deletions;
    EXPECT_EQ(deletions, 3); // one attempt per ring, then the walk moves past it
    EXPECT_EQ(ring_ids(), (std::vector<uint16_t>{10, 20, 4000, 4090}));
}

TEST_F(ErpsDipSwitch, a_ring_that_stays_does_not_keep_the_others)
{
    make_rings();
    // The fault names one ring, so 20 and 4000 must still go after the attempt on 10 has failed.
    set_fault("erps_refuse_delete", "10");
    EXPECT_EQ(U_ErpsDipSwitchConfigEnable(1, 0, 0, 0, 0), 0u);
    EXPECT_EQ(ring_ids(), (std::vector<uint16_t>{10, 4090}));
}

} // namespace
} // namespace vorn::test
