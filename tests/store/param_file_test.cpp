// read_from_flash / write_to_flash as seen in the parameter file's bytes.
#include "tests/support/unit.h"

#include "vorncfg/store.h"

#include <string.h>
#include <sys/stat.h>

using namespace vorn::test;

namespace {

// Each test writes or reads fields with write_to_flash and read_from_flash, then compares the
// whole parameter file, byte for byte, with an image built in the test. The file on disk is the
// state the calls share: what one call stores, the next call or param_file() sees.
constexpr size_t kImage = 7020;
const char *kPath = "/jffs2/user_parameter.txt";

class ParamFileTest : public BlankUnitTest {};

TEST_F(ParamFileTest, read_of_missing_file_creates_it_empty_and_reads_zeros)
{
    ASSERT_FALSE(param_file_exists());
    uint8_t buf[8];
    memset(buf, 0xAA, sizeof buf);
    EXPECT_EQ(read_from_flash(1000, buf, sizeof buf), buf);
    EXPECT_EQ(Bytes(buf, buf + 8), Bytes(8, 0));
    EXPECT_TRUE(param_file_exists());
    // A read creates the file but does not fill it: the size stays 0 although offset 1000 read as
    // zeros.
    EXPECT_TRUE(param_file().empty());
}

TEST_F(ParamFileTest, first_write_makes_a_whole_image_zero_outside_the_field)
{
    const uint8_t v[2] = {0x12, 0x34};
    EXPECT_EQ(write_to_flash(1000, v, 2), 0);
    // The first write stores all 7020 bytes, not just the 1002 up to the end of the field.
    Bytes expected(kImage, 0);
    expected[1000] = 0x12;
    expected[1001] = 0x34;
    EXPECT_EQ(param_file(), expected);

    uint8_t back[2] = {};
    read_from_flash(1000, back, 2);
    EXPECT_EQ(Bytes(back, back + 2), Bytes(v, v + 2));
}

TEST_F(ParamFileTest, short_file_is_padded_with_zeros)
{
    Bytes start(100, 0x5A);
    set_param_file(start);
    const uint8_t v = 0x77;
    write_to_flash(3000, &v, 1);
    Bytes expected(kImage, 0);
    std::fill(expected.begin(), expected.begin() + 100, 0x5A);
    expected[3000] = 0x77;
    EXPECT_EQ(param_file(), expected);
}

TEST_F(ParamFileTest, every_byte_outside_the_field_and_a_longer_tail_are_kept)
{
    // The file is 7353 bytes long, so a writer that stored just the 7020 image bytes would cut off
    // the last 333.
    Bytes start(kImage + 333);
    for (size_t i = 0; i < start.size(); i++)
        start[i] = static_cast<uint8_t>(i * 7 + 3);
    set_param_file(start);
    const uint8_t v[4] = {0, 0, 0, 5};
    write_to_flash(1000, v, 4);
    Bytes expected = start;
    memcpy(&expected[1000], v, 4);
    EXPECT_EQ(param_file(), expected);
}

TEST_F(ParamFileTest, field_at_the_image_ends)
{
    const uint8_t a = 0xA1, z = 0xB2;
    EXPECT_EQ(write_to_flash(0, &a, 1), 0);
    EXPECT_EQ(write_to_flash(kImage - 1, &z, 1), 0);
    Bytes file = param_file();
    ASSERT_EQ(file.size(), kImage);
    EXPECT_EQ(file.front(), 0xA1);
    EXPECT_EQ(file.back(), 0xB2);
}

TEST_F(ParamFileTest, range_beyond_the_image_is_refused_whole)
{
    set_param_file(Bytes(kImage, 0x11));
    uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The sums matter: 7017+4 ends at 7021, one byte too far, while 0xFFFFFFFF+2 wraps to 1 and
    // 4+0xFFFFFFFF wraps to 3 in 32 bits, so a check of offset plus length alone would let both
    // through.
    struct { unsigned offset, length; } ranges[] = {
        {kImage - 3, 4}, {kImage, 1}, {0xFFFFFFFFu, 2}, {4, 0xFFFFFFFFu}, {0, kImage + 1},
    };
    for (auto r : ranges) {
        SCOPED_TRACE(testing::Message() << r.offset << "+" << r.length);
        EXPECT_EQ(write_to_flash(r.offset, src, r.length), -1);
        uint8_t dst[8];
        memset(dst, 0xEE, sizeof dst);
        // The two long lengths are cut to the 8 bytes dst holds. Those shortened reads, at offsets
        // 4 and 0, lie inside the image and may copy, so the check below leaves them out.
        read_from_flash(r.offset, dst, r.length > 8 ? 8 : r.length); // bounded probe
        if (r.length <= 8) {
            EXPECT_EQ(Bytes(dst, dst + 8), Bytes(8, 0xEE)) << "nothing copied";
        }
    }
    EXPECT_EQ(param_file(), Bytes(kImage, 0x11));
    EXPECT_EQ(write_to_flash(kImage, src, 0), 0) << "an empty range at the end is inside";
}

TEST_F(ParamFileTest, new_file_is_readable_by_its_owner_only)
{
    const uint8_t v = 1;
    write_to_flash(500, &v, 1);
    struct stat st;
    ASSERT_EQ(stat(kPath, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ParamFileTest, existing_permissions_are_kept)
{
    set_param_file(Bytes(kImage, 0));
    // 0640 differs from the 0600 a new file gets, so a write that replaced the file without
    // carrying its mode over would show.
    ASSERT_EQ(chmod(kPath, 0640), 0);
    const uint8_t v = 1;
    write_to_flash(500, &v, 1);
    struct stat st;
    ASSERT_EQ(stat(kPath, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ParamFileTest, no_temporary_file_is_left_behind)
{
    const uint8_t v = 1;
    write_to_flash(500, &v, 1);
    struct stat st;
    EXPECT_NE(stat("/jffs2/user_parameter.txt.new", &st), 0);
}

} // namespace
