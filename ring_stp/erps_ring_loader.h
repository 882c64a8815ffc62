// Loading a set of rings and the global ring values into the module: the
// body of the start-up, apart from where the rings come from.
#ifndef VORN_RING_STP_ERPS_RING_LOADER_H
#define VORN_RING_STP_ERPS_RING_LOADER_H

#include "ring_stp/erps_records.h"

#include <stdint.h>

namespace vorn::ring_stp {

constexpr int kStoredRingSlots = 5;

struct ErpsStartValues {
    uint8_t log_state;  // option 1221
    uint8_t erps_state; // option 1218, the ring protocol on or off
};

// For each slot whose ring id is not 0: create the ring, then set its fields
// (a side whose port is 255 is left out). Then the log state, the heartbeat
// interval, the Uerps state and the protocol state, in that order. Returns 0,
// or 10/11 at the first transport failure; module refusals are passed over.
uint32_t load_rings(const ErpsRingFields (&slots)[kStoredRingSlots], const ErpsStartValues &values);

} // namespace vorn::ring_stp

#endif
