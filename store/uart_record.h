// The serial-module record of the board, for code that asks several questions
// of one reading: each read costs the driver's 2 ms of pauses.
#ifndef VORNCFG_STORE_UART_RECORD_H
#define VORNCFG_STORE_UART_RECORD_H

#include <stdint.h>

namespace vorn::store {

struct UartRecord {
    uint8_t bytes[18];
    uint8_t module1() const { return bytes[16]; } // COM1..8; 0xFF: none fitted
    uint8_t module2() const { return bytes[17]; } // COM9..16
};

UartRecord read_uart_record();

// get_rs232_exist and check_uart_mode_exist, answered from one record.
int rs232_exists(const UartRecord &r, int port);
int allowed_mode(const UartRecord &r, int port, int mode);

} // namespace vorn::store

#endif
