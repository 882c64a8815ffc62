// The unit's system log: /dev/log is bound before the program starts, and
// every datagram becomes one journal line.
#include "tests/support/unit.h"

#include <chrono>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace vorn::test;

namespace {

std::string wait_for_journal(size_t lines)
{
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text = journal("syslog");
        size_t n = 0;
        for (char ch : text)
            n += ch == '\n';
        if (n >= lines)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
}

TEST(BoardSyslog, dev_log_is_ready_and_journals_each_datagram_as_a_line)
{
    // Before any fixture work: the receiver must already be bound.
    struct stat st;
    ASSERT_EQ(stat("/dev/log", &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    reset_unit();
    int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    strcpy(addr.sun_path, "/dev/log");
    for (const char *msg : {"<8>first", "<13>second\nline\n"})
        EXPECT_GT(sendto(fd, msg, strlen(msg), 0, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    close(fd);
    EXPECT_EQ(wait_for_journal(2), "<8>first\n<13>second line\n");
}

} // namespace
