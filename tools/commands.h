// The vorncfg commands beyond list/get/set, one file each (tools/*_command.cpp).
// Each takes the arguments after its own name and returns the tool's exit status.
#ifndef VORNCFG_TOOLS_COMMANDS_H
#define VORNCFG_TOOLS_COMMANDS_H

namespace vorn::tool {

// stp show | set NAME [PORT] VALUE | apply [DEBUG]: the spanning tree (stp_command.cpp).
int run_stp(int argc, char **argv, bool json);
// vorncfg erps: the ring protocol and its rings (tools/erps_command.cpp).
int run_erps(int argc, char **argv, bool json);

} // namespace vorn::tool

#endif
