// The two XON/XOFF flags of a port share one stored word. Two programs that
// each set only their own flag must never undo each other's.
#include "tests/support/unit.h"

#include "board/control.h"
#include "vorncfg/store.h"

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorn::test;

namespace {

constexpr unsigned kPort = 5;
constexpr int kRounds = 150;
constexpr long kImageBytes = 7020; // the pause waits for the whole image's write

// Toggles its own flag; after each set, its flag must read as just set. A
// neighbour's read-modify-write that straddles ours writes back our old bit.
int toggle_own_flag(void (*set)(unsigned, unsigned), unsigned (*get)(unsigned))
{
    int lost = 0;
    for (int i = 0; i < kRounds; i++) {
        unsigned want = i % 2 ? 0u : 1u;
        set(kPort, want);
        usleep(1000); // lets a straddling write of the neighbour land first
        if (get(kPort) != want)
            lost++;
    }
    if (lost)
        fprintf(stderr, "%d of %d updates lost\n", lost, kRounds);
    return lost ? 1 : 0;
}

// True when fd has a byte to read within seconds.
bool readable_within(int fd, int seconds)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, seconds * 1000) == 1;
}

// Waits at most ms for the child without failing when it is still running.
bool exited_within(pid_t pid, int ms, int &status)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        usleep(10000);
    }
    return false;
}

class XonXoffConcurrencyTest : public UnitTest {};

TEST_F(XonXoffConcurrencyTest, writers_of_the_two_flags_lose_no_update)
{
    set_special_control(kPort, 0); // the file exists before the children start
    pid_t special = fork();
    if (special == 0)
        _exit(toggle_own_flag(set_special_control, get_special_control));
    pid_t permit = fork();
    if (permit == 0)
        _exit(toggle_own_flag(set_permit_control, get_permit_control));
    int s1 = wait_child(special, 60);
    int s2 = wait_child(permit, 60);
    EXPECT_TRUE(WIFEXITED(s1) && WEXITSTATUS(s1) == 0) << "special flag lost an update";
    EXPECT_TRUE(WIFEXITED(s2) && WEXITSTATUS(s2) == 0) << "permit flag lost an update";
}

// A writer of one flag is paused inside its read-modify-write, after it read
// the control word and before it wrote the image back; the writer of the other
// flag then runs. Whatever the timing, both flags must end set: a second
// writer let in between would have its flag written back stale by the first.
TEST_F(XonXoffConcurrencyTest, a_writer_let_in_during_another_writers_update_loses_nothing)
{
    set_special_control(kPort, 0);
    set_permit_control(kPort, 0);
    int reached[2], release[2];
    ASSERT_EQ(pipe(reached), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t first = fork();
    if (first == 0) {
        vorn_board_flash_pause(kImageBytes, reached[1], release[0]);
        set_special_control(kPort, 1);
        _exit(0);
    }
    ASSERT_TRUE(readable_within(reached[0], 30)) << "the first writer never reached its image write";
    pid_t second = fork();
    if (second == 0) {
        set_permit_control(kPort, 1);
        _exit(0);
    }
    // A sound lock holds the second writer back until the first is done; a
    // writer let in finishes within this time, before the first goes on.
    int s2 = 0;
    bool second_done = exited_within(second, 1000, s2);
    ASSERT_EQ(write(release[1], "r", 1), 1);
    int s1 = wait_child(first, 60);
    if (!second_done)
        s2 = wait_child(second, 60);
    EXPECT_TRUE(WIFEXITED(s1) && WEXITSTATUS(s1) == 0);
    EXPECT_TRUE(WIFEXITED(s2) && WEXITSTATUS(s2) == 0);
    EXPECT_EQ(get_special_control(kPort), 1u);
    EXPECT_EQ(get_permit_control(kPort), 1u) << "the first writer wrote back a stale control word";
    for (int fd : {reached[0], reached[1], release[0], release[1]})
        close(fd);
}

} // namespace
