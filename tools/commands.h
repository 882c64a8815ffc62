// The vorncfg commands beyond list/get/set, one file each (tools/*_command.cpp).
// Each takes the arguments after its own name and returns the tool's exit status.
#ifndef VORNCFG_TOOLS_COMMANDS_H
#define VORNCFG_TOOLS_COMMANDS_H

namespace vorn::tool {

// net: one line per LAN (get_network_conf), then the name servers in use.
int run_net(int argc, char **argv, bool json);
// defaults [--full]: restore_default, or restore_default2 with --full.
int run_defaults(int argc, char **argv, bool json);

} // namespace vorn::tool

#endif
