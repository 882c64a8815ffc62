// The ERPS part of the simulated protocol module's memory: the ring table and
// the global ERPS values. Kept in the module's state file beside the spanning
// tree (board/devices/protocol_module.h); its behaviour is in
// protocol_module_rings.cpp.
#ifndef VORN_BOARD_DEVICES_PROTOCOL_MODULE_RINGS_H
#define VORN_BOARD_DEVICES_PROTOCOL_MODULE_RINGS_H

#include <stdint.h>

namespace vorn::board::module {

struct State;

// ---- ERPS: the ring table and global values go here -------------------
struct RingState {
    uint8_t reserved[4];
};

void fresh_rings(State &state);

} // namespace vorn::board::module

#endif
