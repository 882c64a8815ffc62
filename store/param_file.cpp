// Parameter-image writes are a read-modify-write of the whole 7020 bytes, and
// the image spans two 4 KiB flash nodes, so an in-place rewrite can be torn by
// a power cut, lose a concurrent writer's update, or show a reader half of
// each. Instead every write:
//   1. takes an exclusive flock on the /jffs2 directory. The directory is the
//      stable object: the file itself is replaced on every write, and a lock
//      held on a replaced inode would not exclude the next writer;
//   2. reads the current image (and any tail beyond it) under the lock, so no
//      other writer's update is lost;
//   3. writes the patched image plus the old tail to a temporary file in the
//      same directory, fsyncs it so its data is on flash before its name is,
//      and renames it over the parameter file. rename() is atomic: a reader
//      opens either the old inode or the new one, and a writer that dies or
//      fails before the rename leaves the old image in place.
// The lock is released by close (or by the kernel when a writer dies).
// Readers take no lock: they can only ever see a whole image.
#include "store/param_file.h"

#include "store/param_batch.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::store {

namespace {

constexpr useconds_t kOpenRetryUs = 10000;
// Owner only: the image holds account and mail secrets.
constexpr mode_t kNewFileMode = 0600;

bool in_image(uint32_t offset, size_t len)
{
    return offset <= kImageSize && len <= kImageSize - offset;
}

int open_retrying(const char *path, int flags, mode_t mode = 0)
{
    for (;;) {
        int fd = ::open(path, flags | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        ::usleep(kOpenRetryUs);
    }
}

// Reads up to n bytes; a short file leaves the rest as the caller set it.
ssize_t read_full(int fd, uint8_t *buf, size_t n)
{
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::read(fd, buf + got, n - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

bool write_full(int fd, const uint8_t *buf, size_t n)
{
    size_t put = 0;
    while (put < n) {
        ssize_t w = ::write(fd, buf + put, n - put);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        put += static_cast<size_t>(w);
    }
    return true;
}

// Loads the image from an open parameter file; missing bytes count as zero.
void load_image(int fd, uint8_t *image)
{
    memset(image, 0, kImageSize);
    if (read_full(fd, image, kImageSize) < 0)
        memset(image, 0, kImageSize);
}

// Copies whatever follows the image in the old file; fd stands right after it.
bool copy_tail(int from, int to)
{
    uint8_t chunk[1024];
    for (;;) {
        ssize_t r = read_full(from, chunk, sizeof chunk);
        if (r < 0)
            return false;
        if (r == 0)
            return true;
        if (!write_full(to, chunk, static_cast<size_t>(r)))
            return false;
    }
}

class DirLock {
public:
    DirLock() : fd_(open_retrying(kParamDir, O_RDONLY | O_DIRECTORY))
    {
        while (::flock(fd_, LOCK_EX) < 0 && errno == EINTR) {
        }
    }
    ~DirLock() { ::close(fd_); }
    DirLock(const DirLock &) = delete;
    DirLock &operator=(const DirLock &) = delete;

private:
    int fd_;
};

bool replace_image(int cur, const uint8_t *image)
{
    struct stat st;
    if (::fstat(cur, &st) < 0)
        return false;
    int tmp = ::open(kParamTemp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (tmp < 0)
        return false;
    // Keep the permissions (and, where we may, the owner) that the device's
    // other programs gave the file.
    if ((st.st_mode & 07777) != kNewFileMode)
        (void)::fchmod(tmp, st.st_mode & 07777);
    if (st.st_uid != ::geteuid())
        (void)!::fchown(tmp, st.st_uid, st.st_gid); // succeeds for root only
    bool ok = write_full(tmp, image, kImageSize) && copy_tail(cur, tmp) && ::fsync(tmp) == 0;
    ok = (::close(tmp) == 0) && ok;
    if (ok && ::rename(kParamTemp, kParamFile) == 0)
        return true;
    ::unlink(kParamTemp);
    return false;
}

} // namespace

void image_load(uint8_t *image)
{
    int fd = open_retrying(kParamFile, O_RDWR | O_CREAT, kNewFileMode);
    load_image(fd, image);
    ::close(fd);
}

bool image_rewrite(ImageEdit edit, void *ctx)
{
    DirLock lock;
    uint8_t image[kImageSize];
    int cur = open_retrying(kParamFile, O_RDWR | O_CREAT, kNewFileMode);
    load_image(cur, image);
    edit(image, ctx);
    bool ok = replace_image(cur, image);
    ::close(cur);
    return ok;
}

bool param_read(uint32_t offset, void *dst, size_t len)
{
    if (!in_image(offset, len))
        return false;
    if (batch_read(offset, dst, len))
        return true;
    uint8_t image[kImageSize];
    image_load(image);
    memcpy(dst, image + offset, len);
    return true;
}

bool param_modify(uint32_t offset, size_t len, FieldEdit edit, void *ctx)
{
    if (!in_image(offset, len))
        return false;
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
