// The temporary file of an export is ".NAME.export-XXXXXX" in the directory
// of the path: a name of its own that fits NAME_MAX however long NAME is (the
// name is cut to fit), and that the next export to the same path can
// recognise. Its writer holds an exclusive flock on it until the rename, so a
// temporary that can be locked is one whose export died: it goes.
#include "config_text/export_file.h"

#include "base/log.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::config_text {
namespace {

constexpr char kTempMark[] = ".export-";
constexpr size_t kTempRandom = 6; // mkostemp's XXXXXX
// "." + name + mark + random fits one directory entry.
constexpr size_t kTempNameMax = NAME_MAX - 1 - (sizeof kTempMark - 1) - kTempRandom;

// Where the path cannot take a file, callers get the report of an export
// that could not open it, whichever step found out.
int cannot_open()
{
    vorn::base::log_message(vorn::base::kLogError, "saveToFile():: cannot open file!!\n");
    return 0;
}

struct PathParts {
    char dir[PATH_MAX];          // "." when the path has no directory
    char prefix[NAME_MAX + 1];   // ".NAME.export-", NAME cut to fit
    bool ok;
};

PathParts split(const char *path)
{
    PathParts p{};
    const char *slash = strrchr(path, '/');
    const char *name = slash != nullptr ? slash + 1 : path;
    int n;
    if (slash == nullptr)
        n = snprintf(p.dir, sizeof p.dir, ".");
    else if (slash == path)
        n = snprintf(p.dir, sizeof p.dir, "/");
    else
        n = snprintf(p.dir, sizeof p.dir, "%.*s", static_cast<int>(slash - path), path);
    p.ok = n > 0 && static_cast<size_t>(n) < sizeof p.dir && name[0] != '\0';
    snprintf(p.prefix, sizeof p.prefix, ".%.*s%s", static_cast<int>(kTempNameMax), name, kTempMark);
    return p;
}

bool is_temp_of(const char *entry, const PathParts &p)
{
    size_t len = strlen(p.prefix);
    if (strncmp(entry, p.prefix, len) != 0 || strlen(entry + len) != kTempRandom)
        return false;
    for (const char *c = entry + len; *c != '\0'; c++)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z')))
            return false;
    return true;
}

// Removes the temporaries of dead exports to this path: our own regular
// files that no live export holds locked.
void remove_stale_temporaries(const PathParts &p)
{
    DIR *d = opendir(p.dir);
    if (d == nullptr)
        return;
    const int dir = dirfd(d);
    while (struct dirent *e = readdir(d)) {
        if (!is_temp_of(e->d_name, p))
            continue;
        int fd = openat(dir, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0)
            (void)unlinkat(dir, e->d_name, 0);
        close(fd);
    }
    closedir(d);
}

// The rename is durable only once the directory entry is on storage too.
void sync_directory(const char *dir)
{
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}

} // namespace

int save_whole_file(Section *chain, const char *path)
{
    if (path == nullptr || path[0] == '\0')
        return cannot_open();
    // A FIFO or a device at the path is refused: writing into it could block
    // without end, and renaming over it would take it from its reader. The
    // path itself is looked at: a link is replaced, never followed.
    struct stat st;
    if (lstat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode)) {
        vorn::base::log_message(vorn::base::kLogError, "saveToFile():: %s is not a regular file.\n", path);
        return cannot_open();
    }
    const PathParts parts = split(path);
    if (!parts.ok)
        return cannot_open();
    remove_stale_temporaries(parts);
    char temp[PATH_MAX];
    int n = snprintf(temp, sizeof temp, "%s/%sXXXXXX", parts.dir, parts.prefix);
    if (n < 0 || static_cast<size_t>(n) >= sizeof temp)
        return cannot_open();
    // mkostemp creates the file with mode 0600 and never follows or reuses an
    // existing name; the file is written through this descriptor only.
    int fd = mkostemp(temp, O_CLOEXEC);
    if (fd < 0)
        return cannot_open();
    (void)flock(fd, LOCK_EX | LOCK_NB); // a fresh file: nobody else holds it
    FILE *f = fdopen(fd, "wb");
    if (f == nullptr) {
        unlink(temp);
        close(fd);
        return cannot_open();
    }
    int saved = save_to_stream(chain, f);
    bool written = saved != 0 && fsync(fileno(f)) == 0;
    // Renamed while still locked, so no other export takes it for a dead one.
    bool renamed = written && rename(temp, path) == 0;
    if (!renamed)
        unlink(temp);
    (void)fclose(f); // the data is on storage already
    if (!written)
        return 0;
    if (!renamed)
        return cannot_open();
    sync_directory(parts.dir);
    return saved;
}

} // namespace vorn::config_text
