// Data objects that the device's programs share through the library. The
// library itself never touches the two buffers.
#include "abi/export.h"
#include "vorncfg/store.h"

#pragma GCC visibility push(default)

unsigned char vorn_eeprom_buffer[7020] = {};
unsigned char plen_vorn_model_name[16] = {};

// Indexed by the stored baud-rate index 0..14.
const char *const baud_rate[15] = {
    "300",    "600",    "1200",   "2400",   "4800",   "9600",   "19200",  "38400",
    "57600",  "115200", "230400", "460800", "500000", "576000", "921600",
};

// The System V key of the GSM serial-line semaphore; callers may change it
// before the semaphore is initialised.
int gsm_uart_key = 1000;

#pragma GCC visibility pop
