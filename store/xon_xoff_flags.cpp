// Two flags share one control word per port. Setting one keeps the other, so
// the setters read the word before they write it back, in one locked
// read-modify-write of the image: as two separate transfers, a program setting
// the other flag at the same time could write back a stale copy of this one.
// Clearing a flag also clears the word's high byte, the form the device's
// other programs expect.
#include "abi/export.h"
#include "store/codec.h"
#include "store/param_access.h"
#include "store/param_file.h"
#include "store/params.h"
#include "vorncfg/store.h"

namespace {

using vorn::store::Param;

static_assert(vorn::store::row::special_control.store == vorn::store::Store::file &&
                  vorn::store::row::permit_control.store == vorn::store::Store::file,
              "the control word is modified in place in the parameter image");

constexpr unsigned kSpecialBit = 0x0001;
constexpr unsigned kPermitBit = 0x0002;
constexpr unsigned kLowByte = 0x00FF;

struct FlagChange {
    unsigned bit;
    bool on;
};

void change_flag(uint8_t *field, size_t, void *ctx)
{
    const FlagChange &c = *static_cast<const FlagChange *>(ctx);
    unsigned word = vorn::store::get_word(field);
    word = c.on ? (word | c.bit) : (word & (kLowByte & ~c.bit));
    vorn::store::put_word(field, word);
}

void set_flag(const Param &row, unsigned port, unsigned bit, unsigned flag)
{
    if (vorn::store::refuse_index(row, port, 0))
        return;
    FlagChange change{bit, flag != 0};
    vorn::store::param_modify(vorn::store::offset_of(row, port, 0), row.width, change_flag, &change);
}

unsigned get_flag(const Param &row, unsigned port, unsigned bit)
{
    if (vorn::store::refuse_index(row, port, 0))
        return 0;
    return (vorn::store::get_number(row, port) & bit) ? 1 : 0;
}

} // namespace

VORN_EXPORT void set_special_control(unsigned int port, unsigned int flag)
{
    set_flag(vorn::store::row::special_control, port, kSpecialBit, flag);
}

VORN_EXPORT unsigned int get_special_control(unsigned int port)
{
    return get_flag(vorn::store::row::special_control, port, kSpecialBit);
}

VORN_EXPORT void set_permit_control(unsigned int port, unsigned int flag)
{
    set_flag(vorn::store::row::permit_control, port, kPermitBit, flag);
}

VORN_EXPORT unsigned int get_permit_control(unsigned int port)
{
    return get_flag(vorn::store::row::permit_control, port, kPermitBit);
}
