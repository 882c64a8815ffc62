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
//   3. replaces the file whole (base/replace_file.h) with the patched image
//      plus the old tail: a temporary file created fresh in the same
//      directory (a stale one, or anything planted under its name, is removed
//      first and never followed), fsynced so its data is on flash before its
//      name is, renamed over the parameter file, and the directory fsynced, so
//      that a write that returned survives a power cut.
//      rename() is atomic: a reader opens either the old inode or the new
//      one, and a writer that dies or fails before the rename leaves the old
//      image in place.
// The lock is released by close (or by the kernel when a writer dies).
// Readers take no lock: they can only ever see a whole image, so a get reads
// just its field, at its offset, from the descriptor it opened. A write that
// leaves the image as stored replaces nothing.
//
// The parameter file is never reached through a symbolic link (a set would
// split the link from its target, a get could create a file elsewhere), and a
// file that is not a regular file is refused before it is read, so a FIFO or
// a device can neither block nor feed the image.
#include "store/param_file.h"

#include "store/param_batch.h"
#include "store/store_status.h"
#include "base/fd.h"
#include "base/regular_file.h"
#include "base/replace_file.h"
#include "base/wait.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::store {

using vorn::base::Fd;
using vorn::base::Links;
using vorn::base::read_full;
using vorn::base::write_full;

namespace {

// Owner only: the image holds account and mail secrets.
constexpr mode_t kNewFileMode = 0600;
// A long tail is copied in large pieces: each write is one flash transaction.
constexpr size_t kTailChunk = 16384;

const char *name_in_dir(const char *path) { return path + strlen(kParamDir) + 1; }

bool in_image(uint32_t offset, size_t len)
{
    return offset <= kImageSize && len <= kImageSize - offset;
}

int fail(int code)
{
    set_status(code);
    return code;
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

// Loads the image from an open parameter file; missing bytes count as zero.
// whole says whether the file held all of it.
int load_image(int fd, uint8_t *image, bool *whole = nullptr)
{
    memset(image, 0, kImageSize);
    size_t got;
    int err = read_full(fd, image, kImageSize, got);
    if (whole)
        *whole = err == 0 && got == kImageSize;
    return err;
}

// len bytes at offset of an open parameter file; bytes past its end read as
// zero.
int load_field(int fd, uint32_t offset, uint8_t *dst, size_t len)
{
    memset(dst, 0, len);
    size_t got;
    return vorn::base::pread_full(fd, dst, len, static_cast<off_t>(offset), got);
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
    struct stat st;
    fd = vorn::base::open_regular_waiting(kParamFile, O_RDONLY | O_CREAT, kNewFileMode, deadline, err, st);
    if (fd >= 0)
        return 0;
    if (err != EACCES && err != EPERM && err != EROFS)
        return err;
    // The directory refuses a new file; an existing one may still be read.
    fd = vorn::base::open_regular(kParamFile, O_RDONLY, 0, Links::refuse);
    if (fd >= 0)
        return 0;
    if (errno == ENOENT) {
        missing = true;
        return 0;
    }
    return errno;
}

struct NewImage {
    int cur;              // the old file, standing right after the image
    const uint8_t *image;
};

// The patched image and the old file's tail, to a fresh temporary that is
// renamed over the parameter file (base/replace_file.h). The temporary's
// fixed name is the one the unit's tools and a cut may leave.
int replace_image(int dir, int cur, const uint8_t *image)
{
    const vorn::base::ReplaceWay way{vorn::base::TargetLink::refuse, kNewFileMode, true, name_in_dir(kParamTemp),
                                     nullptr};
    NewImage next{cur, image};
    auto fill = [](int fd, void *ctx) {
        const NewImage &n = *static_cast<const NewImage *>(ctx);
        if (int e = vorn::base::write_full(fd, n.image, kImageSize))
            return e;
        return copy_tail(n.cur, fd);
    };
    return vorn::base::replace_file_at(dir, name_in_dir(kParamFile), way, fill, &next).err;
}

} // namespace

namespace {

// len bytes at offset of the image as stored now, read without the lock: one
// descriptor reads one inode, and a writer replaces the file rather than
// rewriting it, so the bytes all come from one whole image.
bool stored_range(uint32_t offset, uint8_t *dst, size_t len)
{
    int raw;
    bool missing;
    if (int err = open_for_read(raw, missing))
        return fail(err) == 0;
    if (missing) {
        memset(dst, 0, len);
    } else {
        Fd fd(raw);
        int err = len == kImageSize ? load_image(fd.get(), dst) : load_field(fd.get(), offset, dst, len);
        if (err)
            return fail(err) == 0;
    }
    set_status(0);
    return true;
}

} // namespace

bool image_load(uint8_t *image) { return stored_range(0, image, kImageSize); }

bool image_rewrite(ImageEdit edit, void *ctx, ImageThen then)
{
    vorn::base::Deadline deadline;
    int err = 0;
    Fd dir(vorn::base::open_waiting(kParamDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, deadline, vorn::base::kRetryPauseUs, err));
    if (dir.get() < 0)
        return fail(err) == 0;
    struct stat st;
    Fd lock(vorn::base::open_regular_at(dir.get(), name_in_dir(kParamLock), O_RDONLY | O_CREAT, kNewFileMode,
                                        Links::refuse, &st));
    if (lock.get() < 0)
        return fail(errno) == 0;
    if ((err = keep_lock_private(lock.get(), st)) ||
        (err = vorn::base::lock_waiting(lock.get(), deadline)))
        return fail(err) == 0;
    // Writable, as an in-place write would need it: a file its owner made
    // read-only, or another user's file, is refused rather than replaced.
    Fd cur(vorn::base::open_regular_at(dir.get(), name_in_dir(kParamFile), O_RDWR | O_CREAT, kNewFileMode,
                                       Links::refuse));
    if (cur.get() < 0)
        return fail(errno) == 0;
    uint8_t image[kImageSize], stored[kImageSize];
    bool whole;
    if ((err = load_image(cur.get(), image, &whole)))
        return fail(err) == 0;
    memcpy(stored, image, kImageSize);
    edit(image, ctx);
    // The image as stored already: nothing to program. A short file is
    // still rewritten, so it comes out whole as any write leaves it. What a
    // cut may have left under the temporary's name goes all the same, as a
    // write would have removed it: with none there, nothing is programmed.
    if (whole && memcmp(image, stored, kImageSize) == 0) {
        (void)::unlinkat(dir.get(), name_in_dir(kParamTemp), 0);
        err = 0;
    } else {
        err = replace_image(dir.get(), cur.get(), image);
    }
    if (err == 0 && then != nullptr)
        err = then(ctx);
    return fail(err) == 0;
}

bool param_read(uint32_t offset, void *dst, size_t len)
{
    if (!in_image(offset, len))
        return fail(ERANGE) == 0;
    bool ok;
    if (!batch_read(offset, dst, len, &ok))
        ok = stored_range(offset, static_cast<uint8_t *>(dst), len);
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
