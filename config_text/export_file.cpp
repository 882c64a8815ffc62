#include "config_text/export_file.h"

#include "util/log.h"

#include <fcntl.h>
#include <stdlib.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::config_text {
namespace {

// Where the path cannot take a file, callers get the report of an export
// that could not open it, whichever step found out.
int cannot_open()
{
    vorn::util::log_message(vorn::util::kLogError, "saveToFile():: cannot open file!!\n");
    return 0;
}

// The rename is durable only once the directory entry is on storage too.
void sync_directory_of(const char *path)
{
    char dir[PATH_MAX];
    const char *slash = strrchr(path, '/');
    if (slash == nullptr)
        snprintf(dir, sizeof dir, ".");
    else if (slash == path)
        snprintf(dir, sizeof dir, "/");
    else
        snprintf(dir, sizeof dir, "%.*s", static_cast<int>(slash - path), path);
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
    // A pipe or a device at the path takes the file as it is written:
    // renaming a file over it would replace it and its reader would get
    // nothing.
    struct stat st;
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return saveToFile(chain, path);
    char temp[PATH_MAX];
    int n = snprintf(temp, sizeof temp, "%s.XXXXXX", path);
    if (n < 0 || static_cast<size_t>(n) >= sizeof temp)
        return cannot_open();
    // mkstemp creates the file with mode 0600 and never follows or reuses an
    // existing name; saveToFile then truncates that same file.
    int fd = mkostemp(temp, O_CLOEXEC);
    if (fd < 0)
        return cannot_open();
    int saved = saveToFile(chain, temp);
    bool ok = saved != 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp, path) != 0) {
        unlink(temp);
        return cannot_open();
    }
    if (!ok) {
        unlink(temp);
        return 0;
    }
    sync_directory_of(path);
    return saved;
}

} // namespace vorn::config_text
