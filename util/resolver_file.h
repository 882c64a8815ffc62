// The resolver file's name servers, as the live network queries read them.
#ifndef VORN_UTIL_RESOLVER_FILE_H
#define VORN_UTIL_RESOLVER_FILE_H

#include <stdint.h>
#include <stdio.h>

namespace vorn::util {

// Finds the index-th (from 0) "nameserver" line with a dotted IPv4 address
// among the first eleven lines of a resolver file and writes its 4 bytes,
// first octet first, into out. Other servers (IPv6, host names, more or fewer
// than four parts, a part above 255) take no index. Returns whether one was
// found; out is untouched otherwise.
bool find_name_server(FILE *resolver, int index, uint8_t out[4]);

} // namespace vorn::util

#endif
