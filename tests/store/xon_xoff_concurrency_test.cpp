// The two XON/XOFF flags of a port share one stored word. Two programs that
// each set only their own flag must never undo each other's.
#include "tests/support/unit.h"

#include "vorncfg/store.h"

#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorn::test;

namespace {

constexpr unsigned kPort = 5;
constexpr int kRounds = 150;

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

} // namespace
