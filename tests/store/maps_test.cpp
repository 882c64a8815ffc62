// Every accessor of the three maps, walked from the documented map: the
// setter writes exactly its bytes at its documented offset in its store and
// nothing else, the getter decodes what is stored, erased or missing stores
// read as documented, and refused indexes never reach a store.
#include "tests/store/documented_maps.h"
#include "tests/support/unit.h"

#include "board/control.h"

#include <string.h>

using namespace vorn::test;
using namespace vorn::test::maps;

namespace {

constexpr size_t kImage = 7020;

// A file image whose every byte is known and few are zero, so that a write
// that strays or zero-fills shows up.
Bytes patterned_image()
{
    Bytes b(kImage);
    for (size_t i = 0; i < kImage; i++)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

Bytes image_of(Where w) { return w == Where::eeprom ? eeprom_image() : param_file(); }

void prepare(Where w)
{
    if (w == Where::file)
        set_param_file(patterned_image());
}

void put_bytes(Where w, unsigned offset, const Bytes &b)
{
    if (w == Where::eeprom) {
        set_eeprom(offset, b);
    } else {
        Bytes img = param_file();
        memcpy(img.data() + offset, b.data(), b.size());
        set_param_file(img);
    }
}

bool numeric(const Doc &d) { return d.nset != nullptr; }

// The value a setter is given, and the bytes the map says it stores. Numbers
// carry bits above the field's width, which must be dropped.
struct Sample {
    uint32_t number;
    Bytes stored;
};

Sample set_sample(const Doc &d)
{
    switch (d.enc) {
    case Enc::byte: return {0xFFFF12A5u, {0xA5}};
    case Enc::word: return {0xABCD1234u, {0x12, 0x34}};
    case Enc::dword: return {0x0AFC8012u, {0x0A, 0xFC, 0x80, 0x12}};
    default: break;
    }
    Bytes b(d.width);
    for (unsigned i = 0; i < d.width; i++)
        b[i] = static_cast<uint8_t>(d.enc == Enc::text ? 'A' + i % 26 : 0xC0 + i);
    return {0, b};
}

// Stored bytes for the getter, and the number they decode to.
Sample get_sample(const Doc &d)
{
    switch (d.enc) {
    case Enc::byte: return {0xC3, {0xC3}};
    case Enc::word: return {0xFEDC, {0xFE, 0xDC}};
    case Enc::dword: return {0x89ABCDEFu, {0x89, 0xAB, 0xCD, 0xEF}};
    default: break;
    }
    Bytes b(d.width);
    for (unsigned i = 0; i < d.width; i++)
        b[i] = static_cast<uint8_t>(0x30 + i);
    return {0, b};
}

uint32_t erased_number(const Doc &d)
{
    return d.enc == Enc::byte ? 0xFF : d.enc == Enc::word ? 0xFFFF : 0xFFFFFFFFu;
}

// Names the first differing offset instead of printing two whole images.
testing::AssertionResult same_image(const Bytes &got, const Bytes &want)
{
    if (got == want)
        return testing::AssertionSuccess();
    if (got.size() != want.size())
        return testing::AssertionFailure() << "image is " << got.size() << " bytes, expected " << want.size();
    size_t i = 0;
    while (got[i] == want[i])
        i++;
    return testing::AssertionFailure() << "first difference at offset " << i << ": 0x" << std::hex
                                       << int(got[i]) << ", expected 0x" << int(want[i]);
}

constexpr uint8_t kCanary = 0xEE;
constexpr size_t kSlack = 8;

class MapsTest : public UnitTest {};

TEST_F(MapsTest, setter_writes_exactly_its_bytes_at_its_offset_and_nothing_else)
{
    for (const Doc &d : documented()) {
        for (const At &at : d.at) {
            SCOPED_TRACE(testing::Message() << d.name << " index " << at.index << " group " << at.group);
            prepare(d.where);
            Bytes other_before = d.where == Where::eeprom ? param_file() : eeprom_image();
            Bytes expected = image_of(d.where);
            Sample s = set_sample(d);
            ASSERT_LE(at.offset + s.stored.size(), expected.size());
            memcpy(expected.data() + at.offset, s.stored.data(), s.stored.size());
            if (numeric(d)) {
                d.nset(at.index, at.group, s.number);
            } else {
                Bytes src = s.stored; // exactly the width: reading past it trips the sanitizer
                d.fset(at.index, at.group, src.data());
            }
            EXPECT_TRUE(same_image(image_of(d.where), expected));
            EXPECT_TRUE(same_image(d.where == Where::eeprom ? param_file() : eeprom_image(), other_before))
                << "the other store changed";
        }
    }
}

TEST_F(MapsTest, getter_decodes_what_is_stored_and_fills_only_the_width)
{
    for (const Doc &d : documented()) {
        for (const At &at : d.at) {
            SCOPED_TRACE(testing::Message() << d.name << " index " << at.index << " group " << at.group);
            prepare(d.where);
            Sample s = get_sample(d);
            put_bytes(d.where, at.offset, s.stored);
            if (numeric(d)) {
                EXPECT_EQ(d.nget(at.index, at.group), s.number);
            } else {
                Bytes dst(d.width + kSlack, kCanary);
                d.fget(at.index, at.group, dst.data());
                Bytes expected = s.stored;
                expected.resize(d.width + kSlack, kCanary);
                EXPECT_EQ(dst, expected);
            }
        }
    }
}

TEST_F(MapsTest, erased_eeprom_and_missing_file_read_as_documented)
{
    for (const Doc &d : documented()) {
        const At &at = d.at.front();
        SCOPED_TRACE(d.name);
        if (d.where == Where::eeprom)
            set_eeprom(at.offset, Bytes(d.width, 0xFF));
        else
            remove_param_file();
        uint8_t fill = d.where == Where::eeprom ? 0xFF : 0x00;
        if (numeric(d)) {
            EXPECT_EQ(d.nget(at.index, at.group), d.where == Where::eeprom ? erased_number(d) : 0u);
        } else {
            Bytes dst(d.width, kCanary);
            d.fget(at.index, at.group, dst.data());
            EXPECT_EQ(dst, Bytes(d.width, fill));
        }
    }
}

// An EEPROM accessor that opened the device would use up the one failure
// armed here (and then wait and retry); a refused one leaves it armed.
TEST_F(MapsTest, refused_index_opens_no_store_and_leaves_the_buffer_untouched)
{
    const char *kLate = "/run/board/fault/eeprom_late";
    for (const Doc &d : documented()) {
        for (const Refused &r : refused(d.idx)) {
            SCOPED_TRACE(testing::Message() << d.name << " refused index " << r.index << " group " << r.group);
            remove_param_file();
            set_fault("eeprom_late", "1");
            Bytes eeprom_before = eeprom_image();
            long seeks = vorn_board_eeprom_seeks();
            if (numeric(d)) {
                d.nset(r.index, r.group, 0x5A5A);
                EXPECT_EQ(d.nget(r.index, r.group), d.refused_reads);
            } else {
                Bytes src(d.width, 0x5A);
                d.fset(r.index, r.group, src.data());
                Bytes dst(d.width, kCanary);
                d.fget(r.index, r.group, dst.data());
                EXPECT_EQ(dst, Bytes(d.width, kCanary));
            }
            EXPECT_FALSE(param_file_exists()) << "the parameter file was opened";
            EXPECT_EQ(read_file(kLate), "1") << "the EEPROM device was opened";
            EXPECT_EQ(vorn_board_eeprom_seeks(), seeks);
            EXPECT_TRUE(same_image(eeprom_image(), eeprom_before));
        }
    }
}

} // namespace
