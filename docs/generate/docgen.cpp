// Writes the references of docs/ from the tables they describe, so the text
// cannot drift from the code:
//   vorn_docgen config-file INCLUDE_DIR  the configuration file: every section
//       and key in export order (data_list_reserve, then data_list), with
//       the value words, the checks, and the accessors behind each key,
//       found by running the item rules' own getters and setters against
//       recording stand-ins (recorder.h)
//   vorn_docgen parameters INCLUDE_DIR   every map row (store/*.def) with
//       the meaning its get/set pair's comment in store.h gives, and the
//       text and the file item the library's catalogue gives it
//   vorn_docgen man-page MAN_PAGE        the manual with its list of
//       parameters rewritten from the library's catalogue
//   vorn_docgen result-codes INCLUDE_DIR every ring and spanning-tree result
//       code with U_ErrGetMsg's text and ring_stp.h's note, and the values
//       of vorn_store_status() as store.h lists them
#include "config_text/item_access.h"
#include "config_text/rule_table.h"
#include "config_text/rule_value.h"
#include "docs/generate/recorder.h"
#include "store/params.h"

#include <vorncfg/config_text.h>
#include <vorncfg/param.h>
#include <vorncfg/store.h>
#include <vorncfg/ring_stp.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace vorn::config_text;
using namespace vorn::store;

namespace vorn::docgen {

namespace {
// The accessor names seen since calls_of last cleared the list, in the order of their first call.
std::vector<std::string> g_calls;
} // namespace

// Stands outside the unnamed namespace so that code in other source files can call it. A name
// already recorded is dropped, so a getter that calls one accessor twice lists it once.
void accessor_called(const char *name)
{
    for (const std::string &seen : g_calls)
        if (seen == name)
            return;
    g_calls.emplace_back(name);
}

namespace {

// The names a and b with a comma and a blank as separator become two quoted names joined by them.
// An empty list gives an empty text, which cell later shows as a dash.
std::string joined(const std::vector<std::string> &names, const char *separator)
{
    std::string out;
    for (const std::string &n : names)
        out += (out.empty() ? "" : separator) + ("`" + n + "`");
    return out;
}

std::string code(const std::string &text) { return "`" + text + "`"; }

// A file that cannot be opened gives an empty text and no error here. man_page then finds no marks
// and parameters finds no pair comments, and both report that and return 1.
std::string file_text(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// ---- the configuration file ------------------------------------------------

// The accessors a row's getter (or setter) calls for this port and index.
std::vector<std::string> calls_of(const ItemAccess &row, unsigned port, unsigned index, bool setter)
{
    // The list is shared by all rows, so without this the names of the row before would show up in
    // this one.
    g_calls.clear();
    // Serves both directions: a field setter reads its zero bytes and a field getter writes into
    // it. It has to be at least as large as the widest field of the item table.
    unsigned char buffer[128] = {};
    if (setter) {
        // The 1 is only a probe. A setter that picks its accessor by the value shows just the one
        // it picks for 1.
        if (row.set_number != nullptr)
            row.set_number(port, index, 1);
        if (row.set_field != nullptr)
            row.set_field(port, index, buffer);
    } else {
        if (row.get_number != nullptr)
            row.get_number(port, index);
        if (row.get_field != nullptr)
            row.get_field(port, index, buffer);
    }
    // Returned as a copy, so the next call's clear does not touch a result the caller still holds.
    return g_calls;
}

// The number in brackets is the text's position in the table, so texts A and B come out as A (0),
// B (1). Reordering the table changes the documented numbers.
std::string choice_words(const Enumeration &e, uint32_t max)
{
    std::string out;
    for (unsigned i = 0; i < e.count; i++)
        out += (i == 0 ? "" : ", ") + code(e.texts[i]) + " (" + std::to_string(i) + ")";
    if (e.any_case)
        out += "; the import takes them in any case";
    if (e.decimal_fallback)
        out += "; another stored number is written, and read, as its decimal text (at most " + std::to_string(max) + ")";
    return out;
}

// Expects the row that really carries the value: key_row swaps a udp_group row for its field's row
// first, and a group row that got here would print a question mark. The switch has no default, so
// compilers that check enum switches can name a form added later.
std::string value_text(const ItemAccess &row)
{
    switch (row.form) {
    case Form::number:
        return "decimal number " + std::to_string(row.min) + ".." + std::to_string(row.max) +
               " (the import refuses any other text)";
    case Form::text: return "text, at most " + std::to_string(row.width) + " characters";
    case Form::address: return "dotted IPv4 address (the import refuses any other text)";
    case Form::lax_address: return "dotted IPv4 address (the import passes over any other text)";
    case Form::choice: return "one of " + choice_words(*row.choices, row.max);
    case Form::delimiter: return "empty (none), `0xNN` (one character) or `0xNNNN` (two)";
    case Form::hex_byte: return "`0xNN` (or `NN`), hexadecimal (the import refuses any other text)";
    case Form::mac: return "`XX:XX:XX:XX:XX:XX`";
    case Form::version: return "`major.minor`";
    case Form::identity: return "the part number of the model (`PN6102..`)";
    case Form::daylight: return "the daylight-saving rule (below), empty for none";
    case Form::udp_group: break;
    }
    return "?";
}

// What verifyData checks (and only logs) for a rule row.
std::string check_text(const ItemRule &r)
{
    // The tests run in order of precedence: an address rule is described as such whatever its max
    // says, and the numeric range is tried last.
    if (r.isip[0] == '1')
        return "IPv4 address";
    // max is a text, and a leading x in it marks a check for hexadecimal digits, not an upper
    // bound.
    if (r.max[0] == 'x')
        return "`0x` and hexadecimal digits";
    uint32_t min = 0, max = 0;
    // When rule_range finds no range the row has no check to describe, and the empty text ends up
    // as a dash in the table.
    if (vorn::config_text::rule_range(r, min, max))
        return std::to_string(min) + ".." + std::to_string(max) + " (digits only; empty passes)";
    return "";
}

// One section of the exported file: its name, its rule and its key rows.
struct FileSection {
    std::string name;
    // Points at the table's own entry and is not owned. config_file compares these pointers to
    // tell whether two sections share one rule, and a null means there is none.
    const SectionAccess *access;
    // Finished Markdown table lines, so that config_file can compare the keys of two sections as
    // plain text.
    std::vector<std::string> rows;
};

// The row of a data_list id, or null.
const ItemRule *rule_of_id(const char *id)
{
    // Two limits end the walk: the table's size and a null id, which closes the rows in use.
    for (size_t i = 0; i < kRuleRows && data_list[i].id != nullptr; i++)
        if (strcmp(data_list[i].id, id) == 0)
            return &data_list[i];
    return nullptr;
}

// Names the direct predecessor only. A longer chain is followed by looking up that key's own row
// in the table.
std::string enabled_text(const ItemRule &r)
{
    // A predecessor of 0 means the item depends on nothing, so the column stays empty.
    if (strcmp(r.pred, "0") == 0)
        return "";
    const ItemRule *pred = rule_of_id(r.pred);
    // An id without a row is printed as it stands, so a dangling reference shows in the document.
    if (pred == nullptr)
        return "row " + std::string(r.pred);
    // The section is named only when it differs from the item's own, since the reader otherwise
    // looks in the same table.
    std::string where = strcmp(pred->section, r.section) == 0 ? "" : "[" + std::string(pred->section) + "] ";
    return where + code(pred->item) + " is " + code(r.enable);
}

std::string cell(std::string text)
{
    // The search resumes two characters on, behind the inserted backslash and the bar. For a|b the
    // bar is at 1, the text becomes a\|b and the search goes on at 3; resuming at 1 or 2 would
    // find the same bar for ever.
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2))
        text.replace(at, 1, "\\|");
    return text.empty() ? "-" : text;
}

// Builds one line of the six-column table that config_file opens. settings is false for the rows
// of data_list_reserve, which leaves the two rule columns as dashes.
std::string key_row(const ItemRule &r, bool settings, bool imported_section)
{
    const SectionAccess *s = find_section_access(r.section);
    const unsigned port = s != nullptr ? section_port(*s, r.section) : 0;
    // The item is looked up once per direction, so a key may have an export row and no import row,
    // or the reverse, and each column tells its own side.
    const ItemAccess *out = s != nullptr ? find_item_access(*s, r.item, false) : nullptr;
    const ItemAccess *in = s != nullptr ? find_item_access(*s, r.item, true) : nullptr;
    // Both indexes are taken from the row as first found. The replacement below puts another row
    // into out and in, so these lines have to stay ahead of it.
    const unsigned out_index = out != nullptr ? item_index(*out, r.item) : 0;
    const unsigned in_index = in != nullptr ? item_index(*in, r.item) : 0;
    // A group row only stands for a set of fields, and the row of the field named by the key takes
    // its place. A field that is not found leaves null, which reads as a key without an item rule.
    if (out != nullptr && out->form == Form::udp_group)
        out = find_udp_field(r.item, false);
    if (in != nullptr && in->form == Form::udp_group)
        in = find_udp_field(r.item, true);

    std::string value = out != nullptr ? value_text(*out) : "empty: no item rule";
    std::string reads = "-";
    // The identity and daylight forms are described by fixed words; the other getters are run
    // through calls_of to learn what they read.
    if (out != nullptr) {
        if (out->form == Form::identity)
            reads = code("get_model_name");
        else if (out->form == Form::daylight)
            reads = "first line of " + code(VORN_TZ_RULE_FILE);
        else
            reads = joined(calls_of(*out, port, out_index, false), ", ");
    }
    std::string writes;
    // The order of the cases counts. The section's place in the file overrules any setter the key
    // has, and the null test must come before the lines that read through in.
    if (!imported_section)
        writes = "ignored: before [DNS]";
    else if (in == nullptr)
        writes = "ignored: no item rule";
    else if (in->form == Form::daylight)
        writes = code(VORN_TZ_RULE_FILE) + ", `/jffs2/dst_file.txt`";
    else if (in->set_number == nullptr && in->set_field == nullptr)
        writes = "ignored: exported only";
    else
        writes = joined(calls_of(*in, port, in_index, true), ", ");
    return "| " + code(r.item) + " | " + cell(value) + " | " + cell(settings ? check_text(r) : "") + " | " +
           cell(settings ? enabled_text(r) : "") + " | " + cell(reads) + " | " + cell(writes) + " |";
}

// Collects the sections in the order of the rule tables, and key_row fills the lines. Only
// neighbouring rows are grouped: a section name that returns after another one opens a second
// entry.
std::vector<FileSection> exported_sections()
{
    std::vector<FileSection> out;
    bool imported = false; // the import begins at the first settings section
    auto add = [&](const ItemRule &r, bool settings) {
        if (out.empty() || out.back().name != r.section) {
            // Once set, the flag stays set for the sections that follow, as the import works
            // through the rest of the file. It is set before key_row runs, so the keys of this
            // first section already count as imported.
            if (settings && strcmp(r.section, data_list[0].section) == 0)
                imported = true;
            out.push_back({r.section, find_section_access(r.section), {}});
        }
        out.back().rows.push_back(key_row(r, settings, imported));
    };
    // These rows go first because the file starts with them. They pass settings as false and so
    // cannot switch the import on.
    for (const ItemRule &r : data_list_reserve)
        add(r, false);
    for (size_t i = 0; i < kRuleRows && data_list[i].id != nullptr; i++) {
        const ItemRule &r = data_list[i];
        // The two protocol sections have rules but no place in the file, so they are left out here
        // just as the introduction says.
        if (strcmp(r.section, "ERPS") != 0 && strcmp(r.section, "STP") != 0)
            add(r, true);
    }
    return out;
}

// Printed as it stands, ahead of the generated tables. Its limits (63, 127, 1022) and the name
// [DNS] are typed in by hand, not taken from the tables, so a change of the loader or of the first
// settings section has to be repeated here.
const char *kConfigIntro = R"(# The configuration file

<!-- Generated by vorn_docgen from the rule and item tables (cmake --build
     build/host --target generated_docs); the test docs_generated fails when
     this file differs from them. Edit the generator, not this file. -->

`eeprom_export()` (and `vorncfg export FILE`) writes the whole configuration
of a unit as this text file; `eeprom_import()` (`vorncfg import FILE`) reads
one back. The file is a snapshot: the export reads the parameter image once,
and the import writes it once, in one batch.

## Grammar, as the loader reads it

    file     = [BOM] { line }
    line     = section | item | comment | empty
    section  = "[" name "]" [anything] EOL      name: at most 63 characters
    item     = key "=" value EOL                key: at most 63, value: at most 127
    comment  = "#" anything EOL
    empty    = EOL
    EOL      = LF | CR LF | end of file

- A UTF-8 byte-order mark before the first line is skipped.
- A line is classified by its first character: `[` opens a section (its name
  ends at the first `]`; what follows is ignored), `#` is a comment, an empty
  line or one that begins with CR is skipped, anything else must be an item.
- An item line is split at its first `=`: the key is everything before it,
  exactly (no blanks are trimmed), the value everything after it up to CR or
  LF. An item line without `=`, a name, key or value too long for its field,
  a section or item line holding a NUL byte, or an item before the first
  section stops the reading there: what was read before it is kept and
  imported.
- A line longer than the loader's 1022-character piece belongs to the line
  that began it: its rest is never read as a line of its own.
- Section names and keys are compared exactly, case and blanks included.
  A section name may come twice, and a key twice: the import writes every
  copy in file order, so the last is what stays stored, and its enable
  decisions (the enabling predecessors below) read that same last value from
  `[DNS]` on, so that the sections of one name read as one.

The export writes `[name]`, then `key=value` lines, and one empty line after
each section.

## What the import ignores, and why

- Everything before the first `[DNS]` section: the import begins there and
  walks the sections after it in file order (a file without `[DNS]` writes
  nothing). In an exported file that leaves out the device information and
  the LAN sections, which describe the unit (versions, MAC addresses) and
  the addresses in force, which DHCP may have given: writing them back would
  give the unit another unit's identity or fix a leased address. They are
  exported for reading only.
- Items of a settings section that have no item rule (the SMS, GSM and other
  sections of the rule table this unit has no store for, and keys such as
  `gsm_modem_get_ip_email`): exported with an empty value, never written.
- Items that are disabled: an item whose rule names a predecessor is written
  only when the predecessor's value in the same file equals the enabling
  text (in any case), along the whole chain of predecessors; "Enabled when"
  below gives the condition.
- The checks in "Checked" are those of `verifyData()`: the import logs what
  fails them on standard error but writes regardless (an exported file never
  passes them all, since it has no ERPS and STP sections). A value the
  item's own form refuses (an unknown word, a text that is not exactly four
  decimal numbers 0..255 joined by dots, without blanks or leading zeros, a
  number with anything but digits or larger than its field holds) stops the
  import at that item; the items before it stay written.
- The ring and spanning-tree settings (rule sections `ERPS` and `STP`) are
  not in the file: they are applied through the protocol module
  (`vorncfg erps`, `vorncfg stp`), and an import never touches them.

## Sections and keys, in export order

"Export reads" and "Import writes" name the accessors behind each key, with
the section's port (COMn: port n; LANn: LAN n-1) and the key's index;
`docs/parameters.md` gives each parameter's store, offset and encoding.
)";

// Written by hand to match import_daylight_saving. For a city index of 10 to 12 parse_tz gives 300
// minutes, so h is 5, and the rule 0 1 3 2 0 2 11 1 0 2 gives CST5CDT4,M3.2.0/2,M11.1.0/2.
const char *kDaylight = R"(
## The daylight-saving item

`[Daylight Saving Setting]` holds one item, `enable_daylight_saving_time`.
The export writes the first line of `/jffs2/tz_file.txt` there, or an empty
value when the file does not exist (daylight saving off). The import:

- with an empty value, removes `/jffs2/tz_file.txt` and writes the standard
  time only, `CST<h>` (or `CST<h>:30`), to `/jffs2/dst_file.txt`;
- otherwise stores the value as the first line of `/jffs2/tz_file.txt` and
  reads it as ten numbers, `u s m1 w1 d1 h1 m2 w2 d2 h2`: `s` the shift in
  hours, daylight saving starting in month `m1`, week `w1`, weekday `d1` at
  hour `h1` and ending at `m2 w2 d2 h2` (`u` is not used). The TZ text
  `CST<h>CDT<h-s>,M<m1>.<w1>.<d1>/<h1>,M<m2>.<w2>.<d2>/<h2>` goes to
  `/jffs2/dst_file.txt`; a value that is not ten numbers gives the standard
  time only.

`<h>` is the whole hours of the standard-time offset of the stored city
(`parse_tz(get_city_index())`, minutes west of Greenwich), with `:30` for a
half hour. Since the offset comes from the stored city, put `[TIME]` (whose
`Timezone` sets the city) before this section, as the export does.
)";

// Prints the fixed introduction, one table for each run of like sections, then the daylight text.
// It reads no file: the rules are linked into the program.
int config_file()
{
    fputs(kConfigIntro, stdout);
    const std::vector<FileSection> sections = exported_sections();
    for (size_t i = 0; i < sections.size();) {
        // Sections of one rule whose keys read the same (COM1..COM16) are one table.
        size_t last = i;
        // Only neighbours are joined, and only when the rule and the text of all rows agree. The
        // port is not part of a row, which is what lets numbered sections compare equal. The null
        // test keeps sections without a rule apart, since their null pointers would match each
        // other.
        while (last + 1 < sections.size() && sections[i].access != nullptr &&
               sections[last + 1].access == sections[i].access && sections[last + 1].rows == sections[i].rows)
            last++;
        const std::string heading =
            last == i ? "[" + sections[i].name + "]" : "[" + sections[i].name + "] .. [" + sections[last].name + "]";
        printf("\n### %s\n\n", heading.c_str());
        printf("| Key | Value | Checked | Enabled when | Export reads | Import writes |\n");
        printf("|---|---|---|---|---|---|\n");
        for (const std::string &row : sections[i].rows)
            printf("%s\n", row.c_str());
        // last is never below i, so this steps over the whole joined run and the loop moves on by
        // at least one section.
        i = last + 1;
    }
    fputs(kDaylight, stdout);
    return 0;
}

// ---- the parameters ---------------------------------------------------------

// The first part of each get/set pair's comment (before "Stored:"), by
// function name.
std::map<std::string, std::string> pair_meanings(const std::string &store_h)
{
    // Maps function names to the wording of the comment that opens their group. A group is a
    // comment ending in an opening mark, the declarations after it, and a closing mark.
    const std::string text = file_text(store_h);
    std::map<std::string, std::string> out;
    // Takes any set_ or get_ name directly followed by a bracket. A blank between the name and the
    // bracket would hide the function.
    const std::regex function(R"(\b((?:set|get)_\w+)\()");
    // The step of 3 passes the comment opener just handled, so a skipped comment is left by its
    // first characters and the groups nested behind it are still found.
    for (size_t open = text.find("/**"); open != std::string::npos; open = text.find("/**", open + 3)) {
        const size_t end = text.find("*/", open);
        const size_t close = text.find("/** @} */", end);
        // end may still be npos here. substr then merely takes the rest of the text, and the test
        // below discards it.
        std::string comment = text.substr(open + 3, end - open - 3);
        const size_t brace = comment.rfind("@{");
        // Comments that open no group, or whose group never closes, are passed over. So are the
        // @defgroup ones, which enclose whole sets of pairs: taking one would give its text to the
        // first pair in it.
        if (end == std::string::npos || close == std::string::npos || brace == std::string::npos ||
            comment.find("@defgroup") != std::string::npos)
            continue;
        // Folds each line break, with the blanks and the star that begin the next line, into one
        // blank, because a table row must stay on one line.
        comment = std::regex_replace(comment.substr(0, brace), std::regex(R"(\s*\n\s*\*?\s*)"), " ");
        // Searched after the folding, when the word has a blank before it even if it began a line.
        // Without it stored is npos and the whole comment is kept.
        const size_t stored = comment.find(" Stored:");
        comment = comment.substr(0, stored);
        comment = std::regex_replace(comment, std::regex(R"(^\s+|\s+$)"), "");
        const std::string body = text.substr(end + 2, close - end - 2);
        // emplace keeps the first entry, so a function name met again in a later group does not
        // replace its meaning.
        for (auto it = std::sregex_iterator(body.begin(), body.end(), function); it != std::sregex_iterator(); ++it)
            out.emplace((*it)[1].str(), comment);
        // Jumps to the closing mark. That mark begins like a comment itself, and the loop's step
        // of 3 takes the search past it.
        open = close;
    }
    return out;
}

const char *encoding_name(const Param &p)
{
    switch (p.encoding) {
    case Encoding::byte: return "byte";
    case Encoding::byte_ptr: return "byte (set from a pointer)";
    case Encoding::word: return "word";
    case Encoding::dword: return "dword";
    case Encoding::flag: return "bit of a word";
    case Encoding::ipv4: return "ipv4";
    case Encoding::mac: return "mac";
    case Encoding::text: return "text";
    case Encoding::bytes: return "bytes";
    }
    return "?";
}

// Follows from the encoding alone: it is what the stored bytes can hold. The narrower limits that
// setting a value obeys come from catalogue_text in another column.
std::string value_range(const Param &p)
{
    switch (p.encoding) {
    case Encoding::byte:
    case Encoding::byte_ptr: return "0..255";
    case Encoding::word: return "0..65535";
    case Encoding::dword: return "0..4294967295";
    case Encoding::flag: return "0..1";
    case Encoding::ipv4: return "4 octets";
    case Encoding::mac: return "6 octets";
    case Encoding::text: return std::to_string(p.width) + " characters, NUL-padded";
    case Encoding::bytes: return std::to_string(p.width) + " bytes";
    }
    return "?";
}

// Uses the accessors' numbering, so LAN and entry begin at 0 while the catalogue counts from 1.
// The ranges are literals and have to be changed together with the accessors. An empty name
// becomes a dash in the table.
const char *index_name(Index k)
{
    switch (k) {
    case Index::none: return "";
    case Index::lan: return "LAN 0..1";
    case Index::entry: return "entry 0..3";
    case Index::stp_port: return "STP port 1..2";
    case Index::com_port: return "port 1..16";
    case Index::port_group: return "port 1..16, group 1..8";
    case Index::mail_event: return "event 1..7";
    case Index::trap_event: return "event 1..3";
    case Index::mail_index: return "index 1..5";
    }
    return "?";
}

// Writes the offset as a formula from the row's first offset. An offset of 100 with a stride of 2
// per COM port gives 100 + 2 x (port-1), and with a stride of 1 the factor is dropped. LAN and
// entry count from 0 and need no -1.
std::string offset_text(const Param &p)
{
    auto term = [](unsigned stride, const char *var) {
        return stride == 1 ? std::string(" + ") + var : " + " + std::to_string(stride) + " x " + var;
    };
    std::string at = std::to_string(p.offset);
    switch (p.index) {
    case Index::none: return at;
    case Index::lan: return at + term(p.stride, "lan");
    case Index::entry: return at + term(p.stride, "entry");
    case Index::stp_port:
    case Index::com_port: return at + term(p.stride, "(port-1)");
    // The values lie group by group, with one for each port inside a group. One step in the group
    // therefore skips kComPorts strides, and one step in the port a single stride.
    case Index::port_group: return at + term(kComPorts * p.stride, "(group-1)") + term(p.stride, "(port-1)");
    case Index::mail_event:
    case Index::trap_event: return at + term(p.stride, "(event-1)");
    case Index::mail_index: return at + term(p.stride, "(index-1)");
    }
    return "?";
}

// Ends with the table's head, whose ten columns must stay in the order of the ten fields that
// parameters prints.
const char *kParametersIntro = R"(# The parameters

<!-- Generated by vorn_docgen from the map rows (store/*.def) and the get/set
     pair comments of include/vorncfg/store.h (cmake --build build/host
     --target generated_docs); the test docs_generated fails when this file
     differs from them. -->

Every stored setting, one row per get/set pair (`set_NAME`, `get_NAME`; the
model name's getter is `get_model_name0`), in map order. "EEPROM" offsets are
bytes of `/dev/vorn_eeprom`, "file" offsets bytes of the 7020-byte image
`/jffs2/user_parameter.txt`; the offset is that of the first index, and the
terms after it step to the others. word and dword are stored most
significant byte first, ipv4 and mac first octet first; text and bytes are
exactly their width, without a terminator. An index outside its range opens
no store (`vorn_store_status()` is then `ERANGE`). The index ranges are the
accessors' own; the catalogue (`<vorncfg/param.h>`) counts every index from 1
(LAN 1..2, entry 1..4). "Text" is what the catalogue's
`vorn_param_set_text` and `vorncfg set` take, as the configuration file
writes it, and "File item" the section and key that carry the parameter in
the configuration file (docs/config-file.md). `vorncfg get NAME` and `vorncfg
set NAME` reach each row by this name.

| Name | Store | Offset | Width | Encoding | Index | Range | Text | File item | Meaning |
|---|---|---|---|---|---|---|---|---|---|
)";

// What the catalogue's text of a value is (vorn_param_set_text, vorncfg set).
std::string catalogue_text(const vorn_param *handle)
{
    vorn_param_info d;
    // d is filled by the call, so nothing in it is read unless the call returned 0.
    if (vorn_param_describe(handle, &d) != 0)
        return "?";
    switch (d.kind) {
    case VORN_PARAM_WORD: {
        std::string words;
        for (unsigned i = 0; i < d.word_count; i++)
            words += (i ? ", " : "") + code(vorn_param_word(handle, i));
        return words + (d.word_or_number ? ", or a number" : "");
    }
    case VORN_PARAM_HEX_BYTE: return "`0x00`..`0xff`";
    // An empty unit is left out and a step of 1 goes unmentioned. A range of 0 to 600 with unit s
    // and step 10 would read 0..600 s in steps of 10.
    case VORN_PARAM_NUMBER:
        return std::to_string(d.min) + ".." + std::to_string(d.max) + (*d.unit ? std::string(" ") + d.unit : "") +
               (d.step > 1 ? " in steps of " + std::to_string(d.step) : "");
    case VORN_PARAM_IPV4:
        return d.address == VORN_PARAM_ADDRESS_HOST      ? "one host's address"
               : d.address == VORN_PARAM_ADDRESS_NETMASK ? "contiguous netmask"
                                                         : "dotted address";
    case VORN_PARAM_MAC: return "`aa:bb:cc:dd:ee:ff`";
    case VORN_PARAM_TEXT: return "printable text of at most " + std::to_string(d.width) + " characters";
    // Two hexadecimal digits stand for one byte, so a width of 6 asks for 12.
    case VORN_PARAM_BYTES: return std::to_string(2 * d.width) + " hex digits";
    }
    return "?";
}

// The configuration file's section and key of the parameter, or "-".
std::string catalogue_item(const vorn_param *handle)
{
    vorn_param_info d;
    // A null section marks a parameter that the configuration file does not carry.
    if (vorn_param_describe(handle, &d) != 0 || d.section == nullptr)
        return "-";
    // Puts a readable name in place of the first %u, so COM%u would become COM<port>. A text
    // without the placeholder comes back unchanged.
    auto numbered = [](std::string t, const char *var) {
        size_t at = t.find("%u");
        return at == std::string::npos ? t : t.replace(at, 2, var);
    };
    // With more than one index the number in the key is the group, because the section's name
    // already carries the port. With a single index a number in the key is the port itself.
    return code("[" + numbered(d.section, "<port>") + "] " +
                numbered(d.key, d.index_count > 1 ? "<group>" : "<port>"));
}

int parameters(const std::string &include_dir)
{
    const std::string store_h = include_dir + "/store.h";
    const auto meanings = pair_meanings(store_h);
    fputs(kParametersIntro, stdout);
    int missing = 0;
    for (const Param *p : kParams) {
        const std::string name = p->name;
        // The setter's name is tried first, and the getter's serves a parameter whose group
        // declares no setter of that name.
        auto m = meanings.find("set_" + name);
        if (m == meanings.end())
            m = meanings.find("get_" + name);
        if (m == meanings.end()) {
            // Goes on after a missing comment so that one run names all of them. The rows
            // concerned are left out, and the exit status at the end tells the build that the
            // document is incomplete.
            fprintf(stderr, "vorn_docgen: no get/set pair comment for %s in %s\n", p->name, store_h.c_str());
            missing++;
            continue;
        }
        const vorn_param *entry = vorn_param_find(p->name);
        // The temporaries behind the c_str() calls live until the end of this statement, so they
        // must be built inside the call and not kept as pointers beforehand.
        printf("| `%s` | %s | %s | %u | %s | %s | %s | %s | %s | %s |\n", p->name,
               p->store == Store::eeprom ? "EEPROM" : "file", offset_text(*p).c_str(), p->width, encoding_name(*p),
               cell(index_name(p->index)).c_str(), value_range(*p).c_str(), cell(catalogue_text(entry)).c_str(),
               cell(catalogue_item(entry)).c_str(), cell(m->second).c_str());
    }
    return missing == 0 ? 0 : 1;
}

// ---- the manual's parameter list -------------------------------------------------

constexpr char kManBegin[] = ".\\\" The parameters: written by vorn_docgen man-page from the catalogue.";
// Searched for byte for byte in the manual, like the opening mark, so a change to either text has
// to be made in the page too.
constexpr char kManEnd[] = ".\\\" End of the parameters.";

// Text for roff: a backslash doubled, a leading dot or quote kept from
// being taken as a request, hyphens as minus signs where they are options.
std::string roff(const std::string &text)
{
    // Built into a new text, character by character, so that the backslashes put in are not
    // escaped a second time.
    std::string out;
    for (char c : text)
        out += c == '\\' ? std::string("\\e") : c == '-' ? std::string("\\-") : std::string(1, c);
    // Only the first character matters, as roff looks for a request at the start of a line. The
    // zero-width \& goes in after the loop, which would have escaped its backslash.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

// The manual with its parameter list (between the two marks) rewritten: one
// tagged paragraph per parameter, its indexes and what set takes.
int man_page(const std::string &page_path)
{
    const std::string page = file_text(page_path);
    const size_t begin = page.find(kManBegin), end = page.find(kManEnd);
    // Marks in the wrong order are refused too, because the text between them is about to be
    // replaced.
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        fprintf(stderr, "vorn_docgen: %s lacks the parameter list's marks\n", page_path.c_str());
        return 1;
    }
    // The opening mark is written anew, while the closing one stays at the head of the text kept
    // after the list. The result still has both, so the next run can work on it.
    std::string list = std::string(kManBegin) + "\n";
    for (unsigned i = 0; i < vorn_param_count(); i++) {
        const vorn_param *p = vorn_param_at(i);
        vorn_param_info d;
        vorn_param_describe(p, &d);
        std::string indexes;
        // Each range gets a blank in front, so a parameter by port and group would read 1..16 1..8
        // after its name. .BR sets its arguments without a gap, and the blank inside the quotes is
        // what separates the name from the range.
        for (unsigned k = 0; k < d.index_count; k++)
            indexes += " " + std::to_string(d.index_first[k]) + ".." + std::to_string(d.index_last[k]);
        std::string takes = catalogue_text(p);
        // catalogue_text writes for Markdown, and its backticks would appear as plain characters
        // in a manual page.
        takes.erase(std::remove(takes.begin(), takes.end(), '`'), takes.end());
        list += ".TP\n" + (indexes.empty() ? ".B " + std::string(d.name) : ".BR " + std::string(d.name) + " \"" + roff(indexes) + "\"") +
                "\n" + roff(d.meaning) + "; takes " + roff(takes) + ".\n";
    }
    // The page goes to standard output and the file that was read stays as it is. Everything
    // outside the marks is passed on unchanged.
    fputs((page.substr(0, begin) + list + page.substr(end)).c_str(), stdout);
    return 0;
}

// ---- result codes -------------------------------------------------------------

const char *kResultCodesIntro = R"(# Result codes

<!-- Generated by vorn_docgen from U_ErrGetMsg's table and the comments of
     include/vorncfg/ring_stp.h and store.h (cmake --build build/host --target
     generated_docs); the test docs_generated fails when this file differs. -->

## Ring and spanning-tree calls

Every `U_Stp...` and `U_Erps...` call returns one of these codes as a
`uint32_t` (the meaning lies in the low 16 bits); `U_ErrGetMsg(code)` gives
the text, `U_ErrPrintMsg(code)` prints `Error #<code>: <text>`, and `vorncfg
erps` and `vorncfg stp` print it. Codes marked "callers' own" are never
returned by the library: they exist for the callers' own checks and texts.
Each call's comment in `ring_stp.h` names the codes it returns.

| Code | Name | Text (U_ErrGetMsg) | Note |
|---|---|---|---|
)";

// Ends with the head of the two-column table that result_codes fills from the comment in store.h.
const char *kStoreStatusIntro = R"(
## vorn_store_status()

Every parameter accessor, `read_from_flash`, `write_to_flash` and every
device-identity query that reads a device leaves its result in
`vorn_store_status()`, per thread like `errno`: read it right after the call
it is about. The values (errno codes, as `<errno.h>` names them):

| Value | Meaning |
|---|---|
)";

int result_codes(const std::string &include_dir)
{
    fputs(kResultCodesIntro, stdout);
    const std::string ring_stp = file_text(include_dir + "/ring_stp.h");
    // Captures the name, the decimal number and, if present, a trailing note. Only blanks and tabs
    // may stand before the note, so a comment on the next line is not taken for it. Without a note
    // the third group is empty and the cell shows a dash.
    const std::regex define(R"(#define (U_ERR_\w+) (\d+)[ \t]*(?:/\*\*< (.*?) \*/)?)");
    int rows = 0;
    for (auto it = std::sregex_iterator(ring_stp.begin(), ring_stp.end(), define); it != std::sregex_iterator();
         ++it, rows++) {
        // Inside this loop the variable hides the function code(), which is why the format below
        // writes the backticks itself.
        const unsigned code = static_cast<unsigned>(std::stoul((*it)[2].str()));
        printf("| %u | `%s` | %s | %s |\n", code, (*it)[1].str().c_str(),
               cell(U_ErrGetMsg(static_cast<uint16_t>(code))).c_str(), cell((*it)[3].str()).c_str());
    }
    fputs(kStoreStatusIntro, stdout);
    // The @retval lines of vorn_store_status's comment.
    const std::string store = file_text(include_dir + "/store.h");
    const size_t end = store.find("int vorn_store_status(void);");
    // Searches backwards from the declaration, so the comment taken is the nearest one above it.
    const size_t begin = store.rfind("/**", end);
    std::string comment = store.substr(begin + 3, store.find("*/", begin) - begin - 3);
    // The pattern below uses a dot, which does not match a line break, so a meaning that runs over
    // several lines has to be joined first.
    comment = std::regex_replace(comment, std::regex(R"(\s*\n\s*\*?\s*)"), " ");
    // Takes as little as it can up to the next @retval or the end. The lookahead does not consume
    // that @retval, so the next match can begin with it.
    const std::regex retval(R"(@retval (\S+) (.*?)(?= @retval|\s*$))");
    int values = 0;
    for (auto it = std::sregex_iterator(comment.begin(), comment.end(), retval); it != std::sregex_iterator();
         ++it, values++)
        printf("| %s | %s |\n", code((*it)[1].str()).c_str(), cell((*it)[2].str()).c_str());
    // This paragraph is no @retval line and would be lost. It is printed below the table, from
    // these words up to the first @retval.
    const size_t note = comment.find("Inside a batch");
    if (note != std::string::npos)
        printf("\n%s\n", comment.substr(note, comment.find(" @retval") - note).c_str());
    // A table without rows counts as a failure, so a header whose form no longer fits the patterns
    // stops the build instead of giving an empty document.
    return rows > 0 && values > 0 ? 0 : 1;
}

} // namespace
} // namespace vorn::docgen

// The document goes to standard output and messages to standard error, so the output can be
// redirected. The exit status is 0 for a complete document, 1 when a generator reports a failure
// and 2 for a wrong command line.
int main(int argc, char **argv)
{
    // INCLUDE_DIR is required here as in the usage text but is not passed on, since config_file
    // works from linked tables alone.
    if (argc == 3 && strcmp(argv[1], "config-file") == 0)
        return vorn::docgen::config_file();
    if (argc == 3 && strcmp(argv[1], "parameters") == 0)
        return vorn::docgen::parameters(argv[2]);
    if (argc == 3 && strcmp(argv[1], "result-codes") == 0)
        return vorn::docgen::result_codes(argv[2]);
    if (argc == 3 && strcmp(argv[1], "man-page") == 0)
        return vorn::docgen::man_page(argv[2]);
    fprintf(stderr, "usage: vorn_docgen config-file|parameters|result-codes INCLUDE_DIR\n"
                    "       vorn_docgen man-page MAN_PAGE\n");
    return 2;
}
