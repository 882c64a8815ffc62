#include "base/replace_file.h"

#include "base/fd.h"
#include "base/regular_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace vorn::base {

namespace {

constexpr int kTempOpen = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr size_t kRandomChars = 6;
constexpr int kNameTries = 100;
constexpr int kLinkHops = 40; // the kernel's own bound on links in one lookup

using Name = char[NAME_MAX + 1];

// ".NAME.MARK-": the target's name cut so that the random part still fits
// one directory entry however long the name is.
void unique_prefix(const char *name, const char *mark, Name &prefix)
{
    size_t fixed = 1 + 1 + strlen(mark) + 1 + kRandomChars;
    int room = fixed < NAME_MAX ? static_cast<int>(NAME_MAX - fixed) : 0;
    snprintf(prefix, sizeof prefix, ".%.*s.%s-", room, name, mark);
}

bool is_random_char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_temp_of(const char *entry, const char *prefix)
{
    size_t len = strlen(prefix);
    if (strncmp(entry, prefix, len) != 0 || strlen(entry + len) != kRandomChars)
        return false;
    for (const char *c = entry + len; *c != '\0'; c++)
        if (!is_random_char(*c))
            return false;
    return true;
}

// Where the target's directory entries are named: relative to an open
// directory, or by paths from the directory's own path. The path form never
// opens the directory for its entries: an emulator that maps absolute paths
// onto its own root (qemu-user's -L) would give "/" as that root, while each
// entry's own path reaches the real one.
struct Place {
    int dir;            // an open directory, or AT_FDCWD
    const char *prefix; // put before each name: "" beside dir, else the directory's path and a slash

    // prefix + name in buf; false when it does not fit.
    bool name(const char *entry, char (&buf)[PATH_MAX]) const
    {
        return snprintf(buf, sizeof buf, "%s%s", prefix, entry) < static_cast<int>(sizeof buf);
    }
};

// Removes the temporaries that dead writers of this target left: our own
// regular files under our prefix that no live writer holds locked.
void remove_stale_temporaries(const Place &at, const char *prefix)
{
    int scan = at.dir == AT_FDCWD ? -1 : ::fcntl(at.dir, F_DUPFD_CLOEXEC, 0);
    DIR *d = at.dir == AT_FDCWD ? ::opendir(at.prefix[0] != '\0' ? at.prefix : ".")
             : scan >= 0        ? ::fdopendir(scan)
                                : nullptr;
    if (d == nullptr) {
        if (scan >= 0)
            ::close(scan);
        return;
    }
    while (struct dirent *e = ::readdir(d)) {
        char path[PATH_MAX];
        if (!is_temp_of(e->d_name, prefix) || !at.name(e->d_name, path))
            continue;
        struct stat st;
        Fd fd(open_regular_at(at.dir, path, O_RDONLY, 0, Links::refuse, &st));
        if (fd.get() >= 0 && st.st_uid == ::geteuid() && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            (void)::unlinkat(at.dir, path, 0);
    }
    ::closedir(d);
}

void random_chars(char *out, size_t n)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint8_t bytes[kRandomChars];
    if (::getrandom(bytes, n, GRND_NONBLOCK) != static_cast<ssize_t>(n)) {
        // Early at boot the pool may not be ready: O_EXCL keeps any name safe,
        // so a name that differs from one try to the next is enough.
        static unsigned counter;
        timespec ts;
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        uint32_t x = static_cast<uint32_t>(ts.tv_nsec) ^ static_cast<uint32_t>(::getpid()) * 2654435761u ^
                     __atomic_fetch_add(&counter, 0x9E3779B9u, __ATOMIC_RELAXED);
        for (size_t i = 0; i < n; i++) {
            x = x * 1103515245u + 12345u;
            bytes[i] = static_cast<uint8_t>(x >> 24);
        }
    }
    for (size_t i = 0; i < n; i++)
        out[i] = kChars[bytes[i] % (sizeof kChars - 1)];
    out[n] = '\0';
}

int create_unique(const Place &at, const char *prefix, mode_t mode, char (&temp)[PATH_MAX])
{
    for (int i = 0; i < kNameTries; i++) {
        char random[kRandomChars + 1];
        random_chars(random, kRandomChars);
        Name name;
        if (snprintf(name, sizeof name, "%s%s", prefix, random) >= static_cast<int>(sizeof name) ||
            !at.name(name, temp)) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = ::openat(at.dir, temp, kTempOpen, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The temporary, created fresh: its name (as at names it) in temp. -1 with
// errno set.
int create_temporary(const Place &at, const char *name, const ReplaceWay &way, char (&temp)[PATH_MAX])
{
    if (way.temp_name == nullptr) {
        Name prefix;
        unique_prefix(name, way.temp_mark, prefix);
        remove_stale_temporaries(at, prefix);
        for (int i = 0; i < kNameTries; i++) {
            int fd = create_unique(at, prefix, way.new_mode, temp);
            if (fd < 0)
                return -1;
            // Another writer of the target may have taken the new file for a
            // dead one's in the moment before it was locked: then it is (or
            // is about to be) unlinked, and a new name is taken.
            struct stat st;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                if (::fstat(fd, &st) == 0 && st.st_nlink > 0)
                    return fd;
            } else if (errno != EWOULDBLOCK) {
                // A file system without locks (ENOLCK): the file is ours
                // alone, and no later writer could tell it from a live one.
                const int err = errno;
                (void)::unlinkat(at.dir, temp, 0);
                ::close(fd);
                errno = err;
                return -1;
            }
            ::close(fd);
        }
        errno = EEXIST;
        return -1;
    }
    if (!at.name(way.temp_name, temp)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Whatever sits under the name goes (a stale temporary, the live file's
    // second name, a planted link or FIFO); a directory there is refused.
    if (::unlinkat(at.dir, temp, 0) < 0 && errno != ENOENT)
        return -1;
    return ::openat(at.dir, temp, kTempOpen, way.new_mode);
}

// The old file's owner first (a change of owner may clear set-id bits), then
// its mode. Only root may give a file away; anyone may keep their own.
void carry_mode(int fd, const struct stat &old)
{
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    if ((now.st_mode & 07777) != (old.st_mode & 07777))
        (void)::fchmod(fd, old.st_mode & 07777);
}

// Whether the kernel would follow the link at path, owned by link_uid, for
// this caller: in a sticky directory that everyone may write (/tmp), only a
// link of the caller's own or of the directory's owner is followed
// (fs.protected_symlinks). The links are resolved here, not by the kernel, so
// its rule is kept here: else a link another user planted in /tmp would lead
// a write of root's to any file.
bool may_follow(const char *path, uid_t link_uid)
{
    char dir[PATH_MAX];
    const char *slash = strrchr(path, '/');
    if (slash == nullptr)
        snprintf(dir, sizeof dir, ".");
    else if (slash == path)
        snprintf(dir, sizeof dir, "/");
    else
        snprintf(dir, sizeof dir, "%.*s", static_cast<int>(slash - path), path);
    struct stat d;
    if (::stat(dir, &d) != 0)
        return false;
    const bool shared = (d.st_mode & S_ISVTX) != 0 && (d.st_mode & S_IWOTH) != 0;
    return !shared || link_uid == ::geteuid() || link_uid == d.st_uid;
}

// path with its links resolved into out: the last name that is no link (or
// is not there). 0 or the errno (EACCES for a link the kernel would not
// follow either).
int resolve_links(const char *path, char (&out)[PATH_MAX])
{
    if (snprintf(out, sizeof out, "%s", path) >= static_cast<int>(sizeof out))
        return ENAMETOOLONG;
    for (int hops = 0;; hops++) {
        struct stat st;
        if (::lstat(out, &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        if (hops == kLinkHops)
            return ELOOP;
        if (!may_follow(out, st.st_uid))
            return EACCES;
        char target[PATH_MAX];
        ssize_t n = ::readlink(out, target, sizeof target - 1);
        if (n < 0)
            return errno;
        target[n] = '\0';
        // A relative target is taken from the link's own directory.
        const char *slash = strrchr(out, '/');
        size_t keep = target[0] == '/' || slash == nullptr ? 0 : static_cast<size_t>(slash - out) + 1;
        if (keep + static_cast<size_t>(n) >= sizeof out)
            return ENAMETOOLONG;
        memcpy(out + keep, target, static_cast<size_t>(n) + 1);
    }
}

Replaced failed(int err, ReplaceStep step) { return Replaced{err, step}; }

// Every step but the directory's fsync, which the caller makes on the
// directory it has.
Replaced replace_in(const Place &at, const char *name, const ReplaceWay &way, FillFile fill, void *ctx)
{
    char target[PATH_MAX];
    if (!at.name(name, target))
        return failed(ENAMETOOLONG, ReplaceStep::open);
    struct stat old;
    bool existing = false;
    if (::fstatat(at.dir, target, &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(old.st_mode)) {
            if (way.link != TargetLink::replace)
                return failed(ELOOP, ReplaceStep::open);
        } else if (S_ISDIR(old.st_mode)) {
            return failed(EISDIR, ReplaceStep::open);
        } else if (!S_ISREG(old.st_mode)) {
            return failed(EINVAL, ReplaceStep::open); // a FIFO or a device: never fed, never taken away
        } else {
            existing = true;
        }
    } else if (errno != ENOENT) {
        return failed(errno, ReplaceStep::open);
    }

    char temp[PATH_MAX];
    Fd tmp(create_temporary(at, name, way, temp));
    if (tmp.get() < 0)
        return failed(errno, ReplaceStep::open);
    if (existing && way.keep_mode)
        carry_mode(tmp.get(), old);
    Replaced r{0, ReplaceStep::none};
    if ((r.err = fill(tmp.get(), ctx)) != 0)
        r.failed = ReplaceStep::fill;
    else if (::fsync(tmp.get()) != 0)
        r = failed(errno, ReplaceStep::flush);
    // Renamed while a unique temporary is still locked, so no other writer
    // takes it for a dead one.
    else if (::renameat(at.dir, temp, at.dir, target) != 0)
        r = failed(errno, ReplaceStep::rename);
    if (r.err != 0)
        (void)::unlinkat(at.dir, temp, 0);
    return r; // the temporary is closed here: its data is on storage already
}

Replaced synced(Replaced r, int dir)
{
    if (r.err == 0 && ::fsync(dir) != 0)
        return failed(errno, ReplaceStep::sync_dir);
    return r;
}

} // namespace

Replaced replace_file_at(int dir, const char *name, const ReplaceWay &way, FillFile fill, void *ctx)
{
    return synced(replace_in(Place{dir, ""}, name, way, fill, ctx), dir);
}

Replaced replace_file(const char *path, const ReplaceWay &way, FillFile fill, void *ctx)
{
    if (path == nullptr || path[0] == '\0')
        return failed(ENOENT, ReplaceStep::open);
    char where[PATH_MAX];
    int err = way.link == TargetLink::follow ? resolve_links(path, where)
              : snprintf(where, sizeof where, "%s", path) >= static_cast<int>(sizeof where) ? ENAMETOOLONG
                                                                                              : 0;
    if (err != 0)
        return failed(err, ReplaceStep::open);
    // where becomes the directory's path with its slash ("" for the current
    // directory), name the entry in it.
    char *slash = strrchr(where, '/');
    char *entry = slash != nullptr ? slash + 1 : where;
    Name name;
    if (snprintf(name, sizeof name, "%s", entry) >= static_cast<int>(sizeof name))
        return failed(ENAMETOOLONG, ReplaceStep::open);
    if (name[0] == '\0')
        return failed(EISDIR, ReplaceStep::open);
    *entry = '\0';
    Replaced r = replace_in(Place{AT_FDCWD, where}, name, way, fill, ctx);
    if (r.err != 0)
        return r;
    Fd dir(::open(where[0] != '\0' ? where : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return failed(errno, ReplaceStep::sync_dir);
    return synced(r, dir.get());
}

bool may_write_in_place(const Replaced &r)
{
    return (r.failed == ReplaceStep::open && (r.err == EACCES || r.err == EPERM || r.err == EROFS)) ||
           (r.failed == ReplaceStep::rename && (r.err == EBUSY || r.err == EXDEV));
}

} // namespace vorn::base
