#include "store/eeprom.h"

#include "store/store_status.h"
#include "base/wait.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vorn::store {

namespace {

// Positions the descriptor: the driver takes a pointer to a 32-bit byte offset.
constexpr unsigned long kEepromSeek = 0x8000;

int open_device(EepromOpen mode, int &err)
{
    if (mode == EepromOpen::once) {
        int fd = ::open(kEepromDevice, O_RDWR); // the driver expects exactly this flag
        err = fd < 0 ? errno : 0;
        return fd;
    }
    vorn::base::Deadline deadline;
    return vorn::base::open_waiting(kEepromDevice, O_RDWR, 0, deadline, vorn::base::kRetryPauseUs, err);
}

enum class Dir { read, write };

// The device protocol: open, position, one transfer, close. A transfer is made
// only once the device stands at the offset: at any other place a write would
// overwrite another parameter and a read would return one.
int transfer(uint32_t offset, uint8_t *buf, size_t n, Dir dir, EepromOpen mode)
{
    if (n > kEepromMaxTransfer)
        return ERANGE;
    int err = 0;
    int fd = open_device(mode, err);
    if (fd < 0)
        return err;
    // An interrupted call moved nothing and is made again, as the parameter
    // file's transfers are.
    int32_t pos = static_cast<int32_t>(offset);
    int placed;
    do
        placed = ::ioctl(fd, kEepromSeek, &pos);
    while (placed < 0 && errno == EINTR);
    if (placed < 0) {
        err = errno;
        ::close(fd);
        return err;
    }
    ssize_t done;
    do
        done = dir == Dir::read ? ::read(fd, buf, n) : ::write(fd, buf, n);
    while (done < 0 && errno == EINTR);
    if (done < 0)
        err = errno;
    else if (static_cast<size_t>(done) != n)
        err = EIO;
    ::close(fd);
    return err;
}

} // namespace

bool eeprom_read(uint32_t offset, uint8_t *buf, size_t n)
{
    uint8_t local[kEepromMaxTransfer] = {};
    int err = transfer(offset, local, n, Dir::read, EepromOpen::retry);
    set_status(err);
    // A failed read hands over zeros, a short one what came and zeros after.
    if (err != ERANGE)
        memcpy(buf, local, n);
    return err == 0;
}

bool eeprom_write(uint32_t offset, const uint8_t *buf, size_t n, EepromOpen mode)
{
    uint8_t local[kEepromMaxTransfer];
    if (n > kEepromMaxTransfer) {
        set_status(ERANGE);
        return false;
    }
    memcpy(local, buf, n);
    int err = transfer(offset, local, n, Dir::write, mode);
    set_status(err);
    return err == 0;
}

bool EepromGather::write(uint32_t offset, const uint8_t *buf, size_t n, EepromOpen open)
{
    if (n > kEepromMaxTransfer) {
        set_status(ERANGE);
        return false;
    }
    if (len_ > 0 && open == open_ && offset_ + len_ == offset && len_ + n <= kEepromMaxTransfer) {
        memcpy(bytes_ + len_, buf, n);
        len_ += n;
        set_status(0);
        return true;
    }
    int err = len_ > 0 ? transfer(offset_, bytes_, len_, Dir::write, open_) : 0;
    offset_ = offset;
    len_ = n;
    open_ = open;
    memcpy(bytes_, buf, n);
    set_status(err);
    return err == 0;
}

bool EepromGather::flush()
{
    if (len_ == 0)
        return true;
    int err = transfer(offset_, bytes_, len_, Dir::write, open_);
    len_ = 0;
    set_status(err);
    return err == 0;
}

} // namespace vorn::store
