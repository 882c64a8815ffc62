// The four global ring values and the yes/no usage queries.
#include "tests/ring_stp/module_journal.h"

namespace vorn::test {
namespace {

using ErpsValues = UnitTest;

// The step of 10 ms is checked before the range of 50 to 10000: 45 breaks both rules and gives
// 103, while 40 breaks only the range and gives 104. Accepted values are sent in tens of ms, so
// 10000 becomes 1000, or 0x3E8, sent as e8030000.
TEST_F(ErpsValues, heartbeat_interval_bounds_and_units)
{
    struct Row {
        uint32_t ms, code;
        const char *sent; // the record of set 1224, or nullptr for nothing sent
    };
    const Row rows[] = {
        {45, 103, nullptr},  {40, 104, nullptr},          {0, 104, nullptr},
        {50, 0, "05000000 00000000"}, {10000, 0, "e8030000 00000000"}, {10010, 104, nullptr},
        {4294967295u, 103, nullptr},
    };
    for (const Row &row : rows) {
        clear_journal();
        EXPECT_EQ(U_ErpsSetBhTxInterval(row.ms), row.code) << row.ms;
        auto ex = exchanges();
        if (row.sent == nullptr) {
            EXPECT_TRUE(ex.empty()) << row.ms;
        } else {
            ASSERT_EQ(ex.size(), 1u);
            EXPECT_EQ(ex[0].option, 1224);
            EXPECT_EQ(ex[0].hex, hex(row.sent));
        }
    }
    // Reading back multiplies by ten again, so 50 goes out as 5 and returns as 50. The read has an
    // option number of its own, 1230, not the 1224 of the write.
    uint32_t ms = 0;
    ASSERT_EQ(U_ErpsSetBhTxInterval(50), 0u);
    ASSERT_EQ(U_ErpsGetHbTxinterval(&ms), 0u);
    EXPECT_EQ(ms, 50u);
    EXPECT_EQ(exchanges().back().option, 1230);
}

// 0x80 taken as a signed byte is -128, which widens to 0xFFFFFF80 and is sent as 80ffffff. The
// getters hand back byte 0 alone, so the caller sees 0x80 again and the extension bytes do not
// show.
TEST_F(ErpsValues, eight_bit_values_are_sign_extended_and_read_back_from_byte_0)
{
    struct Row {
        uint32_t (*set)(uint8_t);
        uint32_t (*get)(uint8_t *);
        int set_option, get_option;
    };
    const Row rows[] = {
        {U_ErpsSetLogState, U_ErpsGetLogState, 1221, 1226},
        {U_ErpsSetSunRingState, U_ErpsGetSunRingState, 1222, 1228},
        {U_ErpsSetUerpsState, U_ErpsGetUerpsState, 1223, 1229},
    };
    for (const Row &row : rows) {
        clear_journal();
        EXPECT_EQ(row.set(0x80), 0u);
        uint8_t v = 0;
        EXPECT_EQ(row.get(&v), 0u);
        EXPECT_EQ(v, 0x80);
        auto ex = exchanges();
        ASSERT_EQ(ex.size(), 2u);
        EXPECT_EQ(ex[0].option, row.set_option);
        EXPECT_EQ(ex[0].hex, hex("80ffffff 00000000"));
        EXPECT_EQ(ex[1].option, row.get_option);
        EXPECT_EQ(row.set(1), 0u);
        EXPECT_EQ(row.get(&v), 0u);
        EXPECT_EQ(v, 1);
    }
}

// A status in the module's answer, here 9, does not make a setter fail; only a failed exchange
// does, with 11 for a refused set and 10 for no socket. A getter that fails must leave the
// caller's variable as it was, hence the 42 checked after each failure.
TEST_F(ErpsValues, setters_ignore_the_answer_and_getters_keep_the_value_on_failure)
{
    set_fault("module_status", "set 1221 9");
    EXPECT_EQ(U_ErpsSetLogState(1), 0u);
    set_fault("module_refuse_set", "1222");
    EXPECT_EQ(U_ErpsSetSunRingState(1), 11u);
    set_fault("module_refuse_get", "1226 1230");
    uint8_t v = 42;
    EXPECT_EQ(U_ErpsGetLogState(&v), 12u);
    EXPECT_EQ(v, 42);
    uint32_t ms = 42;
    EXPECT_EQ(U_ErpsGetHbTxinterval(&ms), 12u);
    EXPECT_EQ(ms, 42u);
    set_fault("raw_socket_fails");
    EXPECT_EQ(U_ErpsGetUerpsState(&v), 10u);
    EXPECT_EQ(U_ErpsSetBhTxInterval(100), 10u);
    EXPECT_EQ(v, 42);
}

// An answer of 2 is nonzero but still counts as no (71). Option numbers are separate for each
// direction: get 1222 asks about a VLAN, while set 1222 writes the Sun ring state. VLAN 301 is
// 0x12D, sent as 2d01.
TEST_F(ErpsValues, vlan_used_is_yes_only_for_an_answer_of_exactly_1)
{
    ASSERT_EQ(U_ErpsSetRapsVlan(300, 1), 0u);
    EXPECT_EQ(U_ErpsIsVlanUsed(300), 70u);
    EXPECT_EQ(U_ErpsIsVlanUsed(301), 71u);
    EXPECT_EQ(exchanges().back().hex, hex("2d010000 00000000"));
    set_fault("module_value", "1222 02000000");
    EXPECT_EQ(U_ErpsIsVlanUsed(300), 71u);
    set_fault("module_refuse_get", "1222");
    EXPECT_EQ(U_ErpsIsVlanUsed(300), 12u);
}

// Port 2 of the ring record is logical port 1, which is bit 1 of the mask. A mask with port 0
// alone therefore misses the ring, and adding port 1 gives 3 and a match.
TEST_F(ErpsValues, ports_and_trunks_used)
{
    ASSERT_EQ(U_ErpsSetRapsVlan(300, 1), 0u);
    ASSERT_EQ(U_ErpsSetEastPort(300, 2), 0u); // logical port 1
    LPortMask mask;
    U_LPortMaskClrAll(&mask);
    U_LPortMaskSetPort(&mask, 0);
    EXPECT_EQ(U_ErpsIsPortsUsed(&mask), 71u);
    U_LPortMaskSetPort(&mask, 1);
    clear_journal();
    EXPECT_EQ(U_ErpsIsPortsUsed(&mask), 70u);
    EXPECT_EQ(exchanges()[0].hex, hex("03000000 00000000"));

    struct Row {
        uint8_t trunk;
        const char *mask;
        uint32_t code;
    };
    // Trunks 254 and 255 become bits 0 and 1 of the mask; the ring's port is bit 1, so only 255 is
    // in use. The other trunk numbers tested give an empty mask, which is still sent and answered
    // with no.
    const Row rows[] = {{0, "00000000", 71}, {253, "00000000", 71}, {254, "01000000", 71}, {255, "02000000", 70}};
    for (const Row &row : rows) {
        clear_journal();
        EXPECT_EQ(U_ErpsIsTrunkUsed(row.trunk), row.code) << int(row.trunk);
        auto ex = exchanges();
        ASSERT_EQ(ex.size(), 1u);
        EXPECT_EQ(ex[0].option, 1223);
        EXPECT_EQ(ex[0].hex, hex(row.mask) + "00000000") << int(row.trunk);
    }
}

// The record for this query is a single byte, unlike the eight bytes of the other queries here. A
// refused exchange gives 12, so callers must not treat every result other than 70 as "disabled".
TEST_F(ErpsValues, erps_enable_reads_one_byte)
{
    EXPECT_EQ(U_ErpsIsErpsEnable(), 71u);
    EXPECT_EQ(exchanges()[0].hex, "00");
    ASSERT_EQ(U_ErpsSetGlobalState(1), 0u);
    EXPECT_EQ(U_ErpsIsErpsEnable(), 70u);
    set_fault("module_refuse_get", "1224");
    EXPECT_EQ(U_ErpsIsErpsEnable(), 12u);
}

} // namespace
} // namespace vorn::test
