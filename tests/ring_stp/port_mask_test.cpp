/*
 * Tests the 32-bit port masks of the physical and the logical family, which offer the same
 * operations on two ports. A traits struct for each family maps common names to its functions, and
 * the PortMask fixture runs every typed case once per family on masks held in raw byte buffers.
 * Per-port operations act on bits 0 and 1 only, whereas whole-word operations and comparisons act
 * on all 32 bits. Two separate tests cover copying between the families.
 */
#include "vorncfg/ring_stp.h"

#include <gtest/gtest.h>

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace {

// Both families offer the same operations; one set of cases runs on each.
struct Physical {
    using Mask = PPortMask;
    // Each member is a constexpr pointer to a library function, so a typed test can call
    // TypeParam::set_all without knowing the family. Both structs must keep the same member names,
    // or the cases compile for one family only.
    static constexpr auto set_all = U_PPortMaskSetAll;
    static constexpr auto clr_all = U_PPortMaskClrAll;
    static constexpr auto set_port = U_PPortMaskSetPort;
    static constexpr auto clr_port = U_PPortMaskClrPort;
    static constexpr auto get_port = U_PPortMaskGetPort;
    static constexpr auto set_ports = U_PPortMaskSetPorts;
    static constexpr auto clr_ports = U_PPortMaskClrPorts;
    static constexpr auto copy = U_PPortMaskCopy;
    static constexpr auto copy_ul = U_PPortMaskCopyUL;
    static constexpr auto to_ul = U_PPortMask2UL;
    static constexpr auto and_ = U_PPortMaskAnd;
    static constexpr auto or_ = U_PPortMaskOr;
    static constexpr auto xor_ = U_PPortMaskXor;
    static constexpr auto cmp = U_PPortMaskCmp;
    static constexpr auto is_zero = U_PPortMaskIsZero;
};

struct Logical {
    using Mask = LPortMask;
    static constexpr auto set_all = U_LPortMaskSetAll;
    static constexpr auto clr_all = U_LPortMaskClrAll;
    static constexpr auto set_port = U_LPortMaskSetPort;
    static constexpr auto clr_port = U_LPortMaskClrPort;
    static constexpr auto get_port = U_LPortMaskGetPort;
    static constexpr auto set_ports = U_LPortMaskSetPorts;
    static constexpr auto clr_ports = U_LPortMaskClrPorts;
    static constexpr auto copy = U_LPortMaskCopy;
    static constexpr auto copy_ul = U_LPortMaskCopyUL;
    static constexpr auto to_ul = U_LPortMask2UL;
    static constexpr auto and_ = U_LPortMaskAnd;
    static constexpr auto or_ = U_LPortMaskOr;
    static constexpr auto xor_ = U_LPortMaskXor;
    static constexpr auto cmp = U_LPortMaskCmp;
    static constexpr auto is_zero = U_LPortMaskIsZero;
};

// A mask inside a packed record, at an odd offset, between guard bytes.
struct __attribute__((packed)) Record {
    // Head and tail are filled with a known pattern and checked after the operations, so a write
    // that runs past the four mask bytes on either side shows up.
    uint8_t head[3];
    unsigned char mask[4];
    uint8_t tail[3];
};
static_assert(sizeof(Record) == 10, "");
static_assert(offsetof(Record, mask) == 3, "");

template <typename F>
class PortMask : public ::testing::Test {
protected:
    using Mask = typename F::Mask;

    // Record r sits at an odd address of a buffer, so the mask does too.
    PortMask()
    {
        // Fills the whole buffer, guards included, with the value that expect_guards_intact looks
        // for later.
        memset(storage_, 0xA5, sizeof storage_);
        r_ = reinterpret_cast<Record *>(storage_ + 1);
    }
    // Mask 0 lies inside the guarded record; any other index gives the second operand, one byte
    // into other_, which has no guard bytes.
    Mask *at(int which) { return reinterpret_cast<Mask *>(which == 0 ? r_->mask : other_ + 1); }
    // Every case loads and reads masks through put and get, so they all depend on copy_ul and
    // to_ul. The first case below compares the raw bytes with memcmp, which checks copy_ul without
    // going through to_ul.
    void put(int which, uint32_t v) { F::copy_ul(at(which), &v); }
    uint32_t get(int which)
    {
        uint32_t v = 0;
        F::to_ul(&v, at(which));
        return v;
    }
    void expect_guards_intact()
    {
        for (uint8_t b : r_->head)
            EXPECT_EQ(b, 0xA5);
        for (uint8_t b : r_->tail)
            EXPECT_EQ(b, 0xA5);
    }

    alignas(8) unsigned char storage_[16];
    alignas(8) unsigned char other_[8] = {};
    Record *r_;
};

using Families = ::testing::Types<Physical, Logical>;
TYPED_TEST_SUITE(PortMask, Families);

TYPED_TEST(PortMask, copy_ul_writes_host_order_bytes_at_an_odd_address)
{
    uint32_t v = 0x87654321u;
    TypeParam::copy_ul(this->at(0), &v);
    // Comparing with the memory of v itself, not with a fixed byte string, states that the mask
    // keeps the byte order of the host.
    EXPECT_EQ(memcmp(this->r_->mask, &v, 4), 0);
    EXPECT_EQ(this->get(0), 0x87654321u);
    this->expect_guards_intact();
    // On the little-endian target bit 0 of byte 0 is port 0.
    uint32_t one = 1;
    TypeParam::copy_ul(this->at(0), &one);
    unsigned char first;
    memcpy(&first, &one, 1);
    EXPECT_EQ(this->r_->mask[0], first);
}

// set_all assigns the value 3 and does not merely add bits: starting from 0xFFFFFFFF, the upper 30
// bits must be gone afterwards.
TYPED_TEST(PortMask, set_all_keeps_only_the_two_ports)
{
    this->put(0, 0xFFFFFFFFu);
    TypeParam::set_all(this->at(0));
    EXPECT_EQ(this->get(0), 3u);
    TypeParam::clr_all(this->at(0));
    EXPECT_EQ(this->get(0), 0u);
    EXPECT_EQ(TypeParam::is_zero(this->at(0)), 1);
    this->expect_guards_intact();
}

// Port 32 is the telling case, because a shift by 32 is undefined for a 32-bit value and may act
// like a shift by 0, hitting port 0. The start values also have bits set beyond the two ports:
// 0x84 holds bits 2 and 7, yet get_port(2) must answer 0 and clr_port(2) must leave the bit set.
TYPED_TEST(PortMask, per_port_operations_ignore_ports_beyond_the_count)
{
    const uint8_t outside[] = {2, 7, 31, 32, 33, 255};
    for (uint32_t start : {0u, 0xFFFFFFFFu, 0x84u}) {
        for (uint8_t port : outside) {
            this->put(0, start);
            TypeParam::set_port(this->at(0), port);
            EXPECT_EQ(this->get(0), start) << "set " << int(port);
            TypeParam::clr_port(this->at(0), port);
            EXPECT_EQ(this->get(0), start) << "clr " << int(port);
            EXPECT_EQ(TypeParam::get_port(this->at(0), port), 0) << "get " << int(port);
        }
    }
    this->expect_guards_intact();
}

// Each row sets the port and then clears it in the result, so after_clr follows from after_set.
// The bits above the two ports have to survive both steps: 0xFFFFFFFC with port 0 becomes
// 0xFFFFFFFD and then 0xFFFFFFFC again.
TYPED_TEST(PortMask, per_port_operations_on_the_two_ports)
{
    struct Row {
        uint32_t start;
        uint8_t port;
        uint32_t after_set;
        uint32_t after_clr;
    } rows[] = {
        {0x0u, 0, 0x1u, 0x0u},
        {0x0u, 1, 0x2u, 0x0u},
        {0xFFFFFFFCu, 0, 0xFFFFFFFDu, 0xFFFFFFFCu},
        {0xFFFFFFFFu, 1, 0xFFFFFFFFu, 0xFFFFFFFDu},
        {0x1u, 1, 0x3u, 0x1u},
    };
    for (const Row &r : rows) {
        this->put(0, r.start);
        TypeParam::set_port(this->at(0), r.port);
        EXPECT_EQ(this->get(0), r.after_set);
        EXPECT_EQ(TypeParam::get_port(this->at(0), r.port), 1);
        TypeParam::clr_port(this->at(0), r.port);
        EXPECT_EQ(this->get(0), r.after_clr);
        EXPECT_EQ(TypeParam::get_port(this->at(0), r.port), 0);
    }
    this->expect_guards_intact();
}

// 255 has bits 0 to 7 set, so bit 5 is present in the word although the query for port 5 answers
// 0.
TYPED_TEST(PortMask, value_255_sets_both_ports_and_bits_beyond_them)
{
    this->put(0, 255);
    EXPECT_EQ(TypeParam::get_port(this->at(0), 0), 1);
    EXPECT_EQ(TypeParam::get_port(this->at(0), 1), 1);
    EXPECT_EQ(TypeParam::get_port(this->at(0), 5), 0);
    EXPECT_EQ(TypeParam::is_zero(this->at(0)), 0);
}

// set_ports is a | b and clr_ports is a & ~b, both stored in a. For a = 3 and b = 1 that gives 3
// and 2. The third row uses bits 7 and 31 to show that nothing is cut down to the two ports.
TYPED_TEST(PortMask, whole_word_operations_treat_every_bit_alike)
{
    struct Row {
        uint32_t a, b, and_, or_, xor_, set_ports, clr_ports;
    } rows[] = {
        {0x0u, 0x0u, 0x0u, 0x0u, 0x0u, 0x0u, 0x0u},
        {0x3u, 0x1u, 0x1u, 0x3u, 0x2u, 0x3u, 0x2u},
        {0x80000001u, 0x80u, 0x0u, 0x80000081u, 0x80000081u, 0x80000081u, 0x80000001u},
        {0xFFFFFFFFu, 0x0F0F0F0Fu, 0x0F0F0F0Fu, 0xFFFFFFFFu, 0xF0F0F0F0u, 0xFFFFFFFFu, 0xF0F0F0F0u},
    };
    using Mask = typename TypeParam::Mask;
    for (const Row &r : rows) {
        Mask *a = this->at(0), *b = this->at(1);
        this->put(0, r.a), this->put(1, r.b);
        TypeParam::and_(a, a, b); // destination is the first source
        EXPECT_EQ(this->get(0), r.and_);
        // The AND above overwrote mask 0, so a is loaded again before the next operation. Mask 1
        // is reloaded after the OR for the same reason.
        this->put(0, r.a);
        TypeParam::or_(b, a, b); // destination is the second source
        EXPECT_EQ(this->get(1), r.or_);
        this->put(1, r.b);
        // XOR gets a destination apart from both sources, so a and b still hold their row values
        // for the set_ports call that follows.
        Mask out;
        TypeParam::xor_(&out, a, b);
        uint32_t x;
        TypeParam::to_ul(&x, &out);
        EXPECT_EQ(x, r.xor_);
        TypeParam::set_ports(a, b);
        EXPECT_EQ(this->get(0), r.set_ports);
        this->put(0, r.a);
        TypeParam::clr_ports(a, b);
        EXPECT_EQ(this->get(0), r.clr_ports);
        EXPECT_EQ(this->get(1), r.b) << "the source is left alone";
    }
    this->expect_guards_intact();
}

// 0x03 and 0x83 differ only in bit 7: cmp returns 1, although both ports read the same in each
// mask. cmp returns 0 for equal masks, so its result must not be read as "equal". Likewise a mask
// with only bit 31 set is not zero, even though neither port is in it.
TYPED_TEST(PortMask, compare_sees_bits_that_no_port_query_sees)
{
    this->put(0, 0x3u);
    this->put(1, 0x83u);
    EXPECT_EQ(TypeParam::cmp(this->at(0), this->at(1)), 1);
    for (uint8_t p = 0; p < 2; p++)
        EXPECT_EQ(TypeParam::get_port(this->at(0), p), TypeParam::get_port(this->at(1), p));
    TypeParam::copy(this->at(0), this->at(1));
    EXPECT_EQ(TypeParam::cmp(this->at(0), this->at(1)), 0);
    EXPECT_EQ(this->get(0), 0x83u);
    this->put(0, 0x80000000u);
    EXPECT_EQ(TypeParam::is_zero(this->at(0)), 0);
    this->expect_guards_intact();
}

// Copying logical to physical keeps only bits 0 and 1, so 0x84 becomes 0 and 0xFFFFFFFF becomes 3.
TEST(PortMaskCross, physical_part_of_a_logical_mask)
{
    struct Row {
        uint32_t logical, physical;
    } rows[] = {{0xFFFFFFFFu, 0x3u}, {0x84u, 0x0u}, {0x2u, 0x2u}, {0x0u, 0x0u}};
    alignas(4) unsigned char buf[12];
    for (const Row &r : rows) {
        // The logical mask takes bytes 1 to 4 and the physical one bytes 7 to 10, both at odd
        // addresses. Bytes 0, 5, 6 and 11 stay 0xFF unless a copy writes outside its four bytes.
        memset(buf, 0xFF, sizeof buf);
        auto *l = reinterpret_cast<LPortMask *>(buf + 1);
        auto *p = reinterpret_cast<PPortMask *>(buf + 7);
        U_LPortMaskCopyUL(l, &r.logical);
        U_PPortMaskCopyLMask(p, l);
        uint32_t got;
        U_PPortMask2UL(&got, p);
        EXPECT_EQ(got, r.physical) << std::hex << r.logical;
        EXPECT_EQ(buf[0], 0xFF);
        EXPECT_EQ(buf[5], 0xFF);
        EXPECT_EQ(buf[6], 0xFF);
        EXPECT_EQ(buf[11], 0xFF);
    }
}

// This direction does not cut the mask down: 132 is 0x84, with neither port bit set, and arrives
// unchanged. A mask taken from physical to logical and back can therefore lose bits on the return.
TEST(PortMaskCross, logical_copy_of_a_physical_mask_keeps_every_bit)
{
    alignas(4) unsigned char buf[10];
    memset(buf, 0, sizeof buf);
    auto *p = reinterpret_cast<PPortMask *>(buf + 1);
    auto *l = reinterpret_cast<LPortMask *>(buf + 5);
    for (uint32_t v : {132u, 0xFFFFFFFFu, 0u, 1u}) {
        U_PPortMaskCopyUL(p, &v);
        U_LPortMaskCopyPMask(l, p);
        uint32_t got;
        U_LPortMask2UL(&got, l);
        EXPECT_EQ(got, v);
    }
}

} // namespace
