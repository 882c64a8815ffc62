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
    once,  // one attempt; the transfer silently does not happen (set_username)
};

// Reads n bytes (n <= 16) at offset into buf. Bytes the device does not
// deliver read as zero.
void eeprom_read(uint32_t offset, uint8_t *buf, size_t n);

// Writes n bytes (n <= 16) from buf at offset.
void eeprom_write(uint32_t offset, const uint8_t *buf, size_t n, EepromOpen open = EepromOpen::retry);

} // namespace vorn::store

#endif
