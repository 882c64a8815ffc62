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

int lock_waiting(int fd, const Deadline &deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        int e = errno;
        if (e != EWOULDBLOCK && e != EINTR)
            return e;
        if (deadline.passed())
            return ETIMEDOUT;
        ::usleep(kRetryPauseUs);
    }
}

} // namespace vorn::base
