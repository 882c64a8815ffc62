// A configuration file read the way the import reads it, checked whole before
// anything is written: it must load to its end, hold the section where the
// import starts and pass the rule table (the ERPS and STP rows, which no
// exported file holds, aside), and every value must parse. The same reading
// tells what the import would write and what it would ignore, for import
// --check and diff.
#ifndef VORNCFG_TOOLS_CONFIG_CHECK_H
#define VORNCFG_TOOLS_CONFIG_CHECK_H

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

struct FileCheck {
    Section *chain = nullptr; // the loaded file, freed with the check
    // Items the import writes, the last of a repeated item only (it
    // overwrites the earlier ones).
    std::vector<Item *> writes;
    std::vector<const char *> write_sections; // the section of each write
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

// "line 12: [COM2] com_parity=7: not one of NONE, ODD, ..." and the like.
std::string part_text(const FilePart &part);
// A JSON array of parts: {"line", "section", "key", "reason"} each.
std::string parts_json(const std::vector<FilePart> &parts);

} // namespace vorn::tool

#endif
