// The vorncfg commands beyond list/get/set, one file each (tools/*_command.cpp).
// Each takes the arguments after its own name and returns the tool's exit status.
#ifndef VORNCFG_TOOLS_COMMANDS_H
#define VORNCFG_TOOLS_COMMANDS_H

#include <string>

namespace vorn::tool {

// net: one line per LAN (get_network_conf), then the name servers in use.
int run_net(int argc, char **argv, bool json);

// defaults [--full]: restore_default, or restore_default2 with --full.
int run_defaults(int argc, char **argv, bool json);

// export FILE: eeprom_export; import FILE: eeprom_import; diff FILE: the
// file's items whose value on the unit differs.
int run_export(int argc, char **argv, bool json);
int run_import(int argc, char **argv, bool json);
int run_diff(int argc, char **argv, bool json);

// tz: the stored city index, its standard offset, the daylight-saving rule
// and the TZ text of the time-zone files.
int run_tz(int argc, char **argv, bool json);

// stp show | set NAME [PORT] VALUE | apply [--force] [DEBUG] | help: the
// spanning tree (stp_command.cpp).
int run_stp(int argc, char **argv, bool json);
// For the completion: stp's subcommands and the names stp set takes.
extern const char kStpCommandWords[];
std::string stp_setting_names();

// vorncfg erps: the ring protocol and its rings (tools/erps_command.cpp).
int run_erps(int argc, char **argv, bool json);
extern const char kErpsCommandWords[];

} // namespace vorn::tool

#endif
