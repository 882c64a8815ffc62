// One codec per stored encoding. The stores are big-endian whatever the
// host's byte order, so values are assembled byte by byte, never memcpy'd.
#ifndef VORNCFG_STORE_CODEC_H
#define VORNCFG_STORE_CODEC_H

#include <stdint.h>

namespace vorn::store {

inline void put_word(uint8_t *p, unsigned v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

inline unsigned get_word(const uint8_t *p)
{
    return (static_cast<unsigned>(p[0]) << 8) | p[1];
}

inline void put_dword(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

inline uint32_t get_dword(const uint8_t *p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

} // namespace vorn::store

#endif
