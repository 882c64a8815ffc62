#include "base/wait.h"

#include "base/regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>

#ifndef VORN_STORE_WAIT_MS
#error "VORN_STORE_WAIT_MS comes from the build (store/CMakeLists.txt)"
#endif

namespace vorn::base {

namespace {

constexpr uint64_t kWaitMs = VORN_STORE_WAIT_MS;
static_assert(kWaitMs * 1000 >= kRetryPauseUs, "the wait must cover at least one documented open retry");

uint64_t now_ms()
{
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// The shared deadline of the thread's composite operation, if one is open.
thread_local unsigned t_shared_depth;
thread_local uint64_t t_shared_end_ms;

// Errors that say only that the thing is not there (yet): after the wait,
// the time that ran out is the cause worth reporting.
bool absent(int err)
{
    return err == ENOENT || err == ENODEV || err == ENXIO || err == EINTR;
}

} // namespace

Deadline::Deadline() : end_ms_(t_shared_depth > 0 ? t_shared_end_ms : now_ms() + kWaitMs) {}

void shared_deadline_begin()
{
    if (t_shared_depth++ == 0)
        t_shared_end_ms = now_ms() + kWaitMs;
}

void shared_deadline_end()
{
    if (t_shared_depth > 0)
        t_shared_depth--;
}

unsigned shared_deadline_depth() { return t_shared_depth; }

void shared_deadline_end_to(unsigned depth)
{
    if (t_shared_depth > depth)
        t_shared_depth = depth;
}

bool Deadline::passed() const { return now_ms() >= end_ms_; }

bool worth_retrying(int err)
{
    switch (err) {
    case ENOENT: // the device node or the flash directory is not there yet
    case ENODEV:
    case ENXIO:
    case EAGAIN:
    case EBUSY:
    case EINTR:
    case ENFILE:
    case EMFILE:
    case ENOMEM:
        return true;
    default:
        return false;
    }
}

namespace {

template <typename Open>
int open_retrying(Open open, const Deadline &deadline, useconds_t pause_us, int &err, Pause pause)
{
    for (;;) {
        int fd = open();
        int e = errno;
        if (pause == Pause::after_every)
            ::usleep(pause_us);
        if (fd >= 0)
            return fd;
        if (!worth_retrying(e)) {
            err = e;
            return -1;
        }
        if (deadline.passed()) {
            err = absent(e) ? ETIMEDOUT : e;
            return -1;
        }
        if (pause == Pause::after_failure)
            ::usleep(pause_us);
    }
}

} // namespace

int open_waiting(const char *path, int flags, mode_t mode, const Deadline &deadline, useconds_t pause_us,
                 int &err, Pause pause)
{
    return open_retrying([&] { return ::open(path, flags, mode); }, deadline, pause_us, err, pause);
}

int open_regular_waiting(const char *path, int flags, mode_t mode, const Deadline &deadline, int &err,
                         struct stat &st)
{
    return open_retrying([&] { return open_regular_at(AT_FDCWD, path, flags, mode, Links::refuse, &st); },
                         deadline, kRetryPauseUs, err, Pause::after_failure);
}

namespace {

// Waiters are served in the order they came. Each announces its arrival as a
// read lock on one byte of the lock file, at an offset that grows with the
// time it came (CLOCK_MONOTONIC, shared by every process; the process id's
// low bits apart two arrivals of one microsecond): a waiter tries the lock
// itself only while no earlier arrival is waiting, and takes its mark away
// once it holds the lock or gives up. The marks are locks, never data: the
// lock file is not written, and the kernel removes a dead waiter's mark.
// Where open-file-description locks are refused, waiters simply poll.
// Between two looks a waiter pauses briefly, longer the longer it has
// waited, up to a few milliseconds: one image write holds the lock for about
// a millisecond on the unit, some tens while the flash collects garbage.
constexpr useconds_t kFirstPauseUs = 200;
constexpr useconds_t kLongestPauseUs = 3200;
constexpr off_t kFirstMark = 1; // byte 0 is left alone

off_t arrival_mark()
{
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t us = static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
    return kFirstMark + static_cast<off_t>((us << 10) | (static_cast<uint64_t>(::getpid()) & 1023u));
}

bool mark(int fd, off_t at, short type)
{
    struct flock l = {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = at;
    l.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// Whether another waiter's mark lies before ours.
bool earlier_waiter(int fd, off_t mine)
{
    struct flock l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = kFirstMark;
    l.l_len = mine - kFirstMark;
    return ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

} // namespace

int lock_waiting(int fd, const Deadline &deadline)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    if (errno != EWOULDBLOCK && errno != EINTR)
        return errno;
    const off_t mine = arrival_mark();
    const bool queued = mark(fd, mine, F_RDLCK);
    useconds_t pause = kFirstPauseUs;
    int result;
    for (;;) {
        if (!queued || !earlier_waiter(fd, mine)) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                result = 0;
                break;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                result = errno;
                break;
            }
        }
        if (deadline.passed()) {
            result = ETIMEDOUT;
            break;
        }
        ::usleep(pause);
        if (pause < kLongestPauseUs)
            pause *= 2;
    }
    if (queued)
        (void)mark(fd, mine, F_UNLCK);
    return result;
}

} // namespace vorn::base
