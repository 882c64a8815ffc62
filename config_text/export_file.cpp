// A configuration file is replaced whole (base/replace_file.h) through a
// temporary ".NAME.export-XXXXXX" in the directory of the path: a name of its
// own that fits NAME_MAX however long NAME is, held locked by its writer until
// the rename, so that the next save to the same path removes the temporaries
// of saves that died and no other.
#include "config_text/export_file.h"

#include "base/log.h"
#include "base/replace_file.h"
#include "store/own_files.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::config_text {
namespace {

using vorn::base::kLogError;
using vorn::base::log_message;
using vorn::base::ReplaceStep;

struct Save {
    Section *chain;
    int last; // save_to_stream's result
};

// The chain through a stream of its own on the temporary; the helper keeps
// the temporary's descriptor (and its lock) until the rename.
int fill_with_chain(int fd, void *ctx)
{
    Save &save = *static_cast<Save *>(ctx);
    int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    FILE *f = own >= 0 ? ::fdopen(own, "wb") : nullptr;
    if (f == nullptr) {
        int err = errno;
        if (own >= 0)
            ::close(own);
        log_message(kLogError, "saveToFile():: cannot open file!!\n");
        return err;
    }
    save.last = save_to_stream(save.chain, f);
    bool closed = ::fclose(f) == 0;
    if (save.last == 0)
        return EIO; // logged by save_to_stream
    if (!closed) {
        log_message(kLogError, "saveToFile():: fwrite() error!!\n");
        return EIO;
    }
    return 0;
}

int cannot_open()
{
    log_message(kLogError, "saveToFile():: cannot open file!!\n");
    return 0;
}

// The chain written over the file as it stands: truncated, then written.
int save_in_place(Section *chain, const char *path)
{
    FILE *f = ::fopen(path, "wb");
    if (f == nullptr)
        return cannot_open();
    int last = save_to_stream(chain, f);
    if (::fclose(f) != 0 && last != 0) {
        log_message(kLogError, "saveToFile():: fwrite() error!!\n");
        return 0;
    }
    return last;
}

bool same_file(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The directory of path (links in it are the kernel's to follow) and its
// last name.
bool split(const char *path, char (&dir)[PATH_MAX], const char *&name)
{
    const char *slash = strrchr(path, '/');
    name = slash != nullptr ? slash + 1 : path;
    int n = slash == nullptr ? snprintf(dir, sizeof dir, ".")
            : slash == path  ? snprintf(dir, sizeof dir, "/")
                             : snprintf(dir, sizeof dir, "%.*s", static_cast<int>(slash - path), path);
    return n < static_cast<int>(sizeof dir);
}

bool is_own_temporary(const char *name, const char *own)
{
    char prefix[NAME_MAX + 1];
    snprintf(prefix, sizeof prefix, ".%s.%s-", own, vorn::store::kOwnTempMark);
    return strncmp(name, prefix, strlen(prefix)) == 0;
}

// Whether the file an export to path would replace is one of the store's:
// the same file (however the path reaches it), or the same name in the
// store's directory (for one not there now, as a temporary).
bool is_store_file(const char *path)
{
    struct stat target;
    const bool exists = ::stat(path, &target) == 0;
    char where[PATH_MAX];
    if (exists ? ::realpath(path, where) == nullptr
               : snprintf(where, sizeof where, "%s", path) >= static_cast<int>(sizeof where))
        return false; // the replacement cannot reach it either
    char dir[PATH_MAX];
    const char *name;
    struct stat at;
    const bool placed = split(where, dir, name) && ::stat(dir, &at) == 0;
    for (const vorn::store::OwnFile &own : vorn::store::kOwnFiles) {
        struct stat st;
        if (exists && ::stat(own.path, &st) == 0 && same_file(st, target))
            return true;
        char own_dir[PATH_MAX];
        const char *own_name;
        if (!placed || !split(own.path, own_dir, own_name) || ::stat(own_dir, &st) != 0 || !same_file(st, at))
            continue;
        if (strcmp(name, own_name) == 0 || (own.unique_temporaries && is_own_temporary(name, own_name)))
            return true;
    }
    return false;
}

// Whether path may take an export; why not is logged. A link is followed only
// to a regular file: one to a device (/dev/stdout) would be replaced by a file,
// or written into. The store's files are never an export's.
bool may_take_export(const char *path)
{
    struct stat st;
    if (::lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && (::stat(path, &st) != 0 || !S_ISREG(st.st_mode))) {
        log_message(kLogError, "saveToFile():: %s is not a regular file.\n", path);
        return false;
    }
    if (is_store_file(path)) {
        log_message(kLogError, "saveToFile():: %s is a file of the unit's stores.\n", path);
        return false;
    }
    return true;
}

} // namespace

int save_whole_file(Section *chain, const char *path, SaveKind kind)
{
    // An export holds the unit's passwords and communities: owner only. A
    // saved chain is any caller's file: it keeps the mode an earlier one had.
    // Both replace the regular file a link leads to, and keep the link.
    if (kind == SaveKind::exported && !may_take_export(path))
        return cannot_open();
    const vorn::base::ReplaceWay way = kind == SaveKind::exported
                                           ? vorn::base::ReplaceWay{vorn::base::TargetLink::follow, 0600, false,
                                                                    nullptr, "export"}
                                           : vorn::base::ReplaceWay{vorn::base::TargetLink::follow, 0666, true,
                                                                    nullptr, "export"};
    Save save{chain, 0};
    vorn::base::Replaced r = vorn::base::replace_file(path, way, fill_with_chain, &save);
    // An export, which holds secrets, is never written in place.
    if (kind == SaveKind::saved && vorn::base::may_write_in_place(r))
        return save_in_place(chain, path);
    switch (r.failed) {
    case ReplaceStep::none:
    case ReplaceStep::sync_dir: // the whole new file is in place
        return save.last;
    case ReplaceStep::open:
        // A FIFO or a device at the path is refused: writing into it could
        // block without end, and renaming over it would take it from its reader.
        if (r.err == EINVAL)
            log_message(kLogError, "saveToFile():: %s is not a regular file.\n", path);
        return cannot_open();
    case ReplaceStep::fill:
        return 0; // logged where it failed
    case ReplaceStep::flush:
        log_message(kLogError, "saveToFile():: fwrite() error!!\n");
        return 0;
    case ReplaceStep::rename:
        return cannot_open();
    }
    return 0;
}

} // namespace vorn::config_text
