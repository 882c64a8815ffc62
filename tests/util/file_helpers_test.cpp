// File helpers: positioned read and write, existence, the paced wrappers and
// the whole-file copy with its system-log reports.
#include "tests/support/file_size_limit.h"
#include "tests/support/unit.h"

#include <vorncfg/util.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace vorn::test;

// Count the library's calls of open_fs and close_fs: these definitions in the
// program come first in lookup order, and the two hooks are the library's
// only functions whose own calls reach a program's definition (the binding
// rule, docs/design.md). close_fs's one-second pause is the
// library's own, taken only where a test asks for it, so the other tests do
// not wait for it.
static int g_open_fs_calls = 0;
static int g_close_fs_calls = 0;
static bool g_real_pause = false;
extern "C" void open_fs(void) { ++g_open_fs_calls; }
extern "C" void close_fs(void)
{
    ++g_close_fs_calls;
    if (g_real_pause) {
        static auto library_close_fs = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "close_fs"));
        library_close_fs();
    }
}

namespace {

class FileHelpers : public UnitTest {};

bool exists(const char *path)
{
    struct stat st;
    return ::stat(path, &st) == 0;
}

Bytes pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

// The messages of the unit's system log, each checked for the emergency
// priority of the default facility ("<8>"), header stripped. The receiver is
// another process: wait (bounded) until `expected` lines have arrived.
std::vector<std::string> syslog_messages(size_t expected)
{
    std::vector<std::string> out;
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text = journal("syslog");
        size_t lines = 0;
        for (char ch : text)
            lines += ch == '\n';
        if (lines >= expected && (expected > 0 || i >= 10))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        EXPECT_EQ(line.rfind("<8>", 0), 0u) << line;
        size_t body = line.find(": ");
        out.push_back(body == std::string::npos ? line : line.substr(body + 2));
    }
    return out;
}

double seconds_of(const std::function<void()> &fn)
{
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(FileHelpers, write_patches_an_existing_file_and_never_creates_one)
{
    write_file("/tmp/f", {'a', 'b', 'c', 'd', 'e'});
    EXPECT_EQ(file_write("/tmp/f", 2, "XY", 2), 0);
    EXPECT_EQ(read_file("/tmp/f"), "abXYe");
    EXPECT_EQ(file_write("/tmp/missing", 0, "XY", 2), 1);
    EXPECT_FALSE(exists("/tmp/missing"));
    EXPECT_EQ(file_write("/tmp/f", -1, "XY", 2), 2);
    EXPECT_EQ(read_file("/tmp/f"), "abXYe");
}

TEST_F(FileHelpers, read_reports_open_seek_and_short_read)
{
    write_file("/tmp/f", {'a', 'b', 'c', 'd', 'e'});
    char buf[8] = {};
    EXPECT_EQ(file_read("/tmp/f", buf, 1, 3), 0);
    EXPECT_EQ(std::string(buf), "bcd");
    EXPECT_EQ(file_read("/tmp/f", buf, 3, 3), 3) << "beyond the end";
    EXPECT_EQ(file_read("/tmp/f", buf, -2, 1), 2);
    EXPECT_EQ(file_read("/tmp/missing", buf, 0, 1), 1);
}

TEST_F(FileHelpers, exist_fopen_unlink)
{
    write_file("/tmp/f", {'1'});
    EXPECT_EQ(file_exist("/tmp/f"), 1);
    EXPECT_EQ(file_exist("/tmp/missing"), 0);
    FILE *f = safe_fopen("/tmp/g", "w");
    ASSERT_NE(f, nullptr);
    fputs("hello", f);
    EXPECT_EQ(safe_fclose(f), 0);
    EXPECT_EQ(read_file("/tmp/g"), "hello");
    EXPECT_EQ(safe_fopen("/tmp/missing", "r"), nullptr);
    EXPECT_EQ(safe_unlink("/tmp/g"), 0);
    EXPECT_FALSE(exists("/tmp/g"));
    EXPECT_EQ(safe_unlink("/tmp/g"), -1);
}

TEST_F(FileHelpers, only_a_write_mode_open_calls_open_fs)
{
    write_file("/tmp/f", {'1'});
    const struct {
        const char *mode;
        int calls;
    } cases[] = {{"r", 0}, {"rb", 0}, {"r+", 1}, {"w", 1}, {"a", 1}, {"w+", 1}};
    for (const auto &c : cases) {
        g_open_fs_calls = 0;
        FILE *f = safe_fopen("/tmp/f", c.mode);
        ASSERT_NE(f, nullptr) << c.mode;
        fclose(f);
        EXPECT_EQ(g_open_fs_calls, c.calls) << c.mode;
    }
}

// Every paced wrapper ends in close_fs on every path, and close_fs pauses one
// second: together, each of them pauses one second.
TEST_F(FileHelpers, paced_wrappers_end_in_the_one_second_pause)
{
    write_file("/tmp/f", {'1'});
    write_file("/tmp/src", {'x'});
    const struct {
        const char *name;
        std::function<int()> call;
        int result;
    } cases[] = {
        {"safe_fclose of null", [] { return safe_fclose(nullptr); }, 0},
        {"safe_fclose of a stream", [] { return safe_fclose(fopen("/tmp/f", "r")); }, 0},
        {"safe_unlink of a file", [] { return safe_unlink("/tmp/f"); }, 0},
        {"safe_unlink of a missing file", [] { return safe_unlink("/tmp/missing"); }, -1},
        {"file_copy", [] { return file_copy("/tmp/src", "/web/dst"); }, 0},
    };
    for (const auto &c : cases) {
        g_close_fs_calls = 0;
        EXPECT_EQ(c.call(), c.result) << c.name;
        EXPECT_EQ(g_close_fs_calls, 1) << c.name;
    }
    g_real_pause = true;
    double t = seconds_of([] { close_fs(); });
    g_real_pause = false;
    EXPECT_GE(t, 0.95);
    EXPECT_LT(t, 5.0);
}

TEST_F(FileHelpers, copy_takes_up_to_102399_bytes)
{
    Bytes data = pattern(102399);
    write_file("/tmp/src", data);
    EXPECT_EQ(file_copy("/tmp/src", "/web/dst"), 0);
    EXPECT_EQ(read_file("/web/dst"), std::string(data.begin(), data.end()));
    EXPECT_TRUE(syslog_messages(0).empty());

    write_file("/tmp/src", {'x'});
    EXPECT_EQ(file_copy("/tmp/src", "/web/dst"), 0) << "an existing destination is truncated";
    EXPECT_EQ(read_file("/web/dst"), "x");
}

std::vector<std::string> names_in(const char *dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir)) {
        while (struct dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// The copy replaces its destination whole: the old file is never truncated
// or written (a reader that has it open keeps reading it), its mode is kept,
// and a link at the destination leads to the file replaced.
TEST_F(FileHelpers, copy_replaces_the_destination_whole_keeping_its_mode_and_links)
{
    write_file("/tmp/src", {'n', 'e', 'w'});
    write_file("/web/dst", {'o', 'l', 'd', '!'});
    ASSERT_EQ(chmod("/web/dst", 0640), 0);
    ASSERT_EQ(symlink("/web/dst", "/web/link"), 0);
    int held = open("/web/dst", O_RDONLY);
    ASSERT_GE(held, 0);
    EXPECT_EQ(file_copy("/tmp/src", "/web/link"), 0);
    EXPECT_EQ(read_file("/web/dst"), "new");
    char old[8] = {};
    EXPECT_EQ(pread(held, old, sizeof old - 1, 0), 4);
    EXPECT_STREQ(old, "old!");
    close(held);
    struct stat st;
    ASSERT_EQ(lstat("/web/link", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("/web/dst", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    unlink("/web/link");
    EXPECT_EQ(names_in("/web"), std::vector<std::string>{"dst"});
}

// A writable file in a directory the caller may not write (as in /etc) takes
// the copy in place, as it always did: a temporary cannot be made beside it.
TEST_F(FileHelpers, a_copy_into_a_directory_that_cannot_be_written_goes_in_place)
{
    write_file("/tmp/src", {'n', 'e', 'w'});
    ASSERT_EQ(mkdir("/web/fixed", 0755), 0);
    write_file("/web/fixed/dst", {'o', 'l', 'd', '!'});
    ASSERT_EQ(chmod("/web/fixed/dst", 0666), 0);
    ASSERT_EQ(chmod("/web/fixed", 0555), 0);
    int result = file_copy("/tmp/src", "/web/fixed/dst");
    chmod("/web/fixed", 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_file("/web/fixed/dst"), "new");
    EXPECT_EQ(names_in("/web/fixed"), std::vector<std::string>{"dst"});
}

TEST_F(FileHelpers, a_copy_whose_write_fails_leaves_the_earlier_file_and_no_temporary)
{
    write_file("/tmp/src", pattern(5000));
    write_file("/web/dst", {'o', 'l', 'd', '!'});
    int result;
    {
        FileSizeLimit limit(1000); // the new file stops after 1000 bytes
        g_close_fs_calls = 0;
        result = file_copy("/tmp/src", "/web/dst");
    }
    EXPECT_EQ(result, 7);
    EXPECT_EQ(g_close_fs_calls, 1);
    EXPECT_EQ(syslog_messages(1), std::vector<std::string>{"file_copy:cannot read tofile /web/dst size=5000"});
    EXPECT_EQ(read_file("/web/dst"), "old!");
    EXPECT_EQ(names_in("/web"), std::vector<std::string>{"dst"});
}

struct CopyFault {
    const char *name;
    size_t source_size; // 0 with no_source: no source file
    bool no_source;
    const char *to;
    int result;
    const char *report;
};

TEST_F(FileHelpers, copy_failures_are_reported_to_the_system_log)
{
    const CopyFault cases[] = {
        {"missing source", 0, true, "/web/dst", 1, "file_copy:cannot open file /tmp/src"},
        {"empty source", 0, false, "/web/dst", 3, "file_copy: file /tmp/src size=0 error"},
        {"source of 102400", 102400, false, "/web/dst", 3, "file_copy: file /tmp/src size=102400 error"},
        {"destination dir missing", 10, false, "/web/no/dst", 6, "file_copy:cannot open tofile /web/no/dst"},
        {"destination full", 5000, false, "/dev/full", 7, "file_copy:cannot read tofile /dev/full size=5000"},
    };
    for (const CopyFault &c : cases) {
        SCOPED_TRACE(c.name);
        reset_unit();
        ::unlink("/tmp/src");
        if (!c.no_source)
            write_file("/tmp/src", pattern(c.source_size));
        EXPECT_EQ(file_copy("/tmp/src", c.to), c.result);
        EXPECT_EQ(syslog_messages(1), std::vector<std::string>{c.report});
        if (c.result < 7) {
            EXPECT_FALSE(exists("/web/dst")) << "destination untouched";
        }
    }
}

} // namespace
