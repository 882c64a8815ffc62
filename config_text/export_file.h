// Writing an exported configuration so that the path only ever holds a whole
// file: the unit's passwords and communities are in it, and an engineer may
// keep an earlier export at the same path.
#ifndef VORN_CONFIG_TEXT_EXPORT_FILE_H
#define VORN_CONFIG_TEXT_EXPORT_FILE_H

#include <vorncfg/config_text.h>

#include <stdio.h>

namespace vorn::config_text {

// Writes the chain as saveToFile does to the open stream and flushes it (the
// stream stays open). Returns saveToFile's result: the length of the last
// line, or 0 (logged) when a write failed.
int save_to_stream(Section *sect, FILE *f);

// Writes the chain to a new file readable by its owner only, in the
// directory of path, flushes it to storage and renames it over path. Anything
// at path but a regular file, a link or a directory (a FIFO, a device) is
// refused. A temporary file that an export killed midway left beside path is
// removed first. Returns saveToFile's result, or 0 when any step failed: then
// path is as it was and no temporary file is left.
int save_whole_file(Section *chain, const char *path);

} // namespace vorn::config_text

#endif
