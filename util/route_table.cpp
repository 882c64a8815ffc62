// Default gateways from a route table in the kernel's text layout
// (/proc/net/route, and the copy other programs keep in /tmp/route).
#include "util/route_table.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace vorn::util {

bool scan_default_route(FILE *table, const char *name, uint8_t gw[4])
{
    // Lines longer than the buffer are read on in pieces; no piece of a
    // kernel route line can pass for a default route.
    char line[1023];
    bool found = false;
    while (fgets(line, sizeof line, table) != nullptr) {
        char iface[9], dest[17], gate[17];
        if (sscanf(line, "%8s %16s %16s", iface, dest, gate) != 3)
            continue;
        if (strcmp(dest, "00000000") != 0 || strcmp(gate, "00000000") == 0 ||
            strncmp(iface, name, 4) != 0)
            continue;
        // The kernel prints the address least significant byte first.
        // A short field gives what its digits say.
        size_t length = strlen(gate);
        for (size_t i = 0; i < 4; i++) {
            char pair[3] = {0, 0, 0};
            for (size_t j = 0; j < 2 && 2 * i + j < length; j++)
                pair[j] = gate[2 * i + j];
            gw[3 - i] = static_cast<uint8_t>(strtoul(pair, nullptr, 16));
        }
        found = true;
    }
    return found;
}

} // namespace vorn::util
