// The board interposer: the C library calls through which the simulated
// devices (board/devices/) see what the unit is asked to do. Linked into the
// test programs (so it lives inside an emulated process under qemu-user,
// which refuses unknown ioctls and socket options itself) and built as a
// preloadable library for any other program run on the simulated unit.
//
// It is built with the C library's default (32-bit on the target) file and
// time interfaces so that it can define every spelling of each call: a mipsel
// glibc built with 64-bit time and offsets binds open64, __ioctl_time64,
// __setsockopt64 and __getsockopt64 instead of the plain names.
//
// Each call asks the descriptor registry which device owns the descriptor and
// lets that device serve it; for every descriptor, path and option that is
// not the unit's it stays passive and hands the call to the real function.
#include "board/core.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#define BOARD_API extern "C" __attribute__((visibility("default")))

using namespace vorn::board;

namespace {

const Device *device_for_path(const char *path)
{
    if (path == nullptr)
        return nullptr;
    for (size_t i = 0; i < device_count(); i++) {
        const Device *d = device_at(i);
        if (d->path != nullptr && strcmp(d->path, path) == 0)
            return d;
    }
    return nullptr;
}

template <typename Open> int open_device(const char *path, int flags, Open real_open)
{
    const Device *d = device_for_path(path);
    if (d != nullptr && d->refuse_open != nullptr) {
        if (int e = d->refuse_open(flags)) {
            errno = e;
            return -1;
        }
    }
    int fd = real_open();
    if (fd >= 0 && d != nullptr) {
        own_descriptor(fd, d);
        if (d->opened != nullptr)
            d->opened(fd, flags);
    }
    return fd;
}

int open_common(const char *name, const char *path, int flags, va_list ap)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        mode = static_cast<mode_t>(va_arg(ap, int));
    return open_device(path, flags, [&] { return real<int (*)(const char *, int, ...)>(name)(path, flags, mode); });
}

int ioctl_common(const char *name, int fd, unsigned long request, void *arg)
{
    const Device *d = owner_of(fd);
    int rc;
    if (d != nullptr && d->ioctl != nullptr && d->ioctl(fd, request, arg, &rc))
        return rc;
    return real<int (*)(int, unsigned long, ...)>(name)(fd, request, arg);
}

int setsockopt_common(const char *name, int fd, int level, int option, const void *value, socklen_t len)
{
    const Device *d = owner_of(fd);
    int rc;
    if (d != nullptr && d->setsockopt != nullptr && d->setsockopt(fd, level, option, value, len, &rc))
        return rc;
    auto next = real<int (*)(int, int, int, const void *, socklen_t)>(name);
    if (next == nullptr) // a C library without the 64-bit-time spelling
        next = real<int (*)(int, int, int, const void *, socklen_t)>("setsockopt");
    return next(fd, level, option, value, len);
}

int getsockopt_common(const char *name, int fd, int level, int option, void *value, socklen_t *len)
{
    const Device *d = owner_of(fd);
    int rc;
    if (d != nullptr && d->getsockopt != nullptr && d->getsockopt(fd, level, option, value, len, &rc))
        return rc;
    auto next = real<int (*)(int, int, int, void *, socklen_t *)>(name);
    if (next == nullptr)
        next = real<int (*)(int, int, int, void *, socklen_t *)>("getsockopt");
    return next(fd, level, option, value, len);
}

} // namespace

// ------------------------------------------------------------ files

BOARD_API int open(const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    int fd = open_common("open", path, flags, ap);
    va_end(ap);
    return fd;
}

BOARD_API int open64(const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    int fd = open_common("open64", path, flags, ap);
    va_end(ap);
    return fd;
}

BOARD_API int __open_2(const char *path, int flags)
{
    return open_device(path, flags, [&] { return real<int (*)(const char *, int)>("__open_2")(path, flags); });
}

BOARD_API int __open64_2(const char *path, int flags)
{
    return open_device(path, flags, [&] { return real<int (*)(const char *, int)>("__open64_2")(path, flags); });
}

BOARD_API int ioctl(int fd, unsigned long request, ...)
{
    va_list ap;
    va_start(ap, request);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    return ioctl_common("ioctl", fd, request, arg);
}

BOARD_API int __ioctl_time64(int fd, unsigned long request, ...)
{
    va_list ap;
    va_start(ap, request);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    return ioctl_common("__ioctl_time64", fd, request, arg);
}

BOARD_API ssize_t write(int fd, const void *buf, size_t n)
{
    static auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    for (size_t i = 0; i < device_count(); i++) {
        const Device *d = device_at(i);
        ssize_t rc;
        if (d->write != nullptr && d->write(fd, buf, n, &rc))
            return rc;
    }
    return next(fd, buf, n);
}

BOARD_API int close(int fd)
{
    static auto next = real<int (*)(int)>("close");
    if (const Device *d = owner_of(fd)) {
        if (d->closed != nullptr)
            d->closed(fd);
        drop_descriptor(fd);
    }
    return next(fd);
}

// ------------------------------------------------------------ sockets

BOARD_API int socket(int domain, int type, int protocol)
{
    static auto next = real<int (*)(int, int, int)>("socket");
    const Device *owner = nullptr;
    for (size_t i = 0; i < device_count() && owner == nullptr; i++) {
        const Device *d = device_at(i);
        if (d->owns_socket != nullptr && d->owns_socket(domain, type, protocol))
            owner = d;
    }
    if (owner != nullptr && owner->refuse_socket != nullptr) {
        if (int e = owner->refuse_socket()) {
            errno = e;
            return -1;
        }
    }
    int fd = next(domain, type, protocol);
    if (fd >= 0 && owner != nullptr) {
        own_descriptor(fd, owner);
        if (owner->opened != nullptr)
            owner->opened(fd, type);
    }
    return fd;
}

BOARD_API int setsockopt(int fd, int level, int option, const void *value, socklen_t len)
{
    return setsockopt_common("setsockopt", fd, level, option, value, len);
}

BOARD_API int __setsockopt64(int fd, int level, int option, const void *value, socklen_t len)
{
    return setsockopt_common("__setsockopt64", fd, level, option, value, len);
}

BOARD_API int getsockopt(int fd, int level, int option, void *value, socklen_t *len)
{
    return getsockopt_common("getsockopt", fd, level, option, value, len);
}

BOARD_API int __getsockopt64(int fd, int level, int option, void *value, socklen_t *len)
{
    return getsockopt_common("__getsockopt64", fd, level, option, value, len);
}
