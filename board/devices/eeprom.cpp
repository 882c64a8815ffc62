// The EEPROM device: a plain file bound at /dev/vorn_eeprom whose driver
// positions a descriptor with ioctl 0x8000 (the argument points to a 32-bit
// offset). An open can be made to fail for good or for the next N attempts,
// a positioning to be interrupted as by a signal, and the chip to hold fewer
// bytes than the map has (reads past its end come back short).
#include "board/control.h"
#include "board/core.h"
#include "board/paths.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace vorn::board {
namespace {

constexpr unsigned long kSeek = 0x8000;
std::atomic<long> g_seeks{0};

int refuse_open(int)
{
    return fault_on(Fault::eeprom_missing) || fault_take(Fault::eeprom_late) ? ENOENT : 0;
}

void opened(int fd, int)
{
    bool on = false;
    const std::string size = fault_text(Fault::eeprom_short, &on);
    struct stat st;
    if (!on || ::fstat(fd, &st) != 0)
        return;
    const long keep = strtol(size.c_str(), nullptr, 10);
    if (keep >= 0 && st.st_size > keep)
        (void)!::ftruncate(fd, keep);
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
    "eeprom", VORN_BOARD_EEPROM_AT, refuse_open, opened, nullptr, nullptr, ioctl, nullptr, nullptr, nullptr,
    nullptr,
};
VORN_BOARD_DEVICE(kEeprom)

} // namespace
} // namespace vorn::board

extern "C" __attribute__((visibility("default"))) long vorn_board_eeprom_seeks(void)
{
    return vorn::board::g_seeks.load();
}
