// The kernel's answers about the unit's interfaces, shared by the live
// network queries.
#ifndef VORN_UTIL_INTERFACE_QUERY_H
#define VORN_UTIL_INTERFACE_QUERY_H

#include <net/if.h>
#include <stdint.h>

namespace vorn::util {

using InterfaceName = char[IFNAMSIZ];

// "eth<n>"; every int fits the kernel's name size.
void ethernet_name(InterfaceName &name, int n);

// Asks the kernel for the IPv4 address (SIOCGIFADDR) or netmask
// (SIOCGIFNETMASK) of an interface. On success copies its 4 bytes, first
// octet first, into out and returns true; on failure leaves out untouched.
bool interface_address(const char *name, unsigned long request, uint8_t out[4]);

} // namespace vorn::util

#endif
