// What a power cut can leave under /jffs2 in the middle of a parameter-file
// write, as JFFS2 leaves it, and the next write after the boot. JFFS2's
// rename writes the new name before it deletes the old one, so a cut between
// the two leaves the temporary name and the parameter file on one inode: a
// writer that opened the temporary name with truncation would truncate the
// live image, and its rename of one name onto the other would do nothing.
#include "tests/support/unit.h"

#include "vorncfg/store.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace vorn::test;

namespace {

constexpr size_t kImage = 7020;
const char *const kFile = "/jffs2/user_parameter.txt";
const char *const kTemp = "/jffs2/user_parameter.txt.new";

Bytes patterned(size_t n, uint8_t salt)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = static_cast<uint8_t>(i * 7 + salt);
    return b;
}

struct CutState {
    const char *name;
    std::function<void()> leave; // the parameter file holds the old image before this
};

class ParamCutStateTest : public UnitTest {};

TEST_F(ParamCutStateTest, the_next_write_after_a_cut_stores_a_whole_image_and_clears_the_temporary)
{
    const Bytes old = patterned(kImage, 3);
    const CutState states[] = {
        {"cut inside the rename: both names on one inode",
         [] { ASSERT_EQ(link(kFile, kTemp), 0); }},
        {"cut after the temporary was created", [] { write_file(kTemp, Bytes()); }},
        {"cut after the temporary's first flash node", [] { write_file(kTemp, patterned(4096, 9)); }},
        {"cut after the temporary was synced, before the rename", [] { write_file(kTemp, patterned(kImage, 9)); }},
    };
    for (const CutState &s : states) {
        SCOPED_TRACE(s.name);
        reset_unit();
        set_param_file(old);
        s.leave();

        const uint8_t v[4] = {0xC0, 0xFF, 0xEE, 0x01};
        ASSERT_EQ(write_to_flash(4094, v, sizeof v), 0) << "store status " << vorn_store_status();

        Bytes expected = old;
        memcpy(&expected[4094], v, sizeof v);
        EXPECT_EQ(param_file(), expected) << "the image is not whole and right";
        struct stat st;
        EXPECT_NE(lstat(kTemp, &st), 0) << "the temporary is left";
        ASSERT_EQ(lstat(kFile, &st), 0);
        EXPECT_EQ(st.st_nlink, 1u) << "the parameter file still has a second name";

        // And the write after that is an ordinary one.
        const uint8_t w = 0x5A;
        ASSERT_EQ(write_to_flash(10, &w, 1), 0);
        expected[10] = w;
        EXPECT_EQ(param_file(), expected);
    }
}

} // namespace
