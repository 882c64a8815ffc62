/*
 * Keeps a fixed-size block of state in a named file that processes share. An update takes the
 * exclusive lock, loads the bytes, lets a callback change them in the caller's buffer and stores
 * the result through a temporary file. A read takes the shared lock and only loads. Loading and
 * storing do no locking themselves.
 */
#include "board/state_file.h"

#include "board/core.h"
#include "board/paths.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace vorn::board {
namespace {

std::string path_of(const char *name) { return std::string(VORN_BOARD_SHARED "/") + name; }

// The lock lives in a file of its own: the state file itself is replaced by
// rename, and a lock on a replaced inode would guard nothing.
int lock(const char *name, int how)
{
    ::mkdir(VORN_BOARD_SHARED, 0755);
    int fd = raw_open((path_of(name) + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 && flock(fd, how) != 0) {
        raw_close(fd);
        return -1;
    }
    return fd;
}

bool load(const char *name, void *state, size_t len)
{
    int fd = raw_open(path_of(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    unsigned char *p = static_cast<unsigned char *>(state);
    size_t got = 0;
    // With len 8 and a 5-byte file, the first pread can give 5; the next, at offset 5, gives 0 and
    // bytes 5 to 7 stay untouched.
    while (got < len) {
        ssize_t n = pread(fd, p + got, len - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    raw_close(fd);
    return true;
}

bool store(const char *name, const void *state, size_t len)
{
    std::string final_path = path_of(name);
    // One fixed temporary name is enough because the caller holds the exclusive lock.
    std::string tmp = final_path + ".new";
    int fd = raw_open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The real write keeps these bytes out of the interposer's write() and its device hooks.
    static auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    const unsigned char *p = static_cast<const unsigned char *>(state);
    size_t put = 0;
    while (put < len) {
        ssize_t n = next(fd, p + put, len - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        put += static_cast<size_t>(n);
    }
    raw_close(fd);
    if (put != len || ::rename(tmp.c_str(), final_path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

bool state_read(const char *name, void *state, size_t len)
{
    int fd = lock(name, LOCK_SH);
    bool ok = load(name, state, len);
    if (fd >= 0)
        raw_close(fd);
    return ok;
}

bool state_update(const char *name, void *state, size_t len, bool (*change)(void *, void *), void *context)
{
    int fd = lock(name, LOCK_EX);
    if (fd < 0)
        return false;
    bool ok = load(name, state, len);
    // When change returns false the file stays as it was, and the result is still true.
    if (ok && change(state, context))
        ok = store(name, state, len);
    // Closing the descriptor drops the lock, so it must follow the store.
    raw_close(fd);
    return ok;
}

} // namespace vorn::board
