// The GSM serial-line semaphore across real processes. Every test program
// runs in the simulated unit's own IPC namespace, so keys here never meet
// the host's; each test still uses keys of its own and removes its sets.
#include "vorncfg/store.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

union SemArg {
    int val;
    struct semid_ds *buf;
    unsigned short *array;
};

int value_of(int id) { return semctl(id, 0, GETVAL); }

void remove_set(int id)
{
    if (id >= 0)
        semctl(id, 0, IPC_RMID);
}

// Uses key `key` for gsm_uart_semaphore_init for the scope of a test.
class KeyScope {
public:
    explicit KeyScope(int key) : saved_(gsm_uart_key) { gsm_uart_key = key; }
    ~KeyScope()
    {
        int id = semget(gsm_uart_key, 1, 0);
        remove_set(id);
        gsm_uart_key = saved_;
    }

private:
    int saved_;
};

// Waits at most timeout_ms for one byte on fd; returns it, or -1.
int read_byte(int fd, int timeout_ms)
{
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) != 1)
        return -1;
    unsigned char b;
    return read(fd, &b, 1) == 1 ? b : -1;
}

// Waits at most timeout_ms for the child; kills it if it is still there.
// Returns its exit status, or -1 when it had to be killed.
int reap(pid_t pid, int timeout_ms)
{
    for (int waited = 0; waited < timeout_ms; waited += 5) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(5000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

void on_alarm(int) {}

// semaphore_lock with a bound: an alarm interrupts a wait that would hang.
int lock_within(int id, unsigned seconds)
{
    struct sigaction sa = {};
    sa.sa_handler = on_alarm;
    sigaction(SIGALRM, &sa, nullptr);
    alarm(seconds);
    int got = semaphore_lock(id);
    alarm(0);
    return got;
}

TEST(GsmLock, init_creates_a_free_set_and_later_inits_leave_it_alone)
{
    KeyScope key(4101);
    int id = gsm_uart_semaphore_init();
    ASSERT_GE(id, 0);
    EXPECT_EQ(value_of(id), 1);
    struct semid_ds info = {};
    SemArg arg;
    arg.buf = &info;
    ASSERT_EQ(semctl(id, 0, IPC_STAT, arg), 0);
    EXPECT_EQ(info.sem_perm.mode & 0777, 0666u);
    EXPECT_EQ(info.sem_nsems, 1u);

    EXPECT_EQ(semaphore_lock(id), 1);
    EXPECT_EQ(value_of(id), 0);
    EXPECT_EQ(gsm_uart_semaphore_init(), id);
    EXPECT_EQ(value_of(id), 0) << "a held semaphore stays held";
    EXPECT_EQ(semaphore_unlock(id), 1);
    EXPECT_EQ(value_of(id), 1);
    EXPECT_EQ(gsm_uart_semaphore_init(), id);
}

TEST(GsmLock, key_is_read_on_every_init)
{
    KeyScope first(4102);
    int a = gsm_uart_semaphore_init();
    ASSERT_GE(a, 0);
    {
        KeyScope second(4103);
        int b = gsm_uart_semaphore_init();
        ASSERT_GE(b, 0);
        EXPECT_NE(a, b);
        EXPECT_EQ(semget(4103, 1, 0), b);
    }
    EXPECT_EQ(semget(4102, 1, 0), a);
}

TEST(GsmLock, invalid_identifier_fails)
{
    EXPECT_EQ(semaphore_lock(-1), 0);
    EXPECT_EQ(semaphore_unlock(-1), 0);
}

TEST(GsmLock, a_second_process_waits_while_the_first_holds_it)
{
    KeyScope key(4104);
    int id = gsm_uart_semaphore_init();
    ASSERT_GE(id, 0);
    ASSERT_EQ(semaphore_lock(id), 1);

    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipefd[0]);
        int mine = gsm_uart_semaphore_init();
        unsigned char b = mine == id && lock_within(mine, 10) == 1 ? 'L' : 'F';
        if (write(pipefd[1], &b, 1) != 1)
            _exit(3);
        _exit(semaphore_unlock(mine) == 1 ? 0 : 2);
    }
    close(pipefd[1]);
    EXPECT_EQ(read_byte(pipefd[0], 300), -1) << "the child took a held semaphore";
    EXPECT_EQ(semaphore_unlock(id), 1);
    EXPECT_EQ(read_byte(pipefd[0], 5000), 'L');
    EXPECT_EQ(reap(pid, 5000), 0);
    close(pipefd[0]);
    EXPECT_EQ(value_of(id), 1);
}

TEST(GsmLock, a_holder_that_ends_releases_it)
{
    KeyScope key(4105);
    int id = gsm_uart_semaphore_init();
    ASSERT_GE(id, 0);
    for (int how : {0, SIGKILL}) { // ends by exiting, then by being killed
        // pipefd: the child reports it holds the lock; go: the parent lets it end,
        // so the parent sees it held before the holder's exit undoes it.
        int pipefd[2], go[2];
        ASSERT_EQ(pipe(pipefd), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            close(go[1]);
            unsigned char b = semaphore_lock(gsm_uart_semaphore_init()) == 1 ? 'L' : 'F';
            if (write(pipefd[1], &b, 1) != 1)
                _exit(3);
            if (how == 0) {
                read_byte(go[0], 5000);
                _exit(0);
            }
            pause();
            _exit(4);
        }
        close(pipefd[1]);
        close(go[0]);
        ASSERT_EQ(read_byte(pipefd[0], 5000), 'L');
        EXPECT_EQ(value_of(id), 0);
        if (how)
            kill(pid, how);
        else
            EXPECT_EQ(write(go[1], "x", 1), 1);
        int status = reap(pid, 5000);
        EXPECT_EQ(status, how ? 128 + how : 0);
        close(pipefd[0]);
        close(go[1]);
        EXPECT_EQ(value_of(id), 1);
        EXPECT_EQ(lock_within(id, 5), 1);
        EXPECT_EQ(semaphore_unlock(id), 1);
    }
}

TEST(GsmLock, a_signal_interrupting_the_wait_fails_the_lock)
{
    KeyScope key(4106);
    int id = gsm_uart_semaphore_init();
    ASSERT_GE(id, 0);
    ASSERT_EQ(semaphore_lock(id), 1);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        _exit(lock_within(id, 1) == 0 && value_of(id) == 0 ? 0 : 1);
    EXPECT_EQ(reap(pid, 5000), 0);
    EXPECT_EQ(semaphore_unlock(id), 1);
}

// Many programs starting at once: exactly one creates the set, nobody
// resets it after it was taken, and at most one holds it at any time.
TEST(GsmLock, simultaneous_first_inits_give_one_free_set)
{
    for (int round = 0; round < 40; round++) {
        KeyScope key(4200 + round);
        const int kChildren = 12;
        const std::string holder = "/tmp/gsm_holder_" + std::to_string(round);
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> pids;
        for (int c = 0; c < kChildren; c++) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(gate[1]);
                char b;
                if (read(gate[0], &b, 1) != 0) // released when the parent closes
                    _exit(5);
                int id = gsm_uart_semaphore_init();
                if (id < 0)
                    _exit(1);
                for (int i = 0; i < 5; i++) {
                    if (lock_within(id, 10) != 1)
                        _exit(2);
                    int fd = open(holder.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
                    if (fd < 0)
                        _exit(3); // someone else holds it too
                    close(fd);
                    struct timespec t = {0, 200000};
                    nanosleep(&t, nullptr);
                    unlink(holder.c_str());
                    if (semaphore_unlock(id) != 1)
                        _exit(4);
                }
                _exit(0);
            }
            pids.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t pid : pids)
            EXPECT_EQ(reap(pid, 20000), 0) << "round " << round;
        int id = semget(4200 + round, 1, 0);
        ASSERT_GE(id, 0);
        EXPECT_EQ(value_of(id), 1);
    }
}

// A set whose creator has not yet given it its value is not handed out as
// usable: init waits for the value, and gives up after a bounded time.
TEST(GsmLock, init_waits_for_the_creator_to_set_the_value)
{
    KeyScope key(4107);
    int raw = semget(4107, 1, IPC_CREAT | IPC_EXCL | 0666); // created, value 0
    ASSERT_GE(raw, 0);
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipefd[0]);
        unsigned char b = gsm_uart_semaphore_init() == raw ? 'R' : 'F';
        _exit(write(pipefd[1], &b, 1) == 1 ? 0 : 1);
    }
    close(pipefd[1]);
    EXPECT_EQ(read_byte(pipefd[0], 200), -1) << "init returned before the set was initialised";
    SemArg arg;
    arg.val = 1;
    ASSERT_EQ(semctl(raw, 0, SETVAL, arg), 0);
    EXPECT_EQ(read_byte(pipefd[0], 5000), 'R');
    EXPECT_EQ(reap(pid, 5000), 0);
    close(pipefd[0]);
    EXPECT_EQ(value_of(raw), 1);
}

TEST(GsmLock, init_gives_up_on_a_set_that_is_never_initialised)
{
    KeyScope key(4108);
    int raw = semget(4108, 1, IPC_CREAT | IPC_EXCL | 0666);
    ASSERT_GE(raw, 0);
    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    EXPECT_EQ(gsm_uart_semaphore_init(), -1);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    double seconds = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
    EXPECT_LT(seconds, 10.0);
    EXPECT_EQ(value_of(raw), 0) << "a set found is never given a value";
}

TEST(ShareMemory, attach_finds_only_a_segment_another_program_made)
{
    EXPECT_EQ(system_share_memory_attach(), nullptr);
    EXPECT_EQ(shmget(1000, 0, 0), -1) << "the attach must not leave a segment behind";

    int seg = shmget(1000, 4096, IPC_CREAT | IPC_EXCL | 0666);
    ASSERT_GE(seg, 0);
    char *mine = static_cast<char *>(shmat(seg, nullptr, 0));
    ASSERT_NE(mine, reinterpret_cast<char *>(-1));
    strcpy(mine, "from the owner");
    void *addr = system_share_memory_attach();
    ASSERT_NE(addr, nullptr);
    EXPECT_STREQ(static_cast<char *>(addr), "from the owner");
    EXPECT_EQ(system_share_memory_detach(addr), 0);
    EXPECT_EQ(system_share_memory_detach(addr), -1) << "already detached";
    shmdt(mine);
    shmctl(seg, IPC_RMID, nullptr);
}

TEST(ShareMemory, key_is_fixed_whatever_the_semaphore_key)
{
    KeyScope key(4109);
    int seg = shmget(1000, 64, IPC_CREAT | IPC_EXCL | 0666);
    ASSERT_GE(seg, 0);
    void *addr = system_share_memory_attach();
    EXPECT_NE(addr, nullptr);
    if (addr)
        system_share_memory_detach(addr);
    shmctl(seg, IPC_RMID, nullptr);
}

} // namespace
