// Port masks over the switch's physical and logical ports.
//
// Masks live inside packed records at any byte address, so every word is
// moved with memcpy: the compiler turns it into the right unaligned access on
// MIPS, and no misaligned pointer is ever dereferenced.
#include "abi/export.h"
#include "vorncfg/ring_stp.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace vorn::ring_stp {
namespace {

// Implements port sets as arrays of 32-bit words, with port p at bit p % 32 of word p / 32. One
// template holds the logic for both mask kinds, and the exported functions are thin wrappers that
// choose the physical or logical instance. Single-port operations check the port against the
// kind's count, while whole-mask operations work on complete words, including bits that belong to
// no port. The two conversions at the end treat such bits differently, so they are not exact
// inverses.
template <typename Mask, size_t kWords, unsigned kPorts>
struct Family {
    static_assert(sizeof(Mask) == 4 * kWords, "a mask is its words, no padding");
    static_assert(alignof(Mask) == 1, "a mask may sit at any byte address");

    // Words are in host byte order, so which byte holds a given port depends on the machine. Going
    // through word() and set_word() keeps the bit arithmetic independent of that.
    static uint32_t word(const Mask *m, size_t i)
    {
        uint32_t w;
        memcpy(&w, m->bytes + 4 * i, 4);
        return w;
    }
    static void set_word(Mask *m, size_t i, uint32_t w) { memcpy(m->bytes + 4 * i, &w, 4); }

    static void clr_all(Mask *m)
    {
        for (size_t i = 0; i < kWords; i++)
            set_word(m, i, 0);
    }
    // Port 5 ORs 0x20 into word 0 and leaves the other ports alone. A port at or above kPorts is
    // ignored, which also keeps the word index inside the mask.
    static void set_port(Mask *m, uint8_t p)
    {
        if (p < kPorts)
            set_word(m, p / 32, word(m, p / 32) | (1u << (p % 32)));
    }
    static void clr_port(Mask *m, uint8_t p)
    {
        if (p < kPorts)
            set_word(m, p / 32, word(m, p / 32) & ~(1u << (p % 32)));
    }
    static int get_port(const Mask *m, uint8_t p)
    {
        // The range test comes first and short-circuits, so an out-of-range port reads as 0
        // without touching memory.
        return p < kPorts && (word(m, p / 32) >> (p % 32) & 1u) ? 1 : 0;
    }
    // Sets ports one by one instead of filling words with ones, so bits past the last port stay 0.
    // With 10 ports, word 0 would become 0x3FF; cmp() can then match it against a mask built port
    // by port.
    static void set_all(Mask *m)
    {
        clr_all(m);
        for (unsigned p = 0; p < kPorts; p++)
            set_port(m, static_cast<uint8_t>(p));
    }
    // Reads both sources completely before writing, so dst may alias a or b.
    template <typename Op>
    static void combine(Mask *dst, const Mask *a, const Mask *b, Op op)
    {
        // Works word by word, so dst may be exactly a or b, but a dst that only partly overlaps a
        // source would change words still to be read.
        for (size_t i = 0; i < kWords; i++)
            set_word(dst, i, op(word(a, i), word(b, i)));
    }
    // Reports only equal (0) or different (1), not an order, so it cannot serve as a sort
    // comparison.
    static int cmp(const Mask *a, const Mask *b)
    {
        for (size_t i = 0; i < kWords; i++)
            if (word(a, i) != word(b, i))
                return 1;
        return 0;
    }
    // A bit that belongs to no port also makes the mask non-zero.
    static int is_zero(const Mask *m)
    {
        for (size_t i = 0; i < kWords; i++)
            if (word(m, i) != 0)
                return 0;
        return 1;
    }
};

using Phys = Family<PPortMask, U_PPORT_MASK_WORDS, U_PPORT_COUNT>;
using Logic = Family<LPortMask, U_LPORT_MASK_WORDS, U_LPORT_COUNT>;

uint32_t op_or(uint32_t a, uint32_t b) { return a | b; }
uint32_t op_and(uint32_t a, uint32_t b) { return a & b; }
// Removes from a the bits set in b: 1110 and 0110 in binary give 1000. The order of the operands
// matters here, unlike in the other three.
uint32_t op_and_not(uint32_t a, uint32_t b) { return a & ~b; }
uint32_t op_xor(uint32_t a, uint32_t b) { return a ^ b; }

} // namespace
} // namespace vorn::ring_stp

using vorn::ring_stp::Logic;
using vorn::ring_stp::Phys;
using vorn::ring_stp::op_and;
using vorn::ring_stp::op_and_not;
using vorn::ring_stp::op_or;
using vorn::ring_stp::op_xor;

// ---- physical ports

VORN_EXPORT void U_PPortMaskSetAll(PPortMask *mask) { Phys::set_all(mask); }
VORN_EXPORT void U_PPortMaskClrAll(PPortMask *mask) { Phys::clr_all(mask); }
VORN_EXPORT void U_PPortMaskSetPort(PPortMask *mask, uint8_t port) { Phys::set_port(mask, port); }
VORN_EXPORT void U_PPortMaskClrPort(PPortMask *mask, uint8_t port) { Phys::clr_port(mask, port); }
VORN_EXPORT int U_PPortMaskGetPort(const PPortMask *mask, uint8_t port) { return Phys::get_port(mask, port); }
// dst is both first operand and target, so ports already in it are kept.
VORN_EXPORT void U_PPortMaskSetPorts(PPortMask *dst, const PPortMask *src) { Phys::combine(dst, dst, src, op_or); }
VORN_EXPORT void U_PPortMaskClrPorts(PPortMask *dst, const PPortMask *src) { Phys::combine(dst, dst, src, op_and_not); }
// memmove allows the two masks to overlap or be the same.
VORN_EXPORT void U_PPortMaskCopy(PPortMask *dst, const PPortMask *src) { memmove(dst, src, sizeof *dst); }
// Replaces word 0 only and keeps any further words, so clear the mask first if it must hold
// nothing else. The bits are taken as given, without a check against the port count. Unlike the
// mask, value is read through a typed pointer and must be aligned.
VORN_EXPORT void U_PPortMaskCopyUL(PPortMask *mask, const uint32_t *value) { Phys::set_word(mask, 0, *value); }
VORN_EXPORT void U_PPortMask2UL(uint32_t *value, const PPortMask *mask) { *value = Phys::word(mask, 0); }
VORN_EXPORT void U_PPortMaskAnd(PPortMask *dst, const PPortMask *a, const PPortMask *b) { Phys::combine(dst, a, b, op_and); }
VORN_EXPORT void U_PPortMaskOr(PPortMask *dst, const PPortMask *a, const PPortMask *b) { Phys::combine(dst, a, b, op_or); }
VORN_EXPORT void U_PPortMaskXor(PPortMask *dst, const PPortMask *a, const PPortMask *b) { Phys::combine(dst, a, b, op_xor); }
VORN_EXPORT int U_PPortMaskCmp(const PPortMask *a, const PPortMask *b) { return Phys::cmp(a, b); }
VORN_EXPORT int U_PPortMaskIsZero(const PPortMask *mask) { return Phys::is_zero(mask); }

// ---- logical ports

VORN_EXPORT void U_LPortMaskSetAll(LPortMask *mask) { Logic::set_all(mask); }
VORN_EXPORT void U_LPortMaskClrAll(LPortMask *mask) { Logic::clr_all(mask); }
VORN_EXPORT void U_LPortMaskSetPort(LPortMask *mask, uint8_t port) { Logic::set_port(mask, port); }
VORN_EXPORT void U_LPortMaskClrPort(LPortMask *mask, uint8_t port) { Logic::clr_port(mask, port); }
VORN_EXPORT int U_LPortMaskGetPort(const LPortMask *mask, uint8_t port) { return Logic::get_port(mask, port); }
VORN_EXPORT void U_LPortMaskSetPorts(LPortMask *dst, const LPortMask *src) { Logic::combine(dst, dst, src, op_or); }
VORN_EXPORT void U_LPortMaskClrPorts(LPortMask *dst, const LPortMask *src) { Logic::combine(dst, dst, src, op_and_not); }
VORN_EXPORT void U_LPortMaskCopy(LPortMask *dst, const LPortMask *src) { memmove(dst, src, sizeof *dst); }
// As with the physical version, only word 0 changes; ports from 32 up, where the mask has them,
// keep their state.
VORN_EXPORT void U_LPortMaskCopyUL(LPortMask *mask, const uint32_t *value) { Logic::set_word(mask, 0, *value); }
// Ports from 32 up do not fit in the result and are left out.
VORN_EXPORT void U_LPortMask2UL(uint32_t *value, const LPortMask *mask) { *value = Logic::word(mask, 0); }
VORN_EXPORT void U_LPortMaskAnd(LPortMask *dst, const LPortMask *a, const LPortMask *b) { Logic::combine(dst, a, b, op_and); }
VORN_EXPORT void U_LPortMaskOr(LPortMask *dst, const LPortMask *a, const LPortMask *b) { Logic::combine(dst, a, b, op_or); }
VORN_EXPORT void U_LPortMaskXor(LPortMask *dst, const LPortMask *a, const LPortMask *b) { Logic::combine(dst, a, b, op_xor); }
VORN_EXPORT int U_LPortMaskCmp(const LPortMask *a, const LPortMask *b) { return Logic::cmp(a, b); }
VORN_EXPORT int U_LPortMaskIsZero(const LPortMask *mask) { return Logic::is_zero(mask); }

// ---- between the two kinds

// Keeps only the physical part of a logical mask: trunk bits and port-less
// bits are dropped.
VORN_EXPORT void U_PPortMaskCopyLMask(PPortMask *dst, const LPortMask *src)
{
    // The result is built in a local mask, so src is read to the end before dst changes and the
    // two may overlap. The local starts uninitialised, hence the clearing.
    PPortMask out;
    Phys::clr_all(&out);
    for (unsigned p = 0; p < U_PPORT_COUNT; p++)
        if (Logic::word(src, p / 32) >> (p % 32) & 1u)
            Phys::set_port(&out, static_cast<uint8_t>(p));
    memcpy(dst, &out, sizeof out);
}

// The physical words go over unchanged, port-less bits included; further
// logical words start cleared.
VORN_EXPORT void U_LPortMaskCopyPMask(LPortMask *dst, const PPortMask *src)
{
    // Guarantees that each physical word has a place in the logical mask; without it the first
    // loop could write past the end of dst.
    static_assert(U_LPORT_MASK_WORDS >= U_PPORT_MASK_WORDS, "");
    for (size_t i = 0; i < U_PPORT_MASK_WORDS; i++)
        Logic::set_word(dst, i, Phys::word(src, i));
    // Without this loop, dst would keep old bits in its upper words. It does nothing when both
    // kinds have the same number of words.
    for (size_t i = U_PPORT_MASK_WORDS; i < U_LPORT_MASK_WORDS; i++)
        Logic::set_word(dst, i, 0);
}
