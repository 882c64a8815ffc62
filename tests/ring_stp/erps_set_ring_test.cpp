// Writing a whole ring: validation with nothing sent, and the exchanges for
// each requested and each current ring state.
#include "tests/ring_stp/module_journal.h"

namespace vorn::test {
namespace {

using ErpsSetRing = UnitTest;

// One row changes a ring that is otherwise valid and names the code U_ErpsSetRing must return,
// where 0 means accepted. The edits capture nothing, so they convert to plain function pointers
// and the table can stay const data.
struct Case {
    const char *name;
    void (*edit)(ErpsRingRecord &);
    uint32_t code;
};

// Rows with two wrong fields fix the order of the checks: the code returned belongs to the field
// tested first. Together they give ring id (92), guard (95), hold-off (96), WTR (97), MEL (98),
// ports (99). "WTR and MEL wrong" expects 97, for example, so WTR is judged before MEL. The other
// rows sit on either side of each limit, such as guard 200 accepted and 201 refused.
const Case kValidation[] = {
    {"ring id 4094", [](ErpsRingRecord &r) { r.ring_id = 4094; }, 0},
    {"ring id 4095", [](ErpsRingRecord &r) { r.ring_id = 4095; }, 92},
    {"ring id 0", [](ErpsRingRecord &r) { r.ring_id = 0; }, 92},
    {"ring id and guard wrong", [](ErpsRingRecord &r) { r.ring_id = 0; r.guard_timer = 0; }, 92},
    {"guard 1", [](ErpsRingRecord &r) { r.guard_timer = 1; }, 0},
    {"guard 200", [](ErpsRingRecord &r) { r.guard_timer = 200; }, 0},
    {"guard 201", [](ErpsRingRecord &r) { r.guard_timer = 201; }, 95},
    {"guard 0", [](ErpsRingRecord &r) { r.guard_timer = 0; }, 95},
    {"guard and hold-off wrong", [](ErpsRingRecord &r) { r.guard_timer = 0; r.holdoff_timer = 1001; }, 95},
    {"hold-off 0", [](ErpsRingRecord &r) { r.holdoff_timer = 0; }, 0},
    {"hold-off 1000", [](ErpsRingRecord &r) { r.holdoff_timer = 1000; }, 0},
    {"hold-off 1001", [](ErpsRingRecord &r) { r.holdoff_timer = 1001; }, 96},
    {"hold-off and WTR wrong", [](ErpsRingRecord &r) { r.holdoff_timer = 1001; r.wtr_timer = 72001; }, 96},
    {"WTR 72000", [](ErpsRingRecord &r) { r.wtr_timer = 72000; }, 0},
    {"WTR 72001", [](ErpsRingRecord &r) { r.wtr_timer = 72001; }, 97},
    {"WTR and MEL wrong", [](ErpsRingRecord &r) { r.wtr_timer = 0xFFFFFFFF; r.mel = 8; }, 97},
    {"MEL 7", [](ErpsRingRecord &r) { r.mel = 7; }, 0},
    {"MEL 8", [](ErpsRingRecord &r) { r.mel = 8; }, 98},
    {"MEL and port wrong", [](ErpsRingRecord &r) { r.mel = 8; r.west_port = 0; }, 98},
    {"west channel, west 255", [](ErpsRingRecord &r) { r.virtual_channel = 1; r.west_port = 255; }, 0},
    {"west channel, west 1", [](ErpsRingRecord &r) { r.virtual_channel = 1; r.west_port = 1; }, 99},
    {"no channel, west 255", [](ErpsRingRecord &r) { r.west_port = 255; }, 99},
    {"west 0", [](ErpsRingRecord &r) { r.west_port = 0; }, 99},
    {"west 3", [](ErpsRingRecord &r) { r.west_port = 3; }, 99},
    {"east channel, east 255", [](ErpsRingRecord &r) { r.virtual_channel = 2; r.east_port = 255; r.rpl_port = 1; }, 0},
    {"east channel, east 2", [](ErpsRingRecord &r) { r.virtual_channel = 2; }, 99},
    {"channel 3 counts as none", [](ErpsRingRecord &r) { r.virtual_channel = 3; r.east_port = 255; }, 99},
    {"east 3", [](ErpsRingRecord &r) { r.east_port = 3; }, 99},
    {"owner, RPL, TC and state unchecked", [](ErpsRingRecord &r) { r.owner = 9; r.rpl_port = 9; r.propagate_tc = 9; }, 0},
};

TEST_F(ErpsSetRing, validation_order_and_boundaries)
{
    for (const Case &c : kValidation) {
        reset_unit();
        ErpsRingRecord r = plain_ring(c.name[0] == 'r' ? 4094 : 100);
        c.edit(r);
        // Only accepted rows need the ring to exist, because their call goes on to query the
        // module and would end in 73 without it. Rejected rows leave it uncreated and must still
        // give their own code, so validation has to come before that query. The id is read after
        // the edit, so the ring created is the one being written.
        if (c.code == 0) {
            ASSERT_EQ(U_ErpsSetRapsVlan(r.ring_id, 1), 0u) << c.name;
        }
        // Drops the exchange that created the ring, so the emptiness check below sees only what
        // U_ErpsSetRing sent.
        clear_journal();
        EXPECT_EQ(U_ErpsSetRing(&r), c.code) << c.name;
        if (c.code != 0) {
            EXPECT_TRUE(exchanges().empty()) << c.name << ": something was sent";
        }
    }
}

// Two independent additions to a base sequence of query, write, query. Asking for state 1 puts a
// get 1225 in front, and a ring already in state 1 gets an extra set 1219 before the full write.
// The 1 to 1 row has both.
TEST_F(ErpsSetRing, sequence_for_each_requested_and_current_state)
{
    struct Row {
        uint8_t current, requested;
        std::vector<std::string> sequence;
    };
    const Row rows[] = {
        {0, 0, {"get 1219", "set 1219", "get 1219"}},
        {0, 1, {"get 1225", "get 1219", "set 1219", "get 1219"}},
        {1, 0, {"get 1219", "set 1219", "set 1219", "get 1219"}},
        {1, 1, {"get 1225", "get 1219", "set 1219", "set 1219", "get 1219"}},
    };
    for (const Row &row : rows) {
        reset_unit();
        ASSERT_EQ(U_ErpsSetRapsVlan(100, 1), 0u);
        ErpsRingRecord r = plain_ring(100);
        // The first call brings the ring into its current state and the second, after the journal
        // is cleared, makes the transition under test.
        r.ring_state = row.current;
        ASSERT_EQ(U_ErpsSetRing(&r), 0u);
        clear_journal();
        r.ring_state = row.requested;
        // These differ from the 7 and 500 of plain_ring, so the values read back at the end can
        // only come from the second write.
        r.mel = 3;
        r.wtr_timer = 72000;
        EXPECT_EQ(U_ErpsSetRing(&r), 0u);
        EXPECT_EQ(exchange_names(), row.sequence) << int(row.current) << "->" << int(row.requested);
        auto ex = exchanges();
        // The full write carries bytes 0-21 and every field bit.
        const std::string full = hex("6400 01 02 01 02 32000000 00000000 40190100 03 00 00") +
                                 (row.requested ? "01" : "00") + hex("ff070000 00000000");
        // Each sequence ends in a get, which makes the last write the second entry from the end.
        // Numbers are little-endian: 6400 is ring 100, 32000000 is guard 50, 40190100 is 0x11940
        // or 72000, and ff070000 is 0x7FF, eleven field bits. The state is the byte just before
        // those bits.
        EXPECT_EQ(ex[ex.size() - 2].hex, full);
        // A running ring is first sent a record with state 0 and only bit 10 (0x400) set, so its
        // other zero fields are not marked for writing. It must stand directly before the full
        // write.
        if (row.current == 1) {
            EXPECT_EQ(ex[ex.size() - 3].hex, hex("6400 00 00 00 00 00000000 00000000 00000000 00 00 00 00 00040000 00000000"));
        }
        // The get 1225 carries the complete new record, so the module can refuse to run the ring
        // before its stored settings are touched.
        if (row.requested == 1) {
            EXPECT_EQ(ex[0].hex, full);
        }
        ErpsRingRecord back;
        // Only the ring id is filled in, as the key for the lookup; the zeros elsewhere keep
        // leftover values from passing the checks below.
        memset(&back, 0, sizeof back);
        back.ring_id = 100;
        ASSERT_EQ(U_ErpsGetRing(&back), 0u);
        EXPECT_EQ(back.ring_state, row.requested);
        EXPECT_EQ(back.mel, 3);
        EXPECT_EQ(back.wtr_timer, 72000u);
    }
}

// The record itself is valid, so 73 comes from the module's answer to the first query, and no
// write may follow it.
TEST_F(ErpsSetRing, a_ring_not_created_fails_at_the_query)
{
    ErpsRingRecord r = plain_ring(100);
    EXPECT_EQ(U_ErpsSetRing(&r), 73u);
    EXPECT_EQ(exchange_names(), std::vector<std::string>{"get 1219"});
}

// Each of these records passes the library's own field checks and is refused only once the module
// is asked. A port used on both sides, for instance, is 1 and 1, and each number is valid alone.
TEST_F(ErpsSetRing, module_refusals_from_its_ring_table)
{
    struct Row {
        const char *name;
        void (*edit)(ErpsRingRecord &);
        uint32_t code;
    };
    const Row rows[] = {
        {"same port both sides", [](ErpsRingRecord &r) { r.east_port = 1; }, 76},
        {"owner without RPL", [](ErpsRingRecord &r) { r.rpl_port = 0; r.ring_state = 1; }, 75},
        {"channel is the RPL", [](ErpsRingRecord &r) { r.virtual_channel = 1; r.west_port = 255; r.rpl_port = 1; }, 89},
        {"no such VLAN when run", [](ErpsRingRecord &r) { r.ring_state = 1; }, 82},
    };
    for (const Row &row : rows) {
        reset_unit();
        ASSERT_EQ(U_ErpsSetRapsVlan(100, 1), 0u);
        if (row.code == 82)
            set_fault("erps_vlan_missing", "100");
        ErpsRingRecord r = plain_ring(100);
        row.edit(r);
        EXPECT_EQ(U_ErpsSetRing(&r), row.code) << row.name;
    }
}

// 65542 is 65536 + 6, so it must give the same 77 as status 6, while 65536 leaves 0 in the low 16
// bits and counts as success. Status 10 on the write and status 3 on get 1225 both end in the
// general error 72.
TEST_F(ErpsSetRing, statuses_compare_in_their_low_16_bits_at_every_step)
{
    struct Row {
        const char *fault;
        uint32_t code;
    };
    const Row rows[] = {
        {"get 1225 6", 77},       {"get 1225 65542", 77}, {"get 1225 65536", 0}, {"get 1219 11", 87},
        {"set 1219 12", 88},      {"set 1219 15", 102},   {"set 1219 10", 72},   {"get 1225 3", 72},
    };
    for (const Row &row : rows) {
        reset_unit();
        ASSERT_EQ(U_ErpsSetRapsVlan(100, 1), 0u);
        set_fault("module_status", row.fault);
        ErpsRingRecord r = plain_ring(100);
        // State 1 is needed for get 1225 to be sent at all; with state 0 the rows that set a fault
        // on it would never meet it.
        r.ring_state = 1;
        EXPECT_EQ(U_ErpsSetRing(&r), row.code) << row.fault;
    }
}

TEST_F(ErpsSetRing, transport_failure_at_each_exchange)
{
    struct Row {
        const char *fault, *content;
        uint32_t code;
    };
    const Row rows[] = {
        {"raw_socket_fails", "", 10},
        {"module_refuse_get", "1225", 12},
        {"module_refuse_get", "1219", 12},
        {"module_refuse_set", "1219", 11},
    };
    for (const Row &row : rows) {
        reset_unit();
        ASSERT_EQ(U_ErpsSetRapsVlan(100, 1), 0u);
        // The fault is set after the ring is created, since a dead socket would make the creation
        // fail too. For the same reason reset_unit must clear the fault of the row before.
        set_fault(row.fault, row.content);
        ErpsRingRecord r = plain_ring(100);
        r.ring_state = 1;
        EXPECT_EQ(U_ErpsSetRing(&r), row.code) << row.fault << " " << row.content;
    }
}

// The record starts one byte into a char buffer, so both calls must handle it without assuming the
// alignment its 32-bit fields normally have.
TEST_F(ErpsSetRing, a_record_at_an_odd_address)
{
    ASSERT_EQ(U_ErpsSetRapsVlan(100, 1), 0u);
    unsigned char buffer[1 + sizeof(ErpsRingRecord)];
    ErpsRingRecord r = plain_ring(100);
    r.guard_timer = 200;
    memcpy(buffer + 1, &r, sizeof r);
    EXPECT_EQ(U_ErpsSetRing(reinterpret_cast<const ErpsRingRecord *>(buffer + 1)), 0u);
    ErpsRingRecord *back = reinterpret_cast<ErpsRingRecord *>(buffer + 1);
    // Wiping the buffer means the guard value of 200 has to come back from the module. Byte 0 lies
    // just before the record and must still be 0 after the read.
    memset(buffer, 0, sizeof buffer);
    back->ring_id = 100;
    ASSERT_EQ(U_ErpsGetRing(back), 0u);
    EXPECT_EQ(back->guard_timer, 200u);
    EXPECT_EQ(buffer[0], 0);
}

} // namespace
} // namespace vorn::test
