#include "store/uart_record.h"

namespace vorn::store {
namespace {

// Per thread, like the held image: another thread's composite operation
// reads the record afresh.
thread_local unsigned g_depth;
thread_local bool g_kept;
thread_local UartRecord g_record;

} // namespace

void uart_hold_begin() { g_depth++; }

void uart_hold_end()
{
    if (g_depth > 0 && --g_depth == 0)
        g_kept = false;
}

unsigned uart_holds() { return g_depth; }

void uart_holds_end_to(unsigned depth)
{
    while (g_depth > depth)
        uart_hold_end();
}

const UartRecord *held_uart_record() { return g_kept ? &g_record : nullptr; }

void keep_uart_record(const UartRecord &r)
{
    if (g_depth == 0)
        return;
    g_record = r;
    g_kept = true;
}

} // namespace vorn::store
