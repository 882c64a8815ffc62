// A getter whose store access fails gives zeros (a numeric getter 0) with the
// reason in vorn_store_status(), so a caller that never looks at the status
// gets no stale or uninitialised bytes; only a refused index leaves the
// destination untouched; a transfer a signal interrupts is made again. A
// short EEPROM or module-record transfer comes from a device file that ends
// early.
#include "tests/support/unit.h"

#include "board/paths.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

using namespace vorn::test;

namespace {

class FailedReadTest : public UnitTest {};

// Host name of LAN1: text(16) at EEPROM 128.
TEST_F(FailedReadTest, a_short_eeprom_read_gives_the_bytes_that_came_then_zeros)
{
    set_eeprom(128, Bytes{'a', 'b', 'c', 'd'});
    ASSERT_EQ(truncate(VORN_BOARD_EEPROM, 130), 0); // 2 of the 16 bytes remain
    uint8_t name[16];
    memset(name, 0xAA, sizeof name);
    get_hostname(0, name);
    EXPECT_EQ(vorn_store_status(), EIO);
    Bytes want(16, 0);
    want[0] = 'a';
    want[1] = 'b';
    EXPECT_EQ(Bytes(name, name + 16), want);
}

// A signal that interrupts the transfer moves nothing: the call is made again
// and the access lands.
TEST_F(FailedReadTest, an_interrupted_eeprom_transfer_is_made_again)
{
    set_eeprom(128, Bytes{'h', 'o', 's', 't'});
    set_fault("eeprom_interrupted", "2");
    uint8_t name[16] = {};
    get_hostname(0, name);
    EXPECT_EQ(vorn_store_status(), 0);
    EXPECT_EQ(Bytes(name, name + 4), (Bytes{'h', 'o', 's', 't'}));
    set_fault("eeprom_interrupted", "2");
    set_hostname(1, "unit-two\0\0\0\0\0\0\0\0");
    EXPECT_EQ(vorn_store_status(), 0);
    EXPECT_EQ(eeprom(258, 8), (Bytes{'u', 'n', 'i', 't', '-', 't', 'w', 'o'}));
    EXPECT_EQ(read_file("/run/board/fault/eeprom_interrupted"), "0\n");
}

// The parameter file is a link, refused at once (ELOOP): every kind of
// parameter-file getter reads zeros.
TEST_F(FailedReadTest, an_unreadable_parameter_file_reads_as_zeros)
{
    set_param_file(Bytes(7020, 0x5A));
    ASSERT_EQ(rename("/jffs2/user_parameter.txt", "/jffs2/real"), 0);
    ASSERT_EQ(symlink("/jffs2/real", "/jffs2/user_parameter.txt"), 0);

    uint8_t ip[4] = {1, 2, 3, 4};
    get_des_ip(1, ip);
    EXPECT_EQ(vorn_store_status(), ELOOP);
    EXPECT_EQ(Bytes(ip, ip + 4), Bytes(4, 0)) << "field getter";

    EXPECT_EQ(get_baud_rate(1), 0u) << "numeric getter";
    EXPECT_EQ(vorn_store_status(), ELOOP);
    EXPECT_EQ(get_uart_mode(1), 0u) << "interface mode through the fitted module";
    EXPECT_EQ(vorn_store_status(), ELOOP);
    EXPECT_EQ(get_special_control(1), 0u) << "flag of the control word";
    EXPECT_EQ(vorn_store_status(), ELOOP);

    uint8_t raw[8];
    memset(raw, 0xAA, sizeof raw);
    EXPECT_EQ(read_from_flash(1000, raw, sizeof raw), raw);
    EXPECT_EQ(vorn_store_status(), ELOOP);
    EXPECT_EQ(Bytes(raw, raw + 8), Bytes(8, 0)) << "read_from_flash";

    memset(raw, 0xAA, sizeof raw);
    read_from_flash(7016, raw, sizeof raw);
    EXPECT_EQ(vorn_store_status(), ERANGE);
    EXPECT_EQ(Bytes(raw, raw + 8), Bytes(8, 0xAA)) << "a refused range copies nothing";
}

// A serial-module record of fewer than 18 bytes is no record: its zeros must
// not pass for two fitted modules of code 0.
TEST_F(FailedReadTest, a_short_module_record_answers_every_query_with_0)
{
    ASSERT_EQ(truncate(VORN_BOARD_UART_MODE, 10), 0);
    struct Query {
        const char *name;
        int (*call)();
    };
    const Query queries[] = {
        {"get_com_number", [] { return get_com_number(); }},
        {"get_com_module1", [] { return get_com_module1(); }},
        {"get_com_module2", [] { return get_com_module2(); }},
        {"get_com_module_type1", [] { return get_com_module_type1(); }},
        {"get_com_module_type2", [] { return get_com_module_type2(); }},
        {"get_rs232_exist", [] { return get_rs232_exist(1); }},
        {"get_rs422_exist", [] { return get_rs422_exist(1); }},
        {"get_rs485_exist", [] { return get_rs485_exist(9); }},
        {"check_uart_mode_exist", [] { return check_uart_mode_exist(12, 1); }},
    };
    for (const Query &q : queries) {
        EXPECT_EQ(q.call(), 0) << q.name;
        EXPECT_EQ(vorn_store_status(), EIO) << q.name;
    }

    char model[16];
    memset(model, 0x41, sizeof model);
    get_model_name(model);
    EXPECT_EQ(vorn_store_status(), EIO);
    EXPECT_EQ(Bytes(model, model + 16), Bytes(16, 0)) << "no port count to write into the name";
}

} // namespace
