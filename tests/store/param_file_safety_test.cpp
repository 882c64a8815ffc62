// The parameter image under concurrent writers, readers, failing writes and
// writers killed midway: never a lost update, never a torn image.
#include "tests/support/unit.h"

#include "board/control.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

using namespace vorn::test;

namespace {

constexpr size_t kImage = 7020;
constexpr size_t kTail = 64;
// A 16-byte field straddling the 4 KiB flash node boundary.
constexpr unsigned kField = 4088;

class ParamSafetyTest : public UnitTest {
protected:
    void TearDown() override { vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0); }
};

Bytes patterned(size_t n, uint8_t salt)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = static_cast<uint8_t>(i * 13 + salt);
    return b;
}


TEST_F(ParamSafetyTest, write_failing_after_any_byte_leaves_the_old_image)
{
    const Bytes old = patterned(kImage + kTail, 1);
    set_param_file(old);
    const uint8_t v[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    for (long k = 0; k < static_cast<long>(old.size()); k++) {
        vorn_board_flash_fault(VORN_BOARD_FLASH_FAIL, k);
        int rc = write_to_flash(1000, v, 4);
        vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0);
        ASSERT_EQ(rc, -1) << "failure after " << k << " bytes reported as success";
        ASSERT_EQ(param_file(), old) << "image changed by a write failing after " << k << " bytes";
        struct stat st;
        ASSERT_NE(stat("/jffs2/user_parameter.txt.new", &st), 0) << "temporary left after " << k;
    }
    vorn_board_flash_fault(VORN_BOARD_FLASH_FAIL, static_cast<long>(old.size()));
    EXPECT_EQ(write_to_flash(1000, v, 4), 0) << "a budget of the whole file suffices";
    Bytes expected = old;
    memcpy(&expected[1000], v, 4);
    EXPECT_EQ(param_file(), expected);
}

TEST_F(ParamSafetyTest, writer_killed_midway_leaves_the_old_image)
{
    const Bytes old = patterned(kImage + kTail, 2);
    set_param_file(old);
    const long total = static_cast<long>(old.size());
    const long points[] = {0, 1, 15, 4095, 4096, 4097, 7019, 7020, 7021, total - 1, total};
    for (long k : points) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(20);
            vorn_board_flash_fault(VORN_BOARD_FLASH_KILL, k);
            const uint8_t v[4] = {1, 2, 3, 4};
            write_to_flash(2000, v, 4);
            _exit(0);
        }
        int status = wait_child(pid, 30);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "k=" << k;
        ASSERT_EQ(param_file(), old) << "image changed by a writer killed after " << k << " bytes";
    }
    // The next writer is not hindered by the dead one's lock or temporary.
    const uint8_t v = 9;
    EXPECT_EQ(write_to_flash(10, &v, 1), 0);
    EXPECT_EQ(param_file()[10], 9);
}

// Each writer process owns one 4-byte counter and bumps it `rounds` times by a
// read-modify-write of its own plus the library's: a lost update anywhere
// shows as a counter short of `rounds`.
TEST_F(ParamSafetyTest, concurrent_writers_lose_no_update)
{
    constexpr int kWriters = 8;
    constexpr int kRounds = 60;
    pid_t pids[kWriters];
    for (int w = 0; w < kWriters; w++) {
        pids[w] = fork();
        ASSERT_GE(pids[w], 0);
        if (pids[w] == 0) {
            alarm(100);
            for (int r = 1; r <= kRounds; r++) {
                const uint8_t v[4] = {0, 0, static_cast<uint8_t>(w), static_cast<uint8_t>(r)};
                write_to_flash(1000 + 4 * static_cast<unsigned>(w), v, 4);
            }
            _exit(0);
        }
    }
    for (pid_t p : pids) {
        int status = wait_child(p, 120);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Bytes file = param_file();
    ASSERT_EQ(file.size(), kImage);
    for (int w = 0; w < kWriters; w++) {
        EXPECT_EQ(file[1000 + 4 * w + 2], w);
        EXPECT_EQ(file[1000 + 4 * w + 3], kRounds) << "writer " << w << " lost updates";
    }
}

bool field_is_whole(const uint8_t *f)
{
    for (int i = 1; i < 16; i++)
        if (f[i] != f[0])
            return false;
    return true;
}

// Writers fill a node-straddling field with one repeated byte, readers check
// that they never see two different bytes in it or a short file, and some
// writers are killed at random moments along the way.
TEST_F(ParamSafetyTest, readers_never_see_a_torn_image_while_writers_run_and_die)
{
    set_param_file(Bytes(kImage, 0));
    constexpr int kWriters = 4, kReaders = 3;
    auto writer = [](int w) {
        alarm(100);
        for (int r = 0;; r++) {
            uint8_t v[16];
            memset(v, static_cast<int>((w * 50 + r) & 0xFF), sizeof v);
            write_to_flash(kField, v, 16);
        }
    };
    pid_t writers[kWriters], readers[kReaders];
    for (int w = 0; w < kWriters; w++)
        if ((writers[w] = fork()) == 0)
            writer(w);
    for (int r = 0; r < kReaders; r++) {
        if ((readers[r] = fork()) == 0) {
            alarm(100);
            for (int i = 0; i < 300; i++) {
                uint8_t f[16];
                read_from_flash(kField, f, 16);
                struct stat st;
                if (!field_is_whole(f) || stat("/jffs2/user_parameter.txt", &st) != 0 ||
                    st.st_size != static_cast<off_t>(kImage))
                    _exit(1);
            }
            _exit(0);
        }
    }
    // Kill and restart writers at random moments while the readers read. The
    // moments come from a seed that is printed, and taken from the
    // environment to replay a failure.
    const char *given = getenv("VORN_TEST_SEED");
    unsigned seed = given != nullptr ? static_cast<unsigned>(strtoul(given, nullptr, 10))
                                     : static_cast<unsigned>(time(nullptr));
    printf("kill moments from seed %u (replay: VORN_TEST_SEED=%u)\n", seed, seed);
    fflush(stdout);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", replay with VORN_TEST_SEED=" + std::to_string(seed));
    for (int round = 0; round < 20; round++) {
        usleep(1000 + rand_r(&seed) % 20000);
        int w = rand_r(&seed) % kWriters;
        kill(writers[w], SIGKILL);
        waitpid(writers[w], nullptr, 0);
        if ((writers[w] = fork()) == 0)
            writer(w);
    }
    for (pid_t p : readers) {
        int status = wait_child(p, 120);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a reader saw a torn image";
    }
    for (pid_t p : writers) {
        kill(p, SIGKILL);
        waitpid(p, nullptr, 0);
    }
    Bytes file = param_file();
    ASSERT_EQ(file.size(), kImage);
    EXPECT_TRUE(field_is_whole(&file[kField]));
}

} // namespace

namespace {

const char *const kLock = "/jffs2/user_parameter.txt.lock";

// The fault seen: a lock file restored as 0644 let any user hold a shared
// lock on it, and every writer timed out. Its owner's writer puts it back to
// 0600; a writer that does not own it refuses while others may open it.
TEST_F(ParamSafetyTest, a_lock_file_others_may_open_is_made_private_or_refused)
{
    set_baud_rate(1, 4); // the lock file exists
    ASSERT_EQ(chmod(kLock, 0644), 0);
    set_baud_rate(1, 5);
    EXPECT_EQ(vorn_store_status(), 0);
    struct stat st;
    ASSERT_EQ(stat(kLock, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(get_baud_rate(1), 5u);

    // Another user's lock file: only root may give it away here.
    if (chown(kLock, geteuid() + 1, getegid()) != 0)
        GTEST_SKIP() << "files cannot be given to another user in this sandbox";
    ASSERT_EQ(chmod(kLock, 0644), 0);
    const Bytes before = param_file();
    set_baud_rate(1, 6);
    EXPECT_EQ(vorn_store_status(), EPERM);
    EXPECT_EQ(param_file(), before);
    ASSERT_EQ(chmod(kLock, 0600), 0);
    set_baud_rate(1, 6);
    EXPECT_EQ(vorn_store_status(), 0) << "a private lock file of another user is used as it is";
    EXPECT_EQ(get_baud_rate(1), 6u);
}

} // namespace
