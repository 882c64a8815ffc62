#include "tools/config_check.h"

#include "config_text/item_access.h"
#include "config_text/rule_value.h"
#include "config_text/text_load.h"
#include "tools/value_text.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <utility>

namespace vorn::tool {
namespace {

using config_text::Form;

// Where the loader took each record from, and the line that stopped it.
struct LoadedLines {
    std::map<const void *, unsigned> line_of;
    unsigned stopped = 0;
    std::string stopped_text;
};

void note_line(unsigned line, const void *record, const char *text, void *ctx)
{
    LoadedLines &lines = *static_cast<LoadedLines *>(ctx);
    if (record != nullptr) {
        lines.line_of[record] = line;
        return;
    }
    lines.stopped = line;
    lines.stopped_text = printable_text(reinterpret_cast<const uint8_t *>(text), strlen(text));
    if (lines.stopped_text.size() > 60)
        lines.stopped_text = lines.stopped_text.substr(0, 60) + "...";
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

// Whether the import's own reading takes the value; empty when it does.
std::string parse_failure(const config_text::ItemAccess &row, const char *key, const char *value)
{
    if (row.form == Form::udp_group) {
        const config_text::ItemAccess *field = config_text::find_udp_field(key, true);
        return field == nullptr ? "" : parse_failure(*field, key, value);
    }
    if (row.form == Form::address) {
        unsigned char address[4];
        return row.set_field == nullptr || str2inet(value, address) == 1 ? "" : "not an IPv4 address";
    }
    unsigned n = 0;
    switch (config_text::read_item_value(row, value, n)) {
    case config_text::Refusal::none: return "";
    case config_text::Refusal::number:
        return "not a number " + std::to_string(row.min) + ".." + std::to_string(row.max);
    case config_text::Refusal::hex_byte: return "not a hexadecimal byte 0x00..0xff";
    case config_text::Refusal::choice: break;
    }
    std::string words;
    for (unsigned i = 0; i < row.choices->count; i++)
        words += (i ? ", " : "") + std::string(row.choices->texts[i]);
    if (row.choices->decimal_fallback)
        words += ", or a number 0.." + std::to_string(row.max);
    return "not one of " + words;
}

// Why the import passes over an item of a section it reads, or empty when
// it writes it.
std::string ignored_reason(const config_text::SectionAccess &s, const char *section, const char *key)
{
    const config_text::ItemAccess *row = config_text::find_item_access(s, key, true);
    if (row == nullptr)
        return findItemIndex(section, key) >= 0 ? "no store behind it on this unit" : "unknown key";
    if (row->form == Form::udp_group && config_text::find_udp_field(key, true) == nullptr)
        return "unknown key";
    bool writes = row->set_number != nullptr || row->set_field != nullptr || row->form == Form::daylight ||
                  row->form == Form::udp_group;
    return writes ? "" : "not changeable";
}

void refuse(FileCheck &out, const std::string &section, const std::string &key, unsigned line,
            const std::string &why)
{
    out.refused.push_back({section, key, line, why});
}

} // namespace

std::string part_text(const FilePart &p)
{
    std::string out = p.line ? "line " + std::to_string(p.line) + ": " : "";
    if (!p.section.empty())
        out += "[" + p.section + "]" + (p.key.empty() ? "" : " " + p.key) + ": ";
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
    struct stat st;
    if (stat(path, &st) != 0) {
        out.unreadable = strerror(errno);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        refuse(out, "", "", 0, "not a regular file");
        return;
    }
    // A file the loader cannot open would read as an empty one.
    int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        out.unreadable = strerror(errno);
        return;
    }
    close(fd);
    LoadedLines lines;
    out.chain = config_text::load_file(path, note_line, &lines);
    if (lines.stopped != 0) {
        refuse(out, "", "", lines.stopped,
               "'" + lines.stopped_text + "' is not a [section] or key=value line the loader takes (or too long); "
               "the file is read no further");
        return;
    }
    if (out.chain == nullptr) {
        refuse(out, "", "", 0, "no section and no item: not a configuration file");
        return;
    }
    std::map<const void *, unsigned> &line_of = lines.line_of;
    Section *first = rewindSection(out.chain);
    const char *start_name = data_list[0].section;
    Section *start = nullptr;
    for (Section *s = first; s != nullptr && start == nullptr; s = s->next)
        if (strcmp(s->name, start_name) == 0)
            start = s;
    if (start == nullptr) {
        refuse(out, start_name, "", 0, "missing: the import starts at this section");
        return;
    }
    out.whole = true;

    // The last of each section/key pair is what the import leaves stored.
    std::map<std::pair<std::string, std::string>, Item *> last;
    for (Section *s = start; s != nullptr; s = s->next)
        for (Item *i = s->items; i != nullptr; i = i->next)
            last[{s->name, i->key}] = i;

    // The rule table: every row's item present and each enabled value
    // within its rule, for the sections the import writes. The rest (ERPS
    // and STP, which no exported file holds, and the sections with no store
    // behind them on this unit) the import passes over.
    size_t missing = 0;
    std::set<const Item *> by_rule; // refused once is enough
    for (size_t r = 0; r < sizeof data_list / sizeof data_list[0] && data_list[r].id != nullptr; r++) {
        const ItemRule &row = data_list[r];
        if (config_text::find_section_access(row.section) == nullptr)
            continue;
        auto at = last.find({row.section, row.item});
        if (at == last.end()) {
            if (missing++ < 5)
                refuse(out, row.section, row.item, 0, "missing");
            continue;
        }
        int enabled = chkItemEnable(out.chain, row.pred, row.enable);
        if (enabled == 0)
            continue;
        std::string why = enabled < 0 ? "its enabling item is missing" : rule_failure(row, at->second->value);
        if (!why.empty()) {
            refuse(out, row.section, row.item, line_of[at->second],
                   std::string(at->second->value) + " is " + why);
            by_rule.insert(at->second);
        }
    }
    if (missing > 5)
        refuse(out, "", "", 0, std::to_string(missing - 5) + " more items missing (is the file cut short?)");

    // The items the import's own walk reaches: the others are off by the
    // file's own settings. One walk, so the check stays linear in the file.
    std::set<const Item *> enabled_items;
    vorn_import_walk(out.chain, [](const char *, Item *item, void *ctx) {
        static_cast<std::set<const Item *> *>(ctx)->insert(item);
        return 1;
    }, &enabled_items);

    // What the import does with each part of the file.
    for (Section *s = first; s != start; s = s->next)
        out.ignored.push_back({s->name, "", line_of[s], "before [" + std::string(start_name) +
                               "], where the import starts (device information, not changeable)"});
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
        for (Item *i = s->items; i != nullptr; i = i->next) {
            int row = findItemIndex(s->name, i->key);
            if (row >= 0 && enabled_items.count(i) == 0)
                continue; // off by the file's own settings: not written
            std::string why = ignored_reason(*access, s->name, i->key);
            if (!why.empty()) {
                out.ignored.push_back({s->name, i->key, line_of[i], why});
                continue;
            }
            if (by_rule.count(i) != 0)
                continue;
            const config_text::ItemAccess *item = config_text::find_item_access(*access, i->key, true);
            std::string bad = parse_failure(*item, i->key, i->value);
            if (!bad.empty()) {
                refuse(out, s->name, i->key, line_of[i], std::string(i->value) + " is " + bad);
                continue;
            }
            if (last[{s->name, i->key}] == i) {
                out.writes.push_back(i);
                out.write_sections.push_back(s->name);
            }
        }
    }
}

} // namespace vorn::tool
