// Writers that wait for the parameter image's lock are served in the order
// they came.
#include "tests/support/unit.h"

#include "board/control.h"

#include <vorncfg/store.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <vector>

using namespace vorn::test;

namespace {

constexpr long kImageBytes = 7020;
constexpr int kWriters = 4;

// Writer i comes 40 ms after writer i - 1 while the test holds the lock; once
// released, each writer stops inside its image write (holding the lock) until
// the test lets it go on, so the test sees who took the lock, in turn.
TEST_F(UnitTest, waiting_writers_take_the_lock_in_the_order_they_came)
{
    set_baud_rate(1, 1); // the lock file and the image exist
    int held = open("/jffs2/user_parameter.txt.lock", O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<pid_t> writers;
    std::vector<int> reached_fds, release_fds;
    for (int i = 0; i < kWriters; i++) {
        int reached[2], release[2];
        ASSERT_EQ(pipe(reached), 0);
        ASSERT_EQ(pipe(release), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(held);
            vorn_board_flash_pause(kImageBytes, reached[1], release[0]);
            set_baud_rate(static_cast<unsigned>(i + 2), 7);
            _exit(vorn_store_status() == 0 ? 0 : 1);
        }
        close(reached[1]);
        close(release[0]);
        writers.push_back(pid);
        reached_fds.push_back(reached[0]);
        release_fds.push_back(release[1]);
        usleep(40 * 1000);
    }
    ASSERT_EQ(flock(held, LOCK_UN), 0);
    std::vector<int> order;
    while (order.size() < kWriters) {
        std::vector<pollfd> fds;
        for (int fd : reached_fds)
            fds.push_back(pollfd{fd, POLLIN, 0});
        ASSERT_GT(poll(fds.data(), fds.size(), 20 * 1000), 0) << "no writer took the lock";
        for (int i = 0; i < kWriters; i++) {
            if ((fds[i].revents & POLLIN) == 0)
                continue;
            char c;
            ASSERT_EQ(read(reached_fds[i], &c, 1), 1) << "writer " << i << " ended without writing";
            order.push_back(i);
            ASSERT_EQ(write(release_fds[i], "x", 1), 1);
            break; // one holder at a time
        }
    }
    for (pid_t pid : writers)
        EXPECT_EQ(wait_child(pid, 20), 0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < kWriters; i++)
        EXPECT_EQ(get_baud_rate(static_cast<unsigned>(i + 2)), 7u);
    close(held);
}

} // namespace
