// The EEPROM accessors written by hand, whose behaviour is not their row's
// (the single-open user-name setter, get_ipmode's -1 for a refused LAN).
#include "abi/export.h"
#include "store/param_access.h"
#include "store/params.h"
#include "vorncfg/store.h"

// The user name is written with a single open attempt: when the device is
// not there the name is simply not stored, where every other setter waits.
VORN_EXPORT void set_username(const void *src)
{
    vorn::store::set_field(vorn::store::row::username, src, 0, 0, vorn::store::EepromOpen::once);
}

// Callers test for -1 to tell a refused LAN from a stored mode.
VORN_EXPORT int get_ipmode(unsigned int lan)
{
    if (vorn::store::refuse_index(vorn::store::row::ipmode, lan, 0))
        return -1;
    return static_cast<int>(vorn::store::get_number(vorn::store::row::ipmode, lan));
}
