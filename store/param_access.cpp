#include "store/param_access.h"

#include "store/codec.h"
#include "store/composite.h"
#include "store/param_file.h"
#include "store/store_status.h"

#include <errno.h>
#include <string.h>

namespace vorn::store {

namespace {

// A failed read leaves buf as it was: zeros for the callers here, so a getter
// whose store cannot be read gives zeros (a short EEPROM read: the bytes that
// came, then zeros).
bool store_read(const Param &p, uint32_t offset, uint8_t *buf)
{
    if (p.store == Store::eeprom)
        return eeprom_read(offset, buf, p.width);
    return param_read(offset, buf, p.width);
}

// The open mode matters only for EEPROM rows; the parameter file ignores it.
void store_write(const Param &p, uint32_t offset, const uint8_t *buf, EepromOpen open)
{
    if (p.store == Store::eeprom)
        eeprom_write(offset, buf, p.width, open);
    else
        param_write(offset, buf, p.width);
}

} // namespace

bool refuse_index(const Param &p, unsigned index, unsigned group)
{
    // Every accessor starts here.
    close_left_walk();
    if (index_valid(p, index, group) && p.width <= kFieldMax)
        return false;
    set_status(ERANGE);
    return true;
}

uint32_t get_number(const Param &p, unsigned index, unsigned group)
{
    if (refuse_index(p, index, group))
        return 0;
    uint8_t buf[4] = {};
    store_read(p, offset_of(p, index, group), buf);
    switch (p.width) {
    case 1: return buf[0];
    case 2: return get_word(buf);
    default: return get_dword(buf);
    }
}

void set_number(const Param &p, uint32_t value, unsigned index, unsigned group)
{
    if (refuse_index(p, index, group))
        return;
    uint8_t buf[4];
    switch (p.width) {
    // Only the low byte is kept, without an error: 300 (0x12C) is stored as 44 (0x2C).
    case 1: buf[0] = static_cast<uint8_t>(value); break;
    case 2: put_word(buf, value); break;
    default: put_dword(buf, value); break;
    }
    store_write(p, offset_of(p, index, group), buf, EepromOpen::retry);
}

void get_field(const Param &p, void *dst, unsigned index, unsigned group)
{
    if (refuse_index(p, index, group))
        return;
    uint8_t buf[kFieldMax] = {};
    store_read(p, offset_of(p, index, group), buf);
    memcpy(dst, buf, p.width);
}

void set_field(const Param &p, const void *src, unsigned index, unsigned group, EepromOpen open)
{
    if (refuse_index(p, index, group))
        return;
    uint8_t buf[kFieldMax];
    // No terminator ends this copy, so src must hold p.width readable bytes; shorter text needs
    // padding by the caller.
    memcpy(buf, src, p.width);
    store_write(p, offset_of(p, index, group), buf, open);
}

} // namespace vorn::store
