// The EEPROM device transfer: the one place every EEPROM accessor goes through.
#ifndef VORNCFG_STORE_EEPROM_H
#define VORNCFG_STORE_EEPROM_H

#include <stddef.h>
#include <stdint.h>

namespace vorn::store {

constexpr const char *kEepromDevice = "/dev/vorn_eeprom";
constexpr size_t kEepromMaxTransfer = 16;

enum class EepromOpen {
    retry, // wait for the device however long it takes (every accessor but one)
    once,  // one attempt; when it fails the transfer does not happen (set_username)
};

// Both set the store status (store/store_status.h) and return true when it is 0.

// Reads n bytes (n <= 16) at offset into buf. Bytes the device does not
// deliver read as zero (and the status says EIO); when the device could not
// be opened, positioned or read, buf is all zeros. Only n > 16 (ERANGE)
// leaves buf untouched.
bool eeprom_read(uint32_t offset, uint8_t *buf, size_t n);

// Writes n bytes (n <= 16) from buf at offset. Nothing is written when the
// device could not be positioned.
bool eeprom_write(uint32_t offset, const uint8_t *buf, size_t n, EepromOpen open = EepromOpen::retry);

// Writes of one operation gathered into as few transfers as the device takes:
// a write that continues the one before it (the same open, at most 16 bytes
// in all) joins its transfer. The transfer is made when a write does not
// continue it, at flush(), and when the gather ends. A joined write reports
// success; a transfer's failure is reported (the status, the result) by the
// call that makes it. Reads do not see gathered bytes: a caller that reads
// what it wrote flushes first.
class EepromGather {
public:
    EepromGather() = default;
    ~EepromGather() { flush(); }
    bool write(uint32_t offset, const uint8_t *buf, size_t n, EepromOpen open = EepromOpen::retry);
    bool flush();
    EepromGather(const EepromGather &) = delete;
    EepromGather &operator=(const EepromGather &) = delete;

private:
    uint32_t offset_ = 0;
    size_t len_ = 0;
    EepromOpen open_ = EepromOpen::retry;
    uint8_t bytes_[kEepromMaxTransfer] = {};
};

} // namespace vorn::store

#endif
