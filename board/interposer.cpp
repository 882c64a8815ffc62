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
#include "board/devices/erps_module.h"
#include "board/paths.h"

#include <atomic>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#define BOARD_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr unsigned long kEepromSeek = 0x8000;
constexpr const char *kEepromDevice = "/dev/vorn_eeprom";
constexpr const char *kProxyDevice = "/dev/linux-uk-proxy";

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
    if (path != nullptr && strcmp(path, kProxyDevice) == 0 && fault_on("uk_proxy_missing")) {
        errno = ENOENT;
        return true;
    }
    if (path == nullptr || strcmp(path, kEepromDevice) != 0)
        return false;
    if (fault_on("eeprom_missing") || fault_take("eeprom_late")) {
        errno = ENOENT;
        return true;
    }
    return false;
}

bool is_device(int fd, const char *device)
{
    struct stat64 a, b;
    return ::fstat64(fd, &a) == 0 && ::stat64(device, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool is_eeprom(int fd) { return is_device(fd, kEepromDevice); }

// ------------------------------------------------------------ switch-shell proxy
//
// The proxy device takes _IO('L', 4) (0x20004c04 in the MIPS encoding) with a
// record naming the service and the command text. Record layout, read here by
// offset rather than through the library's struct so that a layout fault on
// either side shows:
//   32-bit: service name [0, 68), command address u32 at 68, length u32 at 72
//   64-bit: service name [0, 68), 4 padding, command address u64 at 72,
//           length u32 at 80, 4 padding (88 bytes)
// Journal /run/board/journal/bcm, one line each:
//   "open flags=0x%x"     an open of the device, with the caller's flags
//   "record HEX"          the record's bytes, the address field as ".."
//   "cmd TEXT"            an accepted command
//   "rejected REASON"     a record the device refused (the ioctl fails EINVAL)

constexpr unsigned long kShellRequest = _IO('L', 4);
constexpr size_t kServiceBytes = 68;
#if UINTPTR_MAX == 0xffffffffu
constexpr size_t kAddressAt = 68, kAddressBytes = 4, kLengthAt = 72, kRecordBytes = 76;
#else
constexpr size_t kAddressAt = 72, kAddressBytes = 8, kLengthAt = 80, kRecordBytes = 88;
#endif
constexpr uint32_t kMaxCommand = 72;

void journal_line(const char *name, const char *format, ...) __attribute__((format(printf, 2, 3)));
void journal_line(const char *name, const char *format, ...)
{
    char line[512];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(line, sizeof line - 1, format, ap);
    va_end(ap);
    if (n < 0)
        return;
    size_t len = static_cast<size_t>(n) < sizeof line - 2 ? static_cast<size_t>(n) : sizeof line - 2;
    line[len++] = '\n';
    char path[128];
    snprintf(path, sizeof path, VORN_BOARD_JOURNAL "/%s", name);
    int fd = real<open_fn>("open")(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    (void)!::write(fd, line, len);
    close(fd);
}

int serve_shell(const void *arg)
{
    const unsigned char *rec = static_cast<const unsigned char *>(arg);
    if (rec == nullptr) {
        journal_line("bcm", "rejected no record");
        errno = EFAULT;
        return -1;
    }
    char hex[2 * kRecordBytes + 1];
    for (size_t i = 0; i < kRecordBytes; ++i) {
        bool address = i >= kAddressAt && i < kAddressAt + kAddressBytes;
        if (address)
            memcpy(hex + 2 * i, "..", 2);
        else
            snprintf(hex + 2 * i, 3, "%02x", rec[i]);
    }
    journal_line("bcm", "record %s", hex);

    const char *reason = nullptr;
    uintptr_t address = 0;
    memcpy(&address, rec + kAddressAt, kAddressBytes);
    uint32_t length;
    memcpy(&length, rec + kLengthAt, sizeof length);
    const char *text = reinterpret_cast<const char *>(address);
    if (memchr(rec, 0, kServiceBytes) == nullptr ||
        strcmp(reinterpret_cast<const char *>(rec), "BCM DIAG SHELL") != 0)
        reason = "service name";
    else if (text == nullptr)
        reason = "no command address";
    else if (length == 0 || length > kMaxCommand)
        reason = "length out of range";
    else if (strnlen(text, length) != length - 1)
        reason = "length does not match the command";
    if (reason != nullptr) {
        journal_line("bcm", "rejected %s", reason);
        errno = EINVAL;
        return -1;
    }
    journal_line("bcm", "cmd %s", text);
    return 0;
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
    if (request == kShellRequest && is_device(fd, kProxyDevice)) {
        *result = serve_shell(arg);
        return true;
    }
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
    if (path != nullptr && strcmp(path, kProxyDevice) == 0)
        journal_line("bcm", "open flags=0x%x", static_cast<unsigned>(flags));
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
// getsockopt and their 64-bit-time spellings) on a raw socket of protocol
// 255 at level 0. Journal /run/board/journal/module, one line per exchange:
//   "set OPTION HEX" / "get OPTION HEX"   the record as the caller handed it
// Faults: "module_no_socket" (the socket is not made), "module_refuse_set"
// and "module_refuse_get" (the exchange fails EPERM; content empty for every
// option, or one option number).

namespace {

using sockopt_fn = int (*)(int, int, int, void *, socklen_t *);
using setsockopt_fn = int (*)(int, int, int, const void *, socklen_t);
using socket_fn = int (*)(int, int, int);

bool is_module_socket(int fd, int level, const char *getter)
{
    if (level != 0)
        return false;
    int type = 0, protocol = 0;
    socklen_t n = sizeof type;
    auto get = real<sockopt_fn>(getter);
    if (get(fd, SOL_SOCKET, SO_TYPE, &type, &n) != 0 || type != SOCK_RAW)
        return false;
    n = sizeof protocol;
    return get(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &n) == 0 && protocol == 255;
}

bool refused(const char *name, int option)
{
    char path[128], text[32] = {};
    snprintf(path, sizeof path, VORN_BOARD_FAULT "/%s", name);
    int fd = real<open_fn>("open")(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    return n <= 0 || atoi(text) == option;
}

void journal_exchange(const char *dir, int option, const void *record, size_t len)
{
    char hex[2 * 64 + 1] = {};
    const unsigned char *p = static_cast<const unsigned char *>(record);
    for (size_t i = 0; i < len && i < 64; ++i)
        snprintf(hex + 2 * i, 3, "%02x", p[i]);
    journal_line("module", "%s %d %s", dir, option, hex);
}

int module_setsockopt(const char *name, int fd, int level, int option, const void *value, socklen_t len)
{
    if (!is_module_socket(fd, level, name[0] == '_' ? "__getsockopt64" : "getsockopt"))
        return real<setsockopt_fn>(name)(fd, level, option, value, len);
    journal_exchange("set", option, value, len);
    int error = 0;
    if (refused("module_refuse_set", option)) {
        errno = EPERM;
        return -1;
    }
    if (!vorn::board::erps_set(option, const_cast<void *>(value), len, &error))
        error = ENOPROTOOPT;
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

int module_getsockopt(const char *name, int fd, int level, int option, void *value, socklen_t *len)
{
    if (!is_module_socket(fd, level, name))
        return real<sockopt_fn>(name)(fd, level, option, value, len);
    journal_exchange("get", option, value, len ? *len : 0);
    int error = 0;
    if (refused("module_refuse_get", option)) {
        errno = EPERM;
        return -1;
    }
    if (len == nullptr || !vorn::board::erps_get(option, value, *len, &error))
        error = ENOPROTOOPT;
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

} // namespace

BOARD_API int socket(int domain, int type, int protocol)
{
    if (domain == AF_INET && (type & 0xf) == SOCK_RAW && protocol == 255 && fault_on("module_no_socket")) {
        errno = EACCES;
        return -1;
    }
    return real<socket_fn>("socket")(domain, type, protocol);
}

BOARD_API int setsockopt(int fd, int level, int option, const void *value, socklen_t len)
{
    return module_setsockopt("setsockopt", fd, level, option, value, len);
}

BOARD_API int __setsockopt64(int fd, int level, int option, const void *value, socklen_t len)
{
    return module_setsockopt("__setsockopt64", fd, level, option, value, len);
}

BOARD_API int getsockopt(int fd, int level, int option, void *value, socklen_t *len)
{
    return module_getsockopt("getsockopt", fd, level, option, value, len);
}

BOARD_API int __getsockopt64(int fd, int level, int option, void *value, socklen_t *len)
{
    return module_getsockopt("__getsockopt64", fd, level, option, value, len);
}

// ------------------------------------------------------------ control

BOARD_API void vorn_board_flash_fault(enum vorn_board_flash_fault kind, long budget)
{
    g_flash_budget = budget;
    g_flash_fault = kind;
}

BOARD_API long vorn_board_eeprom_seeks(void) { return g_eeprom_seeks.load(); }
