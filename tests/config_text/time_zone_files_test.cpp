// The two time-zone files an import writes, as a power cut finds them: each
// is replaced whole, never truncated and rewritten in place (on flash the
// truncation lands before the new text, and a cut between the two would leave
// the file empty), whatever temporary an earlier cut left beside it.
#include "config_text/time_zone.h"
#include "tests/support/unit.h"

#include <vorncfg/store.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace vorn::test;
using vorn::config_text::import_daylight_saving;

namespace {

struct File {
    const char *path;
    const char *old_text;
    const char *new_text;
};

const File kFiles[] = {
    {"/jffs2/tz_file.txt", "0 1 4 1 0 3 10 5 0 3\n", "1 1 3 2 0 2 11 1 0 2\n"},
    {"/jffs2/dst_file.txt", "CST0\n", "CST-8CDT-9,M3.2.0/2,M11.1.0/2\n"},
};

std::string text(const char *s) { return s; }

// The names in /jffs2 that a write of path's file may use for its temporary.
std::vector<std::string> temporaries_of(const char *path)
{
    std::string prefix = std::string(".") + (strrchr(path, '/') + 1) + ".new-";
    std::vector<std::string> found;
    DIR *d = opendir("/jffs2");
    while (struct dirent *e = d != nullptr ? readdir(d) : nullptr)
        if (strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
            found.push_back(e->d_name);
    if (d != nullptr)
        closedir(d);
    return found;
}

std::string read_at_start(int fd)
{
    char buf[128];
    ssize_t n = pread(fd, buf, sizeof buf, 0);
    return n < 0 ? "<unreadable>" : std::string(buf, static_cast<size_t>(n));
}

class TimeZoneFiles : public UnitTest {};

TEST_F(TimeZoneFiles, the_import_replaces_each_file_whole_and_clears_what_a_cut_left)
{
    set_city_index(46);
    int held[2];
    for (int i = 0; i < 2; i++) {
        const File &f = kFiles[i];
        write_file(f.path, Bytes(f.old_text, f.old_text + strlen(f.old_text)));
        ASSERT_EQ(chmod(f.path, 0640), 0);
        held[i] = open(f.path, O_RDONLY);
        ASSERT_GE(held[i], 0);
    }
    // Beside one a torn temporary, beside the other a temporary's name on
    // the file itself (a cut inside JFFS2's rename).
    write_file("/jffs2/.tz_file.txt.new-Torn01", Bytes{'1', ' '});
    ASSERT_EQ(link(kFiles[1].path, "/jffs2/.dst_file.txt.new-Cut002"), 0);

    EXPECT_EQ(import_daylight_saving("1 1 3 2 0 2 11 1 0 2"), 0);

    for (int i = 0; i < 2; i++) {
        const File &f = kFiles[i];
        SCOPED_TRACE(f.path);
        EXPECT_EQ(read_file(f.path), text(f.new_text));
        EXPECT_EQ(read_at_start(held[i]), text(f.old_text)) << "the old file was rewritten in place";
        close(held[i]);
        struct stat st;
        ASSERT_EQ(stat(f.path, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file's permissions are kept";
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(temporaries_of(f.path), std::vector<std::string>{}) << "a temporary is left";
    }
}

} // namespace
