// The ERPS part of the simulated protocol module's memory: the ring table and
// the global ERPS values. Kept in the module's state file beside the spanning
// tree (board/devices/protocol_module.h); its behaviour is in
// protocol_module_rings.cpp.
//
// How the ring part behaves, where the library's interface leaves the module
// open:
// - The ring table holds kMaxRings rings, kept in ascending R-APS VLAN order;
//   the walk (get 1220) hands out the first ring above the given id, so id 0
//   yields the first ring.
// - A new ring: no ports (0), not the owner, RPL 0, guard 50, hold-off 0, WTR
//   30000 (tens of ms: 500 ms, 0, 5 min), MEL 7, no virtual channel, no TC
//   propagation, disabled.
// - The switch: ports 1..10 (the DIP switch ring runs on 9 and 10); ports 5
//   and 6 are the members of the one trunk, which is port 11; 12..254 name
//   trunks that do not exist; 255 is no port (the virtual channel's side); 0
//   is a port not set yet.
// - Statuses: 2 no such ring; 4 the west and east port are the same port;
//   5 an owner whose RPL is neither 1 nor 2, when the ring is to run; 6 a side
//   without a port (0) that is not the virtual channel's, when the ring is to
//   run; 7 creating a ring that exists; 8 creating a ring in a full table;
//   9 creating a ring whose VLAN id is 0, above 4094 or missing from the switch
//   (switch erps_vlan_missing), or running such a ring; 10 a change of any
//   field but the ring state of an enabled ring, or a delete refused by the
//   erps_refuse_delete switch; 11 a trunk member as a ring port; 12 a trunk
//   that does not exist as a ring port; 13 the virtual channel's side as RPL;
//   1 a create/delete action other than 1 or 0. A refused change changes
//   nothing. The ring configuration check (get 1225) applies the checks of a
//   ring that is to run to the record it is given.
// - The module area of a ring read (bytes 22-32): byte 22 is 1 while the ring
//   runs (enabled with the protocol on), bytes 23-26 count its accepted
//   changes, the rest is 0.
// - The usage answers: VLAN used (get 1222) is 1 for a ring's VLAN; ports
//   used (get 1223) is 1 when a ring port n (1..32) has bit n-1 set in the
//   mask. Both keep their 4-byte key, so module_value replaces only the answer.
// - Global values: a fresh module has the protocol off, log, SunRing and
//   Uerps states 0 and a heartbeat interval of 100 (tens of ms); sets store
//   the value as given. ERPS enabled (get 1224) and the global state (get
//   1218) are the protocol's on/off value, one byte.
#ifndef VORN_BOARD_DEVICES_PROTOCOL_MODULE_RINGS_H
#define VORN_BOARD_DEVICES_PROTOCOL_MODULE_RINGS_H

#include <stdint.h>

namespace vorn::board::module {

struct State;

constexpr unsigned kMaxRings = 8;

struct Ring {
    uint16_t id;
    uint8_t west, east, owner, rpl;
    uint32_t guard, holdoff, wtr;
    uint8_t mel, channel, propagate, state;
    uint32_t changes; // accepted field changes, shown in the module area
};

struct RingState {
    uint32_t erps_state, log_state, sunring_state, uerps_state, heartbeat;
    uint32_t count; // rings in use, in ascending id order
    Ring ring[kMaxRings];
};

void fresh_rings(State &state);

} // namespace vorn::board::module

#endif
