// The shared parts of the simulated devices: see board/core.h.
#include "board/core.h"

#include "board/paths.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace vorn::board {

// Supports the simulated devices with next-in-line C library calls, file-backed fault switches,
// journals and a table of which device owns which descriptor. Switch and journal files are opened
// and closed through raw_open and raw_close, which look up the next definition with dlsym and so
// bypass the interposed versions. Devices enter g_devices first; owner_of then tries the slot
// cached for a descriptor and, failing that, compares the open file with each registered path and
// caches a match.
void *real_symbol(const char *name) { return dlsym(RTLD_NEXT, name); }

int raw_open(const char *path, int flags, mode_t mode)
{
    static auto next = real<int (*)(const char *, int, ...)>("open");
    return next(path, flags, mode);
}

int raw_close(int fd)
{
    static auto next = real<int (*)(int)>("close");
    return next(fd);
}

// ------------------------------------------------------------ fault switches

namespace {

// The Fault enum expands the same board/faults.def, so each name sits at its enum value and
// fault_name can index directly.
const char *const kFaultNames[] = {
#define VORN_FAULT(name, value, what) #name,
#include "board/faults.def"
#undef VORN_FAULT
};

std::string fault_path(Fault f) { return std::string(VORN_BOARD_FAULT "/") + fault_name(f); }

std::string read_all(int fd)
{
    std::string out;
    char buf[512];
    ssize_t n;
    off_t at = 0;
    // The explicit offset leaves the descriptor's own position alone. A read error ends the loop
    // just as end of file does, keeping what was read so far.
    while ((n = pread(fd, buf, sizeof buf, at)) > 0) {
        out.append(buf, static_cast<size_t>(n));
        at += n;
    }
    return out;
}

} // namespace

const char *fault_name(Fault f) { return kFaultNames[static_cast<size_t>(f)]; }

// Only the file's existence counts, so an empty switch file is on.
bool fault_on(Fault f) { return ::access(fault_path(f).c_str(), F_OK) == 0; }

bool fault_take(Fault f)
{
    int fd = raw_open(fault_path(f).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The lock spans both the read and the rewrite; without it two processes could both read 1 and
    // both take the last failure.
    flock(fd, LOCK_EX);
    std::string text = read_all(fd);
    // Empty or non-numeric text parses as 0 and takes nothing. A file holding 2 is rewritten as 1,
    // then 0; the third call returns false and leaves the file in place.
    long left = strtol(text.c_str(), nullptr, 10);
    bool take = left > 0;
    if (take) {
        char next[32];
        int len = snprintf(next, sizeof next, "%ld\n", left - 1);
        if (ftruncate(fd, 0) == 0)
            (void)!pwrite(fd, next, static_cast<size_t>(len), 0);
    }
    raw_close(fd);
    return take;
}

std::string fault_text(Fault f, bool *on)
{
    int fd = raw_open(fault_path(f).c_str(), O_RDONLY | O_CLOEXEC);
    if (on)
        *on = fd >= 0;
    if (fd < 0)
        return "";
    std::string text = read_all(fd);
    raw_close(fd);
    return text;
}

// ------------------------------------------------------------ journals

void journal(const char *name, const std::string &line)
{
    std::string record = line + "\n";
    std::string path = std::string(VORN_BOARD_JOURNAL "/") + name;
    int fd = raw_open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    static auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    (void)!next(fd, record.data(), record.size());
    raw_close(fd);
}

std::string hex(const void *bytes, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    const unsigned char *b = static_cast<const unsigned char *>(bytes);
    std::string out;
    out.reserve(2 * n);
    for (size_t i = 0; i < n; i++) {
        // High nibble first, with zeros kept: 0x0f becomes "0f".
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
    }
    return out;
}

// ------------------------------------------------------------ devices

namespace {

constexpr size_t kMaxDevices = 16;
const Device *g_devices[kMaxDevices];
std::atomic<size_t> g_device_count{0};

// Descriptors of the unit's devices are few and low; one slot per number
// keeps the lookup a plain index. A higher descriptor is never a device's.
constexpr int kSlots = 1024;
// A null device marks a free slot, so the zero-initialised table starts empty.
struct Slot {
    const Device *device;
    dev_t dev;
    ino_t ino;
};
Slot g_slots[kSlots];

bool identity(int fd, dev_t *dev, ino_t *ino)
{
    struct stat64 st;
    if (::fstat64(fd, &st) != 0)
        return false;
    *dev = st.st_dev;
    *ino = st.st_ino;
    return true;
}

bool same_file(int fd, const char *path)
{
    struct stat64 a, b;
    // Inode numbers are unique only within one file system, so the device number must match too.
    return ::fstat64(fd, &a) == 0 && ::stat64(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void add_device(const Device *d)
{
    size_t n = g_device_count.load();
    if (n < kMaxDevices) {
        // The entry is stored before the count rises, so a reader that sees the new count finds
        // the pointer in place.
        g_devices[n] = d;
        g_device_count = n + 1;
    }
}

size_t device_count() { return g_device_count.load(); }
// The index is unchecked; callers must keep it below device_count().
const Device *device_at(size_t i) { return g_devices[i]; }

void own_descriptor(int fd, const Device *d)
{
    if (fd < 0 || fd >= kSlots)
        return;
    Slot s{d, 0, 0};
    if (!identity(fd, &s.dev, &s.ino))
        return;
    g_slots[fd] = s;
}

void drop_descriptor(int fd)
{
    if (fd >= 0 && fd < kSlots)
        g_slots[fd] = Slot{};
}

const Device *owner_of(int fd)
{
    if (fd < 0 || fd >= kSlots)
        return nullptr;
    Slot &s = g_slots[fd];
    if (s.device != nullptr) {
        dev_t dev;
        ino_t ino;
        if (identity(fd, &dev, &ino) && dev == s.dev && ino == s.ino)
            return s.device;
        // The search goes on after clearing, because the reused number may now refer to another
        // device's path.
        s = Slot{};
    }
    for (size_t i = 0; i < device_count(); i++) {
        const Device *d = device_at(i);
        // A device without a path is recognised only through a slot that own_descriptor filled.
        if (d->path != nullptr && same_file(fd, d->path)) {
            own_descriptor(fd, d);
            return d;
        }
    }
    return nullptr;
}

} // namespace vorn::board
