// The interface mode is stored and read through the fitted module, so that a
// caller always sees a mode the hardware fitted now can run, even when the
// modules changed after the mode was stored.
#include "abi/export.h"
#include "store/param_access.h"
#include "store/params.h"
#include "store/store_status.h"
#include "vorncfg/store.h"

using vorn::store::row::uart_mode;

VORN_EXPORT void set_uart_mode(unsigned int port, unsigned int mode)
{
    // A refused port reads no module record and opens no file.
    if (vorn::store::refuse_index(uart_mode, port, 0))
        return;
    int allowed = check_uart_mode_exist(static_cast<int>(port), static_cast<int>(mode));
    // Without the module record the allowed mode is unknown: store nothing.
    if (vorn::store::status() != 0)
        return;
    vorn::store::set_number(uart_mode, static_cast<unsigned int>(allowed), port);
}

VORN_EXPORT unsigned int get_uart_mode(unsigned int port)
{
    if (vorn::store::refuse_index(uart_mode, port, 0))
        return 0;
    unsigned int stored = vorn::store::get_number(uart_mode, port);
    if (vorn::store::status() != 0)
        return 0; // a stored mode that cannot be read gives 0, not a mode
    // 0, with the reason in the status, when the module record cannot be read
    return static_cast<unsigned int>(check_uart_mode_exist(static_cast<int>(port), static_cast<int>(stored)));
}
