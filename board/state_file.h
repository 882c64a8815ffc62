// Unit state that several processes share (a device's memory that outlives a
// descriptor and a process, as a kernel driver's does) lives in one file per
// device under /run/board/shared. Every change is a read-modify-write under an
// exclusive lock, and the new content replaces the file by rename, so a reader
// (which takes the lock shared) never sees half of it and a process killed in
// the middle leaves the old state whole.
#ifndef VORN_BOARD_STATE_FILE_H
#define VORN_BOARD_STATE_FILE_H

#include <stddef.h>

namespace vorn::board {

// Fills `state` (`len` bytes) from the file NAME; a missing or short file
// leaves the rest as `state` held it (the caller's initial state). Returns
// false only when the file cannot be read.
bool state_read(const char *name, void *state, size_t len);

// Locks NAME, reads it into `state` as state_read does, calls change(state,
// context), and when that returns true writes the result back atomically.
// Returns false when the state could not be read or written.
bool state_update(const char *name, void *state, size_t len, bool (*change)(void *state, void *context),
                  void *context);

} // namespace vorn::board

#endif
