// The flash journal: see board/flash_journal.h.
#include "board/flash_journal.h"

#include "board/control.h"
#include "board/core.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>

namespace vorn::board::flash_journal {

// Turns intercepted file calls into journal lines. A recording function works out the path behind
// its descriptor or name, drops the call unless that path is on flash, and otherwise appends one
// line. Opens also store path and file identity in a slot indexed by descriptor number, which
// later writes, syncs, truncations and closes look up. One mutex covers the slots, the extra path
// and the append, so lines from several threads stand in the order the threads took it.
std::atomic<bool> g_on{false};

namespace {

// Guards what follows: the journal is on in a test, where threads may write.
std::mutex g_lock;
char g_also[PATH_MAX]; // the test's own path ("" none)

// Descriptors opened on a flash path while the journal is on, with the file
// identity they were opened on: a descriptor closed behind the interposer's
// back (fclose of a stream it did not see, closedir) and reused is not taken
// for the old file.
constexpr int kSlots = 1024;
// Meaningful only while used is set. The path is kept as text, so a later rename of the file does
// not change it.
struct Slot {
    bool used;
    dev_t dev;
    ino_t ino;
    char path[256];
};
Slot g_slots[kSlots];

// Declared before the lock in each function that uses it, so it is destroyed last: errno goes back
// after the strings are freed and the mutex is released.
class KeepErrno {
public:
    ~KeepErrno() { errno = saved_; }

private:
    int saved_ = errno;
};

bool under(const std::string &path, const char *root)
{
    size_t n = strlen(root);
    // A match must end at a path component: "/jffs2" and "/jffs2/cfg" are under "/jffs2",
    // "/jffs2x" is not. An empty root matches nothing, which is how an unset g_also drops out.
    return n > 0 && path.compare(0, n, root) == 0 && (path.size() == n || path[n] == '/');
}

bool is_flash(const std::string &path) { return under(path, "/jffs2") || under(path, g_also); }

std::string without_trailing_slash(std::string path)
{
    // Stops at one character, so "/" survives while "/jffs2//" becomes "/jffs2".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool identity(int fd, dev_t &dev, ino_t &ino)
{
    struct stat64 st;
    if (::fstat64(fd, &st) != 0)
        return false;
    dev = st.st_dev;
    ino = st.st_ino;
    return true;
}

// Call with g_lock held. A slot whose descriptor no longer refers to the recorded file is released
// here, on lookup, and the caller gets null as if it had never been tracked.
Slot *slot_of(int fd)
{
    if (fd < 0 || fd >= kSlots || !g_slots[fd].used)
        return nullptr;
    Slot &s = g_slots[fd];
    dev_t dev;
    ino_t ino;
    if (identity(fd, dev, ino) && dev == s.dev && ino == s.ino)
        return &s;
    s.used = false;
    return nullptr;
}

// The path fd was opened with, or (for a descriptor opened unseen) the name
// the kernel has for its file now.
std::string path_of(int fd)
{
    if (const Slot *s = slot_of(fd))
        return s->path;
    char link[40], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = ::readlink(link, target, sizeof target - 1);
    // A negative or closed descriptor has no entry in /proc, so readlink fails and the empty
    // string returned matches no flash root. That is why callers need not check fd first.
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// Joins text only: "..", "." and symbolic links stay as the caller wrote them. With the working
// directory at "/jffs2", the name "cfg" gives "/jffs2/cfg". A null name gives "", which is never
// flash.
std::string resolve(int dir, const char *name)
{
    if (name == nullptr)
        return "";
    if (name[0] == '/')
        return without_trailing_slash(name);
    std::string base;
    if (dir == AT_FDCWD) {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) != nullptr)
            base = cwd;
    } else {
        base = path_of(dir);
    }
    base = without_trailing_slash(base);
    if (base.empty())
        return name;
    // A base of "/" is replaced by nothing, so "/" and "jffs2" join to "/jffs2" and not "//jffs2",
    // which would miss the prefix test.
    return without_trailing_slash((base == "/" ? "" : base) + "/" + name);
}

std::string flag_text(int flags)
{
    int mode = flags & O_ACCMODE;
    // The access mode is a value and not a set of bits (O_RDONLY is 0), so it is compared whole.
    std::string s = mode == O_WRONLY ? "O_WRONLY" : mode == O_RDWR ? "O_RDWR" : "O_RDONLY";
    const struct {
        int bits;
        const char *name;
    } kNames[] = {
        {O_CREAT, "O_CREAT"},         {O_EXCL, "O_EXCL"},           {O_TRUNC, "O_TRUNC"},
        {O_APPEND, "O_APPEND"},       {O_TMPFILE, "O_TMPFILE"},     {O_DIRECTORY, "O_DIRECTORY"},
        {O_NOFOLLOW, "O_NOFOLLOW"},
    };
    for (const auto &n : kNames) {
        // The whole mask must be present, because O_TMPFILE spans several bits: a plain
        // O_DIRECTORY must not read as O_TMPFILE. Flags outside the table, such as O_CLOEXEC, are
        // left out of the text.
        if ((flags & n.bits) == n.bits) {
            s += "|";
            s += n.name;
            flags &= ~n.bits; // O_TMPFILE holds O_DIRECTORY's bit
        }
    }
    return s;
}

std::string result(long rc, int err)
{
    return rc < 0 ? "failed " + std::to_string(err) : "ok";
}

void track(int fd, const std::string &path)
{
    // A path of up to 255 characters fits with its NUL. A longer one, or a descriptor beyond the
    // table, is not stored, and path_of then relies on the kernel's name.
    if (fd < 0 || fd >= kSlots || path.size() >= sizeof g_slots[fd].path)
        return;
    Slot &s = g_slots[fd];
    if (!identity(fd, s.dev, s.ino))
        return;
    memcpy(s.path, path.c_str(), path.size() + 1);
    s.used = true;
}

void record(const std::string &line) { vorn::board::journal("flash", line); }

} // namespace

void opened(int dir, const char *path, int flags, int fd)
{
    KeepErrno keep;
    // Copied at once, since getcwd, readlink or fstat64 below may overwrite errno before result()
    // prints it.
    int err = errno;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string p = resolve(dir, path);
    if (!is_flash(p))
        return;
    record("open " + p + " " + flag_text(flags) + " " + result(fd, err));
    // A failed open still gets its line, for example "open /jffs2/cfg O_RDONLY failed 2", but
    // track ignores its negative descriptor.
    track(fd, p);
}

void opened_stream(const char *path, const char *mode, FILE *f)
{
    if (mode == nullptr)
        return;
    // "r+" gives O_RDWR, "w" gives O_WRONLY|O_CREAT|O_TRUNC, and "a+" gives
    // O_RDWR|O_CREAT|O_APPEND.
    int access = strchr(mode, '+') != nullptr ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    int flags = access | (mode[0] == 'w' ? O_CREAT | O_TRUNC : mode[0] == 'a' ? O_CREAT | O_APPEND : 0);
    if (strchr(mode, 'x') != nullptr)
        flags |= O_EXCL;
    // opened() takes g_lock, which is not recursive, so this function must not hold it here.
    opened(AT_FDCWD, path, flags, f != nullptr ? fileno(f) : -1);
}

void wrote(int fd, ssize_t rc)
{
    KeepErrno keep;
    int err = errno;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string p = path_of(fd);
    // Success prints the byte count instead of "ok", so a short write shows in the line.
    if (is_flash(p))
        record("write " + p + " " + (rc < 0 ? result(rc, err) : std::to_string(rc)));
}

void synced(const char *call, int fd, int rc)
{
    KeepErrno keep;
    int err = errno;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string p = path_of(fd);
    if (!is_flash(p))
        return;
    // The size is taken after the sync returned: "fsync /jffs2/cfg file 512 ok", or "fsync /jffs2
    // dir ok" for a directory. If fstat64 fails, "?" stands in its place.
    struct stat64 st;
    std::string what = "?";
    if (::fstat64(fd, &st) == 0)
        what = S_ISDIR(st.st_mode) ? std::string("dir") : "file " + std::to_string(st.st_size);
    record(std::string(call) + " " + p + " " + what + " " + result(rc, err));
}

void truncated(int fd, long long length, int rc)
{
    KeepErrno keep;
    int err = errno;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string p = path_of(fd);
    if (is_flash(p))
        record("truncate " + p + " " + std::to_string(length) + " " + result(rc, err));
}

void renamed(int from_dir, const char *from, int to_dir, const char *to, int rc)
{
    KeepErrno keep;
    int err = errno;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string a = resolve(from_dir, from), b = resolve(to_dir, to);
    // One end on flash is enough, so a move onto or off flash is recorded as well.
    if (is_flash(a) || is_flash(b))
        record("rename " + a + " " + b + " " + result(rc, err));
}

void unlinked(int dir, const char *path, int flags, int rc)
{
    KeepErrno keep;
    int err = errno;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string p = resolve(dir, path);
    if (is_flash(p))
        record(std::string((flags & AT_REMOVEDIR) ? "rmdir " : "unlink ") + p + " " + result(rc, err));
}

// Must run before the descriptor is really closed: path_of still needs it open, and once the
// number is free another thread's open could fill the slot that is cleared here.
void closed(int fd)
{
    KeepErrno keep;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string p = path_of(fd);
    if (is_flash(p))
        record("close " + p);
    if (fd >= 0 && fd < kSlots)
        g_slots[fd].used = false;
}

} // namespace vorn::board::flash_journal

extern "C" __attribute__((visibility("default"))) void vorn_board_flash_journal(int on, const char *also)
{
    using namespace vorn::board::flash_journal;
    std::lock_guard<std::mutex> hold(g_lock);
    // The trailing slash has to go because under() looks for '/' just after the root: with "/a/"
    // the path "/a/b" would not match.
    snprintf(g_also, sizeof g_also, "%s", on && also != nullptr ? without_trailing_slash(also).c_str() : "");
    // Forgets earlier opens on every switch, so a descriptor opened before it is named by the
    // kernel's path from then on.
    for (Slot &s : g_slots)
        s.used = false;
    g_on = on != 0;
}
