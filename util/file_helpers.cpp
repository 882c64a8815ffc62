// File helpers shared by the device's programs. Every write-mode use of a
// file ends with a one-second pause (close_fs), which the flash file system's
// users rely on to let the write settle.
#include <vorncfg/util.h>

#include "abi/export.h"
#include "base/fd.h"
#include "base/replace_file.h"

#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

namespace {

constexpr long kCopyBuffer = 102400;  // the largest file copied is one byte less

bool read_only(const char *mode)
{
    return mode != nullptr && mode[0] == 'r' && mode[1] != '+';
}

// One positioned transfer of n bytes: 0 done, 1 cannot open, 2 cannot seek,
// 3 short transfer. The stream is closed on every path that opened it.
template <typename Transfer>
int positioned(const char *path, const char *mode, long offset, Transfer transfer)
{
    FILE *f = path != nullptr ? fopen(path, mode) : nullptr;
    if (f == nullptr)
        return 1;
    int result = 0;
    if (fseek(f, offset, SEEK_SET) != 0)
        result = 2;
    else if (!transfer(f))
        result = 3;
    if (fclose(f) != 0 && result == 0)
        result = 3;  // a buffered write that fails on flush is a short write
    return result;
}

struct Copy {
    const char *data;
    size_t n;
};

// Writes the copy over `to` as it stands: truncated, then written (the
// caller has called open_fs).
int write_in_place(const char *to, const char *data, size_t n)
{
    FILE *out = fopen(to, "w");
    if (out == nullptr)
        return 6;
    // A buffered write reports a full device only when flushed.
    bool written = fwrite(data, 1, n, out) == n && fflush(out) == 0;
    (void)fclose(out);
    return written ? 0 : 7;
}

// Writes the copy to `to` between the paced wrappers' open_fs and, for the
// caller, close_fs: 0 done, 6 cannot open, 7 short write. A file at `to` (or
// at the end of the links there) is replaced whole, so that a failed copy
// leaves the earlier file; a device is written in place, as a device takes
// writes, and so is a file that cannot be replaced where it stands.
int write_copy(const char *to, const char *data, size_t n)
{
    struct stat st;
    open_fs();
    if (::stat(to, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return write_in_place(to, data, n);
    static constexpr vorn::base::ReplaceWay kWay{vorn::base::TargetLink::follow, 0666, true, nullptr, "copy"};
    Copy copy{data, n};
    auto fill = [](int fd, void *ctx) {
        const Copy &c = *static_cast<const Copy *>(ctx);
        return vorn::base::write_full(fd, c.data, c.n);
    };
    vorn::base::Replaced r = vorn::base::replace_file(to, kWay, fill, &copy);
    if (vorn::base::may_write_in_place(r))
        return write_in_place(to, data, n);
    if (r.failed == vorn::base::ReplaceStep::open)
        return 6;
    // The copy is whole in place once renamed, whether or not the directory
    // reached storage: a copy never promised more.
    return r.err == 0 || r.failed == vorn::base::ReplaceStep::sync_dir ? 0 : 7;
}

} // namespace

VORN_EXPORT_HOOK void open_fs(void) {}

VORN_EXPORT_HOOK void close_fs(void) { sleep(1); }

VORN_EXPORT FILE *safe_fopen(const char *path, const char *mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    if (!read_only(mode))
        open_fs();
    return fopen(path, mode);
}

VORN_EXPORT int safe_fclose(FILE *stream)
{
    int result = stream != nullptr ? fclose(stream) : 0;
    close_fs();
    return result;
}

VORN_EXPORT int safe_unlink(const char *path)
{
    open_fs();
    int result = path != nullptr ? unlink(path) : -1;
    close_fs();
    return result;
}

VORN_EXPORT int file_exist(const char *path)
{
    FILE *f = path != nullptr ? fopen(path, "r") : nullptr;
    if (f == nullptr)
        return 0;
    fclose(f);
    return 1;
}

VORN_EXPORT int file_write(const char *path, long offset, const void *buf, size_t n)
{
    return positioned(path, "r+", offset, [&](FILE *f) { return fwrite(buf, 1, n, f) == n; });
}

VORN_EXPORT int file_read(const char *path, void *buf, long offset, size_t n)
{
    return positioned(path, "r", offset, [&](FILE *f) { return fread(buf, 1, n, f) == n; });
}

VORN_EXPORT int file_copy(const char *from, const char *to)
{
    static_assert(kCopyBuffer == 102400);
    char buffer[kCopyBuffer];
    FILE *in = from != nullptr ? fopen(from, "r") : nullptr;
    if (in == nullptr) {
        syslog(LOG_EMERG, "file_copy:cannot open file %s", from != nullptr ? from : "");
        return 1;
    }
    if (fseek(in, 0, SEEK_END) != 0) {
        syslog(LOG_EMERG, "file_copy:cannot fseek end file %s", from);
        fclose(in);
        return 2;
    }
    long size = ftell(in);
    if (size <= 0 || size > kCopyBuffer - 1) {
        syslog(LOG_EMERG, "file_copy: file %s size=%d error", from, static_cast<int>(size));
        fclose(in);
        return 3;
    }
    if (fseek(in, 0, SEEK_SET) != 0) {
        syslog(LOG_EMERG, "file_copy:cannot fseek start file %s", from);
        fclose(in);
        return 4;
    }
    size_t n = static_cast<size_t>(size);
    if (fread(buffer, 1, n, in) != n) {
        syslog(LOG_EMERG, "file_copy:cannot read file %s size=%d", from, static_cast<int>(size));
        fclose(in);
        return 5;
    }
    fclose(in);
    if (to == nullptr) {
        syslog(LOG_EMERG, "file_copy:cannot open tofile %s", "");
        return 6;
    }
    int result = write_copy(to, buffer, n);
    if (result == 6) {
        syslog(LOG_EMERG, "file_copy:cannot open tofile %s", to);
        return 6;
    }
    if (result == 7)
        syslog(LOG_EMERG, "file_copy:cannot read tofile %s size=%d", to, static_cast<int>(size));
    close_fs();
    return result;
}
