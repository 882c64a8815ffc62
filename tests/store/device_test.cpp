// Device identity and serial-module queries against prepared module records.
#include "tests/support/unit.h"

#include "board/control.h"
#include "vorncfg/store.h"

#include <string.h>
#include <time.h>

using namespace vorn::test;

namespace {

// Handed to set_module, this leaves the slot unfitted: the fitted getter then gives 0 and the type
// getter 7.
constexpr int kNone = -1;

class DeviceTest : public UnitTest {};

TEST_F(DeviceTest, com_number_follows_the_fitted_modules)
{
    struct Case { int m1, m2, ports, fitted1, fitted2, type1, type2; };
    // The port count is 8 only when exactly one module is fitted. With neither fitted it is 16
    // again, so 16 alone does not prove that both modules are there; code 0 counts as fitted.
    const Case cases[] = {
        {4, 4, 16, 1, 1, 4, 4},
        {4, kNone, 8, 1, 0, 4, 7},
        {kNone, 2, 8, 0, 1, 7, 2},
        {kNone, kNone, 16, 0, 0, 7, 7},
        {0, 0, 16, 1, 1, 0, 0},
    };
    for (const Case &c : cases) {
        set_module(1, c.m1);
        set_module(2, c.m2);
        SCOPED_TRACE(testing::Message() << "modules " << c.m1 << "/" << c.m2);
        EXPECT_EQ(get_com_number(), c.ports);
        EXPECT_EQ(get_com_module1(), c.fitted1);
        EXPECT_EQ(get_com_module2(), c.fitted2);
        EXPECT_EQ(get_com_module_type1(), c.type1);
        EXPECT_EQ(get_com_module_type2(), c.type2);
    }
}

TEST_F(DeviceTest, module_code_is_the_low_three_bits)
{
    set_module(1, 0x0C); // 0b1100: code 4
    EXPECT_EQ(get_com_module_type1(), 4);
    EXPECT_EQ(check_uart_mode_exist(1, 3), 3);
}

TEST_F(DeviceTest, interface_availability_by_code_and_port)
{
    // code, port, rs232, rs422, rs485, then check_uart_mode_exist for modes 0, 1, 3
    struct Case { int code, port, rs232, rs422, rs485, mode0, mode1, mode3; };
    // A mode the port offers comes back unchanged, and another is replaced: code 1 turns mode 0
    // into 2, code 5 turns every listed mode into 2. Code 2 splits the module, with RS-422/485 on
    // ports 3 and 4 and RS-232 on 5 and 8. Codes 3 and 7 offer nothing and give 65535.
    const Case cases[] = {
        {0, 1, 1, 0, 0, 0, 0, 0},
        {1, 1, 0, 1, 1, 2, 1, 3},
        {2, 3, 0, 1, 1, 2, 1, 3},
        {2, 4, 0, 1, 1, 2, 1, 3},
        {2, 5, 1, 0, 0, 0, 0, 0},
        {2, 8, 1, 0, 0, 0, 0, 0},
        {3, 1, 0, 0, 0, 65535, 65535, 65535},
        {4, 2, 1, 1, 1, 0, 1, 3},
        {5, 6, 0, 0, 1, 2, 2, 2},
        {6, 7, 1, 0, 0, 0, 0, 0},
        {7, 1, 0, 0, 0, 65535, 65535, 65535},
    };
    for (const Case &c : cases) {
        set_module(1, c.code);
        SCOPED_TRACE(testing::Message() << "code " << c.code << " port " << c.port);
        EXPECT_EQ(get_rs232_exist(c.port), c.rs232);
        EXPECT_EQ(get_rs422_exist(c.port), c.rs422);
        EXPECT_EQ(get_rs485_exist(c.port), c.rs485);
        EXPECT_EQ(check_uart_mode_exist(c.port, 0), c.mode0);
        EXPECT_EQ(check_uart_mode_exist(c.port, 1), c.mode1);
        EXPECT_EQ(check_uart_mode_exist(c.port, 3), c.mode3);
    }
}

TEST_F(DeviceTest, second_module_serves_ports_nine_to_sixteen)
{
    set_module(1, 4);
    set_module(2, 2);
    EXPECT_EQ(check_uart_mode_exist(3, 0), 0);   // module 1, code 4: unchanged
    EXPECT_EQ(check_uart_mode_exist(10, 1), 0);  // code 2 counts port 10 as >= 5
    EXPECT_EQ(get_rs232_exist(16), 1);
    EXPECT_EQ(get_rs422_exist(9), 0);
    // With code 2 in the first slot too, port 3 falls in the lower part (mode 0 becomes 2) and
    // port 5 in the upper part (mode 1 becomes 0).
    set_module(1, 2);
    EXPECT_EQ(check_uart_mode_exist(3, 0), 2);
    EXPECT_EQ(check_uart_mode_exist(5, 1), 0);
    set_module(2, kNone);
    EXPECT_EQ(get_com_module_type2(), 7);
    EXPECT_EQ(check_uart_mode_exist(12, 0), 65535);
}

TEST_F(DeviceTest, requested_mode_is_not_range_checked)
{
    // Code 4 hands 99 back and code 1 hands -5 back, so a result other than 65535 does not show
    // that the mode is a valid one; callers must check the range themselves.
    set_module(1, 4);
    EXPECT_EQ(check_uart_mode_exist(1, 99), 99);
    set_module(1, 1);
    EXPECT_EQ(check_uart_mode_exist(1, -5), -5);
}

TEST_F(DeviceTest, model_name_carries_the_port_count)
{
    // The stored digits say 08 while both modules are fitted, so the 16 in the result can only
    // come from the live port count, written over bytes 4 and 5.
    const char stored[16] = {'T', 'K', '3', '3', '0', '8', '-', 'D', 'S', 0, 0, 0, 0, 0, 0, 0};
    set_eeprom(16, Bytes(stored, stored + 16));

    char name[17];
    memset(name, 'x', sizeof name);
    get_model_name(name);
    EXPECT_EQ(0, memcmp(name, "TK3316-DS\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(name[16], 'x') << "no byte beyond the 16 is written";

    set_module(2, kNone);
    get_model_name(name);
    EXPECT_EQ(0, memcmp(name, stored, 16));

    char raw[16];
    get_model_name0(raw);
    EXPECT_EQ(0, memcmp(raw, stored, 16));
}

TEST_F(DeviceTest, erased_model_name_reads_as_zeros_and_the_count)
{
    // Erased 0xFF cells turn into zeros, yet the count still goes into bytes 4 and 5. Read as a C
    // string, such a name is empty.
    set_eeprom(16, Bytes(16, 0xFF));
    char name[16];
    get_model_name(name);
    const char expected[16] = {0, 0, 0, 0, '1', '6', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(name, expected, 16));

    uint8_t raw[16];
    get_model_name0(reinterpret_cast<char *>(raw));
    EXPECT_EQ(Bytes(raw, raw + 16), Bytes(16, 0xFF)) << "the raw field keeps erased cells";
}

TEST_F(DeviceTest, model_type_and_driver_type)
{
    char buf[16];
    // The fill contains no zero byte, so the string comparison passes only if the call writes its
    // own terminator.
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(get_model_type(buf), buf);
    EXPECT_STREQ(buf, "tk3316");
    for (int v : {0, 1, 0x7F, 0xFF}) {
        set_driver_type(static_cast<uint8_t>(v));
        EXPECT_EQ(get_driver_type(), v);
    }
}

TEST_F(DeviceTest, profile_identity_is_programmed)
{
    char name[16];
    get_model_name0(name);
    EXPECT_EQ(0, memcmp(name, "TK3316-DS\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(eeprom(108, 6), (Bytes{0x00, 0x00, 0x5e, 0x00, 0x53, 0x01}));
    EXPECT_EQ(eeprom(176, 4), (Bytes{192, 0, 2, 10}));
}

double now_ms()
{
    // The monotonic clock is unaffected by changes to the system date, so the measured time cannot
    // jump.
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

TEST_F(DeviceTest, eeprom_open_is_retried_until_the_device_appears)
{
    // The fault file counts down one per failed open; the final 0 shows that all five failures
    // were used up.
    set_fault("eeprom_late", "5");
    double start = now_ms();
    // The seek counter keeps running across calls, so only the difference from this reading
    // counts.
    long seeks = vorn_board_eeprom_seeks();
    char raw[16];
    get_model_name0(raw);
    double took = now_ms() - start;
    EXPECT_EQ(0, memcmp(raw, "TK3316-DS", 9));
    EXPECT_EQ(vorn_board_eeprom_seeks(), seeks + 1) << "one transfer once the device opened";
    EXPECT_GE(took, 5 * 10.0) << "five failed opens, 10 ms apart";
    EXPECT_LT(took, 5000.0);
    EXPECT_EQ(read_file("/run/board/fault/eeprom_late"), "0\n");
}

} // namespace
