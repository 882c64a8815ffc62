// A flash file system with room for one image only (board/run --flash-size
// 8192): the first set lands, the next has no room for its new image.
#include "tests/support/unit.h"

#include "vorncfg/store.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorn::test;

namespace {

class FullFlashTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        // /jffs2 is a file system of its own here, not the unit's state.
        for (const char *f : {"/jffs2/user_parameter.txt", "/jffs2/user_parameter.txt.new"})
            unlink(f);
    }
};

TEST_F(FullFlashTest, a_set_without_room_reports_enospc_and_keeps_the_old_image)
{
    set_baud_rate(1, 9);
    ASSERT_EQ(vorn_store_status(), 0) << "one image fits";
    set_baud_rate(1, 5);
    EXPECT_EQ(vorn_store_status(), ENOSPC);
    EXPECT_EQ(get_baud_rate(1), 9u) << "the old image is kept";
    EXPECT_EQ(vorn_store_status(), 0);
    struct stat st;
    EXPECT_NE(stat("/jffs2/user_parameter.txt.new", &st), 0) << "the partial temporary is removed";
    const unsigned char v[4] = {0, 0, 0, 6};
    EXPECT_EQ(write_to_flash(996, v, 4), -1);
    EXPECT_EQ(vorn_store_status(), ENOSPC);
}

} // namespace
