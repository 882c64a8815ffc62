/*
 * Pins the size, initial content and writability of the library's global data objects, so a
 * changed declaration stops the build or fails a test here.
 */
#include "tests/support/unit.h"

#include "vorncfg/store.h"

#include <string.h>

namespace {

TEST(DataObjects, buffers_are_zero_and_sized_as_documented)
{
    static_assert(sizeof vorn_eeprom_buffer == 7020, "");
    static_assert(sizeof plen_vorn_model_name == 16, "");
    for (unsigned char b : vorn_eeprom_buffer)
        ASSERT_EQ(b, 0);
    for (unsigned char b : plen_vorn_model_name)
        ASSERT_EQ(b, 0);
}

TEST(DataObjects, baud_rate_texts_by_index)
{
    const char *expected[15] = {"300",    "600",    "1200",   "2400",   "4800",
                                "9600",   "19200",  "38400",  "57600",  "115200",
                                "230400", "460800", "500000", "576000", "921600"};
    static_assert(sizeof baud_rate / sizeof baud_rate[0] == 15, "");
    for (int i = 0; i < 15; i++)
        EXPECT_STREQ(baud_rate[i], expected[i]) << "index " << i;
}

TEST(DataObjects, gsm_uart_key_is_writable_and_starts_at_1000)
{
    EXPECT_EQ(gsm_uart_key, 1000);
    // The key is one variable shared by the whole process, so 1000 is put back at the end for
    // tests that run later.
    gsm_uart_key = 1234;
    EXPECT_EQ(gsm_uart_key, 1234);
    gsm_uart_key = 1000;
}

} // namespace
