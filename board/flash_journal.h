// The flash journal: while a test has it on (board/control.h), each call that
// touches a file under /jffs2 (or under the one path the test names) appends
// one line to /run/board/journal/flash, in the order the calls were made, so
// that a test can check how a writer puts a file on flash. A descriptor is
// named by the path it was opened with, not by the name it has now.
//
// The interposer asks on() first: one atomic load while the journal is off.
// Every recording function keeps errno as the call left it.
#ifndef VORN_BOARD_FLASH_JOURNAL_H
#define VORN_BOARD_FLASH_JOURNAL_H

#include <stdio.h>
#include <sys/types.h>

#include <atomic>

namespace vorn::board::flash_journal {

extern std::atomic<bool> g_on;
inline bool on() { return g_on.load(std::memory_order_relaxed); }

// An open of path (relative to dir, or AT_FDCWD) with these flags that gave
// fd (-1: failed, errno says why).
void opened(int dir, const char *path, int flags, int fd);
// A stream: its flags are the ones fopen's mode stands for.
void opened_stream(const char *path, const char *mode, FILE *f);
void wrote(int fd, ssize_t rc);
void synced(const char *call, int fd, int rc);
void truncated(int fd, long long length, int rc);
void renamed(int from_dir, const char *from, int to_dir, const char *to, int rc);
void unlinked(int dir, const char *path, int flags, int rc);
void closed(int fd);

} // namespace vorn::board::flash_journal

#endif
