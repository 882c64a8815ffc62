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
// The calls that put a file on flash also tell the flash journal, which costs
// one atomic load while no test has it on. Calls made inside the C library
// (fopen's open, a stream's write, mkstemp's open) never reach an interposer:
// the stream and temporary-file calls that make them are told instead.
#include "board/core.h"
#include "board/flash_journal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

// Wraps C library calls on files, descriptors and sockets, giving devices first say and the flash
// journal a report. Opening a device path or a matching socket binds the new descriptor to its
// device; ioctl and the socket options then look that owner up, and close removes it. A device
// hook that returns false leaves the call to the real function. Journal calls follow the real call
// so they can report its result and errno, except for closes, which must come first. The macro
// gives the wrappers C linkage and exports them, so callers bind to them by their plain names.
#define BOARD_API extern "C" __attribute__((visibility("default")))

using namespace vorn::board;
namespace journal = vorn::board::flash_journal;

namespace {

// Compares the path exactly as the caller wrote it, so another spelling of a device's path, such
// as a relative one, does not match. Devices without a path are skipped, and the first match wins.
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

// Shared by the open spellings; real_open hides which one is called. A refusal comes before the
// real open, so a refused call creates no descriptor and leaves no journal line.
template <typename Open> int open_device(const char *path, int flags, Open real_open)
{
    const Device *d = device_for_path(path);
    if (d != nullptr && d->refuse_open != nullptr) {
        // A nonzero answer is the errno to report, so the caller sees an ordinary failed open: -1
        // with errno set. Zero lets the open go on.
        if (int e = d->refuse_open(flags)) {
            errno = e;
            return -1;
        }
    }
    int fd = real_open();
    if (fd >= 0 && d != nullptr) {
        // Ownership is registered before the device's hook runs, so the descriptor is already
        // bound when the device hears of it.
        own_descriptor(fd, d);
        if (d->opened != nullptr)
            d->opened(fd, flags);
    }
    // After a failed open no device hook has run, so errno is still the one the real open left,
    // and the journal prints it.
    if (journal::on())
        journal::opened(AT_FDCWD, path, flags, fd);
    return fd;
}

mode_t mode_argument(int flags, va_list ap)
{
    // The caller passes a mode only with these flags, and reading an argument that was not passed
    // is undefined. O_TMPFILE is compared whole because it includes O_DIRECTORY's bit: a plain
    // directory open has no mode to read.
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        return static_cast<mode_t>(va_arg(ap, int));
    return 0;
}

int open_common(const char *name, const char *path, int flags, va_list ap)
{
    mode_t mode = mode_argument(flags, ap);
    // The real function is looked up on each call, because the name differs between callers; a
    // static pointer here would keep the first spelling for both. A mode of 0 is passed when the
    // flags call for none.
    return open_device(path, flags, [&] { return real<int (*)(const char *, int, ...)>(name)(path, flags, mode); });
}

// Only reports to the journal; device paths are matched in open_device and not here. The directory
// descriptor goes along so that the journal can resolve a relative path.
int openat_common(int (*next)(int, const char *, int, ...), int dir, const char *path, int flags, mode_t mode)
{
    int fd = next(dir, path, flags, mode);
    if (journal::on())
        journal::opened(dir, path, flags, fd);
    return fd;
}

template <typename Make> int make_temp(char *name, int flags, Make make)
{
    // Has to run before the journal call: the library replaces the trailing X's of name in place,
    // so only afterwards does the buffer hold the file's real name.
    int fd = make();
    if (journal::on())
        journal::opened(AT_FDCWD, name, O_RDWR | O_CREAT | O_EXCL | flags, fd);
    // The descriptor is returned as the real call gave it; a failure is journaled too, with -1.
    return fd;
}

// The real sync comes first, so the journal line carries its outcome. The call argument is the
// word that opens the line, which tells fsync from fdatasync.
template <typename Sync> int sync_common(const char *call, int fd, Sync sync)
{
    int rc = sync();
    if (journal::on())
        journal::synced(call, fd, rc);
    return rc;
}

int ioctl_common(const char *name, int fd, unsigned long request, void *arg)
{
    const Device *d = owner_of(fd);
    int rc;
    // The hook returns true when it has served the request and set rc, so rc is read only then.
    // With false the request goes on to the real ioctl.
    if (d != nullptr && d->ioctl != nullptr && d->ioctl(fd, request, arg, &rc))
        return rc;
    return real<int (*)(int, unsigned long, ...)>(name)(fd, request, arg);
}

// Works like ioctl_common: the owner may serve the option and fill rc, and a descriptor without an
// owner goes straight to the real function.
int setsockopt_common(const char *name, int fd, int level, int option, const void *value, socklen_t len)
{
    const Device *d = owner_of(fd);
    int rc;
    if (d != nullptr && d->setsockopt != nullptr && d->setsockopt(fd, level, option, value, len, &rc))
        return rc;
    auto next = real<int (*)(int, int, int, const void *, socklen_t)>(name);
    // Tested before use, since calling through a null pointer would crash. The plain spelling
    // takes the same argument list, so the call below serves both.
    if (next == nullptr) // a C library without the 64-bit-time spelling
        next = real<int (*)(int, int, int, const void *, socklen_t)>("setsockopt");
    return next(fd, level, option, value, len);
}

// The counterpart of setsockopt_common. Here len is a pointer, holding the buffer's size on entry
// and the option's size on return, so a device that serves the option has to handle both value and
// len.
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
    // The list is started and ended here, while open_common reads the mode from it; it must not be
    // ended before that call returns.
    va_list ap;
    va_start(ap, flags);
    int fd = open_common("open", path, flags, ap);
    va_end(ap);
    return fd;
}

// Differs from open only in the name looked up, so a caller's large-file open reaches the matching
// real function.
BOARD_API int open64(const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    int fd = open_common("open64", path, flags, ap);
    va_end(ap);
    return fd;
}

// The fortified C library headers use this spelling for an open with flags and no mode, so there
// is no argument list to read. Devices and the journal still see it through open_device.
BOARD_API int __open_2(const char *path, int flags)
{
    return open_device(path, flags, [&] { return real<int (*)(const char *, int)>("__open_2")(path, flags); });
}

BOARD_API int __open64_2(const char *path, int flags)
{
    return open_device(path, flags, [&] { return real<int (*)(const char *, int)>("__open64_2")(path, flags); });
}

BOARD_API int openat(int dir, const char *path, int flags, ...)
{
    // Looked up once, on the first call; C++ makes that initialisation thread-safe. This works
    // because the name is fixed here, unlike in open_common.
    static auto next = real<int (*)(int, const char *, int, ...)>("openat");
    va_list ap;
    va_start(ap, flags);
    mode_t mode = mode_argument(flags, ap);
    va_end(ap);
    return openat_common(next, dir, path, flags, mode);
}

BOARD_API int openat64(int dir, const char *path, int flags, ...)
{
    static auto next = real<int (*)(int, const char *, int, ...)>("openat64");
    va_list ap;
    va_start(ap, flags);
    mode_t mode = mode_argument(flags, ap);
    va_end(ap);
    return openat_common(next, dir, path, flags, mode);
}

// Takes no mode, so 0 is handed on.
BOARD_API int __openat_2(int dir, const char *path, int flags)
{
    static auto next = real<int (*)(int, const char *, int, ...)>("__openat_2");
    return openat_common(next, dir, path, flags, 0);
}

BOARD_API int __openat64_2(int dir, const char *path, int flags)
{
    static auto next = real<int (*)(int, const char *, int, ...)>("__openat64_2");
    return openat_common(next, dir, path, flags, 0);
}

// Needs its own report because the open happens inside the library. A null stream is passed on as
// well and is journaled as a failed open.
BOARD_API FILE *fopen(const char *path, const char *mode)
{
    static auto next = real<FILE *(*)(const char *, const char *)>("fopen");
    FILE *f = next(path, mode);
    if (journal::on())
        journal::opened_stream(path, mode, f);
    return f;
}

BOARD_API FILE *fopen64(const char *path, const char *mode)
{
    static auto next = real<FILE *(*)(const char *, const char *)>("fopen64");
    FILE *f = next(path, mode);
    if (journal::on())
        journal::opened_stream(path, mode, f);
    return f;
}

// Extra flags are 0, so the journal shows O_RDWR|O_CREAT|O_EXCL, the way the library opens a
// temporary file.
BOARD_API int mkstemp(char *name)
{
    static auto next = real<int (*)(char *)>("mkstemp");
    return make_temp(name, 0, [&] { return next(name); });
}

BOARD_API int mkstemp64(char *name)
{
    static auto next = real<int (*)(char *)>("mkstemp64");
    return make_temp(name, 0, [&] { return next(name); });
}

// The caller's flags go both to the real call and to the journal, so O_APPEND, for example, shows
// up beside the three fixed ones.
BOARD_API int mkostemp(char *name, int flags)
{
    static auto next = real<int (*)(char *, int)>("mkostemp");
    return make_temp(name, flags, [&] { return next(name, flags); });
}

BOARD_API int mkostemp64(char *name, int flags)
{
    static auto next = real<int (*)(char *, int)>("mkostemp64");
    return make_temp(name, flags, [&] { return next(name, flags); });
}

// The lambda defers the real call, so sync_common decides when it runs relative to the journal.
BOARD_API int fsync(int fd)
{
    static auto next = real<int (*)(int)>("fsync");
    return sync_common("fsync", fd, [&] { return next(fd); });
}

BOARD_API int fdatasync(int fd)
{
    static auto next = real<int (*)(int)>("fdatasync");
    return sync_common("fdatasync", fd, [&] { return next(fd); });
}

// Both ftruncate spellings hand their length to the journal as long long, so a 32-bit off_t and an
// off64_t print alike.
BOARD_API int ftruncate(int fd, off_t length)
{
    static auto next = real<int (*)(int, off_t)>("ftruncate");
    int rc = next(fd, length);
    if (journal::on())
        journal::truncated(fd, length, rc);
    return rc;
}

BOARD_API int ftruncate64(int fd, off64_t length)
{
    static auto next = real<int (*)(int, off64_t)>("ftruncate64");
    int rc = next(fd, length);
    if (journal::on())
        journal::truncated(fd, length, rc);
    return rc;
}

// AT_FDCWD for both ends makes the journal resolve relative names against the working directory,
// as rename itself does.
BOARD_API int rename(const char *from, const char *to)
{
    static auto next = real<int (*)(const char *, const char *)>("rename");
    int rc = next(from, to);
    if (journal::on())
        journal::renamed(AT_FDCWD, from, AT_FDCWD, to, rc);
    return rc;
}

BOARD_API int renameat(int from_dir, const char *from, int to_dir, const char *to)
{
    static auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    int rc = next(from_dir, from, to_dir, to);
    if (journal::on())
        journal::renamed(from_dir, from, to_dir, to, rc);
    return rc;
}

// The flags reach the real call but not the journal, so the line has the same form as one from
// renameat.
BOARD_API int renameat2(int from_dir, const char *from, int to_dir, const char *to, unsigned flags)
{
    static auto next = real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    int rc = next(from_dir, from, to_dir, to, flags);
    if (journal::on())
        journal::renamed(from_dir, from, to_dir, to, rc);
    return rc;
}

BOARD_API int unlink(const char *path)
{
    static auto next = real<int (*)(const char *)>("unlink");
    int rc = next(path);
    if (journal::on())
        journal::unlinked(AT_FDCWD, path, 0, rc);
    return rc;
}

// The flags are passed along because AT_REMOVEDIR decides whether the line says "rmdir" or
// "unlink".
BOARD_API int unlinkat(int dir, const char *path, int flags)
{
    static auto next = real<int (*)(int, const char *, int)>("unlinkat");
    int rc = next(dir, path, flags);
    if (journal::on())
        journal::unlinked(dir, path, flags, rc);
    return rc;
}

// Passes flags of 0, so its line starts with "unlink".
BOARD_API int remove(const char *path)
{
    static auto next = real<int (*)(const char *)>("remove");
    int rc = next(path);
    if (journal::on())
        journal::unlinked(AT_FDCWD, path, 0, rc);
    return rc;
}

BOARD_API int ioctl(int fd, unsigned long request, ...)
{
    va_list ap;
    va_start(ap, request);
    // Read as a pointer for every request, since the wrapper does not know the request's type; the
    // device or the real ioctl gives it its meaning.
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

// Unlike ioctl, this does not look up the owner: each device with a write hook is offered the call
// in registry order until one serves it. A hook therefore has to judge by fd whether the write is
// its own, and return false for others.
BOARD_API ssize_t write(int fd, const void *buf, size_t n)
{
    static auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    ssize_t rc = -1;
    bool served = false;
    for (size_t i = 0; i < device_count() && !served; i++) {
        const Device *d = device_at(i);
        // Once this is true the loop ends and the real write is skipped; rc is then whatever the
        // device stored, and that is also what the journal receives.
        served = d->write != nullptr && d->write(fd, buf, n, &rc);
    }
    if (!served)
        rc = next(fd, buf, n);
    if (journal::on())
        journal::wrote(fd, rc);
    return rc;
}

// Everything tied to the number is undone before the real close. Afterwards another thread may be
// given the same number, and a late drop_descriptor would remove that thread's new binding.
BOARD_API int close(int fd)
{
    static auto next = real<int (*)(int)>("close");
    if (journal::on())
        journal::closed(fd);
    if (const Device *d = owner_of(fd)) {
        // The device is told while the descriptor is still open and still registered to it.
        if (d->closed != nullptr)
            d->closed(fd);
        drop_descriptor(fd);
    }
    return next(fd);
}

// The descriptor must be taken from the stream before the real fclose, which frees the stream.
BOARD_API int fclose(FILE *f)
{
    static auto next = real<int (*)(FILE *)>("fclose");
    if (journal::on())
        journal::closed(fileno(f));
    return next(f);
}

// ------------------------------------------------------------ sockets

BOARD_API int socket(int domain, int type, int protocol)
{
    static auto next = real<int (*)(int, int, int)>("socket");
    const Device *owner = nullptr;
    // The first device that claims this domain, type and protocol becomes the owner; with no claim
    // the socket is an ordinary one.
    for (size_t i = 0; i < device_count() && owner == nullptr; i++) {
        const Device *d = device_at(i);
        if (d->owns_socket != nullptr && d->owns_socket(domain, type, protocol))
            owner = d;
    }
    if (owner != nullptr && owner->refuse_socket != nullptr) {
        // Same convention as refuse_open: nonzero is the errno to fail with, and no real socket is
        // created.
        if (int e = owner->refuse_socket()) {
            errno = e;
            return -1;
        }
    }
    int fd = next(domain, type, protocol);
    if (fd >= 0 && owner != nullptr) {
        own_descriptor(fd, owner);
        // The opened hook is shared with path devices: there its second argument holds the open
        // flags, here the socket type.
        if (owner->opened != nullptr)
            owner->opened(fd, type);
    }
    return fd;
}

// Passes its own spelling, so the shared helper calls the real function of the same name.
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

// The buffer and its length pointer pass through unchanged; getsockopt_common picks the device,
// this spelling or the plain one.
BOARD_API int __getsockopt64(int fd, int level, int option, void *value, socklen_t *len)
{
    return getsockopt_common("__getsockopt64", fd, level, option, value, len);
}
