// The time-zone files an import writes land with its parameter image: after
// the image, under its lock, or not at all. Runs on a flash file system of its
// own (board/run --flash-size), which a test can fill.
#include "tests/support/unit.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

using namespace vorn::test;

namespace {

const char kRuleFile[] = "/jffs2/tz_file.txt";
const char kTzFile[] = "/jffs2/dst_file.txt";

// What one configuration file stores: its city (as the file counts them, from
// 1) and its rule, and the two time-zone files that result.
struct Setting {
    unsigned city_in_file;
    const char *rule;
    const char *tz_text;
};

const Setting kEast{47, "1 1 3 2 0 2 11 1 0 2", "CST-8CDT-9,M3.2.0/2,M11.1.0/2\n"};
const Setting kWest{1, "0 1 4 1 0 3 10 5 0 3", "CST12CDT11,M4.1.0/3,M10.5.0/3\n"};

std::string rule_line(const Setting &s) { return std::string(s.rule) + "\n"; }

std::string file_of(const Setting &s)
{
    return "[DNS]\n[TIME]\nTimezone=" + std::to_string(s.city_in_file) +
           "\n[Daylight Saving Setting]\nenable_daylight_saving_time=" + s.rule + "\n";
}

class TimeZoneWithImage : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        for (const char *f : {"/jffs2/user_parameter.txt", kRuleFile, kTzFile, "/jffs2/filler"})
            unlink(f);
        for (const Setting *s : {&kEast, &kWest}) {
            std::string text = file_of(*s);
            paths_[s == &kWest] = "/tmp/tz_with_image_" + std::to_string(s->city_in_file) + ".txt";
            write_file(paths_[s == &kWest], Bytes(text.begin(), text.end()));
        }
    }
    const char *path_of(const Setting &s) const { return paths_[&s == &kWest].c_str(); }

    // Which setting the image and the two files come from, or a text saying
    // they do not agree.
    std::string stored_setting() const
    {
        unsigned city = get_city_index() + 1;
        for (const Setting *s : {&kEast, &kWest})
            if (city == s->city_in_file)
                return read_file(kRuleFile) == rule_line(*s) && read_file(kTzFile) == s->tz_text
                           ? std::to_string(city)
                           : "city " + std::to_string(city) + " with " + read_file(kTzFile);
        return "city " + std::to_string(city);
    }

    std::string paths_[2];
};

// Takes all the room of the flash file system but one page.
void leave_one_page()
{
    int fd = open("/jffs2/filler", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    static const char page[4096] = {};
    off_t size = 0;
    for (ssize_t n; (n = write(fd, page, sizeof page)) > 0;)
        size += n;
    ASSERT_GE(size, 4096);
    ASSERT_EQ(ftruncate(fd, (size / 4096 - 1) * 4096), 0);
    close(fd);
}

TEST_F(TimeZoneWithImage, an_import_whose_image_finds_no_room_leaves_the_files_as_they_were)
{
    ASSERT_EQ(eeprom_import(path_of(kWest)), 0);
    ASSERT_EQ(stored_setting(), "1");
    leave_one_page();

    EXPECT_EQ(eeprom_import(path_of(kEast)), 1);
    EXPECT_EQ(vorn_store_status(), ENOSPC);
    EXPECT_EQ(stored_setting(), "1") << "the image was kept, so must the files be";
}

// Both imports have read their files and wait for the image lock, which the
// test holds a moment: whichever takes it first, the other's image and files
// must both land after its own.
TEST_F(TimeZoneWithImage, two_imports_at_once_leave_the_image_and_the_files_of_one)
{
    ASSERT_EQ(eeprom_import(path_of(kWest)), 0);
    int lock = open("/jffs2/user_parameter.txt.lock", O_RDONLY);
    ASSERT_GE(lock, 0);
    for (int round = 0; round < 30; round++) {
        ASSERT_EQ(flock(lock, LOCK_EX), 0);
        pid_t child[2];
        for (int i = 0; i < 2; i++) {
            const char *path = path_of(i == 0 ? kEast : kWest);
            child[i] = fork();
            ASSERT_GE(child[i], 0);
            if (child[i] == 0)
                _exit(eeprom_import(path));
        }
        usleep(200000);
        ASSERT_EQ(flock(lock, LOCK_UN), 0);
        for (pid_t pid : child) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::string stored = stored_setting();
        ASSERT_TRUE(stored == "1" || stored == "47") << "round " << round << ": " << stored;
    }
    close(lock);
}

} // namespace
