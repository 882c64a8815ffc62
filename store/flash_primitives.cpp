#include "abi/export.h"
#include "store/composite.h"
#include "store/param_file.h"
#include "vorncfg/store.h"

// An out-of-image range is refused whole rather than read or written past the
// 7020-byte image; no accessor of the maps ever asks for one.

VORN_EXPORT void *read_from_flash(unsigned int offset, void *buffer, unsigned int length)
{
    vorn::store::close_left_walk();
    vorn::store::param_read(offset, buffer, length);
    return buffer;
}

VORN_EXPORT int write_to_flash(unsigned int offset, const void *buffer, unsigned int length)
{
    vorn::store::close_left_walk();
    return vorn::store::param_write(offset, buffer, length) ? 0 : -1;
}
