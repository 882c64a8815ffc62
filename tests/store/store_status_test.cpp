// vorn_store_status() after accessors meet a hostile or broken store: each
// failure is reported with its reason, promptly unless waiting could cure it,
// and never changes the stored image; nothing is written through a path
// that the store did not create.
#include "tests/support/unit.h"

#include "vorncfg/store.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <thread>

using namespace vorn::test;

namespace {

// The tests damage the store's paths, devices or locks, call an accessor, and then check the
// status, the time taken and the stored bytes. A status is 0 or an errno value; it belongs to the
// calling thread and the next access replaces it, so it is read right after the call it judges.
// Waits that run to the full bound are measured in child processes, which report through pipes.
constexpr size_t kImage = 7020;
const char *const kFile = "/jffs2/user_parameter.txt";
const char *const kTemp = "/jffs2/user_parameter.txt.new";
const char *const kLock = "/jffs2/user_parameter.txt.lock";
constexpr double kWaitMs = VORN_STORE_WAIT_MS;
// A refusal that needs no waiting comes back well inside this.
constexpr double kPromptMs = 2000;

// Milliseconds from the monotonic clock, so setting the wall clock cannot bend a measured wait: 2
// s and 500000000 ns give 2500.
double now_ms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Puts back the modes a case changed. chmod follows links, and a case's link
// may lead to a device node shared with the host: only a regular file is touched.
void restore_modes()
{
    chmod("/jffs2", 0755);
    struct stat st;
    // lstat looks at the link itself, so a link to a regular file is left alone too.
    if (lstat(kFile, &st) == 0 && S_ISREG(st.st_mode))
        chmod(kFile, 0600);
}

class StoreStatusTest : public BlankUnitTest {
protected:
    // TearDown also runs after a failed ASSERT, so a directory left at 0555 does not spoil the
    // next test.
    void TearDown() override { restore_modes(); }
};

// baud_rate of COM1 is the dword at file offset 996.
Bytes image_with_baud(uint8_t value)
{
    Bytes b(kImage, 0);
    // The dword is stored high byte first, so its low byte is at 996 + 3 = 999: value 7 gives 00
    // 00 00 07.
    b[999] = value;
    return b;
}

bool is_link(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

// Because of lstat, a dangling link counts as existing.
bool exists(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

struct FileCase {
    const char *name;
    std::function<void()> prepare; // the unit's parameter file holds baud 7 before this
    int get_status;                // of get_baud_rate(1)
    int set_status;                // of set_baud_rate(1, 9)
    // False where prepare puts something other than a regular file at the path, which leaves no
    // image to compare.
    bool stays;                    // the file's bytes are unchanged by the set
};

TEST_F(StoreStatusTest, broken_or_planted_parameter_file_paths_report_why_at_once)
{
    // Damage to the directory's mode, the temporary name or the lock file hits just the writer, so
    // those gets expect 0. Where the parameter file itself is replaced, get and set fail alike.
    const FileCase cases[] = {
        {"jffs2 not writable", [] { ASSERT_EQ(chmod("/jffs2", 0555), 0); }, 0, EACCES, true},
        {"parameter file read-only", [] { ASSERT_EQ(chmod(kFile, 0400), 0); }, 0, EACCES, true},
        {"temporary name is a directory", [] { ASSERT_EQ(mkdir(kTemp, 0700), 0); }, 0, EISDIR, true},
        {"parameter file is a FIFO",
         [] {
             // set_param_file has already made a regular file here, and mkfifo would fail with
             // EEXIST on a taken name.
             unlink(kFile);
             ASSERT_EQ(mkfifo(kFile, 0600), 0);
         },
         EINVAL, EINVAL, false},
        {"parameter file is a directory",
         [] {
             unlink(kFile);
             ASSERT_EQ(mkdir(kFile, 0700), 0);
         },
         EISDIR, EISDIR, false},
        {"parameter file links to /dev/zero",
         [] {
             // /dev/zero would satisfy a read of any length, so a store that followed the link
             // would report success with zeros; ELOOP shows that the link itself was refused.
             unlink(kFile);
             ASSERT_EQ(symlink("/dev/zero", kFile), 0);
         },
         ELOOP, ELOOP, false},
        {"lock file links elsewhere", [] { ASSERT_EQ(symlink("/tmp/elsewhere.lock", kLock), 0); }, 0, ELOOP, true},
        {"lock file is a FIFO", [] { ASSERT_EQ(mkfifo(kLock, 0600), 0); }, 0, EINVAL, true},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_unit(Stores::blank);
        set_param_file(image_with_baud(7));
        c.prepare();
        const Bytes before = c.stays ? param_file() : Bytes(); // a FIFO would block the read

        double start = now_ms();
        unsigned got = get_baud_rate(1);
        EXPECT_EQ(vorn_store_status(), c.get_status);
        EXPECT_EQ(got, c.get_status == 0 ? 7u : 0u) << "a readable file still reads";

        set_baud_rate(1, 9);
        EXPECT_EQ(vorn_store_status(), c.set_status);
        // The clock started before the get, so both calls together must fit in the 2000 ms.
        EXPECT_LT(now_ms() - start, kPromptMs) << "refused at once, not after a wait";
        if (c.stays) {
            EXPECT_EQ(param_file(), before) << "a failed set changed the image";
        }
        // Matters for the lock file link: an open that followed it and created the file would
        // leave this name behind.
        EXPECT_FALSE(exists("/tmp/elsewhere.lock"));
        // Done inside the loop because TearDown runs once, after the last case, and the next case
        // must be able to change /jffs2 again.
        restore_modes();
    }
}

TEST_F(StoreStatusTest, a_symlinked_parameter_file_is_refused_never_split)
{
    const Bytes image = image_with_baud(7);
    write_file("/tmp/real_image", image);
    ASSERT_EQ(symlink("/tmp/real_image", kFile), 0);
    // There are two ways to go wrong here: a rename onto the link would replace it and leave the
    // target stale, and a write through it would change the target. The two checks after the
    // status cover one each.
    set_baud_rate(1, 9);
    EXPECT_EQ(vorn_store_status(), ELOOP);
    EXPECT_TRUE(is_link(kFile)) << "the link was replaced by a file of its own";
    EXPECT_EQ(read_file("/tmp/real_image"), std::string(image.begin(), image.end())) << "the target changed";
    unlink("/tmp/real_image");
}

TEST_F(StoreStatusTest, a_get_through_a_dangling_link_creates_nothing_outside_jffs2)
{
    ASSERT_EQ(symlink("/tmp/outside_image", kFile), 0);
    uint8_t ip[4] = {1, 2, 3, 4};
    // A get creates a missing parameter file, so following the dangling link would create its
    // target in /tmp.
    get_des_ip(1, ip);
    EXPECT_EQ(vorn_store_status(), ELOOP);
    EXPECT_FALSE(exists("/tmp/outside_image"));
    EXPECT_EQ(Bytes(ip, ip + 4), Bytes(4, 0)) << "a failed getter gives zeros";
}

TEST_F(StoreStatusTest, whatever_is_planted_at_the_temporary_name_is_removed_not_followed)
{
    set_param_file(image_with_baud(7));
    ASSERT_EQ(symlink("/tmp/stolen", kTemp), 0);
    set_baud_rate(1, 9);
    EXPECT_EQ(vorn_store_status(), 0);
    EXPECT_FALSE(exists("/tmp/stolen")) << "the image went through the planted link";
    EXPECT_EQ(param_file(), image_with_baud(9));
    EXPECT_FALSE(exists(kTemp));

    // The set above has freed the temporary name, so mkfifo can take it. Opening a FIFO for
    // writing normally blocks until a reader comes, hence the time limit.
    ASSERT_EQ(mkfifo(kTemp, 0666), 0);
    double start = now_ms();
    set_baud_rate(1, 10);
    EXPECT_EQ(vorn_store_status(), 0);
    EXPECT_LT(now_ms() - start, kPromptMs) << "a FIFO at the temporary name blocked the set";
    EXPECT_EQ(param_file(), image_with_baud(10));
}

TEST_F(StoreStatusTest, a_missing_file_in_a_read_only_jffs2_reads_as_zeros)
{
    ASSERT_EQ(chmod("/jffs2", 0555), 0);
    // A get would normally create the file; here it cannot, and that still counts as success with
    // zeros.
    EXPECT_EQ(get_baud_rate(3), 0u);
    EXPECT_EQ(vorn_store_status(), 0);
    EXPECT_FALSE(param_file_exists());
}

TEST_F(StoreStatusTest, refused_index_and_range_say_erange_and_open_nothing)
{
    uint8_t ip[4] = {9, 9, 9, 9};
    get_ip(2, ip);
    EXPECT_EQ(vorn_store_status(), ERANGE);
    // A refused index leaves the caller's buffer as it was, unlike a failed access to the store,
    // which zeroes it.
    EXPECT_EQ(Bytes(ip, ip + 4), (Bytes{9, 9, 9, 9}));
    set_baud_rate(17, 1);
    EXPECT_EQ(vorn_store_status(), ERANGE);
    EXPECT_EQ(get_ipmode(5), -1);
    EXPECT_EQ(vorn_store_status(), ERANGE);
    // 7019 + 2 = 7021, one byte past the image.
    EXPECT_EQ(write_to_flash(7019, ip, 2), -1);
    EXPECT_EQ(vorn_store_status(), ERANGE);
    // Even a get creates a missing file, so its absence shows that the refusals came before any
    // open.
    EXPECT_FALSE(param_file_exists());

    set_baud_rate(1, 1);
    EXPECT_EQ(vorn_store_status(), 0) << "the next good access clears the status";
    get_ip(0, ip);
    EXPECT_EQ(vorn_store_status(), 0);
}

TEST_F(StoreStatusTest, the_status_belongs_to_the_calling_thread)
{
    set_baud_rate(17, 1);
    ASSERT_EQ(vorn_store_status(), ERANGE);
    int other = -1;
    std::thread t([&] {
        // A successful get would clear a status shared between threads. other starts at -1, so the
        // 0 must come from this thread.
        get_baud_rate(1);
        other = vorn_store_status();
    });
    t.join();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(vorn_store_status(), ERANGE) << "another thread's access changed this thread's status";
}

TEST_F(StoreStatusTest, user_name_setter_reports_the_missing_eeprom_at_once)
{
    const Bytes before = eeprom(68, 8);
    set_fault("eeprom_missing");
    double start = now_ms();
    // The user name setter gives ENOENT at once, whereas the password setter keeps waiting for the
    // device, up to the bound.
    set_username("intruder");
    EXPECT_EQ(vorn_store_status(), ENOENT);
    EXPECT_LT(now_ms() - start, kPromptMs);
    clear_fault("eeprom_missing");
    EXPECT_EQ(eeprom(68, 8), before);

    set_fault("eeprom_late", "3");
    set_password("secret12");
    EXPECT_EQ(vorn_store_status(), 0) << "a device that appears within the wait is a success";
}

// A child process that holds an exclusive flock on path for hold_ms; returns
// once the lock is held.
pid_t hold_lock_in_child(const char *path, int hold_ms)
{
    int ready[2];
    if (pipe(ready) != 0)
        abort();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(path, O_RDONLY);
        if (fd < 0 || flock(fd, LOCK_EX) != 0)
            _exit(1);
        (void)!write(ready[1], "x", 1);
        // The lock lasts as long as the descriptor is open, so exiting, or being killed, releases
        // it without an unlock call.
        usleep(static_cast<useconds_t>(hold_ms) * 1000);
        _exit(0);
    }
    char c;
    if (read(ready[0], &c, 1) != 1)
        ADD_FAILURE() << "the lock holder did not take " << path;
    close(ready[0]);
    close(ready[1]);
    return pid;
}

TEST_F(StoreStatusTest, another_users_directory_lock_does_not_stop_writes)
{
    // flock needs no more than a descriptor open for reading, so whoever can open the directory
    // can lock it. The 60 s hold far exceeds the 2000 ms limit, so a writer that waited for this
    // lock would fail.
    pid_t holder = hold_lock_in_child("/jffs2", 60 * 1000);
    double start = now_ms();
    set_baud_rate(1, 4);
    EXPECT_EQ(vorn_store_status(), 0);
    EXPECT_LT(now_ms() - start, kPromptMs);
    kill(holder, SIGKILL);
    wait_child(holder, 10);

    struct stat st;
    ASSERT_EQ(lstat(kLock, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "only the owner may open, and so lock, it";
    // If the lock file were replaced, two writers could each lock a different inode under the same
    // name and write at the same time.
    ino_t inode = st.st_ino;
    set_baud_rate(1, 5);
    ASSERT_EQ(lstat(kLock, &st), 0);
    EXPECT_EQ(st.st_ino, inode) << "the lock file is never replaced";
}

TEST_F(StoreStatusTest, a_writer_waits_for_the_lock_while_another_writer_holds_it)
{
    set_baud_rate(1, 1); // makes the lock file
    pid_t holder = hold_lock_in_child(kLock, 300);
    double start = now_ms();
    set_baud_rate(1, 2);
    EXPECT_EQ(vorn_store_status(), 0);
    // The 300 ms hold begins in the child before the clock starts here, so 100 ms of slack is
    // allowed.
    EXPECT_GE(now_ms() - start, 200.0) << "the set did not wait for the lock";
    EXPECT_EQ(get_baud_rate(1), 2u);
    EXPECT_EQ(wait_child(holder, 10), 0);
}

// Runs fn in a child process; the child reports the status it saw and how
// long fn took.
struct Timed {
    // The running child and the read end of its pipe; finish_timed closes the one and reaps the
    // other, so each value goes to it once.
    pid_t pid;
    int fd;
};

Timed start_timed(const std::function<void()> &fn)
{
    int p[2];
    if (pipe(p) != 0)
        abort();
    // A child per call lets several full waits overlap, so three of them take about as long as
    // one.
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        double t0 = now_ms();
        fn();
        double report[2] = {static_cast<double>(vorn_store_status()), now_ms() - t0};
        (void)!write(p[1], report, sizeof report);
        _exit(0);
    }
    // With the parent's write end closed, a child that dies before reporting gives end of file
    // instead of a read that blocks for good.
    close(p[1]);
    return {pid, p[0]};
}

void finish_timed(const Timed &t, const char *what, int want_status)
{
    // If no report arrives, the -1 values stay and match neither the wanted status nor the lower
    // time limit.
    double report[2] = {-1, -1};
    EXPECT_EQ(read(t.fd, report, sizeof report), static_cast<ssize_t>(sizeof report)) << what;
    close(t.fd);
    wait_child(t.pid, 10);
    EXPECT_EQ(static_cast<int>(report[0]), want_status) << what;
    EXPECT_GE(report[1], kWaitMs * 0.95) << what << " gave up before the bound";
    EXPECT_LT(report[1], kWaitMs + 5000) << what << " waited past the bound";
}

TEST_F(StoreStatusTest, waits_for_a_missing_device_or_a_held_lock_end_at_the_bound)
{
    set_baud_rate(1, 1); // makes the lock file
    const Bytes image = param_file();
    const Bytes password = eeprom(76, 8);
    int fd = open(kLock, O_RDONLY);
    ASSERT_GE(fd, 0);
    // A flock belongs to the open file description, so a child that opens the lock file anew is
    // shut out even though this process is its parent.
    ASSERT_EQ(flock(fd, LOCK_EX), 0); // held by this process for the whole test
    set_fault("eeprom_missing");

    Timed locked = start_timed([] { set_baud_rate(1, 8); });
    Timed eeprom_get = start_timed([] {
        uint8_t ip[4];
        get_ip(0, ip);
    });
    Timed eeprom_set = start_timed([] { set_password("secret12"); });
    // Ends the test process if a child never reports, 30 s after the bound; the reads in
    // finish_timed have no time limit of their own.
    alarm(static_cast<unsigned>(kWaitMs / 1000) + 30);
    finish_timed(locked, "set under a held lock", ETIMEDOUT);
    finish_timed(eeprom_get, "get with the EEPROM missing", ETIMEDOUT);
    finish_timed(eeprom_set, "set with the EEPROM missing", ETIMEDOUT);
    alarm(0);
    close(fd);
    // A set that timed out must leave nothing half done in either store.
    EXPECT_EQ(param_file(), image);
    EXPECT_EQ(eeprom(76, 8), password);
}

} // namespace
