// The build-time check that no two map rows share a byte, on pairs of rows
// that show what it must count: every index of a row and every UDP group,
// nothing in the gaps between a row's indexes, the two stores as one layout,
// and a pair declared to share its bytes.
#include "store/params.h"

#include <gtest/gtest.h>

using namespace vorn::store;

namespace {

constexpr Param field(Store store, uint16_t offset, uint8_t width, Index index = Index::none, uint16_t stride = 0)
{
    return {"row", store, offset, width, Encoding::bytes, index, stride, Accessors::gen};
}

constexpr Param file(uint16_t offset, uint8_t width, Index index = Index::none, uint16_t stride = 0)
{
    return field(Store::file, offset, width, index, stride);
}

struct Case {
    const char *what;
    Param first, second;
    bool declared; // the pair is declared to share its bytes
    bool shared;
    uint32_t byte; // the first shared byte
};

const Case kCases[] = {
    {"a port row holds its last port's byte", file(2004, 1, Index::com_port, 1), file(2019, 1), false, true, 2019},
    {"but not the byte after it", file(2004, 1, Index::com_port, 1), file(2020, 1), false, false, 0},
    {"a group row holds its last group's last byte", file(2532, 4, Index::port_group, 4), file(3043, 1), false,
     true, 3043},
    {"but not the byte after it", file(2532, 4, Index::port_group, 4), file(3044, 2), false, false, 0},
    {"rows interleaved in the LAN blocks share nothing", file(108, 6, Index::lan, 130),
     file(114, 4, Index::lan, 130), false, false, 0},
    {"a LAN row holds its bytes in LAN2's block", file(114, 4, Index::lan, 130), file(245, 1), false, true, 245},
    {"the EEPROM and the parameter file are one layout", field(Store::eeprom, 275, 2),
     file(145, 2, Index::lan, 130), false, true, 275},
    {"two flags of one word share it as declared", file(1860, 2, Index::com_port, 2),
     file(1860, 2, Index::com_port, 2), true, false, 0},
    {"undeclared, they share its first byte", file(1860, 2, Index::com_port, 2), file(1860, 2, Index::com_port, 2),
     false, true, 1860},
};

TEST(SharedBytes, EachRowCountsOverEveryIndexAndGroup)
{
    for (const Case &c : kCases) {
        const Param *rows[] = {&c.first, &c.second};
        const Alias declared[] = {{RowId{0}, RowId{1}}};
        row_check::SharedByte got = row_check::first_shared_byte(rows, 2, declared, c.declared ? 1 : 0);
        EXPECT_EQ(got.found, c.shared) << c.what;
        if (got.found && c.shared) {
            EXPECT_EQ(got.byte, c.byte) << c.what;
            EXPECT_EQ(got.first, 0u) << c.what;
            EXPECT_EQ(got.second, 1u) << c.what;
        }
    }
}

} // namespace
