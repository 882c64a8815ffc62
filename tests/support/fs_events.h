// Counts what the unit's programs did to files of a few directories while a
// piece of code ran, through the kernel's inotify: opens of a file (the image
// read by every get), files renamed into place (the image written by every
// set) and files closed after writing. Free of the test framework, so the
// benchmarks use it too.
#ifndef VORN_TESTS_SUPPORT_FS_EVENTS_H
#define VORN_TESTS_SUPPORT_FS_EVENTS_H

#include <limits.h>
#include <stdint.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace vorn::test {

struct FsCounts {
    std::map<std::string, long> opened;    // "dir/name" -> opens
    std::map<std::string, long> moved_in;  // renamed over or into the name
    std::map<std::string, long> written;   // closed after writing
    long opens(const std::string &path) const { return get(opened, path); }
    long renames(const std::string &path) const { return get(moved_in, path); }
    long writes(const std::string &path) const { return get(written, path); }

private:
    static long get(const std::map<std::string, long> &m, const std::string &k)
    {
        auto it = m.find(k);
        return it == m.end() ? 0 : it->second;
    }
};

class FsWatch {
public:
    explicit FsWatch(const std::vector<std::string> &dirs) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const std::string &d : dirs) {
            int wd = inotify_add_watch(fd_, d.c_str(), IN_OPEN | IN_MOVED_TO | IN_CLOSE_WRITE);
            if (wd >= 0)
                dirs_[wd] = d;
        }
    }
    ~FsWatch() { close(fd_); }
    FsWatch(const FsWatch &) = delete;
    FsWatch &operator=(const FsWatch &) = delete;

    // Everything seen since the last call (the kernel queue holds 16384
    // events by default, far more than one export or import makes).
    FsCounts take()
    {
        FsCounts c;
        alignas(inotify_event) char buf[64 * 1024];
        for (;;) {
            ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0)
                break;
            for (char *p = buf; p < buf + n;) {
                auto *e = reinterpret_cast<inotify_event *>(p);
                std::string path = dirs_[e->wd] + "/" + (e->len ? e->name : "");
                if (e->mask & IN_OPEN)
                    c.opened[path]++;
                if (e->mask & IN_MOVED_TO)
                    c.moved_in[path]++;
                if (e->mask & IN_CLOSE_WRITE)
                    c.written[path]++;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return c;
    }

private:
    int fd_;
    std::map<int, std::string> dirs_;
};

} // namespace vorn::test

#endif
