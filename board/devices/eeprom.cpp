// The EEPROM device: a plain file bound at /dev/vorn_eeprom whose driver
// positions a descriptor with ioctl 0x8000 (the argument points to a 32-bit
// offset). An open can be made to fail for good or for the next N attempts,
// and a positioning to be interrupted as by a signal.
#include "board/control.h"
#include "board/core.h"
#include "board/paths.h"

#include <errno.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

namespace vorn::board {
namespace {

constexpr unsigned long kSeek = 0x8000;
std::atomic<long> g_seeks{0};

int refuse_open(int)
{
    return fault_on(Fault::eeprom_missing) || fault_take(Fault::eeprom_late) ? ENOENT : 0;
}

bool ioctl(int fd, unsigned long request, void *arg, int *rc)
{
    if (request != kSeek)
        return false;
    if (fault_take(Fault::eeprom_interrupted)) {
        errno = EINTR;
        *rc = -1;
        return true;
    }
    int32_t offset;
    memcpy(&offset, arg, sizeof offset);
    g_seeks++;
    *rc = lseek(fd, offset, SEEK_SET) < 0 ? -1 : 0;
    return true;
}

const Device kEeprom = {
    "eeprom", VORN_BOARD_EEPROM_AT, refuse_open, nullptr, nullptr, nullptr, ioctl, nullptr, nullptr, nullptr,
    nullptr,
};
VORN_BOARD_DEVICE(kEeprom)

} // namespace
} // namespace vorn::board

extern "C" __attribute__((visibility("default"))) long vorn_board_eeprom_seeks(void)
{
    return vorn::board::g_seeks.load();
}
