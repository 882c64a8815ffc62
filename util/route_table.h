// Default gateways from route tables in the kernel's text layout.
#ifndef VORN_UTIL_ROUTE_TABLE_H
#define VORN_UTIL_ROUTE_TABLE_H

#include <stdint.h>
#include <stdio.h>

namespace vorn::util {

// Scans a route table in the kernel's text layout for default routes through
// an interface whose name begins with the first four characters of `name`;
// the last such route with a gateway wins and is written into gw. Returns
// whether one was found (gw untouched otherwise).
bool scan_default_route(FILE *table, const char *name, uint8_t gw[4]);

} // namespace vorn::util

#endif
