#include "base/fd.h"

#include <errno.h>
#include <sys/types.h>
#include <unistd.h>

namespace vorn::base {

Fd::~Fd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int Fd::close()
{
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
}

int read_full(int fd, void *buf, size_t n, size_t &got) { return pread_full(fd, buf, n, -1, got); }

int pread_full(int fd, void *buf, size_t n, off_t offset, size_t &got)
{
    uint8_t *to = static_cast<uint8_t *>(buf);
    got = 0;
    while (got < n) {
        ssize_t r = offset < 0 ? ::read(fd, to + got, n - got)
                               : ::pread(fd, to + got, n - got, offset + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return errno;
        if (r == 0)
            break;
        got += static_cast<size_t>(r);
    }
    return 0;
}

int write_full(int fd, const void *buf, size_t n)
{
    const uint8_t *from = static_cast<const uint8_t *>(buf);
    size_t put = 0;
    while (put < n) {
        ssize_t w = ::write(fd, from + put, n - put);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            return errno;
        if (w == 0)
            return EIO;
        put += static_cast<size_t>(w);
    }
    return 0;
}

} // namespace vorn::base
