// The loader behind loadFromFile, for callers that name the lines of a file:
// import --check links it as the library does, so it reads a file exactly as
// the import does.
#ifndef VORN_CONFIG_TEXT_TEXT_LOAD_H
#define VORN_CONFIG_TEXT_TEXT_LOAD_H

#include <vorncfg/config_text.h>

#include <stddef.h>

namespace vorn::config_text {

// What load_file tells of a line: its number (from 1) and the Section or
// Item made of it, or, once, for the line that stopped the reading, a null
// record and the line's bytes (size of them, without its line end; a NUL
// byte among them is one of them).
using LoadVisit = void (*)(unsigned line, const void *record, const char *text, size_t size, void *ctx);

// Why load_file returned no chain, with errno's value for an open that failed.
enum class LoadFailure : unsigned char {
    none,        // a chain, or an empty file
    open,        // the file could not be opened
    not_regular, // a FIFO, a device, a directory: refused unread
    too_large,   // larger than VORN_CONFIG_FILE_MAX bytes
    too_many,    // more sections and items than such a file holds
    memory,      // out of memory
};
struct LoadOutcome {
    LoadFailure failure = LoadFailure::none;
    int error = 0;        // open: errno's value
    unsigned long long bound = 0; // too_large: the bytes, too_many: the records a file may hold
};

// loadFromFile, telling visit (when not null) of each record and of the
// line that stopped the reading, and outcome (when not null) why no chain
// came of the file.
Section *load_file(const char *path, LoadVisit visit, void *ctx, LoadOutcome *outcome = nullptr);

} // namespace vorn::config_text

#endif
