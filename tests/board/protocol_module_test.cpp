// The simulated protocol module as a kernel module's caller meets it: raw
// sockets of protocol 255, exact record lengths, state that outlives sockets
// and processes, other sockets and options left to the kernel, fault switches.
#include "tests/support/unit.h"

#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorn::test;

namespace {

// Exercises the module through setsockopt and getsockopt at level 0, where the option number
// selects a record of fixed length. Values belong to the module and not to a socket, so a test may
// set one through a socket or process and read it through another. Child processes report by exit
// status alone, and the parent does the asserting. Where the journal is compared, it is compared
// as a whole, so each socket, call and close adds to the expected text in order.
class ProtocolModuleTest : public UnitTest {};

// Hands back the bare result of socket, -1 with errno on failure; the caller checks it and closes
// it.
int module_socket() { return socket(AF_INET, SOCK_RAW, 255); }

TEST_F(ProtocolModuleTest, wrong_record_length_is_einval_and_changes_nothing)
{
    int fd = module_socket();
    ASSERT_GE(fd, 0);
    uint8_t two[2] = {7, 0};
    EXPECT_EQ(setsockopt(fd, 0, 1273, two, 2), -1);
    EXPECT_EQ(errno, EINVAL);
    uint8_t hello = 0;
    socklen_t len = 2;
    uint8_t buf[2] = {};
    EXPECT_EQ(getsockopt(fd, 0, 1273, buf, &len), -1);
    EXPECT_EQ(errno, EINVAL);
    // One byte is the length this option accepts, so the same get now succeeds and shows the value
    // from before the refused set, 2 and not 7.
    len = 1;
    EXPECT_EQ(getsockopt(fd, 0, 1273, &hello, &len), 0);
    EXPECT_EQ(hello, 2) << "the refused set changed nothing";
    EXPECT_EQ(len, 1u);
    close(fd);
    // Records appear as hex in memory order, so {7, 0} is 0700. A refused call is logged with its
    // error, and a successful get shows the buffer before and after.
    EXPECT_EQ(journal("module"), "socket\nset 1273 0700 refused EINVAL\nget 1273 0000 refused EINVAL\n"
                                 "get 1273 00 -> 02\nclose\n");
}

TEST_F(ProtocolModuleTest, options_without_a_row_are_unknown_and_others_are_the_kernels)
{
    int fd = module_socket();
    ASSERT_GE(fd, 0);
    uint8_t b = 0;
    EXPECT_EQ(setsockopt(fd, 0, 1279, &b, 1), -1) << "1279 is get-only";
    EXPECT_EQ(errno, ENOPROTOOPT);
    int ttl = 0;
    socklen_t len = sizeof ttl;
    // IPPROTO_IP is itself 0, the level the module's options use, so only the option number tells
    // the two apart.
    EXPECT_EQ(getsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, &len), 0) << "the kernel answers its own options";
    EXPECT_GT(ttl, 0);
    close(fd);
    int udp = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(udp, 0);
    len = 1;
    EXPECT_EQ(getsockopt(udp, 0, 1273, &b, &len), -1) << "another socket is not the module's";
    close(udp);
    // Neither the IP_TTL query nor anything on the UDP socket may show up here.
    EXPECT_EQ(journal("module"), "socket\nset 1279 00 refused ENOPROTOOPT\nclose\n");
}

TEST_F(ProtocolModuleTest, state_outlives_sockets_and_processes)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = module_socket();
        // Port 1, then four value bytes: 0x10, 0x27, 0, 0 read low byte first is 0x2710, or 10000.
        uint8_t port_cost[5] = {1, 0x10, 0x27, 0, 0};
        // _exit keeps the child from running the test framework's own shutdown. It also closes the
        // child's socket, so the value has to survive without it.
        _exit(fd >= 0 && setsockopt(fd, 0, 1298, port_cost, 5) == 0 ? 0 : 1);
    }
    int status = wait_child(child, 20);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int fd = module_socket();
    // Only the port byte is a question to the module; the zeros are there to be overwritten by the
    // answer.
    uint8_t rec[5] = {1, 0, 0, 0, 0};
    socklen_t len = 5;
    ASSERT_EQ(getsockopt(fd, 0, 1298, rec, &len), 0);
    close(fd);
    EXPECT_EQ(Bytes(rec, rec + 5), (Bytes{1, 0x10, 0x27, 0, 0}));
}

TEST_F(ProtocolModuleTest, forced_status_is_written_back_into_a_set_record)
{
    // The switch text reads as direction, option and status to force.
    set_fault("module_status", "set 1220 7\n");
    int fd = module_socket();
    // The last four bytes are the status field, filled with 0xff so that a written-back 7, 0, 0, 0
    // cannot be mistaken for what was sent. The buffer has to be writable, although setsockopt
    // declares it const.
    uint8_t vlan[7] = {0x0a, 0x00, 1, 0xff, 0xff, 0xff, 0xff};
    EXPECT_EQ(setsockopt(fd, 0, 1220, vlan, 7), 0) << "a refusal in the status is a successful call";
    close(fd);
    EXPECT_EQ(Bytes(vlan + 3, vlan + 7), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(journal("module"), "socket\nset 1220 0a0001ffffffff -> 0a000107000000\nclose\n");
}

TEST_F(ProtocolModuleTest, refusal_switches_name_their_options)
{
    set_fault("module_refuse_get", "1269 1284");
    int fd = module_socket();
    uint8_t b = 0;
    socklen_t len = 1;
    EXPECT_EQ(getsockopt(fd, 0, 1284, &b, &len), -1);
    EXPECT_EQ(errno, EPERM);
    // 1273 is not in the refused list, so it still answers while that switch is set.
    EXPECT_EQ(getsockopt(fd, 0, 1273, &b, &len), 0);
    close(fd);
    set_fault("raw_socket_fails");
    EXPECT_EQ(module_socket(), -1);
    EXPECT_EQ(errno, EPERM);
    int udp = socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_GE(udp, 0) << "only the module's socket fails";
    close(udp);
}

} // namespace

namespace {

// Each child owns one value and sets it many times; with the module's state
// changed under one lock, every child's last value survives.
TEST_F(ProtocolModuleTest, concurrent_processes_lose_no_update)
{
    constexpr int kRounds = 40;
    struct Owner {
        int option;
        uint8_t port; // 0xFF: a bridge value (one byte)
    };
    // Two ports of one option and two separate bridge values, so updates collide both within a
    // record table and across options.
    const Owner owners[] = {{1298, 0}, {1298, 1}, {1273, 0xFF}, {1274, 0xFF}};
    pid_t kids[4];
    for (int k = 0; k < 4; k++) {
        kids[k] = fork();
        ASSERT_GE(kids[k], 0);
        if (kids[k] == 0) {
            for (int i = 1; i <= kRounds; i++) {
                // A new socket in every round mixes opening and closing into the contention as
                // well.
                int fd = module_socket();
                int rc;
                if (owners[k].port == 0xFF) {
                    uint8_t v = static_cast<uint8_t>(i);
                    rc = setsockopt(fd, 0, owners[k].option, &v, 1);
                } else {
                    uint8_t rec[5] = {owners[k].port, static_cast<uint8_t>(i), 0, 0, 0};
                    rc = setsockopt(fd, 0, owners[k].option, rec, 5);
                }
                close(fd);
                if (rc != 0)
                    _exit(1);
            }
            // Without this the child would carry on with the outer loop and fork children of its
            // own.
            _exit(0);
        }
    }
    // All children must have finished before the values are read, or a round still running could
    // pass for a lost update.
    for (pid_t kid : kids) {
        int status = wait_child(kid, 60);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int fd = module_socket();
    for (uint8_t port : {uint8_t{0}, uint8_t{1}}) {
        uint8_t rec[5] = {port, 0, 0, 0, 0};
        socklen_t len = 5;
        ASSERT_EQ(getsockopt(fd, 0, 1298, rec, &len), 0);
        // Each owner writes 1 to 40 in turn, so anything but 40 means another process wrote back
        // an older copy of the state.
        EXPECT_EQ(rec[1], kRounds) << "port " << int(port);
    }
    for (int option : {1273, 1274}) {
        uint8_t v = 0;
        socklen_t len = 1;
        ASSERT_EQ(getsockopt(fd, 0, option, &v, &len), 0);
        EXPECT_EQ(v, kRounds) << option;
    }
    close(fd);
}

TEST_F(ProtocolModuleTest, long_records_are_journalled_whole)
{
    // 1500 bytes become 3000 hex digits on one journal line, and the record must be logged in full
    // even though its length is refused.
    unsigned char big[1500];
    memset(big, 0x5a, sizeof big);
    int fd = module_socket();
    EXPECT_EQ(setsockopt(fd, 0, 1304, big, sizeof big), -1);
    close(fd);
    std::string hex;
    for (size_t i = 0; i < sizeof big; i++)
        hex += "5a";
    EXPECT_EQ(journal("module"), "socket\nset 1304 " + hex + " refused EINVAL\nclose\n");
}

} // namespace
