// Standard-time offsets of the time-zone city indices, through the exported
// parse_tz.
#include <vorncfg/config_text.h>

#include <gtest/gtest.h>

namespace {

struct OffsetCase {
    unsigned index;
    int minutes;
};

// The first and last index of every run of the offset table, and beyond it.
const OffsetCase kOffsets[] = {
    {0, 720},   {1, 660},   {2, 600},   {3, 540},   {4, 480},   {5, 420},   {6, 420},
    {7, 360},   {9, 360},   {10, 300},  {12, 300},  {13, 240},  {15, 240},  {16, 210},
    {17, 180},  {18, 180},  {19, 120},  {20, 60},   {21, 0},    {22, 0},    {23, -60},
    {26, -60},  {27, -120}, {32, -120}, {33, -180}, {35, -180}, {36, -210}, {37, -240},
    {38, -240}, {39, -270}, {40, -300}, {41, -300}, {42, -330}, {43, -360}, {44, -360},
    {45, -420}, {46, -480}, {49, -480}, {50, -540}, {52, -540}, {53, -570}, {54, -570},
    {55, -600}, {59, -600}, {60, -660}, {61, -720}, {62, -720}, {63, 0},    {64, 0},
    {1000, 0},  {0xFFFFFFFFu, 0},
};

TEST(ParseTz, offset_of_each_city_index)
{
    for (const auto &c : kOffsets)
        EXPECT_EQ(parse_tz(c.index), c.minutes) << "city index " << c.index;
}

} // namespace
