#include "tools/config_check.h"

#include "config_text/item_access.h"
#include "tools/value_text.h"
#include "base/number_text.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <utility>

namespace vorn::tool {
namespace {

using config_text::Form;

constexpr const char kBom[] = "\xEF\xBB\xBF";

// The line numbers of the lines the loader turns into a section or an item,
// in order: every line but blank ones and comments (a line's first
// character CR, LF or '#').
bool record_lines(const char *path, std::vector<unsigned> &lines, std::vector<std::string> &texts,
                  std::string &why)
{
    FILE *f = fopen(path, "r");
    if (f == nullptr) {
        why = strerror(errno);
        return false;
    }
    char *line = nullptr;
    size_t size = 0;
    ssize_t n;
    unsigned number = 0;
    while ((n = getline(&line, &size, f)) > 0) {
        number++;
        const char *text = line;
        if (number == 1 && strncmp(text, kBom, 3) == 0)
            text += 3;
        if (*text == '\r' || *text == '\n' || *text == '#' || (text != line && *text == '\0'))
            continue;
        lines.push_back(number);
        size_t len = static_cast<size_t>(n - (text - line));
        while (len > 0 && (text[len - 1] == '\n' || text[len - 1] == '\r'))
            len--;
        std::string shown = printable_text(reinterpret_cast<const uint8_t *>(text), len);
        if (shown.size() > 60)
            shown = shown.substr(0, 60) + "...";
        texts.push_back(shown);
    }
    free(line);
    fclose(f);
    return true;
}

bool address_shape(const char *value)
{
    // The rule table's address test is the library's; it logs a refusal,
    // which is the message the user wants here too.
    unsigned char a[4];
    return str2inet(value, a) == 1;
}

bool digits(const char *s) { return vorn::base::all_decimal_digits(s); }

uint64_t number_of(const char *s)
{
    return vorn::base::read_decimal(s, 1000000000000ULL);
}

// The rule of one data_list row against its value; empty when it passes.
std::string rule_failure(const ItemRule &row, const char *value)
{
    if (row.isip[0] == '1')
        return address_shape(value) ? "" : "not an IPv4 address";
    if (row.max[0] == 'x')
        return isxDigit(value) ? "" : "not a 0x12AB hexadecimal value";
    if (digits(row.max) && number_of(row.max) > 0 && value[0] != '\0') {
        uint64_t v = number_of(value);
        if (!digits(value) || v < number_of(row.min) || v > number_of(row.max))
            return std::string("outside ") + row.min + ".." + row.max;
    }
    return "";
}

// Whether the import's own parsing takes the value; empty when it does.
std::string parse_failure(const config_text::ItemAccess &row, const char *key, const char *value)
{
    switch (row.form) {
    case Form::choice: {
        unsigned n;
        if (config_text::choice_number(*row.choices, value, n))
            return "";
        std::string words;
        for (unsigned i = 0; i < row.choices->count; i++)
            words += (i ? ", " : "") + std::string(row.choices->texts[i]);
        return "not one of " + words;
    }
    case Form::address: return row.set_field == nullptr || address_shape(value) ? "" : "not an IPv4 address";
    case Form::udp_group: {
        const config_text::ItemAccess *field = config_text::find_udp_field(key, true);
        return field == nullptr ? "" : parse_failure(*field, key, value);
    }
    default: return "";
    }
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
    std::vector<unsigned> lines;
    std::vector<std::string> texts;
    if (!record_lines(path, lines, texts, out.unreadable))
        return;
    if (lines.empty()) {
        refuse(out, "", "", 0, "no section and no item: not a configuration file");
        return;
    }
    out.chain = loadFromFile(path);
    Section *first = out.chain ? rewindSection(out.chain) : nullptr;
    // Each record of the chain, in file order, with its line.
    std::map<const void *, unsigned> line_of;
    size_t record = 0;
    for (Section *s = first; s != nullptr; s = s->next) {
        if (record < lines.size())
            line_of[s] = lines[record];
        record++;
        for (Item *i = s->items; i != nullptr; i = i->next) {
            if (record < lines.size())
                line_of[i] = lines[record];
            record++;
        }
    }
    if (record < lines.size()) {
        // The loader stopped here: what follows was never read.
        refuse(out, "", "", lines[record],
               "'" + texts[record] + "' is not a [section] or key=value line the loader takes (or too long); "
               "the file is read no further");
        return;
    }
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
        if (!why.empty())
            refuse(out, row.section, row.item, line_of[at->second],
                   std::string(at->second->value) + " is " + why);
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
