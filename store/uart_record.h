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

// One reading for a whole composite operation (an export or an import asks
// the interface mode of every port): while a hold lives, every query of the
// thread answers from the first record read under the outermost hold. Holds
// nest; like the batch, a hold is the calling thread's. Code outside the
// store takes it through a read snapshot (store/composite.h).
void uart_hold_begin();
void uart_hold_end();
// The holds open now, and ends them down to depth (a walk left by longjmp).
unsigned uart_holds();
void uart_holds_end_to(unsigned depth);

// The held record, or null outside a hold or before its first reading.
const UartRecord *held_uart_record();
// Keeps a record just read for the rest of the hold (nothing outside one).
void keep_uart_record(const UartRecord &r);

} // namespace vorn::store

#endif
