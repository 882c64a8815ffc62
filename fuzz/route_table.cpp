// The route-table scan over any text: no read outside its buffers, and the
// gateway is written only when a default route was found.
#include "fuzz/fuzz_text.h"
#include "util/route_table.h"

#include <stdio.h>

using vorn::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *table = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (table == nullptr)
        return 0;
    uint8_t gw[4] = {0xA5, 0xA5, 0xA5, 0xA5};
    bool found = vorn::util::scan_default_route(table, "eth0", gw);
    fclose(table);
    if (!found)
        check(gw[0] == 0xA5 && gw[1] == 0xA5 && gw[2] == 0xA5 && gw[3] == 0xA5);
    return 0;
}
