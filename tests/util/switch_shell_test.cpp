// The switch shell: the record the proxy device receives, its layout in each
// build, the refusal of over-long commands, and the stand-in's own checks.
#include "tests/support/capture.h"
#include "tests/support/unit.h"

#include <vorncfg/util.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace vorn::test;

namespace {

class SwitchShell : public UnitTest {};

std::string hex_zeros(size_t n) { return std::string(2 * n, '0'); }

// "BCM DIAG SHELL" and its NUL, then zeros to 68 bytes.
const std::string kServiceHex = "42434d2044494147205348454c4c00" + hex_zeros(68 - 15);

// The record as the stand-in journals it, the address field shown as dots.
std::string golden_record(uint32_t length)
{
    char len[9];
    snprintf(len, sizeof len, "%02x%02x%02x%02x", length & 0xff, (length >> 8) & 0xff,
             (length >> 16) & 0xff, length >> 24);
#if UINTPTR_MAX == 0xffffffffu
    // The target's record: name 68, address 4 at 68, length 4 at 72.
    return "record " + kServiceHex + std::string(8, '.') + len;
#else
    // The 64-bit host's record: name 68, pad 4, address 8 at 72, length at 80, pad 4.
    return "record " + kServiceHex + hex_zeros(4) + std::string(16, '.') + len + hex_zeros(4);
#endif
}

std::string open_line()
{
#if defined(__mips__)
    return "open flags=0x12";  // read-write with synchronous writes, MIPS numbering
#else
    char line[32];
    snprintf(line, sizeof line, "open flags=0x%x", static_cast<unsigned>(O_RDWR | O_DSYNC));
    return line;
#endif
}

TEST_F(SwitchShell, command_reaches_the_shell_in_the_documented_record)
{
    EXPECT_EQ(bcm_cli_command("ps"), 0);
    EXPECT_EQ(journal("bcm"), open_line() + "\n" + golden_record(3) + "\ncmd ps\n");
}

TEST_F(SwitchShell, command_of_71_characters_is_sent_72_is_refused_unsent)
{
    std::string longest(71, 'x');
    longest.replace(0, 5, "port ");
    EXPECT_EQ(bcm_cli_command(longest.c_str()), 0);
    EXPECT_EQ(journal("bcm"), open_line() + "\n" + golden_record(72) + "\ncmd " + longest + "\n");

    reset_unit();
    std::string too_long = longest + "1";
    auto got = capture([&] { EXPECT_EQ(bcm_cli_command(too_long.c_str()), 1); });
    EXPECT_EQ(journal("bcm"), "") << "nothing opened, nothing sent";
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(bcm_cli_command(nullptr), 1);
}

TEST_F(SwitchShell, missing_device_is_reported_perror_style)
{
    set_fault("uk_proxy_missing");
    auto got = capture([] { EXPECT_EQ(bcm_cli_command("ps"), 1); });
    EXPECT_EQ(got.err, "open /dev/linux-uk-proxy: No such file or directory\n");
    EXPECT_EQ(got.out, "");
}

// The stand-in's checks, with records the library would never send.
#if UINTPTR_MAX == 0xffffffffu
struct Record {
    char service[68];
    uint32_t command;
    uint32_t length;
};
static_assert(sizeof(Record) == 76);
#else
struct Record {
    char service[68];
    uint32_t pad0;
    uint64_t command;
    uint32_t length;
    uint32_t pad1;
};
static_assert(sizeof(Record) == 88);
#endif

TEST_F(SwitchShell, stand_in_rejects_a_record_that_does_not_hold_together)
{
    struct Case {
        const char *service;
        const char *command;
        uint32_t length;
        const char *verdict;
    } cases[] = {
        {"BCM DIAG SHELL", "ps", 3, "cmd ps"},
        {"BCM DIAG SHEL", "ps", 3, "rejected service name"},
        {"BCM DIAG SHELL", "ps", 2, "rejected length does not match the command"},
        {"BCM DIAG SHELL", "ps", 4, "rejected length does not match the command"},
        {"BCM DIAG SHELL", "ps", 0, "rejected length out of range"},
        {"BCM DIAG SHELL", nullptr, 3, "rejected no command address"},
    };
    for (const Case &c : cases) {
        reset_unit();
        char text[72] = {};
        if (c.command != nullptr)
            strcpy(text, c.command);
        Record r = {};
        strcpy(r.service, c.service);
        r.command = c.command != nullptr ? static_cast<decltype(r.command)>(reinterpret_cast<uintptr_t>(text)) : 0;
        r.length = c.length;
        int fd = open("/dev/linux-uk-proxy", O_RDWR);
        ASSERT_GE(fd, 0);
        int rc = ioctl(fd, _IO('L', 4), &r);
        close(fd);
        EXPECT_EQ(rc, strncmp(c.verdict, "cmd", 3) == 0 ? 0 : -1) << c.verdict;
        std::string j = journal("bcm");
        std::string last = j.substr(j.rfind('\n', j.size() - 2) + 1);
        EXPECT_EQ(last, std::string(c.verdict) + "\n");
    }
}

} // namespace
