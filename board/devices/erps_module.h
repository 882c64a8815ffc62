// The ERPS half of the simulated protocol module: its ring table, the four
// global ring values and the usage answers, kept in the unit's state
// directory so that they outlive a socket and a process, like a kernel
// module's. Records are read and written by byte offset, not through the
// library's structs, so that a layout fault on either side shows.
#ifndef VORN_BOARD_DEVICES_ERPS_MODULE_H
#define VORN_BOARD_DEVICES_ERPS_MODULE_H

#include <stddef.h>

namespace vorn::board {

// Each serves one socket option if it is one of ERPS and returns true; *error
// is 0 for an answered exchange or the errno of a refused one (wrong length).
// A get may shorten *len to the bytes it fills.
bool erps_set(int option, void *record, size_t len, int *error);
bool erps_get(int option, void *record, size_t len, int *error);

// Fixed facts of the simulated switch.
constexpr int kErpsMaxRings = 8;         // ring table size
constexpr int kErpsLastPhysicalPort = 10; // ports 1..10 (9 and 10 carry the DIP switch ring)
constexpr int kErpsTrunkPort = 11;       // the one trunk there is; 12..254 name trunks that are not
constexpr int kErpsTrunkMemberA = 5;     // the trunk's member ports, refused as ring ports
constexpr int kErpsTrunkMemberB = 6;

} // namespace vorn::board

#endif
