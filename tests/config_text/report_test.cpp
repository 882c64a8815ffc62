// The import's and export's report: the message and a line feed on standard
// error and appended to the report file, and the result telling whether the
// append happened.
#include "config_text/report.h"
#include "tests/support/capture.h"
#include "tests/support/unit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vorn::test;
using vorn::config_text::print_error;

namespace {

class Report : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        ::unlink("/web/eeprom2file.log");
        ::rmdir("/web/eeprom2file.log");
    }
    void TearDown() override { ::rmdir("/web/eeprom2file.log"); }
};

TEST_F(Report, appends_each_message_with_a_line_feed)
{
    int first = -1, second = -1;
    auto got = capture([&] {
        first = print_error("eeprom_dump():: cannot open /eeprom_dump.");
        second = print_error("second");
    });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(got.err, "eeprom_dump():: cannot open /eeprom_dump.\nsecond\n");
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(read_file("/web/eeprom2file.log"), "eeprom_dump():: cannot open /eeprom_dump.\nsecond\n");
}

TEST_F(Report, unwritable_report_file_gives_non_zero_after_standard_error)
{
    ASSERT_EQ(::mkdir("/web/eeprom2file.log", 0755), 0);
    int result = 0;
    auto got = capture([&] { result = print_error("lost"); });
    EXPECT_NE(result, 0);
    EXPECT_EQ(got.err, "lost\n");
}

} // namespace
