#include "store/eeprom.h"

#include <fcntl.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vorn::store {

namespace {

// Positions the descriptor: the driver takes a pointer to a 32-bit byte offset.
constexpr unsigned long kEepromSeek = 0x8000;
constexpr useconds_t kOpenRetryUs = 10000;

int open_device(EepromOpen mode)
{
    for (;;) {
        int fd = ::open(kEepromDevice, O_RDWR); // the driver expects exactly this flag
        if (fd >= 0 || mode == EepromOpen::once)
            return fd;
        ::usleep(kOpenRetryUs);
    }
}

enum class Dir { read, write };

// The device protocol: open, position, one transfer, close. Transfer results
// are deliberately not examined: the stores report nothing to the caller.
void transfer(uint32_t offset, uint8_t *buf, size_t n, Dir dir, EepromOpen mode)
{
    if (n > kEepromMaxTransfer)
        return;
    int fd = open_device(mode);
    if (fd < 0)
        return;
    int32_t pos = static_cast<int32_t>(offset);
    (void)::ioctl(fd, kEepromSeek, &pos);
    if (dir == Dir::read)
        (void)!::read(fd, buf, n);
    else
        (void)!::write(fd, buf, n);
    ::close(fd);
}

} // namespace

void eeprom_read(uint32_t offset, uint8_t *buf, size_t n)
{
    uint8_t local[kEepromMaxTransfer] = {};
    if (n > kEepromMaxTransfer)
        return;
    transfer(offset, local, n, Dir::read, EepromOpen::retry);
    memcpy(buf, local, n);
}

void eeprom_write(uint32_t offset, const uint8_t *buf, size_t n, EepromOpen mode)
{
    uint8_t local[kEepromMaxTransfer];
    if (n > kEepromMaxTransfer)
        return;
    memcpy(local, buf, n);
    transfer(offset, local, n, Dir::write, mode);
}

} // namespace vorn::store
