// vorncfg diff FILE: the items the import of FILE would write whose value on
// the unit differs, and the parts of FILE the import ignores. Nothing is
// written.
#include "tools/commands.h"
#include "tools/config_check.h"
#include "tools/outcome.h"
#include "tools/value_text.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace vorn::tool {

int run_diff(int argc, char **argv, bool json)
{
    if (argc != 1)
        return usage("diff takes one FILE");
    const char *path = argv[0];
    FileCheck c;
    check_file(path, c);
    if (!c.unreadable.empty())
        return fail(kStore, "cannot read %s: %s", path, c.unreadable.c_str());
    if (!c.whole)
        return fail(kStore, "%s cannot be compared: %s", path, part_text(c.refused.front()).c_str());

    vorn_batch_begin(); // one snapshot of the parameter image
    std::string diffs;
    int differences = 0;
    for (const FileWrite &w : c.writes) {
        if (!w.kept)
            continue; // overwritten by the file itself
        const char *section = w.section;
        Item *item = w.item;
        // Read where the import writes: the port and item it reaches, by the
        // names the export gives them ([COM01] is port 1), and the stored
        // name servers, which the export takes from those in use.
        const config_text::ItemTarget &t = w.target;
        char unit[sizeof item->value] = {};
        if (strcmp(t.section->name, data_list[0].section) == 0) {
            unsigned char a[4] = {};
            get_dns_ip(t.index, a);
            snprintf(unit, sizeof unit, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
        } else {
            char rule_section[64], rule_key[64];
            config_text::target_names(t, rule_section, rule_key);
            memcpy(unit, item->value, sizeof unit);
            if (eeprom_export_data_read(rule_section, rule_key, unit) == 0)
                snprintf(unit, sizeof unit, "(a stored value without text)");
        }
        // A getter whose store failed gave zeros, not the unit's value (a
        // refused index of the file's own opens nothing and never fails).
        int store = vorn_store_status();
        if (store != 0 && store != ERANGE) {
            vorn_batch_abort();
            return fail(kStore, "[%s] %s: the unit's value could not be read: %s", quoted(section).c_str(),
                        quoted(item->key).c_str(), store_error_text(store));
        }
        // "even" and "EVEN", "13" and "0x13" store the same.
        if (config_text::same_stored_value(*t.field, unit, item->value))
            continue;
        if (json)
            diffs += std::string(differences ? "," : "") + "\n {\"section\":" + json_string(section) +
                     ",\"key\":" + json_string(item->key) + ",\"unit\":" + json_string(unit) +
                     ",\"file\":" + json_string(item->value) + "}";
        else
            diffs += "[" + quoted(section) + "] " + quoted(item->key) + ": unit " + quoted(unit, sizeof unit) +
                     ", file " + quoted(item->value, sizeof item->value) + "\n";
        differences++;
    }
    vorn_batch_abort();
    // Values the import would refuse differ from anything the unit can hold.
    differences += static_cast<int>(c.refused.size());
    if (json) {
        printf("{\"differences\":[%s%s],\"refused\":%s,\"ignored\":%s}\n", diffs.c_str(),
               diffs.empty() ? "" : "\n", parts_json(c.refused).c_str(), parts_json(c.ignored).c_str());
    } else {
        fputs(diffs.c_str(), stdout);
        for (const FilePart &p : c.refused)
            printf("refused %s\n", part_text(p).c_str());
        for (const FilePart &p : c.ignored)
            printf("ignored %s\n", part_text(p).c_str());
    }
    return differences ? kRefused : kOk;
}

} // namespace vorn::tool
