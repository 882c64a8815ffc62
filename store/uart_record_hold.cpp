#include "store/uart_record.h"

namespace vorn::store {
namespace {

unsigned g_depth;
bool g_kept;
UartRecord g_record;

} // namespace

UartRecordHold::UartRecordHold() { g_depth++; }

UartRecordHold::~UartRecordHold()
{
    if (--g_depth == 0)
        g_kept = false;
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
