// What the parameter image's writers and readers move to and from the flash:
// a write that leaves the image as it is stored programs nothing, and a get
// reads its field's bytes, not the whole image.
#include "tests/support/capture.h"
#include "tests/support/unit.h"

#include "board/control.h"
#include "board/paths.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <functional>
#include <string>

using namespace vorn::test;

namespace {

constexpr size_t kImage = 7020;

constexpr char kImport[] = "[DNS]\n[COM1]\ncom_link_mode=Server\ncom_baud_rate=9600\n"
                           "[Daylight Saving Setting]\nenable_daylight_saving_time=1 1 3 2 0 2 11 1 0 2\n";

int import_file()
{
    write_file("/tmp/import.txt", Bytes(kImport, kImport + sizeof kImport - 1));
    int rc = -1;
    capture([&] { rc = eeprom_import("/tmp/import.txt"); });
    return rc;
}

struct Writer {
    const char *name;
    std::function<void()> first;  // stores the values
    std::function<int()> again;   // stores the same values again; its result, 0 for success
};

void PrintTo(const Writer &w, std::ostream *os) { *os << w.name; }

const Writer kWriters[] = {
    {"parameter set", [] { set_baud_rate(1, 7); },
     [] {
         set_baud_rate(1, 7);
         return vorn_store_status();
     }},
    {"flag edit", [] { set_special_control(2, 1); },
     [] {
         set_special_control(2, 1);
         return vorn_store_status();
     }},
    {"batch commit",
     [] {
         vorn_batch_begin();
         set_baud_rate(1, 5);
         set_parity(2, 1);
         vorn_batch_commit();
     },
     [] {
         vorn_batch_begin();
         set_baud_rate(1, 5);
         set_parity(2, 1);
         return vorn_batch_commit();
     }},
    {"restore_default", [] { restore_default(); }, [] { return restore_default(); }},
    // The parameter image and both time-zone files.
    {"eeprom_import", [] { import_file(); }, [] { return import_file(); }},
};

class UnchangedImage : public UnitTest, public ::testing::WithParamInterface<Writer> {
protected:
    void TearDown() override { vorn_board_flash_journal(0, nullptr); }
};

// Stored once, the same values again: the second run succeeds, and its flash
// journal shows no new file and no rename; the image is the one the first
// run left.
TEST_P(UnchangedImage, programs_nothing_and_succeeds)
{
    const Writer &w = GetParam();
    set_param_file(Bytes(kImage + 50, 0x3C)); // a tail beyond the image too
    w.first();
    ASSERT_EQ(vorn_store_status(), 0) << w.name;
    const Bytes stored = param_file();
    ::unlink(VORN_BOARD_JOURNAL "/flash");
    vorn_board_flash_journal(1, nullptr);
    const int rc = w.again();
    vorn_board_flash_journal(0, nullptr);
    EXPECT_EQ(rc, 0) << w.name;
    EXPECT_EQ(vorn_store_status(), 0) << w.name;
    const std::string calls = journal("flash");
    EXPECT_EQ(calls.find("rename "), std::string::npos) << w.name << "\n" << calls;
    EXPECT_EQ(calls.find("O_EXCL"), std::string::npos) << w.name << "\n" << calls;
    EXPECT_EQ(param_file(), stored) << w.name;
}

INSTANTIATE_TEST_SUITE_P(Writers, UnchangedImage, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c != '\0'; c++)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A temporary that a cut left beside the image goes with an unchanged set
// too, so nothing a later write would trip over stays behind.
TEST_F(UnitTest, unchanged_set_removes_a_temporary_left_by_a_cut)
{
    set_baud_rate(1, 7);
    write_file("/jffs2/user_parameter.txt.new", Bytes{'c', 'u', 't'});
    const Bytes stored = param_file();
    set_baud_rate(1, 7);
    EXPECT_EQ(vorn_store_status(), 0);
    EXPECT_NE(::access("/jffs2/user_parameter.txt.new", F_OK), 0);
    EXPECT_EQ(param_file(), stored);
}

// A file shorter than the image is written out whole even when the set
// leaves its bytes as they are: every written image is a whole one.
TEST_F(UnitTest, set_on_a_short_file_still_makes_the_image_whole)
{
    set_param_file(Bytes(100, 0));
    set_baud_rate(1, 0);
    EXPECT_EQ(vorn_store_status(), 0);
    EXPECT_EQ(param_file(), Bytes(kImage, 0));
}

// Bytes this process has read from files so far (/proc/self/io's rchar).
long bytes_read()
{
    FILE *f = ::fopen("/proc/self/io", "r");
    if (f == nullptr)
        return -1;
    long rchar = -1;
    char key[32];
    long value;
    while (::fscanf(f, "%31s %ld", key, &value) == 2)
        if (std::string(key) == "rchar:")
            rchar = value;
    ::fclose(f);
    return rchar;
}

// A get of a two-byte field reads those two bytes of the image, at their
// offset, and gets the value the image holds there.
TEST_F(UnitTest, get_reads_only_its_field)
{
    set_baud_rate(3, 9);
    ASSERT_EQ(vorn_store_status(), 0);
    const long before = bytes_read();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    const long before_again = bytes_read();
    const long probe = before_again - before; // what reading /proc/self/io itself counts
    const unsigned got = get_baud_rate(3);
    const long after = bytes_read();
    EXPECT_EQ(got, 9u);
    EXPECT_EQ(vorn_store_status(), 0);
    EXPECT_LT(after - before_again - probe, 64) << "a get read " << after - before_again - probe << " bytes";
}

} // namespace
