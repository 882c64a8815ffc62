// The one way the library replaces a file it writes whole (the parameter
// image, the time-zone files, an export, a saved configuration, a copy): the
// new content goes to a temporary file beside the target, reaches storage,
// and is renamed over the target, so that the path only ever holds the old
// file or the new one, whatever power cut, crash or failed write comes
// between. Rewritten in place, a file on flash is truncated before its new
// data is written, and a cut between the two leaves it empty.
//
// The steps, in this order:
//   1. what stands at the target is looked at: a directory is refused
//      (EISDIR), so is anything but a regular file (EINVAL), and a link as the
//      caller says;
//   2. the temporary is created fresh, O_CREAT|O_EXCL|O_NOFOLLOW, in the
//      target's own directory. A fixed temporary name is unlinked first:
//      after a cut inside JFFS2's rename, both names can be left on one inode,
//      and opening the temporary's name for writing would write into the live
//      file. A unique temporary (".NAME.MARK-XXXXXX") is held under an
//      exclusive flock until it is renamed, so one that can be locked is one
//      whose writer died: those of the same target and mark are removed first;
//   3. an existing file's mode, and its owner where the caller may set it,
//      are given to the temporary; a new file gets the caller's mode (less
//      the umask);
//   4. the caller's fill writes the content; the temporary is fsynced, so its
//      data is on storage before its name is;
//   5. the temporary is renamed over the target, and the target's directory
//      is fsynced, so that the new name survives a power cut too.
// A failure before the rename removes the temporary and leaves the target as
// it was; a failure of the last step leaves the new file in place.
#ifndef VORN_BASE_REPLACE_FILE_H
#define VORN_BASE_REPLACE_FILE_H

#include <sys/types.h>

namespace vorn::base {

enum class TargetLink {
    replace, // a link at the path is replaced by the new file; what it leads to is kept
    follow,  // the file a link leads to (through every link) is replaced; the link stays
    refuse,  // a link at the path fails the replacement with ELOOP and stays
};

struct ReplaceWay {
    TargetLink link;
    mode_t new_mode;       // a file that did not exist yet gets this mode, less the umask
    bool keep_mode;        // an existing file's mode and owner go to the new file
    const char *temp_name; // a fixed temporary's name beside the target, or null for a unique one
    const char *temp_mark; // the unique temporary's MARK, as in ".NAME.MARK-XXXXXX"
};

enum class ReplaceStep {
    none,
    open,     // the target's kind, its directory, the temporary: nothing was written
    fill,     // the caller's fill failed
    flush,    // the temporary's fsync failed
    rename,   // the rename failed
    sync_dir, // the directory's fsync failed: the new file is in place
};

struct Replaced {
    int err;            // 0, or the errno of the step that failed
    ReplaceStep failed; // that step, none when err is 0
};

// Writes the whole new content to fd (positioned at its start); returns 0 or
// the errno of its failure.
using FillFile = int (*)(int fd, void *ctx);

// Whether a replacement that failed as r says could still be made by writing
// the file in place, for a caller that wrote in place before it replaced
// whole: the temporary could not be made in the target's directory (the
// caller may not write it, it is read-only) or the rename cannot reach the
// target (a file bind-mounted over, as resolv.conf in a container). Only a
// writer whose file may be torn by a cut may take that way.
bool may_write_in_place(const Replaced &r);

// Replaces the file at path (a path without a directory means the current
// one). With TargetLink::follow the links are resolved first, and the file at
// their end, even one not there yet, is replaced in its own directory.
Replaced replace_file(const char *path, const ReplaceWay &way, FillFile fill, void *ctx);

// The same for name in the open directory dir. Links are never followed here:
// follow counts as refuse.
Replaced replace_file_at(int dir, const char *name, const ReplaceWay &way, FillFile fill, void *ctx);

} // namespace vorn::base

#endif
