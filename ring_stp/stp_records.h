// The per-port records of the spanning-tree options: the port index, then the
// value. Packed, host byte order; the sizes and offsets are what the protocol
// module checks, pinned here for both builds.
#ifndef VORN_RING_STP_STP_RECORDS_H
#define VORN_RING_STP_STP_RECORDS_H

#include <stddef.h>
#include <stdint.h>

namespace vorn::ring_stp {

struct __attribute__((packed)) StpPortByteRecord {
    uint8_t port;
    uint8_t value;
};

struct __attribute__((packed)) StpPortWordRecord {
    uint8_t port;
    uint32_t value;
};

struct __attribute__((packed)) StpPort16Record {
    uint8_t port;
    uint16_t value;
};

struct __attribute__((packed)) StpPortMacRecord {
    uint8_t port;
    uint8_t value[6];
};

struct __attribute__((packed)) StpPortDebugRecord {
    uint8_t port;
    uint8_t block[10];
    uint8_t flag;
};

static_assert(sizeof(StpPortByteRecord) == 2 && offsetof(StpPortByteRecord, value) == 1, "byte value record");
static_assert(sizeof(StpPortWordRecord) == 5 && offsetof(StpPortWordRecord, value) == 1, "word value record");
static_assert(sizeof(StpPort16Record) == 3 && offsetof(StpPort16Record, value) == 1, "16-bit value record");
static_assert(sizeof(StpPortMacRecord) == 7 && offsetof(StpPortMacRecord, value) == 1, "MAC record");
static_assert(sizeof(StpPortDebugRecord) == 12 && offsetof(StpPortDebugRecord, block) == 1 &&
                  offsetof(StpPortDebugRecord, flag) == 11,
              "debug record");
static_assert(alignof(StpPortWordRecord) == 1 && alignof(StpPort16Record) == 1, "records sit at any address");

} // namespace vorn::ring_stp

#endif
