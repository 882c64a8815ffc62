// The simulated unit itself: the fixed paths, the interfaces, the private IPC
// space, the command stand-ins, the interposer and its fault switches.
#include "tests/support/unit.h"

#include "board/control.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorn::test;

namespace {

// Meets the simulated unit as a program running on it would, through plain system calls on the
// fixed paths, the interfaces and the shell. Faults are armed with set_fault or
// vorn_board_flash_fault just before the calls they should hit. What a call does not return is
// read back afterwards as a file, an EEPROM range or journal text. Many tests hang on the state of
// one descriptor, so the order of open, position, read and close within them is part of the check.
class BoardTest : public UnitTest {};

TEST_F(BoardTest, fixed_paths_exist)
{
    for (const char *p : {"/dev/vorn_eeprom", "/dev/vorn_uart_mode", "/dev/vorn_driver_type",
                          "/dev/linux-uk-proxy", "/jffs2", "/web", "/tmp", "/etc/resolv.conf"}) {
        struct stat st;
        EXPECT_EQ(stat(p, &st), 0) << p;
    }
    int fd = open("/eeprom_dump", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0) << "the unit's root is writable";
    close(fd);
    unlink("/eeprom_dump");
}

TEST_F(BoardTest, fresh_unit_has_erased_eeprom_outside_the_profile_fields)
{
    Bytes image = eeprom_image();
    ASSERT_EQ(image.size(), 8192u);
    // Samples, not a full scan: bytes 0 to 5 end right before the version bytes at 6 to 9, and the
    // 16 bytes from 5000 lie far behind them.
    EXPECT_EQ(eeprom(0, 6), Bytes(6, 0xFF));
    EXPECT_EQ(eeprom(6, 4), (Bytes{2, 6, 1, 4})) << "kernel and application versions";
    EXPECT_EQ(eeprom(5000, 16), Bytes(16, 0xFF));
    const std::string text = read_file("/dev/vorn_uart_mode");
    // Copied out of the string so that a byte such as 0xFF does not compare as negative where char
    // is signed.
    const Bytes record(text.begin(), text.end());
    // Must stop the test on a mismatch, because 16 and 17 are the last two indexes of an 18-byte
    // record.
    ASSERT_EQ(record.size(), 18u);
    EXPECT_EQ(record[16], 4);
    EXPECT_EQ(record[17], 4);
}

TEST_F(BoardTest, eeprom_positioning_ioctl_moves_the_descriptor)
{
    int fd = open("/dev/vorn_eeprom", O_RDWR);
    ASSERT_GE(fd, 0);
    int32_t offset = 108;
    // The read below has no seek of its own, so only this call can bring it to byte 108; from
    // position 0 it would return the 0xFF bytes of a fresh image.
    EXPECT_EQ(ioctl(fd, 0x8000, &offset), 0);
    uint8_t mac[6];
    ASSERT_EQ(read(fd, mac, 6), 6);
    EXPECT_EQ(Bytes(mac, mac + 6), (Bytes{0x00, 0x00, 0x5e, 0x00, 0x53, 0x01}));
    close(fd);
}

TEST_F(BoardTest, interposer_is_passive_for_other_descriptors)
{
    int fd = open("/jffs2/plain", O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    int32_t offset = 0;
    errno = 0;
    EXPECT_EQ(ioctl(fd, 0x8000, &offset), -1) << "the real ioctl answers for a plain file";
    EXPECT_EQ(write(fd, "abc", 3), 3);
    close(fd);
}

TEST_F(BoardTest, eeprom_fault_switches)
{
    set_fault("eeprom_missing");
    EXPECT_LT(open("/dev/vorn_eeprom", O_RDWR), 0);
    EXPECT_EQ(errno, ENOENT);
    clear_fault("eeprom_missing");
    // The value counts the opens that fail: with 2, the first two are refused and the third gets a
    // descriptor.
    set_fault("eeprom_late", "2");
    EXPECT_LT(open("/dev/vorn_eeprom", O_RDWR), 0);
    EXPECT_LT(open("/dev/vorn_eeprom", O_RDWR), 0);
    int fd = open("/dev/vorn_eeprom", O_RDWR);
    EXPECT_GE(fd, 0);
    close(fd);
}

TEST_F(BoardTest, flash_fault_cuts_writes_to_jffs2_only)
{
    int flash = open("/jffs2/f", O_RDWR | O_CREAT, 0600);
    int other = open("/tmp/board-test-f", O_RDWR | O_CREAT, 0600);
    ASSERT_GE(flash, 0);
    ASSERT_GE(other, 0);
    // Arms a budget of 5 bytes after both files are open, so the fault must reach existing
    // descriptors. The ten bytes to /tmp pass whole and use none of it; the flash write is then
    // cut to 5, and the next one finds nothing left and fails.
    vorn_board_flash_fault(VORN_BOARD_FLASH_FAIL, 5);
    EXPECT_EQ(write(other, "0123456789", 10), 10);
    EXPECT_EQ(write(flash, "0123456789", 10), 5);
    EXPECT_EQ(write(flash, "56789", 5), -1);
    EXPECT_EQ(errno, EIO);
    vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0);
    EXPECT_EQ(write(flash, "x", 1), 1);
    close(flash);
    close(other);
    unlink("/tmp/board-test-f");
}

// Gives the address in network byte order, as inet_addr does, so the two compare directly; 0 means
// the query failed. It serves the netmask request too, because ifreq keeps both answers in the
// same union.
in_addr_t if_addr(const char *name, unsigned long request)
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq ifr = {};
    // The zeroed struct and the limit of IFNAMSIZ - 1 keep the name terminated even when it is too
    // long.
    strncpy(ifr.ifr_name, name, IFNAMSIZ - 1);
    ifr.ifr_addr.sa_family = AF_INET;
    int rc = ioctl(s, request, &ifr);
    close(s);
    if (rc != 0)
        return 0;
    return reinterpret_cast<sockaddr_in *>(&ifr.ifr_addr)->sin_addr.s_addr;
}

TEST_F(BoardTest, interfaces_carry_documentation_addresses)
{
    EXPECT_EQ(if_addr("eth0", SIOCGIFADDR), inet_addr("192.0.2.10"));
    EXPECT_EQ(if_addr("eth1", SIOCGIFADDR), inet_addr("198.51.100.10"));
    EXPECT_EQ(if_addr("br0", SIOCGIFADDR), inet_addr("203.0.113.10"));
    EXPECT_EQ(if_addr("eth0", SIOCGIFNETMASK), inet_addr("255.255.255.0"));
    std::string route = read_file("/proc/net/route");
    // default route via 192.0.2.1 (kernel's little-endian hex of the address)
    EXPECT_NE(route.find("eth0\t00000000\t"), std::string::npos) << route;
    EXPECT_NE(read_file("/etc/resolv.conf").find("nameserver 192.0.2.53"), std::string::npos);
}

TEST_F(BoardTest, ipc_space_is_the_units_own)
{
    // A fresh IPC namespace has no semaphore sets at all.
    std::string sems = read_file("/proc/sysvipc/sem");
    // The kernel prints a heading line even when no set exists, and one more line for each set, so
    // a second line would mean a foreign semaphore.
    size_t lines = 0;
    for (char c : sems)
        lines += c == '\n';
    EXPECT_LE(lines, 1u) << sems;
}

TEST_F(BoardTest, date_and_systime2rtc_are_recorded_not_run)
{
    ASSERT_EQ(system("date -s '2030-01-02 03:04:05' >/dev/null && systime2rtc"), 0);
    // A journal line is the command name, a space and its arguments, hence the trailing space
    // after a command that has none. The shell has already removed the quotes round the date.
    EXPECT_EQ(journal("commands"), "date -s 2030-01-02 03:04:05\nsystime2rtc \n");
}

} // namespace

namespace {

TEST_F(BoardTest, device_descriptor_opened_behind_the_interposer_is_still_the_devices)
{
    // fopen opens the file inside the C library, so the ioctl must recognise the device without
    // having seen an open for this number.
    FILE *f = fopen("/dev/vorn_eeprom", "r+");
    ASSERT_NE(f, nullptr);
    int32_t offset = 6;
    EXPECT_EQ(ioctl(fileno(f), 0x8000, &offset), 0);
    uint8_t versions[4];
    // Reads through the descriptor, not the stream, so no stdio buffering disturbs the position
    // just set to 6.
    ASSERT_EQ(read(fileno(f), versions, 4), 4);
    EXPECT_EQ(Bytes(versions, versions + 4), (Bytes{2, 6, 1, 4}));
    fclose(f);
}

TEST_F(BoardTest, reused_descriptor_number_is_not_mistaken_for_the_device)
{
    int fd = open("/dev/vorn_eeprom", O_RDWR);
    ASSERT_GE(fd, 0);
    fclose(fdopen(fd, "r+")); // closes the number without passing the interposer's close
    // open hands out the lowest free number, which is the one just released, so anything
    // remembered about that number now describes the wrong file.
    int plain = open("/jffs2/plain", O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(plain, fd) << "the test needs the number reused";
    int32_t offset = 0;
    EXPECT_EQ(ioctl(plain, 0x8000, &offset), -1) << "a plain file gets the real ioctl";
    close(plain);
}

TEST_F(BoardTest, misspelt_fault_switch_is_refused)
{
    // The death check runs the call in a child process, so the abort does not end this run. A
    // silently accepted wrong name would leave a test passing without its fault.
    EXPECT_DEATH(set_fault("eeprom_mising"), "no fault switch named eeprom_mising");
}

TEST_F(BoardTest, link_speed_is_reported_where_the_system_reports_it)
{
    EXPECT_EQ(read_file("/sys/class/net/eth0/speed"), "100\n");
    set_link_speed(1, "1000");
    EXPECT_EQ(read_file("/sys/class/net/eth1/speed"), "1000\n");
    // The reset must also undo link speeds, or a test would inherit the speed set by the one
    // before it.
    reset_unit();
    EXPECT_EQ(read_file("/sys/class/net/eth1/speed"), "100\n");
}

} // namespace
