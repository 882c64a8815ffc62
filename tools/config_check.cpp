#include "tools/config_check.h"

#include "config_text/item_access.h"
#include "config_text/rule_value.h"
#include "config_text/text_load.h"
#include "tools/value_text.h"

#include <ctype.h>
#include <errno.h>
#include <string.h>

#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace vorn::tool {
namespace {

using config_text::Form;
using config_text::ItemAccess;
using config_text::ItemTarget;
using config_text::LoadFailure;

// Where the loader took each record from, and the line that stopped it.
struct LoadedLines {
    std::map<const void *, unsigned> line_of;
    unsigned stopped = 0;
    std::string stopped_text;
};

void note_line(unsigned line, const void *record, const char *text, size_t size, void *ctx)
{
    LoadedLines &lines = *static_cast<LoadedLines *>(ctx);
    if (record != nullptr) {
        lines.line_of[record] = line;
        return;
    }
    lines.stopped = line;
    lines.stopped_text = quoted_bytes(text, size, 60);
}

// The library's rule for one data_list row against its value; empty when it
// passes. An address is read through str2inet, whose logged refusal is the
// message the user wants here too.
std::string rule_failure(const ItemRule &row, const char *value)
{
    unsigned char address[4];
    switch (config_text::rule_failure(row, value)) {
    case config_text::RuleFailure::none: return "";
    case config_text::RuleFailure::address: str2inet(value, address); return "not an IPv4 address";
    case config_text::RuleFailure::hex: return "not a 0x12AB hexadecimal value";
    case config_text::RuleFailure::range: break;
    }
    return std::string("outside ") + row.min + ".." + row.max;
}

bool hex_digits(const char *text, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (!isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return text[n] == '\0';
}

// Whether the import's own reading takes the value into the field, and the
// field holds it; empty when it does.
std::string parse_failure(const ItemAccess &field, const char *value)
{
    switch (field.form) {
    case Form::address: {
        unsigned char address[4];
        return str2inet(value, address) == 1 ? "" : "not an IPv4 address";
    }
    case Form::text: {
        size_t n = strlen(value);
        return n <= field.width ? ""
                                : "a text of " + std::to_string(n) + " characters; the field holds at most " +
                                      std::to_string(field.width);
    }
    case Form::delimiter:
        // The import reads any other text as some other record.
        return value[0] == '\0' || (strncmp(value, "0x", 2) == 0 && (hex_digits(value + 2, 2) || hex_digits(value + 2, 4)))
                   ? ""
                   : "not a delimiter: empty, 0x0d or 0x0d0a";
    default: break;
    }
    unsigned n = 0;
    switch (config_text::read_item_value(field, value, n)) {
    case config_text::Refusal::none: return "";
    case config_text::Refusal::number:
        return "not a number " + std::to_string(field.min) + ".." + std::to_string(field.max);
    case config_text::Refusal::hex_byte: return "not a hexadecimal byte 0x00..0xff";
    case config_text::Refusal::choice: break;
    }
    std::string words;
    for (unsigned i = 0; i < field.choices->count; i++)
        words += (i ? ", " : "") + std::string(field.choices->texts[i]);
    if (field.choices->decimal_fallback)
        words += ", or a number 0.." + std::to_string(field.max);
    return "not one of " + words;
}

// Why the import passes over an item of a section it reads, or empty when
// it writes it.
std::string ignored_reason(const config_text::SectionAccess &s, const char *section, const char *key)
{
    const ItemAccess *row = config_text::find_item_access(s, key, true);
    if (row == nullptr)
        return findItemIndex(section, key) >= 0 ? "no store behind it on this unit" : "unknown key";
    ItemTarget t;
    if (config_text::import_target(section, key, t))
        return config_text::target_stored(t) ? "" : "no such entry on this unit: the import stores nothing of it";
    return row->form == Form::udp_group && config_text::find_udp_field(key, true) == nullptr ? "unknown key"
                                                                                            : "not changeable";
}

void refuse(FileCheck &out, const std::string &section, const std::string &key, unsigned line,
            const std::string &why)
{
    out.refused.push_back({section, key, line, why});
}

// The rule table's row of a section and key, or -1: one lookup each, so that
// a large file costs no scan of the table per item.
class RuleRows {
public:
    RuleRows()
    {
        for (size_t r = 0; r < sizeof data_list / sizeof data_list[0] && data_list[r].id != nullptr; r++)
            rows_.emplace(std::make_pair(std::string(data_list[r].section), std::string(data_list[r].item)),
                          static_cast<int>(r));
    }
    int find(const char *section, const char *key) const
    {
        auto at = rows_.find({section, key});
        return at == rows_.end() ? -1 : at->second;
    }

private:
    std::map<std::pair<std::string, std::string>, int> rows_;
};

} // namespace

std::string quoted_bytes(const char *bytes, size_t size, size_t max)
{
    std::string out = printable_text(reinterpret_cast<const uint8_t *>(bytes), size < max ? size : max);
    return size > max ? out + "..." : out;
}

std::string quoted(const char *text, size_t max) { return quoted_bytes(text, strlen(text), max); }

std::string part_text(const FilePart &p)
{
    std::string out = p.line ? "line " + std::to_string(p.line) + ": " : "";
    if (!p.section.empty())
        out += "[" + quoted(p.section.c_str()) + "]" + (p.key.empty() ? "" : " " + quoted(p.key.c_str())) + ": ";
    return out + p.reason;
}

std::string parts_json(const std::vector<FilePart> &parts)
{
    std::string out;
    for (const FilePart &p : parts)
        out += std::string(out.empty() ? "" : ",") + "{\"line\":" + std::to_string(p.line) +
               ",\"section\":" + json_string(p.section) + ",\"key\":" + json_string(p.key) +
               ",\"reason\":" + json_string(p.reason) + "}";
    return "[" + out + "]";
}

void check_file(const char *path, FileCheck &out)
{
    // The loader's one open, fstat and bounds come before anything is read.
    LoadedLines lines;
    config_text::LoadOutcome load;
    out.chain = config_text::load_file(path, note_line, &lines, &load);
    switch (load.failure) {
    case LoadFailure::none: break;
    case LoadFailure::open: out.unreadable = strerror(load.error); return;
    case LoadFailure::not_regular: out.unreadable = "not a regular file (a FIFO, a device or a directory)"; return;
    case LoadFailure::memory: out.unreadable = strerror(ENOMEM); return;
    case LoadFailure::too_large:
        refuse(out, "", "", 0, "larger than " + std::to_string(load.bound) +
                                   " bytes, the most a configuration file may hold; not read");
        return;
    case LoadFailure::too_many:
        refuse(out, "", "", 0, "more than " + std::to_string(load.bound) +
                                   " sections and items, the most a configuration file may hold; not loaded");
        return;
    }
    if (lines.stopped != 0) {
        refuse(out, "", "", lines.stopped,
               "'" + lines.stopped_text + "' is not a [section] or key=value line the loader takes (too long, or "
               "holding a NUL byte?); the file is read no further");
        return;
    }
    if (out.chain == nullptr) {
        refuse(out, "", "", 0, "no section and no item: not a configuration file");
        return;
    }
    std::map<const void *, unsigned> &line_of = lines.line_of;
    Section *first = rewindSection(out.chain);
    const char *start_name = data_list[0].section;
    Section *start = first;
    while (start != nullptr && strcmp(start->name, start_name) != 0)
        start = start->next;
    if (start == nullptr) {
        refuse(out, start_name, "", 0, "missing: the import starts at this section");
        return;
    }
    out.whole = true;

    // Every row's item, for the sections the import writes, from the start
    // on, where the import's enable decisions look them up. The rest (ERPS
    // and STP, which no exported file holds, and the sections with no store
    // behind them on this unit) the import passes over.
    std::set<std::pair<std::string, std::string>> present;
    for (Section *s = start; s != nullptr; s = s->next)
        for (Item *i = s->items; i != nullptr; i = i->next)
            present.insert({s->name, i->key});
    size_t missing = 0;
    for (size_t r = 0; r < sizeof data_list / sizeof data_list[0] && data_list[r].id != nullptr; r++) {
        const ItemRule &row = data_list[r];
        if (config_text::find_section_access(row.section) == nullptr || present.count({row.section, row.item}) != 0)
            continue;
        if (missing++ < 5)
            refuse(out, row.section, row.item, 0, "missing");
    }
    if (missing > 5)
        refuse(out, "", "", 0, std::to_string(missing - 5) + " more items missing (is the file cut short?)");

    // The items the import's own walk reaches: the others are off by the
    // file's own settings. One walk, so the check stays linear in the file.
    std::set<const Item *> walked;
    int walked_whole = vorn_import_walk(out.chain, [](const char *, Item *item, void *ctx) {
        static_cast<std::set<const Item *> *>(ctx)->insert(item);
        return 1;
    }, &walked);
    if (walked_whole == 0 && missing == 0)
        refuse(out, "", "", 0, "an item's enabling item cannot be read: the import would stop there");

    // What the import does with each part of the file, and each value it
    // writes held to the rule of the port and item it reaches.
    for (Section *s = first; s != start; s = s->next)
        out.ignored.push_back({s->name, "", line_of[s], "before [" + std::string(start_name) +
                               "], where the import starts (device information, not changeable)"});
    const RuleRows rules;
    // What an item writes: a parameter (which two rows may share) or a
    // row's own store, at a port and index.
    using Target = std::tuple<const void *, unsigned, unsigned>;
    std::vector<Target> targets;
    std::map<Target, size_t> last_of_target;
    for (Section *s = start; s != nullptr; s = s->next) {
        const config_text::SectionAccess *access = config_text::find_section_access(s->name);
        if (access == nullptr) {
            // The stored ring and tree settings are the tool's set, not the import's.
            bool protocol = strcmp(s->name, "ERPS") == 0 || strcmp(s->name, "STP") == 0;
            out.ignored.push_back({s->name, "", line_of[s],
                                   protocol ? "the import does not write it (vorncfg set writes its items)"
                                            : "no store behind it on this unit"});
            continue;
        }
        if (!config_text::section_stored(*access, s->name)) {
            out.ignored.push_back({s->name, "", line_of[s], "no such port on this unit: the import stores nothing of it"});
            continue;
        }
        for (Item *i = s->items; i != nullptr; i = i->next) {
            if (walked.count(i) == 0)
                continue; // off by the file's own settings: not written
            std::string why = ignored_reason(*access, s->name, i->key);
            if (!why.empty()) {
                out.ignored.push_back({s->name, i->key, line_of[i], why});
                continue;
            }
            ItemTarget t;
            config_text::import_target(s->name, i->key, t);
            std::string bad = parse_failure(*t.field, i->value);
            char rule_section[64], rule_key[64];
            config_text::target_names(t, rule_section, rule_key);
            int rule = rules.find(rule_section, rule_key);
            if (bad.empty() && rule >= 0) {
                bad = rule_failure(data_list[rule], i->value);
                if (!bad.empty() && (strcmp(rule_section, s->name) != 0 || strcmp(rule_key, i->key) != 0))
                    bad += std::string(" (the rule of [") + rule_section + "] " + rule_key + ", which it is written to)";
            }
            if (!bad.empty()) {
                refuse(out, s->name, i->key, line_of[i], quoted(i->value) + " is " + bad);
                continue;
            }
            Target target{t.field->param != nullptr ? t.field->param : t.field, t.port, t.index};
            last_of_target[target] = out.writes.size();
            out.writes.push_back({s->name, i, t, false});
            targets.push_back(target);
        }
    }
    for (size_t n = 0; n < out.writes.size(); n++)
        out.writes[n].kept = last_of_target[targets[n]] == n;
}

} // namespace vorn::tool
