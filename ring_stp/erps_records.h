// The records exchanged with the protocol module for ERPS, and its option
// numbers. Packed (alignment 1), integers in host byte order: the module sees
// exactly these bytes on every target. Members are reached by name only, never
// through a pointer to a member, so the compiler emits the unaligned-safe
// byte access that records at any address need.
#ifndef VORN_RING_STP_ERPS_RECORDS_H
#define VORN_RING_STP_ERPS_RECORDS_H

#include "vorncfg/ring_stp.h"

#include <stddef.h>
#include <stdint.h>

namespace vorn::ring_stp {

// Set options
constexpr int kSetGlobalState = 1218;
constexpr int kSetRingFields = 1219;
constexpr int kSetRingVlan = 1220;
constexpr int kSetLogState = 1221;
constexpr int kSetSunRingState = 1222;
constexpr int kSetUerpsState = 1223;
constexpr int kSetHeartbeat = 1224;
// Get options (a name space of their own)
constexpr int kGetGlobalState = 1218;
constexpr int kGetRing = 1219;
constexpr int kGetNextRing = 1220;
constexpr int kGetVlanUsed = 1222;
constexpr int kGetPortsUsed = 1223;
constexpr int kGetErpsEnabled = 1224;
constexpr int kGetRingCheck = 1225;
constexpr int kGetLogState = 1226;
constexpr int kGetSunRingState = 1228;
constexpr int kGetUerpsState = 1229;
constexpr int kGetHeartbeat = 1230;

// Module statuses
constexpr uint32_t kStatusOk = 0;
constexpr uint32_t kStatusNoRing = 2;
constexpr uint32_t kStatusOtherRingPort = 4;
constexpr uint32_t kStatusOwnerNoRpl = 5;
constexpr uint32_t kStatusRingPortMissing = 6;
constexpr uint32_t kStatusVlanExists = 7;
constexpr uint32_t kStatusTableFull = 8;
constexpr uint32_t kStatusNoVlan = 9;
constexpr uint32_t kStatusRingEnabled = 10;
constexpr uint32_t kStatusPortInTrunk = 11;
constexpr uint32_t kStatusNoTrunk = 12;
constexpr uint32_t kStatusChannelIsRpl = 13;
constexpr uint32_t kStatus15 = 15;

// Bytes 0-21 of a ring, shared by the ring records.
struct __attribute__((packed)) ErpsRingFields {
    uint16_t ring_id;
    uint8_t west_port;
    uint8_t east_port;
    uint8_t owner;
    uint8_t rpl_port;
    uint32_t guard_timer;
    uint32_t holdoff_timer;
    uint32_t wtr_timer;
    uint8_t mel;
    uint8_t virtual_channel;
    uint8_t propagate_tc;
    uint8_t ring_state;
};

// Set option 1219 and get option 1225 (30 bytes).
struct __attribute__((packed)) ErpsRingSetRecord {
    ErpsRingFields ring;
    uint32_t field_mask;
    uint32_t status;
};

// Get options 1219 and 1220 (37 bytes): a whole ErpsRingRecord, then the status.
struct __attribute__((packed)) ErpsRingQueryRecord {
    ErpsRingRecord ring;
    uint32_t status;
};

// Set option 1220 (7 bytes).
struct __attribute__((packed)) ErpsVlanRecord {
    uint16_t vlan;
    uint8_t action; // 1 create, 0 delete
    uint32_t status;
};

// The global values and usage queries (8 bytes).
struct __attribute__((packed)) ErpsValueRecord {
    uint32_t value;
    uint32_t answer; // module status, or 1 for a yes
};

static_assert(sizeof(ErpsRingFields) == 22 && alignof(ErpsRingFields) == 1, "ring fields");
static_assert(offsetof(ErpsRingFields, west_port) == 2 && offsetof(ErpsRingFields, east_port) == 3 &&
                  offsetof(ErpsRingFields, owner) == 4 && offsetof(ErpsRingFields, rpl_port) == 5 &&
                  offsetof(ErpsRingFields, guard_timer) == 6 &&
                  offsetof(ErpsRingFields, holdoff_timer) == 10 &&
                  offsetof(ErpsRingFields, wtr_timer) == 14 && offsetof(ErpsRingFields, mel) == 18 &&
                  offsetof(ErpsRingFields, virtual_channel) == 19 &&
                  offsetof(ErpsRingFields, propagate_tc) == 20 &&
                  offsetof(ErpsRingFields, ring_state) == 21,
              "ring field offsets");
static_assert(sizeof(ErpsRingRecord) == 33 && alignof(ErpsRingRecord) == 1, "ring record");
static_assert(offsetof(ErpsRingRecord, west_port) == 2 && offsetof(ErpsRingRecord, east_port) == 3 &&
                  offsetof(ErpsRingRecord, owner) == 4 && offsetof(ErpsRingRecord, rpl_port) == 5 &&
                  offsetof(ErpsRingRecord, guard_timer) == 6 &&
                  offsetof(ErpsRingRecord, holdoff_timer) == 10 &&
                  offsetof(ErpsRingRecord, wtr_timer) == 14 && offsetof(ErpsRingRecord, mel) == 18 &&
                  offsetof(ErpsRingRecord, virtual_channel) == 19 &&
                  offsetof(ErpsRingRecord, propagate_tc) == 20 &&
                  offsetof(ErpsRingRecord, ring_state) == 21 &&
                  offsetof(ErpsRingRecord, module_area) == 22,
              "ring record offsets");
static_assert(sizeof(ErpsRingSetRecord) == 30 && offsetof(ErpsRingSetRecord, field_mask) == 22 &&
                  offsetof(ErpsRingSetRecord, status) == 26,
              "ring set record");
static_assert(sizeof(ErpsRingQueryRecord) == 37 && offsetof(ErpsRingQueryRecord, status) == 33,
              "ring query record");
static_assert(sizeof(ErpsVlanRecord) == 7 && offsetof(ErpsVlanRecord, action) == 2 &&
                  offsetof(ErpsVlanRecord, status) == 3,
              "VLAN record");
static_assert(sizeof(ErpsValueRecord) == 8 && offsetof(ErpsValueRecord, answer) == 4, "value record");

// An 8-bit argument widened as the module expects it: sign-extended.
inline uint32_t sign_extended(uint8_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))); }

} // namespace vorn::ring_stp

#endif
