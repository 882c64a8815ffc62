// Writing an exported configuration so that the path only ever holds a whole
// file: the unit's passwords and communities are in it, and an engineer may
// keep an earlier export at the same path.
#ifndef VORN_CONFIG_TEXT_EXPORT_FILE_H
#define VORN_CONFIG_TEXT_EXPORT_FILE_H

#include <vorncfg/config_text.h>

namespace vorn::config_text {

// Writes the chain with saveToFile to a new file readable by its owner only,
// in the directory of path, flushes it to storage and renames it over path.
// A pipe or a device at path is written directly. Returns saveToFile's
// result, or 0 when any step failed: then path is as it was and no temporary
// file is left.
int save_whole_file(Section *chain, const char *path);

} // namespace vorn::config_text

#endif
