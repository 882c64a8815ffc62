// The spanning-tree port records byte for byte, at aligned and odd addresses.
#include "ring_stp/module_exchange.h"
#include "ring_stp/stp_records.h"

#include <gtest/gtest.h>

#include <string.h>

#include <vector>

using namespace vorn::ring_stp;

namespace {

using Bytes = std::vector<unsigned char>;

// Stores a port index and a value through store_field, reads the value back, and compares whole
// records with literal bytes. The copy is sizeof(Record) long, so padding or a moved field would
// show; buf is aligned, so at alone decides the record's address.
template <typename Record, typename T> Bytes record_bytes(size_t at, uint8_t port, T value)
{
    alignas(8) unsigned char buf[32] = {};
    Record *r = reinterpret_cast<Record *>(buf + at);
    store_field<uint8_t>(r, offsetof(Record, port), port);
    store_field<T>(r, 1, value);
    EXPECT_EQ(load_field<T>(r, 1), value);
    return Bytes(buf + at, buf + at + sizeof(Record));
}

TEST(StpRecords, golden_bytes_at_every_offset)
{
    // The value starts at byte 1, so at = 0 puts it on an odd address and at = 3 on a multiple of
    // 4.
    for (size_t at = 0; at < 4; at++) {
        EXPECT_EQ((record_bytes<StpPortByteRecord, uint8_t>(at, 1, 0xF0)), (Bytes{1, 0xF0}));
        EXPECT_EQ((record_bytes<StpPortWordRecord, uint32_t>(at, 1, 200000)), (Bytes{1, 0x40, 0x0d, 0x03, 0x00}));
        EXPECT_EQ((record_bytes<StpPort16Record, uint16_t>(at, 0, 0x9000)), (Bytes{0, 0x00, 0x90}));
    }
    StpPortDebugRecord d{};
    d.port = 1;
    for (unsigned i = 0; i < 10; i++)
        d.block[i] = static_cast<uint8_t>(0xa0 + i);
    d.flag = 1;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(&d);
    // 1 port byte, 10 block bytes and 1 flag byte must make 12, without padding.
    EXPECT_EQ(Bytes(p, p + sizeof d),
              (Bytes{1, 0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 1}));
    StpPortMacRecord m{};
    m.port = 1;
    const unsigned char mac[6] = {0x00, 0x00, 0x5e, 0x00, 0x53, 0x01};
    memcpy(m.value, mac, 6);
    p = reinterpret_cast<const unsigned char *>(&m);
    EXPECT_EQ(Bytes(p, p + sizeof m), (Bytes{1, 0x00, 0x00, 0x5e, 0x00, 0x53, 0x01}));
}

} // namespace
