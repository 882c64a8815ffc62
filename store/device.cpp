// Device identity and the fitted serial modules. Every query reads its device
// afresh: modules are plug-in and nothing is cached.
#include "abi/export.h"
#include "store/eeprom.h"
#include "store/params.h"
#include "store/uart_record.h"
#include "store/store_status.h"
#include "base/wait.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

constexpr const char *kUartModeDevice   = "/dev/vorn_uart_mode";
constexpr const char *kDriverTypeDevice = "/dev/vorn_driver_type";
constexpr size_t kUartRecordSize = 18;
constexpr uint8_t kNoModule = 0xFF;
constexpr useconds_t kDevicePauseUs = 1000;

// The board drivers want a pause after every open attempt and after the read.
// Sets the store status; a device that does not open leaves buf as it was.
void read_board_device(const char *path, void *buf, size_t n)
{
    vorn::base::Deadline deadline;
    int err = 0;
    // the drivers expect exactly these flags
    int fd = vorn::base::open_waiting(path, O_RDWR | O_DSYNC, 0, deadline, kDevicePauseUs, err,
                                       vorn::base::Pause::after_every);
    if (fd < 0) {
        vorn::store::set_status(err);
        return;
    }
    ssize_t got = ::read(fd, buf, n);
    err = got < 0 ? errno : (static_cast<size_t>(got) == n ? 0 : EIO);
    ::usleep(kDevicePauseUs);
    ::close(fd);
    vorn::store::set_status(err);
}

using vorn::store::read_uart_record;
using vorn::store::UartRecord;

// The record, for a query that gives 0 when it cannot be read (the reason
// stays in the store status): a failed reading is no module record, and its
// zeros must not pass for fitted modules of code 0.
bool read_record(UartRecord &r)
{
    r = read_uart_record();
    return vorn::store::status() == 0;
}

static_assert(sizeof(UartRecord::bytes) == kUartRecordSize, "the record the board driver delivers");

// A missing module (0xFF) keeps the low bits 7: "offers nothing".
unsigned module_code_for_port(const UartRecord &r, int port)
{
    return (port < 9 ? r.module1() : r.module2()) & 7u;
}

struct InterfaceAvailability {
    bool rs232, rs422, rs485;
};

InterfaceAvailability availability(unsigned code, int port)
{
    switch (code) {
    case 0: return {true, false, false};
    case 1: return {false, true, true};
    case 2: return {port >= 5, port < 5, port < 5};
    case 4: return {true, true, true};
    case 5: return {false, false, true};
    case 6: return {true, false, false};
    default: return {false, false, false}; // 3 and 7
    }
}

} // namespace

namespace vorn::store {

UartRecord read_uart_record()
{
    if (const UartRecord *held = held_uart_record()) {
        set_status(0);
        return *held;
    }
    UartRecord r = {};
    read_board_device(kUartModeDevice, r.bytes, sizeof r.bytes);
    if (status() == 0) // a failed reading is not kept: the next query tries again
        keep_uart_record(r);
    return r;
}

int rs232_exists(const UartRecord &r, int port) { return availability(module_code_for_port(r, port), port).rs232; }

int allowed_mode(const UartRecord &r, int port, int mode)
{
    constexpr int kRs232 = 0, kRs485TwoWire = 2, kNoneAllowed = 65535;
    switch (module_code_for_port(r, port)) {
    case 0:
    case 6: return kRs232;
    case 1: return mode == kRs232 ? kRs485TwoWire : mode;
    case 2:
        if (port >= 5)
            return kRs232;
        return mode == kRs232 ? kRs485TwoWire : mode;
    case 4: return mode;
    case 5: return kRs485TwoWire;
    default: return kNoneAllowed; // 3 and 7
    }
}

} // namespace vorn::store

VORN_EXPORT void get_model_name(char *buffer)
{
    // the model_name row's bytes, which set_model_name and get_model_name0 reach as stored
    using vorn::store::row::model_name;
    static_assert(model_name.store == vorn::store::Store::eeprom, "read here from the EEPROM");
    uint8_t field[model_name.width] = {};
    // A name that cannot be read gives zeros; a short one the bytes that came.
    bool named = vorn::store::eeprom_read(model_name.offset, field, sizeof field);
    int read = vorn::store::status();
    for (size_t i = 0; i < sizeof field; i++)
        buffer[i] = field[i] == 0xFF ? 0 : static_cast<char>(field[i]);
    if (!named && read != EIO)
        return;
    int count = get_com_number();
    if (read != 0)
        vorn::store::set_status(read); // the first failure is the one to report
    if (count == 0) { // no module record: no port count, no name
        memset(buffer, 0, sizeof field);
        return;
    }
    if (count < 1 || count > 16)
        count = 16;
    buffer[4] = static_cast<char>('0' + count / 10);
    buffer[5] = static_cast<char>('0' + count % 10);
}

VORN_EXPORT char *get_model_type(char *buffer)
{
    memcpy(buffer, "tk3316", sizeof "tk3316");
    return buffer;
}

VORN_EXPORT int get_com_number(void)
{
    UartRecord r;
    if (!read_record(r))
        return 0;
    int sum = (r.module1() != kNoModule ? 1 : 0) + (r.module2() != kNoModule ? 3 : 0);
    return (sum == 1 || sum == 3) ? 8 : 16;
}

VORN_EXPORT int get_com_module1(void)
{
    UartRecord r;
    return read_record(r) && r.module1() != kNoModule;
}
VORN_EXPORT int get_com_module2(void)
{
    UartRecord r;
    return read_record(r) && r.module2() != kNoModule;
}
VORN_EXPORT int get_com_module_type1(void)
{
    UartRecord r;
    return read_record(r) ? r.module1() & 7 : 0;
}
VORN_EXPORT int get_com_module_type2(void)
{
    UartRecord r;
    return read_record(r) ? r.module2() & 7 : 0;
}

VORN_EXPORT int get_rs232_exist(int port)
{
    UartRecord r;
    return read_record(r) ? vorn::store::rs232_exists(r, port) : 0;
}
VORN_EXPORT int get_rs422_exist(int port)
{
    UartRecord r;
    return read_record(r) ? availability(module_code_for_port(r, port), port).rs422 : 0;
}
VORN_EXPORT int get_rs485_exist(int port)
{
    UartRecord r;
    return read_record(r) ? availability(module_code_for_port(r, port), port).rs485 : 0;
}

VORN_EXPORT int check_uart_mode_exist(int port, int mode)
{
    UartRecord r;
    return read_record(r) ? vorn::store::allowed_mode(r, port, mode) : 0;
}

VORN_EXPORT int get_driver_type(void)
{
    int value = 0; // a failed read gives 0
    uint8_t byte = 0;
    read_board_device(kDriverTypeDevice, &byte, 1);
    value = byte;
    return value;
}
