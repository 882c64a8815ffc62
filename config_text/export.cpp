// Export of the whole configuration: a chain laid out from the rule tables,
// every value rendered from its accessor, written as one text file.
#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include "abi/export.h"
#include "config_text/export_file.h"
#include "config_text/item_access.h"
#include "config_text/report.h"
#include "config_text/rule_table.h"
#include "config_text/text_copy.h"
#include "store/composite.h"
#include "base/log.h"
#include "base/regular_file.h"

#include <fcntl.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

using namespace vorn::config_text;
using vorn::base::kLogError;
using vorn::base::log_message;

namespace {

constexpr size_t kValueSize = sizeof(Item{}.value);
constexpr size_t kReserveRows = sizeof data_list_reserve / sizeof data_list_reserve[0];
constexpr const char *kDumpPath = "/eeprom_dump";

// The identity written under "Check ID" for a model name, first match wins.
struct ModelIdentity {
    const char *model;
    size_t compared;
    const char *identity;
};

constexpr ModelIdentity kModelIdentities[] = {
    {"TK3216", 6, "PN610201"},
    {"TK3304", 6, "PN610202"},
    {"TK3316B", 7, "PN610207"},
    {"TK3316", 6, "PN610203"},
    {"TM3304", 6, "PN610206"},
    {"TM3316", 6, "PN610205"},
};

void render_identity(char *out)
{
    char model[16 + 1] = {};
    get_model_name(model);
    for (const ModelIdentity &m : kModelIdentities)
        if (strncmp(model, m.model, m.compared) == 0) {
            copy_text(out, kValueSize, m.identity);
            return;
        }
}

// The first line of the rule file without its line end; empty when there is
// no file (daylight saving off).
void render_daylight(char *out)
{
    out[0] = '\0';
    // Never through a link planted at the rule file's name.
    FILE *f = vorn::base::fopen_regular(VORN_TZ_RULE_FILE, O_RDONLY, 0, "r", vorn::base::Links::refuse);
    if (f == nullptr)
        return;
    char line[50];
    if (fgets(line, sizeof line, f) != nullptr) {
        size_t n = strlen(line);
        if (n > 0)
            line[n - 1] = '\0';
        copy_text(out, kValueSize, line);
    }
    fclose(f);
}

// The texts of numbers, as "%u", "%02x" and "%02X" print them, written
// straight into the value: one export renders some 1,300 of them.
char *put_decimal(char *at, unsigned n)
{
    char digits[10];
    int count = 0;
    do
        digits[count++] = static_cast<char>('0' + n % 10);
    while ((n /= 10) != 0);
    while (count > 0)
        *at++ = digits[--count];
    *at = '\0';
    return at;
}

char *put_hex_byte(char *at, unsigned byte, bool upper)
{
    const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    *at++ = digits[(byte >> 4) & 0xF];
    *at++ = digits[byte & 0xF];
    *at = '\0';
    return at;
}

// "0x" and each byte as two lower-case hexadecimal digits.
void render_hex(char *out, const uint8_t *bytes, size_t n)
{
    char *at = out;
    *at++ = '0';
    *at++ = 'x';
    for (size_t i = 0; i < n; i++)
        at = put_hex_byte(at, bytes[i], false);
}

// The bytes as decimal numbers with `separator` between them.
void render_bytes(char *out, const uint8_t *bytes, size_t n, char separator)
{
    char *at = out;
    for (size_t i = 0; i < n; i++) {
        if (i > 0)
            *at++ = separator;
        at = put_decimal(at, bytes[i]);
    }
}

void render_address(const uint8_t a[4], char *out) { render_bytes(out, a, 4, '.'); }

// Renders one item into out (the item's value field). 0 when the stored
// value has no text; an item without a getter leaves out unchanged.
int render(const ItemAccess &row, unsigned port, unsigned index, const char *key, char *out)
{
    switch (row.form) {
    case Form::number:
    case Form::choice:
    case Form::hex_byte: {
        if (row.get_number == nullptr)
            return 1;
        unsigned n = row.get_number(port, index);
        const uint8_t low = static_cast<uint8_t>(n & 0xFFu);
        if (row.form == Form::number)
            put_decimal(out, n);
        else if (row.form == Form::hex_byte)
            render_hex(out, &low, 1);
        else if (!choice_text(*row.choices, n, out, kValueSize))
            return 0;
        return 1;
    }
    case Form::text: {
        if (row.get_field == nullptr)
            return 1;
        // A field that fills its width has no terminator of its own.
        char field[kValueSize] = {};
        row.get_field(port, index, field);
        field[row.width] = '\0';
        copy_text(out, kValueSize, field);
        return 1;
    }
    case Form::address:
    case Form::lax_address: {
        if (row.get_field == nullptr)
            return 1;
        uint8_t a[4] = {};
        row.get_field(port, index, a);
        render_address(a, out);
        return 1;
    }
    case Form::delimiter: {
        uint8_t r[4] = {};
        row.get_field(port, index, r);
        if (r[0] == 0)
            out[0] = '\0';
        else if (r[0] == 1 || r[0] == 2)
            render_hex(out, r + 1, r[0]);
        else
            return 0;
        return 1;
    }
    case Form::mac: {
        uint8_t m[6] = {};
        row.get_field(port, index, m);
        char *at = out;
        for (size_t i = 0; i < sizeof m; i++) {
            if (i > 0)
                *at++ = ':';
            at = put_hex_byte(at, m[i], true);
        }
        return 1;
    }
    case Form::version: {
        uint8_t v[2] = {};
        row.get_field(port, index, v);
        render_bytes(out, v, 2, '.');
        return 1;
    }
    case Form::identity: render_identity(out); return 1;
    case Form::daylight: render_daylight(out); return 1;
    case Form::udp_group: {
        const ItemAccess *field = find_udp_field(key, false);
        return field == nullptr ? 1 : render(*field, port, index, key, out);
    }
    }
    return 1;
}

// A chain of empty items laid out from rule rows, or null (nothing is kept)
// when a record cannot be allocated. Returns the last section.
Section *chain_from_rules(const ItemRule *rows, size_t max_rows, bool settings)
{
    Section *last = nullptr;
    for (size_t i = 0; i < max_rows && rows[i].id != nullptr; i++) {
        const ItemRule &r = rows[i];
        // The ring and spanning-tree settings are kept out of the file.
        if (settings && (strcmp(r.section, "ERPS") == 0 || strcmp(r.section, "STP") == 0))
            continue;
        if (last == nullptr || strcmp(last->name, r.section) != 0) {
            Section *s = createSection(r.section, nullptr, last);
            if (s == nullptr) {
                freeSectionChain(last);
                return nullptr;
            }
            last = s;
        }
        Item *item = createItem(r.item, "", nullptr);
        if (item == nullptr) {
            freeSectionChain(last);
            return nullptr;
        }
        addItem(last, item);
    }
    return last;
}

// Fills every value of the chain from sect on: 1 when every item got its
// value, 0 at the first that did not (and for a chain without items). A store
// that could not be read stops it too: its getter gave zeros, not the value,
// and a file of them imported back would reset the unit.
int eeprom_export_data(Section *sect)
{
    // The first failed read stops the walk, so the status stays 0 until one.
    vorn::store::FirstFailure failure;
    int result = 0;
    for (Section *s = sect; s != nullptr; s = s->next)
        for (Item *item = s->items; item != nullptr; item = item->next) {
            result = eeprom_export_data_read(s->name, item->key, item->value);
            if (result == 0 || failure.note() != 0) {
                vorn::base::log_message(vorn::base::kLogError, "eeprom_export_data():: cannot get value of section[%s]:item[%s]\n",
                            s->name, item->key);
                return 0;
            }
        }
    return result;
}

} // namespace

VORN_EXPORT int eeprom_export_data_read(const char *section, const char *key, char *out)
{
    if (section == nullptr || key == nullptr || out == nullptr)
        return 0;
    const SectionAccess *s = find_section_access(section);
    if (s == nullptr)
        return 1;
    const ItemAccess *row = find_item_access(*s, key, false);
    if (row == nullptr)
        return 1;
    return render(*row, section_port(*s, section), item_index(*row, key), key, out);
}

VORN_EXPORT int eeprom_export(const char *path)
{
    vorn::config_text::ensure_rule_tables();
    Section *info = chain_from_rules(data_list_reserve, kReserveRows, false);
    if (info == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "eeprom_export():: cannot create section from data_list_reserve!!\n");
        return 1;
    }
    Section *settings = chain_from_rules(data_list, kRuleRows, true);
    if (settings == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "eeprom_export():: cannot create section from array data_list[][]!!\n");
        freeSectionChain(info);
        return 1;
    }
    Section *chain = mergeSection(info, settings);
    if (chain == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "eeprom_export():: cannot merge section!!\n");
        freeSectionChain(info);
        freeSectionChain(settings);
        return 1;
    }
    int filled;
    {
        // One snapshot of the stores for every value of the file, even while
        // another program writes, and one wait for a store that is missing.
        vorn::store::ReadSnapshot snapshot;
        vorn::store::SharedDeadline deadline;
        filled = eeprom_export_data(chain);
    }
    if (filled == 0) {
        freeSectionChain(chain);
        return 1;
    }
    int saved = save_whole_file(chain, path, SaveKind::exported);
    freeSectionChain(chain);
    if (saved == 0) {
        vorn::base::log_message(vorn::base::kLogError, "eeprom_export():: cannot save file!!\n");
        return 1;
    }
    return saved;
}

VORN_EXPORT int eeprom_dump(void)
{
    (void)eeprom_export(kDumpPath);
    FILE *f = vorn::base::fopen_regular(kDumpPath, O_RDONLY, 0, "r", vorn::base::Links::follow);
    if (f == nullptr)
        return print_error("eeprom_dump():: cannot open /eeprom_dump.");
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0)
        size = ftell(f);
    void *buffer = size >= 0 ? malloc(static_cast<size_t>(size) + 1) : nullptr;
    if (buffer == nullptr)
        print_error("eeprom_dump():: cannot allocate memory.");
    free(buffer);
    return fclose(f);
}

VORN_EXPORT void eeprom_printf(void) {}
