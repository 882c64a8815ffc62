// The simulated protocol module: a userspace model of the kernel component
// that runs ERPS and the spanning tree, reached through socket options 1218-1230
// and 1269-1317 (level 0) on a raw socket (AF_INET, SOCK_RAW, protocol 255).
//
// How it behaves, where the library's interface leaves the module open:
//
// Transport
// - It claims only level 0 and those option numbers, and only on a raw socket
//   of protocol 255; every other socket, level and option gets the real call.
// - Set and get numbers are separate name spaces. A number in the claimed
//   ranges with no row below (a get of 1221, a set of 1279, ...) is refused
//   with ENOPROTOOPT, as an unknown option is.
// - Each record's length must be exactly the row's: EINVAL otherwise, before
//   anything is read or changed. A null record is EFAULT. A successful get
//   sets the length to the record's.
// - A port record whose port index (byte 0) is 2 or more is refused, EINVAL.
// - Its state lives in /run/board/shared/protocol_module, read and changed
//   under a lock and replaced atomically, so it outlives sockets and processes
//   as a kernel module's does; a state file of another layout (another build's)
//   is started afresh.
//
// Spanning tree
// - A fresh module: spanning tree off, debug 0, force version 2, forward delay
//   15, hello time 2, maximum age 20, bridge priority 32768, bridge MAC
//   00:00:5e:00:53:00; each port path cost 200000, priority 128, mcheck, edge,
//   non-STP and point-to-point 0, counters 0.
// - Sets store the value as given: range checks belong to the configuration,
//   whose stored settings are validated before they reach the module, and the
//   library does its own value adjustments (priority multiples).
// - The unit is alone in its sandbox, so it is its own root bridge: the root
//   view (1279-1285) is the bridge's own hello time, forward delay, maximum age,
//   priority and MAC, root port 0 and root path cost 0; each port's designated
//   bridge is this bridge (priority, MAC), designated port priority the port's
//   priority, designated port id the port number (index + 1), designated path
//   cost 0.
// - Switching the spanning tree on (0 to nonzero) counts one topology change
//   and sets the last topology change to 0 (the module's time unit, seconds).
//   A port's state is 4 (forwarding) and role 2 (designated) while spanning
//   tree is on and the port is not non-STP; otherwise state 0 (disabled) and
//   role 0 (disabled). Codes: state 0 disabled, 1 blocking, 2 listening,
//   3 learning, 4 forwarding; role 0 disabled, 1 root, 2 designated,
//   3 alternate, 4 backup.
// - Set 1304 (port debug) keeps the eleven bytes after the port index.
//
// ERPS: the rows and the ring table are in protocol_module_rings.{h,cpp}.
//
// Journal /run/board/journal/module, one line per event:
//   "socket"                         a module socket was made
//   "socket refused ERRNO"           socket() failed on the raw_socket_fails switch
//   "close"                          a module socket was closed
//   "set OPTION IN"                  a set, IN the record's bytes in hex
//   "set OPTION IN -> OUT"           a set whose record carries a status: OUT as written back
//   "get OPTION IN -> OUT"           a get: the record as handed in, and as answered
//   "... refused ERRNO"              instead of "-> OUT" when the call failed (EINVAL, EPERM,
//                                    ENOPROTOOPT, EFAULT)
//
// Fault switches (board/faults.def): raw_socket_fails, module_absent (every
// claimed option ENOPROTOOPT), module_refuse_set and module_refuse_get (EPERM;
// the file lists option numbers, or is empty for all), module_status (lines
// "set|get OPTION STATUS": a set with that status changes nothing and answers
// the status; a get is answered and then carries the status), module_value
// (lines "OPTION HEX": a get of OPTION is answered and then these bytes replace
// the record after its key; counters are values like any other).
#ifndef VORN_BOARD_DEVICES_PROTOCOL_MODULE_H
#define VORN_BOARD_DEVICES_PROTOCOL_MODULE_H

#include "board/devices/protocol_module_rings.h"

#include <stddef.h>
#include <stdint.h>
#include <sys/socket.h>

namespace vorn::board::module {

constexpr unsigned kPorts = 2;

struct PortStp {
    uint32_t path_cost;
    uint8_t priority, mcheck, edge, nonstp, p2p;
    uint8_t debug[11];
    uint32_t uptime, rx_cfg, tx_cfg, rx_rst, tx_rst, rx_tcn, tx_tcn;
};

struct BridgeStp {
    uint8_t enable, debug, force_version, forward_delay, hello_time, max_age;
    uint16_t priority;
    uint8_t mac[6];
    uint32_t tcn_count, last_tcn;
};

// The module's whole memory, as kept in the state file (host layout).
struct State {
    uint32_t magic;
    uint32_t size;
    BridgeStp bridge;
    PortStp port[kPorts];
    RingState rings;
};

enum class Direction { set, get };

// One option: its number and direction, the exact record length, how many
// leading bytes are the request's key (kept as sent when a test forces a
// value), where the module status sits (-1: the record has none), and what
// the module does. `serve` returns 0 or an errno; a set's change is kept only
// when it returns 0.
struct Option {
    int number;
    Direction direction;
    socklen_t length;
    uint8_t key_bytes;
    int status_at;
    int (*serve)(State &state, unsigned char *record);
};

struct OptionTable {
    const Option *rows;
    size_t count;
};

extern const OptionTable kStpOptions;
extern const OptionTable kRingOptions;

void fresh_stp(State &state);

} // namespace vorn::board::module

#endif
