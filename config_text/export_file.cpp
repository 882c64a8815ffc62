// A configuration file is replaced whole (base/replace_file.h) through a
// temporary ".NAME.export-XXXXXX" in the directory of the path: a name of its
// own that fits NAME_MAX however long NAME is, held locked by its writer until
// the rename, so that the next save to the same path removes the temporaries
// of saves that died and no other.
#include "config_text/export_file.h"

#include "base/log.h"
#include "base/replace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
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

} // namespace

int save_whole_file(Section *chain, const char *path, SaveKind kind)
{
    // An export holds the unit's passwords and communities: owner only, and
    // a link at the path is replaced, never followed. A saved chain is any
    // caller's file: it keeps the mode and the links an earlier one had.
    const vorn::base::ReplaceWay way = kind == SaveKind::exported
                                           ? vorn::base::ReplaceWay{vorn::base::TargetLink::replace, 0600, false,
                                                                    nullptr, "export"}
                                           : vorn::base::ReplaceWay{vorn::base::TargetLink::follow, 0666, true,
                                                                    nullptr, "export"};
    Save save{chain, 0};
    vorn::base::Replaced r = vorn::base::replace_file(path, way, fill_with_chain, &save);
    // An export, which holds secrets and replaces a link, is never written
    // in place.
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
