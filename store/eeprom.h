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

} // namespace vorn::store

#endif
