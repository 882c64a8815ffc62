// A batch of parameter-image sets: written once at the outermost commit, seen
// by gets before, discarded by an abort, and merged into the image as it is at
// commit so that no other writer's update is lost or overwritten.
#include "tests/support/unit.h"

#include "board/control.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <mutex>
#include <thread>
#include <vector>
#include <unistd.h>

using namespace vorn::test;

namespace {

constexpr size_t kImage = 7020;

class BatchTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        Bytes image(kImage + 16);
        for (size_t i = 0; i < image.size(); i++)
            image[i] = static_cast<uint8_t>(i * 7 + 3);
        set_param_file(image);
        before_ = image;
    }
    void TearDown() override { vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0); }

    // Each write replaces the file, so its inode tells writes apart.
    static ino_t inode()
    {
        struct stat st;
        return ::stat("/jffs2/user_parameter.txt", &st) == 0 ? st.st_ino : 0;
    }
    Bytes before_;
};

Bytes at(const Bytes &image, size_t offset, size_t n)
{
    return Bytes(image.begin() + static_cast<long>(offset), image.begin() + static_cast<long>(offset + n));
}

// A one-byte message between a parent and a forked child.
struct Signal {
    int fd[2];
    Signal() { EXPECT_EQ(pipe(fd), 0); }
    ~Signal()
    {
        close(fd[0]);
        close(fd[1]);
    }
    void post() { EXPECT_EQ(write(fd[1], "x", 1), 1); }
    void wait()
    {
        char c;
        EXPECT_EQ(read(fd[0], &c, 1), 1);
    }
};

TEST_F(BatchTest, sets_inside_a_batch_are_written_once_at_commit)
{
    const ino_t start = inode();
    vorn_batch_begin();
    for (unsigned p = 1; p <= 16; p++)
        set_baud_rate(p, 5);
    set_ntp_server("pool.example\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0");
    const uint8_t raw[3] = {9, 8, 7};
    EXPECT_EQ(write_to_flash(2020, raw, 3), 0);
    EXPECT_EQ(param_file(), before_) << "a set inside the batch wrote the image";
    EXPECT_EQ(inode(), start);
    ASSERT_EQ(vorn_batch_commit(), 0);

    Bytes expected = before_;
    for (unsigned p = 1; p <= 16; p++)
        memcpy(&expected[996 + 4 * (p - 1)], "\0\0\0\5", 4);
    memset(&expected[4104], 0, 48);
    memcpy(&expected[4104], "pool.example", 12);
    memcpy(&expected[2020], raw, 3);
    EXPECT_EQ(param_file(), expected) << "the tail and every unset byte stay as they were";
    EXPECT_NE(inode(), start);
}

TEST_F(BatchTest, eeprom_sets_are_not_held_back)
{
    vorn_batch_begin();
    set_dl_port(0x1234);
    EXPECT_EQ(eeprom(32, 2), (Bytes{0x12, 0x34}));
    vorn_batch_abort();
    EXPECT_EQ(eeprom(32, 2), (Bytes{0x12, 0x34}));
}

TEST_F(BatchTest, only_the_outermost_commit_writes)
{
    vorn_batch_begin();
    set_link_mode(1, 2);
    vorn_batch_begin();
    set_link_mode(2, 3);
    EXPECT_EQ(vorn_batch_commit(), 0);
    EXPECT_EQ(param_file(), before_) << "an inner commit wrote";
    EXPECT_EQ(get_link_mode(2), 3u);
    ASSERT_EQ(vorn_batch_commit(), 0);
    EXPECT_EQ(at(param_file(), 772, 4), (Bytes{0, 2, 0, 3}));
    EXPECT_EQ(vorn_batch_commit(), -1) << "a commit without a batch must say so";
    EXPECT_EQ(vorn_store_status(), EINVAL);
}

TEST_F(BatchTest, abort_discards_and_an_inner_abort_dooms_the_batch)
{
    vorn_batch_begin();
    set_link_mode(1, 2);
    vorn_batch_abort();
    EXPECT_EQ(param_file(), before_);
    EXPECT_EQ(get_link_mode(1), static_cast<unsigned>(before_[772] << 8 | before_[773]));

    vorn_batch_begin();
    set_link_mode(1, 2);
    vorn_batch_begin();
    set_link_mode(2, 3);
    vorn_batch_abort();
    set_link_mode(3, 4);
    EXPECT_EQ(vorn_batch_commit(), -1) << "the outer commit of an aborted batch wrote or said 0";
    EXPECT_EQ(vorn_store_status(), ECANCELED);
    EXPECT_EQ(param_file(), before_);

    set_link_mode(1, 2); // the batch is over: this one writes at once
    EXPECT_EQ(at(param_file(), 772, 2), (Bytes{0, 2}));
}

TEST_F(BatchTest, gets_see_the_pending_bytes_over_one_snapshot)
{
    vorn_batch_begin();
    set_baud_rate(3, 7);
    EXPECT_EQ(get_baud_rate(3), 7u);
    uint8_t raw[4];
    read_from_flash(1004, raw, 4);
    EXPECT_EQ(Bytes(raw, raw + 4), (Bytes{0, 0, 0, 7}));
    const unsigned untouched = get_parity(1);
    EXPECT_EQ(untouched, static_cast<unsigned>(before_[1060] << 8 | before_[1061]));
    // Another program's write after the first get is not seen inside the
    // batch (the image was read once), and survives the commit.
    pid_t pid = fork(); // a child starts outside our batch: its set is written
    if (pid == 0) {
        set_parity(1, 0x0102);
        _exit(0);
    }
    wait_child(pid, 30);
    EXPECT_EQ(get_parity(1), untouched);
    ASSERT_EQ(vorn_batch_commit(), 0);
    EXPECT_EQ(get_parity(1), 0x0102u);
    EXPECT_EQ(get_baud_rate(3), 7u);
}

// The other program writes its parameter while our batch is open, or it
// holds a batch open while we write: neither update may be lost.
TEST_F(BatchTest, a_concurrent_writer_loses_nothing_either_way)
{
    for (bool child_batches : {false, true}) {
        SCOPED_TRACE(child_batches ? "the other program batches" : "we batch");
        Signal go, done;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(30);
            if (child_batches) {
                vorn_batch_begin();
                set_local_port(2, 2222);
                set_permit_control(2, 1);
                done.post();
                go.wait();
                _exit(vorn_batch_commit() == 0 ? 0 : 1);
            }
            go.wait();
            set_local_port(2, 2222);
            set_permit_control(2, 1);
            done.post();
            _exit(0);
        }
        if (!child_batches)
            vorn_batch_begin();
        set_local_port(1, 1111);
        set_special_control(2, 1); // the other flag of the word the other program sets
        go.post();
        done.wait();
        if (!child_batches) {
            ASSERT_EQ(vorn_batch_commit(), 0);
        }
        int status = wait_child(pid, 30);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(get_local_port(1), 1111u);
        EXPECT_EQ(get_local_port(2), 2222u);
        EXPECT_EQ(get_special_control(2), 1u);
        EXPECT_EQ(get_permit_control(2), 1u);
        set_param_file(before_);
    }
}

TEST_F(BatchTest, bit_edits_inside_a_batch_apply_to_the_word_as_it_is_at_commit)
{
    set_param_file(Bytes(kImage, 0));
    write_to_flash(1860, "\x01\x03", 2); // port 1: high byte 0x01, both flags on
    vorn_batch_begin();
    set_permit_control(1, 0); // clears the flag and the high byte, keeps special
    EXPECT_EQ(get_permit_control(1), 0u);
    EXPECT_EQ(get_special_control(1), 1u);
    ASSERT_EQ(vorn_batch_commit(), 0);
    EXPECT_EQ(at(param_file(), 1860, 2), (Bytes{0x00, 0x01}));

    vorn_batch_begin();
    set_special_control(1, 1);
    set_permit_control(1, 1);
    set_special_control(1, 0);
    pid_t pid = fork(); // meanwhile another program writes the high byte
    if (pid == 0) {
        write_to_flash(1860, "\x05\x01", 2);
        _exit(0);
    }
    wait_child(pid, 30);
    ASSERT_EQ(vorn_batch_commit(), 0);
    // Set in order: special on, permit on (high byte kept), special off (high
    // byte and special cleared): 0x0002 whatever the high byte was.
    EXPECT_EQ(at(param_file(), 1860, 2), (Bytes{0x00, 0x02}));
}

TEST_F(BatchTest, a_failing_write_at_commit_leaves_the_old_image)
{
    for (long budget : {0L, 100L, 4096L, 7019L}) {
        vorn_batch_begin();
        set_baud_rate(1, 5);
        EXPECT_EQ(vorn_store_status(), 0) << "a set inside a batch only records its bytes";
        set_local_port(16, 4675);
        vorn_board_flash_fault(VORN_BOARD_FLASH_FAIL, budget);
        EXPECT_EQ(vorn_batch_commit(), -1) << "budget " << budget;
        EXPECT_EQ(vorn_store_status(), EIO) << "the failed commit says why, budget " << budget;
        vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0);
        EXPECT_EQ(param_file(), before_) << "budget " << budget;
        EXPECT_EQ(vorn_batch_commit(), -1) << "a failed commit still ends the batch";
    }
    set_baud_rate(1, 5); // and the next set writes at once
    EXPECT_EQ(at(param_file(), 996, 4), (Bytes{0, 0, 0, 5}));
}

TEST_F(BatchTest, a_process_ending_inside_a_batch_writes_nothing_of_it)
{
    enum Ending { exits, killed, killed_in_commit };
    for (Ending ending : {exits, killed, killed_in_commit}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(20);
            vorn_batch_begin();
            set_baud_rate(1, 5);
            set_ntp_enable(1);
            if (ending == exits)
                exit(0);
            if (ending == killed)
                raise(SIGKILL);
            vorn_board_flash_fault(VORN_BOARD_FLASH_KILL, 5000);
            vorn_batch_commit();
            _exit(3);
        }
        int status = wait_child(pid, 30);
        EXPECT_TRUE(ending == exits ? WIFEXITED(status) : WIFSIGNALED(status)) << "ending " << ending;
        EXPECT_EQ(param_file(), before_) << "ending " << ending;
    }
    set_baud_rate(1, 5);
    EXPECT_EQ(at(param_file(), 996, 4), (Bytes{0, 0, 0, 5})) << "a dead batch blocks the next writer";
}

// The fault seen: thread 2's plain set returned 0 with status 0 and was then
// discarded by thread 1's abort.
TEST_F(BatchTest, a_batch_is_its_threads_alone)
{
    vorn_batch_begin();
    set_baud_rate(1, 5);
    int other_status = -1, other_commit = 0;
    unsigned other_sees = 0;
    std::thread other([&] {
        set_connect_timeout(4, 77);
        other_status = vorn_store_status();
        other_sees = get_baud_rate(1);
        other_commit = vorn_batch_commit(); // not its batch: it has none
    });
    other.join();
    EXPECT_EQ(other_status, 0);
    EXPECT_EQ(at(param_file(), 1738, 2), (Bytes{0, 77})) << "another thread's set waits for this thread's batch";
    const unsigned stored = static_cast<unsigned>(before_[996]) << 24 | before_[997] << 16 | before_[998] << 8 | before_[999];
    EXPECT_EQ(other_sees, stored) << "another thread sees this thread's pending set";
    EXPECT_EQ(other_commit, -1);
    EXPECT_EQ(get_baud_rate(1), 5u) << "the other thread's commit ended this thread's batch";
    vorn_batch_abort();
    EXPECT_EQ(at(param_file(), 1738, 2), (Bytes{0, 77})) << "this thread's abort discarded another's set";
    EXPECT_EQ(at(param_file(), 996, 4), at(before_, 996, 4));
}

// Every thread's commit lands on the image as it is at that commit: no
// thread's update is lost, whichever order the commits take.
TEST_F(BatchTest, threads_batch_and_commit_side_by_side)
{
    constexpr int kThreads = 4, kRounds = 20;
    int failed_commits = 0;
    std::mutex count;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([&, t] {
            for (int round = 1; round <= kRounds; round++) {
                vorn_batch_begin();
                const unsigned port = static_cast<unsigned>(t + 1);
                set_connect_timeout(port, static_cast<unsigned>(round));
                set_baud_rate(port, static_cast<unsigned>(round));
                if (round % 5 == 0) {
                    vorn_batch_abort(); // an abort of one thread touches no other's batch
                    set_connect_timeout(port, static_cast<unsigned>(round));
                    set_baud_rate(port, static_cast<unsigned>(round));
                } else if (vorn_batch_commit() != 0) {
                    std::lock_guard<std::mutex> hold(count);
                    failed_commits++;
                }
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(failed_commits, 0);
    for (unsigned port = 1; port <= kThreads; port++) {
        EXPECT_EQ(get_connect_timeout(port), static_cast<unsigned>(kRounds)) << "port " << port;
        EXPECT_EQ(get_baud_rate(port), static_cast<unsigned>(kRounds)) << "port " << port;
    }
}

} // namespace
