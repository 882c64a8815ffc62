// The board interposer: device behaviour that a plain file in the sandbox
// cannot give. Linked into the test programs (so it lives inside an emulated
// process under qemu-user, which refuses unknown ioctls itself) and built as a
// preloadable library for any other program run on the simulated unit.
//
// It is built with the C library's default (32-bit on the target) file and
// time interfaces so that it can define both spellings of each call; it uses
// the 64-bit calls itself where inode numbers must fit.
//
// It stays passive for every descriptor that is not the unit's and hands such
// calls to the real function. Both glibc spellings of each call are wrapped:
// a mipsel glibc built with 64-bit time and offsets binds open64 and
// __ioctl_time64 instead of the plain names.
#include "board/control.h"
#include "board/paths.h"

#include <atomic>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#define BOARD_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr unsigned long kEepromSeek = 0x8000;
constexpr const char *kEepromDevice = "/dev/vorn_eeprom";

template <typename Fn> Fn real(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

using open_fn  = int (*)(const char *, int, ...);
using ioctl_fn = int (*)(int, unsigned long, ...);
using write_fn = ssize_t (*)(int, const void *, size_t);

std::atomic<long> g_eeprom_seeks{0};

// ------------------------------------------------------------ fault switches

bool fault_on(const char *name)
{
    char path[128];
    snprintf(path, sizeof path, VORN_BOARD_FAULT "/%s", name);
    return ::access(path, F_OK) == 0;
}

// A counted switch: the file holds a number of failures still to come; each
// call that consumes one decrements it under a lock, across processes.
bool fault_take(const char *name)
{
    char path[128];
    snprintf(path, sizeof path, VORN_BOARD_FAULT "/%s", name);
    int fd = real<open_fn>("open")(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    flock(fd, LOCK_EX);
    char text[32] = {};
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    long left = n > 0 ? strtol(text, nullptr, 10) : 0;
    bool take = left > 0;
    if (take) {
        int len = snprintf(text, sizeof text, "%ld\n", left - 1);
        if (ftruncate(fd, 0) == 0)
            (void)!pwrite(fd, text, static_cast<size_t>(len), 0);
    }
    close(fd);
    return take;
}

// ------------------------------------------------------------ EEPROM device

// The device is a plain file in the sandbox; an open can be made to fail for
// good ("eeprom_missing") or for the next N attempts ("eeprom_late").
bool refuse_open(const char *path)
{
    if (path == nullptr || strcmp(path, kEepromDevice) != 0)
        return false;
    if (fault_on("eeprom_missing") || fault_take("eeprom_late")) {
        errno = ENOENT;
        return true;
    }
    return false;
}

bool is_eeprom(int fd)
{
    struct stat64 a, b;
    return ::fstat64(fd, &a) == 0 && ::stat64(kEepromDevice, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool serve_ioctl(int fd, unsigned long request, void *arg, int *result)
{
    if (request == kEepromSeek && is_eeprom(fd)) {
        int32_t offset;
        memcpy(&offset, arg, sizeof offset);
        g_eeprom_seeks++;
        *result = lseek(fd, offset, SEEK_SET) < 0 ? -1 : 0;
        return true;
    }
    // The switch-shell proxy device's request is served here.
    return false;
}

// ------------------------------------------------------------ flash faults

std::atomic<int> g_flash_fault{VORN_BOARD_FLASH_OK};
std::atomic<long> g_flash_budget{0};

bool is_flash_file(int fd)
{
    char link[64], target[256];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = 0;
    return strncmp(target, "/jffs2/", 7) == 0;
}

void strike(int kind)
{
    if (kind == VORN_BOARD_FLASH_KILL)
        raise(SIGKILL);
    errno = EIO;
}

ssize_t faulty_write(int fd, const void *buf, size_t n, write_fn next)
{
    int kind = g_flash_fault.load();
    if (kind == VORN_BOARD_FLASH_OK || !is_flash_file(fd))
        return next(fd, buf, n);
    long budget = g_flash_budget.load();
    if (budget <= 0) {
        strike(kind);
        return -1;
    }
    size_t allowed = n > static_cast<size_t>(budget) ? static_cast<size_t>(budget) : n;
    ssize_t r = next(fd, buf, allowed);
    if (r > 0)
        g_flash_budget -= r;
    if (kind == VORN_BOARD_FLASH_KILL && g_flash_budget.load() <= 0)
        raise(SIGKILL);
    return r;
}

int open_common(const char *name, const char *path, int flags, va_list ap)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        mode = static_cast<mode_t>(va_arg(ap, int));
    if (refuse_open(path))
        return -1;
    return real<open_fn>(name)(path, flags, mode);
}

int ioctl_common(const char *name, int fd, unsigned long request, void *arg)
{
    int result;
    if (serve_ioctl(fd, request, arg, &result))
        return result;
    return real<ioctl_fn>(name)(fd, request, arg);
}

} // namespace

// ------------------------------------------------------------ wrapped calls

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
    if (refuse_open(path))
        return -1;
    return real<int (*)(const char *, int)>("__open_2")(path, flags);
}

BOARD_API int __open64_2(const char *path, int flags)
{
    if (refuse_open(path))
        return -1;
    return real<int (*)(const char *, int)>("__open64_2")(path, flags);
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
    static write_fn next = real<write_fn>("write");
    return faulty_write(fd, buf, n, next);
}

// The protocol module's socket options are served here (setsockopt,
// getsockopt and their 64-bit-time spellings).

// ------------------------------------------------------------ control

BOARD_API void vorn_board_flash_fault(enum vorn_board_flash_fault kind, long budget)
{
    g_flash_budget = budget;
    g_flash_fault = kind;
}

BOARD_API long vorn_board_eeprom_seeks(void) { return g_eeprom_seeks.load(); }
