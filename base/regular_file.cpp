#include "base/regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::base {

int open_regular(const char *path, int flags, mode_t mode, Links links, struct stat *st)
{
    return open_regular_at(AT_FDCWD, path, flags, mode, links, st);
}

int open_regular_at(int dir, const char *path, int flags, mode_t mode, Links links, struct stat *st)
{
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    // Truncation waits for the check: a FIFO or a device is never touched.
    const bool truncate = (flags & O_TRUNC) != 0;
    flags = (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == Links::refuse)
        flags |= O_NOFOLLOW;
    int fd = ::openat(dir, path, flags, mode);
    if (fd < 0)
        return -1;
    struct stat own;
    if (st == nullptr)
        st = &own;
    int err = 0;
    if (::fstat(fd, st) < 0)
        err = errno;
    else if (!S_ISREG(st->st_mode))
        err = EINVAL;
    else if (truncate && ::ftruncate(fd, 0) < 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

FILE *fopen_regular(const char *path, int flags, mode_t mode, const char *stream_mode, Links links,
                    struct stat *st)
{
    int fd = open_regular(path, flags, mode, links, st);
    if (fd < 0)
        return nullptr;
    FILE *f = ::fdopen(fd, stream_mode);
    if (f == nullptr) {
        int err = errno;
        ::close(fd);
        errno = err;
    }
    return f;
}

} // namespace vorn::base
