// The vorncfg commands beyond list/get/set, one file each (tools/*_command.cpp).
// Each takes the arguments after its own name and returns the tool's exit status.
#ifndef VORNCFG_TOOLS_COMMANDS_H
#define VORNCFG_TOOLS_COMMANDS_H

namespace vorn::tool {

} // namespace vorn::tool

#endif
