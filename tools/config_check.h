// A configuration file read the way the import reads it, checked whole before
// anything is written: it must load to its end, hold the section where the
// import starts and every row of the rule table (the ERPS and STP rows, which
// no exported file holds, aside), and every value the import's own walk
// writes must parse and pass the rule of the port and item it is written to.
// The same reading tells what the import would write and what it would
// ignore, for import --check and diff.
#ifndef VORNCFG_TOOLS_CONFIG_CHECK_H
#define VORNCFG_TOOLS_CONFIG_CHECK_H

#include "config_text/item_access.h"

#include <vorncfg/config_text.h>

#include <stddef.h>

#include <string>
#include <vector>

namespace vorn::tool {

struct FilePart {
    std::string section, key; // key empty for a whole section
    unsigned line;            // 0 when the file lacks it
    std::string reason;       // ignored and refused parts
};

// An item of the file the import writes and leaves stored: its section and
// where it is written.
struct FileWrite {
    const char *section;
    Item *item;
    config_text::ItemTarget target;
    bool kept; // false when a later item of the file writes the same value
};

struct FileCheck {
    Section *chain = nullptr; // the loaded file, freed with the check
    // Items the import writes, in file order. Of the items that write one
    // stored value (a repeated section's, a [COM01]'s beside a [COM1]'s,
    // com_pair_connection and connect_limit) the last is kept.
    std::vector<FileWrite> writes;
    std::vector<FilePart> ignored;
    std::vector<FilePart> refused;
    bool whole = false; // loaded to its end and holds the starting section
    std::string unreadable; // why the file could not be read at all

    FileCheck() = default;
    FileCheck(const FileCheck &) = delete;
    FileCheck &operator=(const FileCheck &) = delete;
    ~FileCheck() { freeSectionChain(chain); }
};

// Reads and checks path. The import may go ahead when unreadable is empty
// and refused is empty.
void check_file(const char *path, FileCheck &out);

// "line 12: [COM2] com_parity: 7 is not one of NONE, ODD, ..." and the like.
std::string part_text(const FilePart &part);
// A text of the file as messages quote it: unprintable bytes escaped as
// show does, and at most max bytes of it (then "...").
std::string quoted(const char *text, size_t max = 40);
std::string quoted_bytes(const char *bytes, size_t size, size_t max);
// A JSON array of parts: {"line", "section", "key", "reason"} each.
std::string parts_json(const std::vector<FilePart> &parts);

} // namespace vorn::tool

#endif
