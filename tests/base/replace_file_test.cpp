// The one whole-file replace every flash writer goes through: what stands at
// the target and at the temporary's name, the mode carried over, and that a
// failed write leaves the old file whole and nothing beside it.
#include "base/replace_file.h"
#include "tests/support/unit.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

using namespace vorn::test;
using vorn::base::Replaced;
using vorn::base::ReplaceStep;
using vorn::base::ReplaceWay;
using vorn::base::TargetLink;

namespace {

constexpr char kDir[] = "/tmp/replace";
constexpr char kTarget[] = "/tmp/replace/file.txt";
constexpr char kElsewhere[] = "/tmp/replace-elsewhere.txt";

const ReplaceWay kFixed{TargetLink::refuse, 0600, true, "file.txt.new", nullptr};
const ReplaceWay kUnique{TargetLink::refuse, 0666, true, nullptr, "new"};

struct Text {
    const char *bytes;
    int fail_with; // after writing half of the bytes
};

int fill_text(int fd, void *ctx)
{
    const Text &t = *static_cast<const Text *>(ctx);
    size_t n = strlen(t.bytes);
    size_t half = t.fail_with != 0 ? n / 2 : n;
    if (write(fd, t.bytes, half) != static_cast<ssize_t>(half))
        return errno;
    return t.fail_with;
}

Replaced replace(const ReplaceWay &way, const char *text, int fail_with = 0, const char *path = kTarget)
{
    Text t{text, fail_with};
    return vorn::base::replace_file(path, way, fill_text, &t);
}

std::set<std::string> names_in(const char *dir)
{
    std::set<std::string> names;
    if (DIR *d = opendir(dir)) {
        while (struct dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

void put(const char *path, const char *text) { write_file(path, Bytes(text, text + strlen(text))); }

mode_t mode_of(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0 ? st.st_mode : 0;
}

class ReplaceFile : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        ASSERT_EQ(system("rm -rf /tmp/replace /tmp/replace-elsewhere.txt"), 0);
        ASSERT_EQ(mkdir(kDir, 0755), 0);
        old_umask_ = umask(022);
    }
    void TearDown() override { umask(old_umask_); }

private:
    mode_t old_umask_ = 0;
};

TEST_F(ReplaceFile, the_new_file_replaces_the_old_inode_which_is_never_written)
{
    for (const ReplaceWay *way : {&kFixed, &kUnique}) {
        SCOPED_TRACE(way == &kFixed ? "fixed temporary" : "unique temporary");
        put(kTarget, "old text\n");
        int held = open(kTarget, O_RDONLY);
        ASSERT_GE(held, 0);
        Replaced r = replace(*way, "new text\n");
        EXPECT_EQ(r.err, 0);
        EXPECT_EQ(r.failed, ReplaceStep::none);
        EXPECT_EQ(read_file(kTarget), "new text\n");
        char buf[32] = {};
        EXPECT_EQ(pread(held, buf, sizeof buf - 1, 0), 9);
        EXPECT_STREQ(buf, "old text\n") << "the old file was rewritten in place";
        close(held);
        EXPECT_EQ(names_in(kDir), std::set<std::string>{"file.txt"});
    }
}

// Whatever a cut or a user left under the fixed temporary's name goes before
// the temporary is created afresh, and nothing it pointed to is touched; a
// directory there stops the write.
TEST_F(ReplaceFile, whatever_sits_at_the_fixed_temporary_is_removed_first)
{
    const char *temp = "/tmp/replace/file.txt.new";
    struct Plant {
        const char *name;
        int (*plant)(const char *temp);
        int err;
    };
    const Plant plants[] = {
        {"torn temporary", [](const char *t) { put(t, "ol"); return 0; }, 0},
        {"the live file's second name", [](const char *t) { return link(kTarget, t); }, 0},
        {"link", [](const char *t) { return symlink(kElsewhere, t); }, 0},
        {"fifo", [](const char *t) { return mkfifo(t, 0600); }, 0},
        {"directory", [](const char *t) { return mkdir(t, 0755); }, EISDIR},
    };
    for (const Plant &p : plants) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(system("rm -rf /tmp/replace/*"), 0);
        put(kTarget, "old text\n");
        put(kElsewhere, "keep\n");
        ASSERT_EQ(p.plant(temp), 0);
        Replaced r = replace(kFixed, "new text\n");
        EXPECT_EQ(r.err, p.err);
        EXPECT_EQ(read_file(kTarget), p.err == 0 ? "new text\n" : "old text\n");
        EXPECT_EQ(read_file(kElsewhere), "keep\n");
        struct stat st;
        ASSERT_EQ(stat(kTarget, &st), 0);
        EXPECT_EQ(st.st_nlink, 1u);
        if (p.err == 0) {
            EXPECT_EQ(names_in(kDir), std::set<std::string>{"file.txt"});
        }
        rmdir(temp);
    }
}

// A unique temporary that no writer holds locked is a dead writer's: it goes.
// One still locked, another mark's, another file's, or a name that is not a
// temporary's stays.
TEST_F(ReplaceFile, stale_unique_temporaries_are_removed_and_live_ones_kept)
{
    put(kTarget, "old text\n");
    const char *stale = "/tmp/replace/.file.txt.new-Dead01";
    const char *live = "/tmp/replace/.file.txt.new-Live01";
    put(stale, "o");
    put(live, "n");
    put("/tmp/replace/.file.txt.export-Dead02", "x");
    put("/tmp/replace/.other.txt.new-Dead03", "x");
    put("/tmp/replace/.file.txt.new-toolong", "x");
    int holder = open(live, O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_EQ(replace(kUnique, "new text\n").err, 0);
    close(holder);
    EXPECT_EQ(read_file(kTarget), "new text\n");
    EXPECT_EQ(names_in(kDir), (std::set<std::string>{"file.txt", ".file.txt.new-Live01", ".file.txt.export-Dead02",
                                                     ".other.txt.new-Dead03", ".file.txt.new-toolong"}));
}

// What stands at the target: each caller says what a link means, and nothing
// but a regular file is ever replaced (a FIFO's reader keeps it, a device
// keeps its node, a directory its entries).
TEST_F(ReplaceFile, the_target_is_refused_or_replaced_as_the_caller_says)
{
    enum class At { link, dangling_link, fifo, dir };
    struct Case {
        const char *name;
        At at;
        TargetLink link;
        int err;
        const char *target_after;    // text at kTarget after, null: not a regular file
        const char *elsewhere_after; // text at kElsewhere after, null: none there
    };
    const Case cases[] = {
        {"link refused", At::link, TargetLink::refuse, ELOOP, "keep\n", "keep\n"},
        {"link replaced", At::link, TargetLink::replace, 0, "new text\n", "keep\n"},
        {"link followed", At::link, TargetLink::follow, 0, "new text\n", "new text\n"},
        {"dangling link followed", At::dangling_link, TargetLink::follow, 0, "new text\n", "new text\n"},
        {"dangling link refused", At::dangling_link, TargetLink::refuse, ELOOP, nullptr, nullptr},
        {"fifo", At::fifo, TargetLink::follow, EINVAL, nullptr, nullptr},
        {"directory", At::dir, TargetLink::replace, EISDIR, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(system("rm -rf /tmp/replace/* /tmp/replace-elsewhere.txt"), 0);
        if (c.at == At::link)
            put(kElsewhere, "keep\n");
        int planted = c.at == At::fifo  ? mkfifo(kTarget, 0600)
                      : c.at == At::dir ? mkdir(kTarget, 0755)
                                        : symlink(kElsewhere, kTarget);
        ASSERT_EQ(planted, 0);
        const ReplaceWay way{c.link, 0600, true, nullptr, "new"};
        Replaced r = replace(way, "new text\n");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.failed, c.err == 0 ? ReplaceStep::none : ReplaceStep::open);
        if (c.target_after != nullptr) {
            EXPECT_EQ(read_file(kTarget), c.target_after);
        }
        if (c.elsewhere_after != nullptr) {
            EXPECT_EQ(read_file(kElsewhere), c.elsewhere_after);
        }
        if (c.link == TargetLink::follow && c.err == 0) {
            EXPECT_TRUE(S_ISLNK(mode_of(kTarget))) << "the link stays";
        }
        if (c.err != 0) {
            mode_t kind = c.at == At::fifo ? S_IFIFO : c.at == At::dir ? S_IFDIR : S_IFLNK;
            EXPECT_EQ(mode_of(kTarget) & S_IFMT, kind) << "what stood there is left alone";
            EXPECT_EQ(names_in(kDir), std::set<std::string>{"file.txt"});
        }
    }
}

// As the kernel's fs.protected_symlinks: in a sticky directory everyone may
// write, another user's link is not followed, so a link planted in /tmp
// cannot lead a write to a file of the caller's choosing.
TEST_F(ReplaceFile, another_users_link_in_a_shared_directory_is_not_followed)
{
    constexpr char kShared[] = "/tmp/replace/shared";
    constexpr char kPlanted[] = "/tmp/replace/shared/planted";
    ASSERT_EQ(system("rm -rf /tmp/replace/* /tmp/replace-elsewhere.txt"), 0);
    ASSERT_EQ(mkdir(kShared, 0777), 0);
    ASSERT_EQ(chmod(kShared, 01777), 0);
    put(kElsewhere, "keep\n");
    ASSERT_EQ(symlink(kElsewhere, kPlanted), 0);
    const ReplaceWay way{TargetLink::follow, 0600, true, nullptr, "new"};
    EXPECT_EQ(replace(way, "own link\n", 0, kPlanted).err, 0) << "the caller's own link is followed";
    EXPECT_EQ(read_file(kElsewhere), "own link\n");
    if (lchown(kPlanted, 65534, 65534) != 0)
        GTEST_SKIP() << "this unit cannot give a link away: " << strerror(errno);
    Replaced r = replace(way, "planted\n", 0, kPlanted);
    EXPECT_EQ(r.err, EACCES);
    EXPECT_EQ(read_file(kElsewhere), "own link\n");
    EXPECT_TRUE(S_ISLNK(mode_of(kPlanted)));
}

TEST_F(ReplaceFile, the_old_mode_is_kept_and_a_new_file_gets_the_callers)
{
    struct Case {
        const char *name;
        mode_t old_mode; // 0: no file yet
        mode_t new_mode;
        bool keep;
        mode_t expected;
    };
    const Case cases[] = {
        {"kept", 0640, 0600, true, 0640},
        {"kept wider than new", 0666, 0666, true, 0666}, // the umask does not narrow a kept mode
        {"kept narrower than new", 0400, 0666, true, 0400},
        {"new file, umask applied", 0, 0666, true, 0644},
        {"new owner-only file", 0, 0600, true, 0600},
        {"not kept: owner only", 0644, 0600, false, 0600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        unlink(kTarget);
        if (c.old_mode != 0) {
            put(kTarget, "old text\n");
            ASSERT_EQ(chmod(kTarget, c.old_mode), 0);
        }
        const ReplaceWay way{TargetLink::refuse, c.new_mode, c.keep, nullptr, "new"};
        EXPECT_EQ(replace(way, "new text\n").err, 0);
        EXPECT_EQ(mode_of(kTarget) & 07777, c.expected);
    }
}

TEST_F(ReplaceFile, a_failed_write_leaves_the_old_file_whole_and_no_temporary)
{
    for (const ReplaceWay *way : {&kFixed, &kUnique}) {
        SCOPED_TRACE(way == &kFixed ? "fixed temporary" : "unique temporary");
        put(kTarget, "old text\n");
        Replaced r = replace(*way, "new text that stops halfway\n", ENOSPC);
        EXPECT_EQ(r.err, ENOSPC);
        EXPECT_EQ(r.failed, ReplaceStep::fill);
        EXPECT_EQ(read_file(kTarget), "old text\n");
        EXPECT_EQ(names_in(kDir), std::set<std::string>{"file.txt"});
    }
    // And where nothing stood, nothing is left.
    unlink(kTarget);
    EXPECT_EQ(replace(kUnique, "new text\n", EIO).err, EIO);
    EXPECT_EQ(names_in(kDir), std::set<std::string>{});
}

// Writers of one target at once (two imports, two exports) each replace it
// whole: none fails, none writes into another's temporary, and the file is
// always one writer's text.
TEST_F(ReplaceFile, concurrent_writers_never_fail_or_mix)
{
    const std::string texts[] = {std::string(20000, 'a') + "\n", std::string(20000, 'b') + "\n"};
    put(kTarget, texts[0].c_str());
    pid_t children[2];
    for (int i = 0; i < 2; i++) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            for (int k = 0; k < 200; k++)
                if (replace(kUnique, texts[i].c_str()).err != 0)
                    _exit(1);
            _exit(0);
        }
    }
    int torn = 0;
    for (int k = 0; k < 200; k++) {
        std::string now = read_file(kTarget);
        torn += now != texts[0] && now != texts[1];
    }
    for (pid_t child : children)
        EXPECT_EQ(wait_child(child, 60), 0) << "a writer failed";
    EXPECT_EQ(torn, 0);
    std::string last = read_file(kTarget);
    EXPECT_TRUE(last == texts[0] || last == texts[1]);
    EXPECT_EQ(names_in(kDir), std::set<std::string>{"file.txt"});
}

TEST_F(ReplaceFile, a_missing_directory_fails_before_anything_is_written)
{
    Replaced r = replace(kUnique, "new text\n", 0, "/tmp/replace/no/file.txt");
    EXPECT_EQ(r.err, ENOENT);
    EXPECT_EQ(r.failed, ReplaceStep::open);
    EXPECT_EQ(replace(kUnique, "new text\n", 0, "").err, ENOENT);
}

} // namespace
