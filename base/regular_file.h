// The library's own opens of the files it reads and writes (configuration
// files, the parameter image and its lock, the time-zone files, the route and
// resolver copies, the report, the link speeds): none may block on a FIFO or
// a device, become a controlling terminal, or reach anything but a regular
// file.
#ifndef VORN_BASE_REGULAR_FILE_H
#define VORN_BASE_REGULAR_FILE_H

#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace vorn::base {

enum class Links {
    follow,
    refuse, // where a local user can plant a link (world-writable /tmp, the time-zone files)
};

// open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode), with
// O_NOFOLLOW when links are refused, and a check that what opened is a
// regular file before anything is read or written. Returns the descriptor,
// or -1 with errno set: the open's, or EINVAL for anything but a regular
// file (which is closed again untouched). st, when not null, gets the
// check's fstat of the file, so that a caller bounding the file's size needs
// no second one.
int open_regular(const char *path, int flags, mode_t mode, Links links, struct stat *st = nullptr);

// The same for path relative to the directory dir (AT_FDCWD: as open_regular).
int open_regular_at(int dir, const char *path, int flags, mode_t mode, Links links, struct stat *st = nullptr);

// The same as a stream with fdopen's mode; O_TRUNC in flags truncates only
// once the file is known to be a regular file. Null with errno set.
FILE *fopen_regular(const char *path, int flags, mode_t mode, const char *stream_mode, Links links,
                    struct stat *st = nullptr);

} // namespace vorn::base

#endif
