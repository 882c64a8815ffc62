// Import of a configuration text file: load, validate (findings are only
// logged), then write every enabled item from the DNS section on through its
// setter, stopping at the first rejected value.
#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include "abi/export.h"
#include "config_text/chain_values.h"
#include "config_text/item_access.h"
#include "config_text/rule_table.h"
#include "config_text/text_copy.h"
#include "config_text/time_zone.h"
#include "store/composite.h"
#include "store/store_status.h"
#include "base/log.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

using namespace vorn::config_text;
using vorn::base::kLogError;
using vorn::base::log_message;

namespace {

constexpr size_t kNameSize = sizeof(Section{}.name);
constexpr size_t kKeySize = sizeof(Item{}.key);
constexpr size_t kValueSize = sizeof(Item{}.value);

// Parses value into the item's setter. 1 when stored or not an item the
// import writes, 0 when the value is rejected (nothing stored).
int store(const ItemAccess &row, unsigned port, unsigned index, const char *key, const char *value)
{
    if (row.echo != nullptr)
        log_message(vorn::base::kLogDebug, row.echo, value);
    switch (row.form) {
    case Form::number:
    case Form::hex_byte:
    case Form::choice: {
        // A value the field cannot hold is refused, never cut to fit.
        unsigned n = 0;
        if (row.set_number == nullptr)
            return 1;
        if (read_item_value(row, value, n) != Refusal::none)
            return 0;
        row.set_number(port, index, n);
        return 1;
    }
    case Form::text:
        // value is a zero-filled buffer of 128 bytes: the setter takes its
        // field's width (at most 64) from it.
        if (row.set_field != nullptr)
            row.set_field(port, index, value);
        return 1;
    case Form::address:
    case Form::lax_address: {
        if (row.set_field == nullptr)
            return 1;
        uint8_t a[4];
        if (!str2inet(value, a))
            return row.form == Form::lax_address ? 1 : 0;
        row.set_field(port, index, a);
        return 1;
    }
    case Form::delimiter: {
        uint8_t record[4];
        delimiter_record(value, record);
        row.set_field(port, index, record);
        return 1;
    }
    case Form::daylight:
        // The item counts as written, as a daylight-saving rule always has;
        // a time-zone file that could not be written is a store that failed.
        // Inside the import's batch the files land with its image.
        vorn::store::set_status(import_daylight_saving(value, vorn::store::file_with_image));
        return 1;
    case Form::udp_group: {
        const ItemAccess *field = find_udp_field(key, true);
        return field == nullptr ? 1 : store(*field, port, index, key, value);
    }
    case Form::mac:
    case Form::version:
    case Form::identity: return 1; // device information is exported only
    }
    return 1;
}

// A store that could not be written (the EEPROM missing, say) stops the
// import as a rejected value does; a refused index opened nothing and, as
// ever, is passed over.
bool store_failed()
{
    int code = vorn_store_status();
    return code != 0 && code != ERANGE;
}

bool in_chain(Section *chain, const Item *item)
{
    for (Section *s = rewindSection(chain); s != nullptr; s = s->next)
        for (const Item *i = s->items; i != nullptr; i = i->next)
            if (i == item)
                return true;
    return false;
}

bool row_is(size_t row, const char *section, const char *key)
{
    return row < kRuleRowsFilled && data_list[row].id != nullptr && strcmp(data_list[row].section, section) == 0 &&
           strcmp(data_list[row].item, key) == 0;
}

// The import's walk: every item from the DNS section on that the chain's own
// values enable, in order. visit(section, item, name, key, value) gets the
// item and bounded copies of its texts and returns false to stop. Returns 1
// when every item was visited (also without a DNS section), 0 when visit
// stopped the walk or a predecessor rule is broken (logged for caller). Linear in the chain: each
// predecessor is looked up once, and an item's rule row is found from the
// previous item's.
template <typename Visit> int walk_import(Section *sect, const char *caller, Visit &&visit)
{
    Section *start = findSection(sect, data_list[0].section);
    if (start == nullptr)
        return 1;
    // Where a section and key repeat, every copy is written in file order,
    // so the last is what stays stored; the enable decisions read that same
    // last value, so a repeated section is read as one.
    ChainValues values(sect, start);
    size_t next_row = 0;
    for (Section *s = start; s != nullptr; s = s->next) {
        for (Item *item = s->items; item != nullptr; item = item->next) {
            char name[kNameSize], key[kKeySize], value[kValueSize];
            copy_text(name, sizeof name, s->name);
            copy_text(key, sizeof key, item->key);
            copy_text(value, sizeof value, item->value);
            // Items of an exported file follow the table: the next row is
            // almost always the one, else the same row again.
            int row = row_is(next_row, name, key)                      ? static_cast<int>(next_row)
                      : next_row > 0 && row_is(next_row - 1, name, key) ? static_cast<int>(next_row - 1)
                                                                         : findItemIndex(name, key);
            int enabled = 1;
            if (row >= 0) {
                enabled = check_enable(values, data_list[row].pred, data_list[row].enable);
                next_row = static_cast<size_t>(row) + 1;
            }
            if (enabled < 0) {
                vorn::base::log_message(vorn::base::kLogError, "%s():: chkItemEnable has an error!!\n", caller);
                return 0;
            }
            if (enabled != 0 && !visit(s, item, name, key, value))
                return 0;
        }
    }
    return 1;
}

} // namespace

VORN_EXPORT int eeprom_import_write_data(const char *section, const char *key, char *value)
{
    vorn::config_text::ensure_rule_tables();
    if (section == nullptr || key == nullptr || value == nullptr)
        return 0;
    // Working copies: the setters read whole fields, which may be longer than
    // the caller's text.
    char sect[kNameSize] = {};
    char k[kKeySize] = {};
    char v[kValueSize] = {};
    copy_text(sect, sizeof sect, section);
    copy_text(k, sizeof k, key);
    copy_text(v, sizeof v, value);
    const SectionAccess *s = find_section_access(sect);
    if (s == nullptr)
        return 1;
    const ItemAccess *row = find_item_access(*s, k, true);
    if (row == nullptr)
        return 1;
    vorn::store::FirstFailure failure; // an item that reaches no store leaves 0
    int stored = store(*row, section_port(*s, sect), item_index(*row, k), k, v);
    failure.note();
    return store_failed() ? 0 : stored;
}

VORN_EXPORT int eeprom_import_write(Section *sect)
{
    vorn::config_text::ensure_rule_tables();
    // A store that stopped the walk is what the caller learns, not the
    // commit's success after it.
    vorn::store::FirstFailure failure;
    vorn::store::SharedDeadline deadline;
    vorn::store::ReadSnapshot snapshot;
    // One image write for the whole file. An item that stops the walk still
    // leaves the items before it written: what was set is committed.
    vorn::store::WriteBatch batch;
    int result = walk_import(sect, "eeprom_import_write", [&](Section *, Item *, const char *name, const char *key, char *value) {
        if (eeprom_import_write_data(name, key, value) != 0)
            return true;
        if (store_failed())
            failure.note();
        vorn::base::log_message(vorn::base::kLogError, "eeprom_import_write():: error writing data on [%s][%s][%s].\n", name, key, value);
        return false;
    });
    if (batch.commit() != 0) {
        failure.note();
        vorn::base::log_message(vorn::base::kLogError, "eeprom_import_write():: cannot write the parameter file!!\n");
        return 0;
    }
    return result;
}

VORN_EXPORT int vorn_import_walk(Section *sect, vorn_import_visit visit, void *ctx)
{
    vorn::config_text::ensure_rule_tables();
    if (visit == nullptr)
        return 0;
    vorn::store::WalkScopes scopes;
    return walk_import(sect, "vorn_import_walk", [&](Section *s, Item *item, const char *, const char *, char *) {
        scopes.visiting(__builtin_frame_address(0));
        int go_on = visit(s->name, item, ctx);
        scopes.visited();
        return go_on != 0;
    });
}

VORN_EXPORT int eeprom_import(const char *path)
{
    Section *chain = loadFromFile(path);
    if (chain == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "eeprom_import():: cannot load configuration file!!\n");
        return 1;
    }
    showAllValue(chain);
    // The findings are only logged: an exported file never passes (it has no
    // ERPS and STP sections).
    Item *finding = verifyData(chain);
    if (finding != nullptr && !in_chain(chain, finding))
        free(finding);
    int written = eeprom_import_write(chain);
    freeSectionChain(chain);
    if (written == 0) {
        vorn::base::log_message(vorn::base::kLogError, "eeprom_import():: error occuring when write data to eeprom!!\n");
        return 1;
    }
    return 0;
}
