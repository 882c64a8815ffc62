// Two flags share one control word per port. Setting one keeps the other, so
// the setters read the word before they write it back. Clearing a flag also
// clears the word's high byte: the device's other programs expect that form.
#include "abi/export.h"
#include "store/param_access.h"
#include "store/params.h"
#include "vorncfg/store.h"

namespace {

using vorn::store::Param;

constexpr unsigned kSpecialBit = 0x0001;
constexpr unsigned kPermitBit = 0x0002;
constexpr unsigned kLowByte = 0x00FF;

void set_flag(const Param &row, unsigned port, unsigned bit, unsigned flag)
{
    if (!vorn::store::index_valid(row, port, 0))
        return;
    unsigned word = vorn::store::get_number(row, port);
    word = flag ? (word | bit) : (word & (kLowByte & ~bit));
    vorn::store::set_number(row, word, port);
}

unsigned get_flag(const Param &row, unsigned port, unsigned bit)
{
    if (!vorn::store::index_valid(row, port, 0))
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
