// The loader behind loadFromFile, for callers that name the lines of a file:
// import --check links it as the library does, so it reads a file exactly as
// the import does.
#ifndef VORN_CONFIG_TEXT_TEXT_LOAD_H
#define VORN_CONFIG_TEXT_TEXT_LOAD_H

#include <vorncfg/config_text.h>

namespace vorn::config_text {

// What load_file tells of a line: its number (from 1) and the Section or
// Item made of it, or, once, for the line that stopped the reading, a null
// record and the line's text (without its line end).
using LoadVisit = void (*)(unsigned line, const void *record, const char *text, void *ctx);

// loadFromFile, telling visit (when not null) of each record and of the
// line that stopped the reading.
Section *load_file(const char *path, LoadVisit visit, void *ctx);

} // namespace vorn::config_text

#endif
