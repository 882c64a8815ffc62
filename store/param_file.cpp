// Parameter-image writes are a read-modify-write of the whole 7020 bytes, and
// the image spans two 4 KiB flash nodes, so an in-place rewrite can be torn by
// a power cut, lose a concurrent writer's update, or show a reader half of
// each. Instead every write:
//   1. takes an exclusive flock on /jffs2/user_parameter.txt.lock, a 0600 file
//      that is created once and never replaced. A lock on the parameter file
//      itself would not exclude the next writer (the file is replaced on every
//      write), and one on the directory could be taken by any user who can
//      open it, stopping every write;
//   2. reads the current image (and any tail beyond it) under the lock, so no
//      other writer's update is lost;
//   3. writes the patched image plus the old tail to a temporary file created
//      fresh in the same directory (a stale one, or anything planted under its
//      name, is removed first and never followed), fsyncs it so its data is on
//      flash before its name is, renames it over the parameter file and fsyncs
//      the directory, so that a write that returned survives a power cut.
//      rename() is atomic: a reader opens either the old inode or the new
//      one, and a writer that dies or fails before the rename leaves the old
//      image in place.
// The lock is released by close (or by the kernel when a writer dies).
// Readers take no lock: they can only ever see a whole image.
//
// The parameter file is never reached through a symbolic link (a set would
// split the link from its target, a get could create a file elsewhere), and a
// file that is not a regular file is refused before it is read, so a FIFO or
// a device can neither block nor feed the image.
#include "store/param_file.h"

#include "store/param_batch.h"
#include "store/store_status.h"
#include "base/wait.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::store {

namespace {

// Owner only: the image holds account and mail secrets.
constexpr mode_t kNewFileMode = 0600;
// Every open of the image or the lock: never through a link, never blocking
// on a FIFO or a device, never becoming its controlling terminal.
constexpr int kSafeOpen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// A long tail is copied in large pieces: each write is one flash transaction.
constexpr size_t kTailChunk = 16384;

const char *name_in_dir(const char *path) { return path + strlen(kParamDir) + 1; }

bool in_image(uint32_t offset, size_t len)
{
    return offset <= kImageSize && len <= kImageSize - offset;
}

// Closes fd on every way out of a scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    // Closes now and returns the close's errno (0 when it succeeded).
    int close()
    {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int fail(int code)
{
    set_status(code);
    return code;
}

// 0 for a regular file, EINVAL for anything else (FIFO, device, directory).
int check_regular(int fd, struct stat &st)
{
    if (::fstat(fd, &st) < 0)
        return errno;
    return S_ISREG(st.st_mode) ? 0 : EINVAL;
}

// Whoever can open the lock file can take a shared lock on it and so stop
// every writer. A writer that owns it puts it back to owner-only (a backup
// restored it wider, say); one that does not own it cannot, and refuses
// rather than write under a lock others may hold (a lock is taken on a
// descriptor opened for reading or for writing alike).
int keep_lock_private(int fd, const struct stat &st)
{
    if ((st.st_mode & 0077) == 0)
        return 0;
    if (st.st_uid == ::geteuid())
        return ::fchmod(fd, kNewFileMode) == 0 ? 0 : errno;
    return (st.st_mode & 0066) != 0 ? EPERM : 0;
}

// Reads up to n bytes; a short file leaves the rest as the caller set it.
// Returns 0 or the read's errno.
int read_full(int fd, uint8_t *buf, size_t n, size_t &got)
{
    got = 0;
    while (got < n) {
        ssize_t r = ::read(fd, buf + got, n - got);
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

int write_full(int fd, const uint8_t *buf, size_t n)
{
    size_t put = 0;
    while (put < n) {
        ssize_t w = ::write(fd, buf + put, n - put);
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

// Loads the image from an open parameter file; missing bytes count as zero.
int load_image(int fd, uint8_t *image)
{
    memset(image, 0, kImageSize);
    size_t got;
    return read_full(fd, image, kImageSize, got);
}

// Copies whatever follows the image in the old file; `from` stands right after it.
int copy_tail(int from, int to)
{
    uint8_t chunk[kTailChunk];
    for (;;) {
        size_t got;
        if (int e = read_full(from, chunk, sizeof chunk, got))
            return e;
        if (got == 0)
            return 0;
        if (int e = write_full(to, chunk, got))
            return e;
    }
}

// Opens the file for a read: read access is all a get needs, so a file the
// caller may read but not write still reads. ENOENT in `missing` means the
// file is absent and cannot be created here: it reads as zeros.
int open_for_read(int &fd, bool &missing)
{
    vorn::base::Deadline deadline;
    missing = false;
    int err = 0;
    fd = vorn::base::open_waiting(kParamFile, O_RDONLY | O_CREAT | kSafeOpen, kNewFileMode, deadline, vorn::base::kRetryPauseUs, err);
    if (fd >= 0)
        return 0;
    if (err != EACCES && err != EPERM && err != EROFS)
        return err;
    // The directory refuses a new file; an existing one may still be read.
    fd = ::open(kParamFile, O_RDONLY | kSafeOpen);
    if (fd >= 0)
        return 0;
    if (errno == ENOENT) {
        missing = true;
        return 0;
    }
    return errno;
}

// Writes image and tail to a fresh temporary file and renames it over the
// parameter file. Returns 0 or why the new image is not in place.
int replace_image(int dir, int cur, const struct stat &st, const uint8_t *image)
{
    const char *temp = name_in_dir(kParamTemp);
    // Whatever sits under the temporary's name (a stale temporary, a planted
    // link or FIFO) goes; a directory there is refused.
    if (::unlinkat(dir, temp, 0) < 0 && errno != ENOENT)
        return errno;
    Fd tmp(::openat(dir, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
    if (tmp.get() < 0)
        return errno;
    // Keep the permissions (and, where we may, the owner) that the device's
    // other programs gave the file.
    if ((st.st_mode & 07777) != kNewFileMode)
        (void)::fchmod(tmp.get(), st.st_mode & 07777);
    if (st.st_uid != ::geteuid())
        (void)!::fchown(tmp.get(), st.st_uid, st.st_gid); // succeeds for root only
    int err = write_full(tmp.get(), image, kImageSize);
    if (err == 0)
        err = copy_tail(cur, tmp.get());
    if (err == 0 && ::fsync(tmp.get()) < 0)
        err = errno;
    int closed = tmp.close();
    if (err == 0)
        err = closed;
    if (err == 0 && ::renameat(dir, temp, dir, name_in_dir(kParamFile)) < 0)
        err = errno;
    if (err != 0) {
        ::unlinkat(dir, temp, 0);
        return err;
    }
    // The new name is on flash only once the directory is.
    return ::fsync(dir) < 0 ? errno : 0;
}

} // namespace

bool image_load(uint8_t *image)
{
    int raw;
    bool missing;
    if (int err = open_for_read(raw, missing))
        return fail(err) == 0;
    if (missing) {
        memset(image, 0, kImageSize);
    } else {
        Fd fd(raw);
        struct stat st;
        if (int err = check_regular(fd.get(), st))
            return fail(err) == 0;
        if (int err = load_image(fd.get(), image))
            return fail(err) == 0;
    }
    set_status(0);
    return true;
}

bool image_rewrite(ImageEdit edit, void *ctx)
{
    vorn::base::Deadline deadline;
    int err = 0;
    Fd dir(vorn::base::open_waiting(kParamDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, deadline, vorn::base::kRetryPauseUs, err));
    if (dir.get() < 0)
        return fail(err) == 0;
    struct stat st;
    Fd lock(::openat(dir.get(), name_in_dir(kParamLock), O_RDONLY | O_CREAT | kSafeOpen, kNewFileMode));
    if (lock.get() < 0)
        return fail(errno) == 0;
    if ((err = check_regular(lock.get(), st)) || (err = keep_lock_private(lock.get(), st)) ||
        (err = vorn::base::lock_waiting(lock.get(), deadline)))
        return fail(err) == 0;
    // Writable, as an in-place write would need it: a file its owner made
    // read-only, or another user's file, is refused rather than replaced.
    Fd cur(::openat(dir.get(), name_in_dir(kParamFile), O_RDWR | O_CREAT | kSafeOpen, kNewFileMode));
    if (cur.get() < 0)
        return fail(errno) == 0;
    uint8_t image[kImageSize];
    if ((err = check_regular(cur.get(), st)) || (err = load_image(cur.get(), image)))
        return fail(err) == 0;
    edit(image, ctx);
    return fail(replace_image(dir.get(), cur.get(), st, image)) == 0;
}

bool param_read(uint32_t offset, void *dst, size_t len)
{
    if (!in_image(offset, len))
        return fail(ERANGE) == 0;
    bool ok;
    if (!batch_read(offset, dst, len, &ok)) {
        uint8_t image[kImageSize];
        if ((ok = image_load(image)))
            memcpy(dst, image + offset, len);
    }
    if (!ok)
        memset(dst, 0, len); // a failed read reads as zeros
    return ok;
}

bool param_modify(uint32_t offset, size_t len, FieldEdit edit, void *ctx)
{
    if (!in_image(offset, len))
        return fail(ERANGE) == 0;
    bool ok;
    if (batch_modify(offset, len, edit, ctx, &ok))
        return ok;
    struct Field {
        uint32_t offset;
        size_t len;
        FieldEdit edit;
        void *ctx;
    } field{offset, len, edit, ctx};
    auto edit_field = [](uint8_t *image, void *f) {
        const Field &e = *static_cast<const Field *>(f);
        e.edit(image + e.offset, e.len, e.ctx);
    };
    return image_rewrite(edit_field, &field);
}

bool param_write(uint32_t offset, const void *src, size_t len)
{
    bool ok;
    if (in_image(offset, len) && batch_write(offset, src, len, &ok))
        return ok;
    auto copy = [](uint8_t *field, size_t n, void *from) { memcpy(field, from, n); };
    return param_modify(offset, len, copy, const_cast<void *>(src));
}

} // namespace vorn::store
