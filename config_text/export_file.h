// Writing a configuration file so that the path only ever holds a whole file:
// the unit's passwords and communities are in an export, and an engineer may
// keep an earlier one at the same path.
#ifndef VORN_CONFIG_TEXT_EXPORT_FILE_H
#define VORN_CONFIG_TEXT_EXPORT_FILE_H

#include <vorncfg/config_text.h>

#include <stdio.h>

namespace vorn::config_text {

// Writes the chain as saveToFile does to the open stream and flushes it (the
// stream stays open). Returns saveToFile's result: the length of the last
// line, or 0 (logged) when a write failed.
int save_to_stream(Section *sect, FILE *f);

enum class SaveKind {
    exported, // an export: readable by its owner only; a link is followed only to a regular file, and
              // the store's own files (store/own_files.h) are refused
    saved,    // saveToFile: an existing file's mode and owner are kept, a link at path is followed
};

// Writes the chain to a new file in the directory of path (of the file a link
// leads to), flushes it to storage and renames it over path. Anything at path
// but a regular file, a link or a directory (a FIFO, a device) is refused. A temporary file that a save killed midway left
// beside path is removed first. Returns saveToFile's result, or 0 (logged as
// saveToFile logs) when any step failed: then path is as it was and no
// temporary file is left.
int save_whole_file(Section *chain, const char *path, SaveKind kind);

} // namespace vorn::config_text

#endif
