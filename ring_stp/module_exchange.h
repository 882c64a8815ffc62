// The one choke point between the library and the protocol module.
#ifndef VORN_RING_STP_MODULE_EXCHANGE_H
#define VORN_RING_STP_MODULE_EXCHANGE_H

#include <stdint.h>
#include <sys/socket.h>

namespace vorn::ring_stp {
// One socket-option exchange with the protocol module on a fresh raw socket. Returns 0, or 10 when the
// socket cannot be made, 11 when the set is refused, 12 when the get is refused.
uint32_t module_set(int option, void *record, socklen_t len);
uint32_t module_get(int option, void *record, socklen_t len);
} // namespace vorn::ring_stp

#endif
