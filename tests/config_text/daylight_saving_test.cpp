// What importing enable_daylight_saving_time leaves in the two time-zone
// files, and that the rule text never reaches the shell.
#include "config_text/time_zone.h"
#include "tests/support/capture.h"
#include "tests/support/unit.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

using namespace vorn::test;
using vorn::config_text::import_daylight_saving;

namespace {

constexpr char kRule[] = "/jffs2/tz_file.txt";
constexpr char kTz[] = "/jffs2/dst_file.txt";

bool exists(const char *path)
{
    struct stat st;
    return ::stat(path, &st) == 0;
}

// Names and contents of the regular files directly in each directory where a
// stray shell command could leave something.
std::map<std::string, std::string> snapshot()
{
    std::map<std::string, std::string> files;
    for (const char *dir : {"/", "/tmp", "/jffs2", "/web", "/run/board/journal"}) {
        DIR *d = ::opendir(dir);
        if (d == nullptr)
            continue;
        while (struct dirent *e = ::readdir(d)) {
            std::string path = std::string(dir) + (dir[1] ? "/" : "") + e->d_name;
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
                files[path] = S_ISREG(st.st_mode) && dir[1] ? read_file(path) : "";
            else if (e->d_name[0] != '.')
                files[path] = "<dir>";
        }
        ::closedir(d);
    }
    return files;
}

class DaylightSaving : public UnitTest {
protected:
    void TearDown() override { ::rmdir(kRule); }
};

struct Case {
    const char *name;
    unsigned city; // stored city index
    const char *value;
    const char *tz;   // expected /jffs2/dst_file.txt
    const char *rule; // expected /jffs2/tz_file.txt, null: no file
};

const Case kCases[] = {
    {"on_whole_hours", 46, "1 1 3 2 0 2 11 1 0 2", "CST-8CDT-9,M3.2.0/2,M11.1.0/2\n",
     "1 1 3 2 0 2 11 1 0 2\n"},
    {"on_half_hour_east", 36, "1 1 3 5 0 2 9 4 0 2", "CST-3:30CDT-4:30,M3.5.0/2,M9.4.0/2\n",
     "1 1 3 5 0 2 9 4 0 2\n"},
    {"on_half_hour_west", 16, "0 1 3 2 0 2 11 1 0 2", "CST3:30CDT2:30,M3.2.0/2,M11.1.0/2\n",
     "0 1 3 2 0 2 11 1 0 2\n"},
    {"shift_of_two_hours", 4, "1 2 3 2 0 2 11 1 0 2", "CST8CDT6,M3.2.0/2,M11.1.0/2\n",
     "1 2 3 2 0 2 11 1 0 2\n"},
    {"any_white_space_separates", 0, "1\t1  4 1 0 3\t10 5 0 3", "CST12CDT11,M4.1.0/3,M10.5.0/3\n",
     "1\t1  4 1 0 3\t10 5 0 3\n"},
    {"off_whole_hours", 46, "", "CST-8\n", nullptr},
    {"off_half_hour", 42, "", "CST-5:30\n", nullptr},
    {"off_beyond_the_table", 63, "", "CST0\n", nullptr},
    {"fewer_than_ten_numbers_gives_standard_time", 46, "1 1 3 2 0 2 11 1 0",
     "CST-8\n", "1 1 3 2 0 2 11 1 0\n"},
    {"no_numbers_gives_standard_time", 42, "on", "CST-5:30\n", "on\n"},
    {"extreme_shift_stays_a_number", 46, "-2147483648 -2147483648 12 5 6 24 1 1 0 0",
     "CST-8CDT2147483640,M12.5.6/24,M1.1.0/0\n", "-2147483648 -2147483648 12 5 6 24 1 1 0 0\n"},
    // A month, week, weekday or hour outside its range: as too few numbers.
    {"month_0_gives_standard_time", 46, "1 1 0 2 0 2 11 1 0 2", "CST-8\n", "1 1 0 2 0 2 11 1 0 2\n"},
    {"month_13_gives_standard_time", 46, "1 1 3 2 0 2 13 1 0 2", "CST-8\n", "1 1 3 2 0 2 13 1 0 2\n"},
    {"week_0_gives_standard_time", 46, "1 1 3 0 0 2 11 1 0 2", "CST-8\n", "1 1 3 0 0 2 11 1 0 2\n"},
    {"week_6_gives_standard_time", 46, "1 1 3 2 0 2 11 6 0 2", "CST-8\n", "1 1 3 2 0 2 11 6 0 2\n"},
    {"weekday_7_gives_standard_time", 46, "1 1 3 2 7 2 11 1 0 2", "CST-8\n", "1 1 3 2 7 2 11 1 0 2\n"},
    {"weekday_minus_1_gives_standard_time", 46, "1 1 3 2 0 2 11 1 -1 2", "CST-8\n", "1 1 3 2 0 2 11 1 -1 2\n"},
    {"hour_25_gives_standard_time", 42, "1 1 3 2 0 25 11 1 0 2", "CST-5:30\n", "1 1 3 2 0 25 11 1 0 2\n"},
    {"hour_minus_1_gives_standard_time", 46, "1 1 3 2 0 2 11 1 0 -1", "CST-8\n", "1 1 3 2 0 2 11 1 0 -1\n"},
    {"extreme_numbers_give_standard_time", 46, "-2147483648 -2147483648 2147483647 0 0 0 0 0 0 -2147483648",
     "CST-8\n", "-2147483648 -2147483648 2147483647 0 0 0 0 0 0 -2147483648\n"},
};

TEST_F(DaylightSaving, files_for_each_rule)
{
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        reset_unit();
        write_file(kRule, Bytes{'o', 'l', 'd', '\n'});
        set_city_index(c.city);
        int result = -1;
        auto out = capture([&] { result = import_daylight_saving(c.value); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(read_file(kTz), c.tz);
        EXPECT_EQ(exists(kRule), c.rule != nullptr);
        if (c.rule != nullptr) {
            EXPECT_EQ(read_file(kRule), c.rule);
        }
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(out.err, "");
    }
}

TEST_F(DaylightSaving, null_value_turns_daylight_saving_off)
{
    set_city_index(46);
    write_file(kRule, Bytes{'x', '\n'});
    EXPECT_EQ(import_daylight_saving(nullptr), 0);
    EXPECT_EQ(read_file(kTz), "CST-8\n");
    EXPECT_FALSE(exists(kRule));
}

TEST_F(DaylightSaving, off_without_a_rule_file_is_quiet)
{
    set_city_index(46);
    auto out = capture([] {
        import_daylight_saving("");
        import_daylight_saving("");
    });
    EXPECT_EQ(read_file(kTz), "CST-8\n");
    EXPECT_EQ(out.err, "");
}

TEST_F(DaylightSaving, unwritable_rule_file_gives_standard_time_and_says_why)
{
    set_city_index(36);
    ASSERT_EQ(::mkdir(kRule, 0755), 0); // a directory is never replaced
    EXPECT_EQ(import_daylight_saving("1 1 3 5 0 2 9 4 0 2"), EISDIR);
    EXPECT_EQ(read_file(kTz), "CST-3:30\n");
}

// Through the import's entry: the item counts as written only when both files
// were, and a file that could not be written stops the import as a store that
// could not be written does, with the reason in the store status.
TEST_F(DaylightSaving, the_import_reports_a_time_zone_file_it_could_not_write)
{
    struct Case {
        const char *name;
        const char *dir; // made a directory before the import, or null
        const char *value;
        int result;
        int status;
    };
    const Case cases[] = {
        {"both_written", nullptr, "1 1 3 2 0 2 11 1 0 2", 1, 0},
        {"rule_file_unwritable", kRule, "1 1 3 2 0 2 11 1 0 2", 0, EISDIR},
        {"tz_file_unwritable", kTz, "1 1 3 2 0 2 11 1 0 2", 0, EISDIR},
        {"tz_file_unwritable_when_off", kTz, "", 0, EISDIR},
        {"rule_file_not_removed_when_off", kRule, "", 0, EIO},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_unit();
        set_city_index(46);
        if (c.dir != nullptr) {
            ASSERT_EQ(::mkdir(c.dir, 0755), 0);
        }
        char value[128] = {};
        strcpy(value, c.value);
        int result = -1;
        auto out = capture([&] {
            result = eeprom_import_write_data("Daylight Saving Setting", "enable_daylight_saving_time", value);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(vorn_store_status(), c.status);
        if (c.dir != nullptr)
            ::rmdir(c.dir);
    }
}

TEST_F(DaylightSaving, timezone_text_is_rewritten_whole)
{
    set_city_index(46);
    write_file(kTz, Bytes(300, 'x'));
    import_daylight_saving("1 1 3 2 0 2 11 1 0 2");
    EXPECT_EQ(read_file(kTz), "CST-8CDT-9,M3.2.0/2,M11.1.0/2\n");
}

// A rule may come from an imported file; whatever it holds, only its numbers
// are used, and the text itself lands in the rule file alone.
TEST_F(DaylightSaving, shell_syntax_in_a_rule_changes_nothing_but_the_rule_file)
{
    const char *values[] = {
        "1 1 3 2 0 2 11 1 0 2; touch /tmp/owned",
        "1 1 3 2 0 2 11 1 0 2 $(touch /tmp/owned) `touch /jffs2/owned`",
        "1 1 3 2 0 2 11 1 0 2 > /jffs2/owned | rm -f /jffs2/user_parameter.txt",
        "; touch /tmp/owned #",
        "1 1 3 2 $(touch /tmp/owned) 0 2 11 1 0 2",
        "1 1 3 2 0 2 11 1 0 2\ntouch /tmp/owned",
    };
    set_city_index(46);
    import_daylight_saving("1 1 3 2 0 2 11 1 0 2");
    auto before = snapshot();
    for (const char *v : values) {
        SCOPED_TRACE(v);
        import_daylight_saving(v);
        EXPECT_EQ(read_file(kRule), std::string(v) + "\n");
        auto after = snapshot();
        after.erase(kRule);
        after.erase(kTz);
        auto expected = before;
        expected.erase(kRule);
        expected.erase(kTz);
        EXPECT_EQ(after, expected);
        // Ten numbers up front give the daylight rule; anything else the
        // standard time alone.
        bool ten = v[0] == '1' && strstr(v, "$(touch /tmp/owned) 0") == nullptr;
        EXPECT_EQ(read_file(kTz), ten ? "CST-8CDT-9,M3.2.0/2,M11.1.0/2\n" : "CST-8\n");
    }
}

} // namespace

// Something planted at a time-zone file's name: a link is never followed (its
// target keeps its bytes), a FIFO never blocks the import and receives
// nothing, and the rule falls back as for a file that cannot be written.
TEST_F(DaylightSaving, links_and_fifos_at_the_time_zone_files_are_refused)
{
    struct Plant {
        const char *name;
        const char *path;
        bool fifo;
        const char *tz; // expected at kTz when it is not the planted path
    };
    const Plant plants[] = {
        {"link_at_the_rule_file", kRule, false, "CST-8\n"},
        {"link_at_the_tz_file", kTz, false, nullptr},
        {"fifo_at_the_rule_file", kRule, true, "CST-8\n"},
        {"fifo_at_the_tz_file", kTz, true, nullptr},
    };
    const char *target = "/tmp/target.txt";
    for (const Plant &p : plants) {
        SCOPED_TRACE(p.name);
        reset_unit();
        ::unlink(p.path);
        set_city_index(46);
        write_file(target, Bytes{'k', 'e', 'e', 'p', '\n'});
        ASSERT_EQ(p.fifo ? ::mkfifo(p.path, 0600) : ::symlink(target, p.path), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(20);
            _exit(import_daylight_saving("1 1 3 2 0 2 11 1 0 2") == (p.fifo ? EINVAL : ELOOP) ? 0 : 1);
        }
        EXPECT_EQ(wait_child(child, 5), 0) << "the import blocked or did not say why it failed";
        EXPECT_EQ(read_file(target), "keep\n");
        if (p.tz != nullptr) {
            EXPECT_EQ(read_file(kTz), p.tz);
        }
        struct stat st;
        ASSERT_EQ(::lstat(p.path, &st), 0);
        EXPECT_TRUE(p.fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode)) << "the planted entry is left alone";
        ::unlink(p.path);
    }
}
