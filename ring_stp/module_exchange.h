// The one place where the library talks to the protocol module: one socket
// option exchange on a fresh raw socket, and bytewise access to the packed
// records that travel in it.
#ifndef VORN_RING_STP_MODULE_EXCHANGE_H
#define VORN_RING_STP_MODULE_EXCHANGE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <sys/socket.h>

namespace vorn::ring_stp {

// One socket-option exchange with the protocol module on a fresh raw socket
// (AF_INET, SOCK_RAW, protocol 255; level 0), closed before returning on every
// path. Returns 0, or 10 when the socket cannot be made, 11 when the set is
// refused, 12 when the get is refused.
//
// A set takes `void *` because the module writes its status back into the
// records that carry one (set 1218, 1219, 1220); the caller reads the status
// from the record afterwards. A get hands the record to the module with `len`
// as the length it expects; the module fills it.
uint32_t module_set(int option, void *record, socklen_t len);
uint32_t module_get(int option, void *record, socklen_t len);

// Records are packed structs of fixed-width fields at any byte address: a
// caller's record may sit at an odd address, and the target raises SIGBUS on
// an unaligned word access. So fields are only ever moved bytewise, by
// offset, never through a typed pointer to the field.
template <typename T> T load_field(const void *record, size_t offset)
{
    T value;
    memcpy(&value, static_cast<const unsigned char *>(record) + offset, sizeof value);
    return value;
}

template <typename T> void store_field(void *record, size_t offset, T value)
{
    memcpy(static_cast<unsigned char *>(record) + offset, &value, sizeof value);
}

} // namespace vorn::ring_stp

#endif
