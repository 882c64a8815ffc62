// Which interface carries a LAN, by the stored LAN mode.
#ifndef VORN_UTIL_LAN_MODES_H
#define VORN_UTIL_LAN_MODES_H

namespace vorn::util {

constexpr unsigned kLanModeBridge = 1; // both LAN ports form br0; queries use LAN1
constexpr unsigned kLanModeActive = 2; // LAN1 is eth<n>, n the first character of /tmp/a_eth

} // namespace vorn::util

#endif
