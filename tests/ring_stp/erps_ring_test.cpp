// Creating, changing, reading and walking rings, checked against what the
// simulated module received and what its ring table holds.
#include "tests/ring_stp/module_journal.h"

#include <stddef.h>

namespace vorn::test {
namespace {

using ErpsRing = UnitTest;

TEST_F(ErpsRing, record_is_packed_with_the_documented_offsets)
{
    // The timers sit at offsets 6, 10 and 14, which are not multiples of four. With natural
    // alignment the compiler would pad before guard_timer and shift every later member, and this
    // would then fail to compile.
    static_assert(sizeof(ErpsRingRecord) == 33, "33 bytes");
    static_assert(offsetof(ErpsRingRecord, guard_timer) == 6 && offsetof(ErpsRingRecord, holdoff_timer) == 10 &&
                      offsetof(ErpsRingRecord, wtr_timer) == 14 && offsetof(ErpsRingRecord, mel) == 18 &&
                      offsetof(ErpsRingRecord, ring_state) == 21 && offsetof(ErpsRingRecord, module_area) == 22,
                  "offsets");
    // A record at an odd address inside a buffer, filled through its members.
    unsigned char buffer[40];
    // The fill shows stray writes: the record covers bytes 1 to 33, so byte 0 must still be 0xEE
    // at the end.
    memset(buffer, 0xEE, sizeof buffer);
    ErpsRingRecord *r = reinterpret_cast<ErpsRingRecord *>(buffer + 1);
    // Values with distinct bytes expose the byte order: 0x0FFE is stored as fe 0f, and the 72000
    // below, which is 0x11940, as 40 19 01 00.
    r->ring_id = 0x0FFE;
    r->west_port = 255;
    r->east_port = 2;
    r->owner = 1;
    r->rpl_port = 2;
    r->guard_timer = 0x11223344;
    r->holdoff_timer = 100;
    r->wtr_timer = 72000;
    r->mel = 7;
    r->virtual_channel = 1;
    r->propagate_tc = 1;
    r->ring_state = 0;
    // Two digits for each of the 22 bytes before module_area, plus the terminator. Each snprintf
    // writes its own terminator, which the next one overwrites. module_area was never filled, so
    // it is not compared.
    char text[2 * 22 + 1];
    for (int i = 0; i < 22; ++i)
        snprintf(text + 2 * i, 3, "%02x", buffer[1 + i]);
    EXPECT_EQ(text, hex("fe0f ff 02 01 02 44332211 64000000 40190100 07 01 01 00"));
    EXPECT_EQ(buffer[0], 0xEE);
}

TEST_F(ErpsRing, create_sends_the_vlan_record_and_reads_the_ring_back)
{
    EXPECT_EQ(U_ErpsSetRapsVlan(0x0102, 1), 0u);
    auto ex = exchanges();
    ASSERT_EQ(ex.size(), 2u);
    EXPECT_EQ(ex[0].dir + " " + std::to_string(ex[0].option), "set 1220");
    EXPECT_EQ(ex[0].hex, hex("0201 01 00000000"));
    EXPECT_EQ(ex[1].dir + " " + std::to_string(ex[1].option), "get 1219");
    // 74 digits are 37 bytes, four more than the 33-byte record. Only the ring id is filled in the
    // request; the rest is zero.
    EXPECT_EQ(ex[1].hex, "0201" + std::string(70, '0'));
}

TEST_F(ErpsRing, delete_reads_nothing_back)
{
    ASSERT_EQ(U_ErpsSetRapsVlan(100, 1), 0u);
    clear_journal();
    EXPECT_EQ(U_ErpsSetRapsVlan(100, 0), 0u);
    // Creation is followed by a read of the ring, deletion is not. The 73 below confirms that the
    // ring is gone.
    EXPECT_EQ(exchange_names(), std::vector<std::string>{"set 1220"});
    ErpsRingRecord r = plain_ring(100);
    EXPECT_EQ(U_ErpsGetRing(&r), 73u);
}

TEST_F(ErpsRing, vlan_refusals_map_to_their_codes)
{
    ASSERT_EQ(U_ErpsSetRapsVlan(100, 1), 0u);
    EXPECT_EQ(U_ErpsSetRapsVlan(100, 1), 80u);  // exists
    EXPECT_EQ(U_ErpsSetRapsVlan(200, 0), 73u);  // no such ring
    EXPECT_EQ(U_ErpsSetRapsVlan(0, 1), 72u);    // no such VLAN: no code of its own here
    // Ids 101 to 107 add seven rings to ring 100, which makes eight. The refused calls above took
    // no place in the table, so 300 is the ninth.
    for (uint16_t id = 101; id < 100 + 8; ++id)
        ASSERT_EQ(U_ErpsSetRapsVlan(id, 1), 0u);
    EXPECT_EQ(U_ErpsSetRapsVlan(300, 1), 81u);  // the ninth ring: table full
}

TEST_F(ErpsRing, single_field_setters_send_one_field_bit_each)
{
    ASSERT_EQ(U_ErpsSetRapsVlan(0x0102, 1), 0u);
    // The setters take different arguments, so each call is wrapped in a lambda without captures,
    // which converts to the plain function pointer in the row.
    struct Row {
        const char *name;
        uint32_t (*call)();
        const char *fields; // bytes 2-21, then the mask
    };
    // Guard and hold-off times are given in milliseconds and sent in units of 10 ms, rounded down:
    // 15 becomes 1, 9 becomes 0 and 1000 becomes 100 (0x64). The WTR value goes out unscaled, 15
    // as 0f.
    const Row rows[] = {
        {"west", [] { return U_ErpsSetWestPort(0x0102, 1); }, "01 00 00 00 00000000 00000000 00000000 00 00 00 00 01000000"},
        {"east", [] { return U_ErpsSetEastPort(0x0102, 2); }, "00 02 00 00 00000000 00000000 00000000 00 00 00 00 02000000"},
        {"owner", [] { return U_ErpsSetOwner(0x0102, 1); }, "00 00 01 00 00000000 00000000 00000000 00 00 00 00 04000000"},
        {"rpl", [] { return U_ErpsSetRplPort(0x0102, 2); }, "00 00 00 02 00000000 00000000 00000000 00 00 00 00 08000000"},
        {"guard 15 ms", [] { return U_ErpsSetGuardTimer(0x0102, 15); }, "00 00 00 00 01000000 00000000 00000000 00 00 00 00 10000000"},
        {"guard 9 ms", [] { return U_ErpsSetGuardTimer(0x0102, 9); }, "00 00 00 00 00000000 00000000 00000000 00 00 00 00 10000000"},
        {"holdoff 1000 ms", [] { return U_ErpsSetHoldoffTimer(0x0102, 1000); }, "00 00 00 00 00000000 64000000 00000000 00 00 00 00 20000000"},
        {"wtr 15", [] { return U_ErpsSetWtrTimer(0x0102, 15); }, "00 00 00 00 00000000 00000000 0f000000 00 00 00 00 40000000"},
        {"mel", [] { return U_ErpsSetMel(0x0102, 3); }, "00 00 00 00 00000000 00000000 00000000 03 00 00 00 80000000"},
        {"channel", [] { return U_ErpsSetVirtualChannelPort(0x0102, 1); }, "00 00 00 00 00000000 00000000 00000000 00 01 00 00 00010000"},
        {"tc", [] { return U_ErpsSetPropagateTc(0x0102, 1); }, "00 00 00 00 00000000 00000000 00000000 00 00 01 00 00020000"},
    };
    for (const Row &row : rows) {
        // Clearing for each row makes ex[0] that row's own change and ex[1] its read-back.
        clear_journal();
        EXPECT_EQ(row.call(), 0u) << row.name;
        auto ex = exchanges();
        ASSERT_EQ(ex.size(), 2u) << row.name;
        EXPECT_EQ(ex[0].option, 1219) << row.name;
        EXPECT_EQ(ex[0].hex, "0201" + hex(row.fields) + "00000000") << row.name;
        EXPECT_EQ(ex[1].dir + " " + std::to_string(ex[1].option), "get 1219") << row.name;
    }
    // Each request carried zeros in the fields it did not name. All the values standing together
    // here show that the module applied only the masked field. The guard timer is 0 because the 9
    // ms row ran after the 15 ms one.
    ErpsRingRecord r;
    memset(&r, 0, sizeof r);
    r.ring_id = 0x0102;
    ASSERT_EQ(U_ErpsGetRing(&r), 0u);
    EXPECT_EQ(r.west_port, 1);
    EXPECT_EQ(r.east_port, 2);
    EXPECT_EQ(r.owner, 1);
    EXPECT_EQ(r.rpl_port, 2);
    EXPECT_EQ(r.guard_timer, 0u);
    EXPECT_EQ(r.holdoff_timer, 100u);
    EXPECT_EQ(r.wtr_timer, 15u);
    EXPECT_EQ(r.mel, 3);
    EXPECT_EQ(r.virtual_channel, 1);
    EXPECT_EQ(r.propagate_tc, 1);
}

TEST_F(ErpsRing, single_field_refusals_map_per_setter)
{
    EXPECT_EQ(U_ErpsSetOwner(77, 1), 73u); // no such ring
    ASSERT_EQ(U_ErpsSetRapsVlan(77, 1), 0u);
    ASSERT_EQ(U_ErpsSetWestPort(77, 1), 0u);
    // The clash needs a west port already set to 1; a different port number is then accepted.
    EXPECT_EQ(U_ErpsSetEastPort(77, 1), 76u); // the other ring port
    ASSERT_EQ(U_ErpsSetEastPort(77, 2), 0u);
    // Enabling comes after both ports are set, because an enabled ring refuses field and port
    // changes with 83, as the next two calls show.
    ASSERT_EQ(U_ErpsSetRingState(77, 1), 0u);
    EXPECT_EQ(U_ErpsSetMel(77, 1), 83u); // the ring is enabled
    EXPECT_EQ(U_ErpsSetWestPort(77, 1), 83u);

    struct Row {
        uint32_t status;
        uint32_t field_code, port_code, state_code;
    };
    // The same module status can mean different things to different setters: 4 gives 72 for a
    // plain field but 76 for a port or the ring state, and 5 has a code of its own only for the
    // ring state. Statuses without a mapping, such as 3, fall back to 72. 0x10002 checks that the
    // whole 32-bit status counts: cut to 16 bits it would be 2 and give 73.
    const Row rows[] = {
        {2, 73, 73, 73},   {4, 72, 76, 76},   {5, 72, 72, 75},   {6, 72, 72, 77},  {9, 72, 72, 82},
        {10, 83, 83, 72},  {11, 72, 72, 87},  {12, 72, 72, 88},  {13, 72, 72, 89}, {15, 72, 72, 102},
        {3, 72, 72, 72},   {0x10002, 72, 72, 72},
    };
    for (const Row &row : rows) {
        set_fault("module_status", "set 1219 " + std::to_string(row.status));
        clear_journal();
        EXPECT_EQ(U_ErpsSetMel(77, 1), row.field_code) << row.status;
        EXPECT_EQ(U_ErpsSetWestPort(77, 1), row.port_code) << row.status;
        EXPECT_EQ(U_ErpsSetRingState(77, 0), row.state_code) << row.status;
        // A refused change is not read back, so each of the three calls leaves a single exchange.
        EXPECT_EQ(exchange_names(), (std::vector<std::string>{"set 1219", "set 1219", "set 1219"}));
    }
    // 102 can be returned as a code but has no message text of its own.
    EXPECT_STREQ(U_ErrGetMsg(102), "unknown error");
}

TEST_F(ErpsRing, read_back_failure_is_the_result_though_the_change_took_effect)
{
    ASSERT_EQ(U_ErpsSetRapsVlan(5, 1), 0u);
    set_fault("module_refuse_get", "1219");
    // The set is accepted and only the read after it fails, so a caller must not take 12 to mean
    // that nothing changed.
    EXPECT_EQ(U_ErpsSetMel(5, 2), 12u);
    clear_fault("module_refuse_get");
    ErpsRingRecord r = plain_ring(5);
    ASSERT_EQ(U_ErpsGetRing(&r), 0u);
    EXPECT_EQ(r.mel, 2);
}

TEST_F(ErpsRing, transport_failures)
{
    // Each stage has its own code: 10 when the socket fails, 11 when a set is refused and 12 when
    // a get is refused. Creating a ring and changing a field share them.
    set_fault("raw_socket_fails");
    EXPECT_EQ(U_ErpsSetRapsVlan(5, 1), 10u);
    EXPECT_EQ(U_ErpsSetMel(5, 1), 10u);
    clear_fault("raw_socket_fails");
    set_fault("module_refuse_set");
    EXPECT_EQ(U_ErpsSetRapsVlan(5, 1), 11u);
    EXPECT_EQ(U_ErpsSetMel(5, 1), 11u);
    clear_fault("module_refuse_set");
    // The ring is created before reads are refused, since creation ends with a read of its own.
    ASSERT_EQ(U_ErpsSetRapsVlan(5, 1), 0u);
    set_fault("module_refuse_get");
    ErpsRingRecord r = plain_ring(5);
    EXPECT_EQ(U_ErpsGetRing(&r), 12u);
    EXPECT_EQ(U_ErpsGetNextRing(&r), 12u);
}

TEST_F(ErpsRing, failed_read_leaves_the_record_alone)
{
    ErpsRingRecord r = plain_ring(9);
    ErpsRingRecord before = r;
    // Ring 9 does not exist yet. The comparison covers the whole packed record, so not one byte of
    // the caller's copy may change on failure.
    EXPECT_EQ(U_ErpsGetRing(&r), 73u);
    EXPECT_EQ(memcmp(&r, &before, sizeof r), 0);
    ASSERT_EQ(U_ErpsSetRapsVlan(9, 1), 0u);
    // Ring 9 exists by now, so 73 from a read does not prove that the ring is missing.
    set_fault("module_status", "get 1219 1");
    EXPECT_EQ(U_ErpsGetRing(&r), 73u); // any nonzero status
    EXPECT_EQ(memcmp(&r, &before, sizeof r), 0);
}

TEST_F(ErpsRing, walk_from_id_0_yields_every_ring_once_in_order)
{
    // The ids are created out of order, so the ascending result comes from the walk and not from
    // the order of creation.
    const uint16_t ids[] = {4094, 7, 300, 1, 4090};
    for (uint16_t id : ids)
        ASSERT_EQ(U_ErpsSetRapsVlan(id, 1), 0u);
    // A value that differs from the default shows that the walk returns whole records, not just
    // ids.
    ASSERT_EQ(U_ErpsSetMel(300, 4), 0u);
    std::vector<uint16_t> seen;
    ErpsRingRecord r;
    memset(&r, 0, sizeof r);
    clear_journal();
    while (U_ErpsGetNextRing(&r) == 0) {
        seen.push_back(r.ring_id);
        if (r.ring_id == 300) {
            EXPECT_EQ(r.mel, 4);
        }
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{1, 7, 300, 4090, 4094}));
    auto ex = exchanges();
    // Five rings take six requests: the last one, sent with id 4094 (fe0f), finds no further ring
    // and ends the loop.
    ASSERT_EQ(ex.size(), 6u);
    EXPECT_EQ(ex[0].hex, std::string(74, '0')); // the walk starts from ring id 0
    EXPECT_EQ(ex[5].hex.substr(0, 4), "fe0f");
}

TEST_F(ErpsRing, global_state_on_and_off)
{
    uint8_t state = 9;
    EXPECT_EQ(U_ErpsSetGlobalState(1), 0u);
    ASSERT_EQ(U_ErpsGetGlobalState(&state), 0u);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(U_ErpsIsErpsEnable(), 70u);
    EXPECT_EQ(U_ErpsSetGlobalState(0), 0u);
    EXPECT_EQ(U_ErpsIsErpsEnable(), 71u);
    auto ex = exchanges();
    ASSERT_GE(ex.size(), 2u);
    // The first exchange is the spanning-tree query that precedes each change of the global state,
    // so the set is at index 1.
    EXPECT_EQ(ex[1].dir + " " + std::to_string(ex[1].option), "set 1218");
    EXPECT_EQ(ex[1].hex, hex("01000000 00000000"));
    clear_journal();
    // The one-byte argument is widened as a signed value: 0xFF becomes -1 and is sent as ffffffff.
    EXPECT_EQ(U_ErpsSetGlobalState(0xFF), 0u); // sign-extended
    EXPECT_EQ(exchanges().back().hex, hex("ffffffff 00000000"));
    set_fault("module_status", "set 1218 4");
    EXPECT_EQ(U_ErpsSetGlobalState(1), 72u);
    set_fault("module_refuse_get", "1218");
    // Back to a value that is neither on nor off, to show that a failed read does not write to the
    // caller's variable.
    state = 9;
    EXPECT_EQ(U_ErpsGetGlobalState(&state), 12u);
    EXPECT_EQ(state, 9);
}

TEST_F(ErpsRing, global_state_is_refused_while_spanning_tree_is_on)
{
    // With spanning tree on, switching ERPS off is refused as well as switching it on. The journal
    // holds only the two queries, so neither request reached the module as a set.
    ASSERT_EQ(U_StpSetEbl(1), 0u);
    clear_journal();
    EXPECT_EQ(U_ErpsSetGlobalState(1), 91u);
    EXPECT_EQ(U_ErpsSetGlobalState(0), 91u);
    EXPECT_EQ(exchange_names(), (std::vector<std::string>{"get 1269", "get 1269"}));
    // A spanning-tree query that fails reads no flag: the module decides.
    set_fault("module_refuse_get", "1269");
    clear_journal();
    // Spanning tree is still on here, yet the call succeeds: 91 comes from the flag the query
    // reads, and without an answer the set is sent.
    EXPECT_EQ(U_ErpsSetGlobalState(1), 0u);
    EXPECT_EQ(exchange_names(), (std::vector<std::string>{"get 1269", "set 1218"}));
}

} // namespace
} // namespace vorn::test
