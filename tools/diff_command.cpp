// vorncfg diff FILE: the items of a configuration file whose value on the unit
// differs, as the import would see them. Nothing is written.
#include "tools/commands.h"
#include "tools/progress.h"
#include "tools/value_text.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace vorn::tool {

int run_diff(int argc, char **argv, bool json)
{
    if (argc != 1) {
        fputs("vorncfg: diff takes one FILE\nTry 'vorncfg help'.\n", stderr);
        return kUsage;
    }
    const char *path = argv[0];
    if (access(path, R_OK) != 0) {
        fprintf(stderr, "vorncfg: cannot read %s\n", path);
        return kFailed;
    }
    Section *chain = loadFromFile(path);
    if (chain == nullptr) {
        fprintf(stderr, "vorncfg: %s holds no section\n", path);
        return kRefused;
    }
    vorn_batch_begin(); // one snapshot of the parameter image
    std::string out = json ? "[" : "";
    int differences = 0;
    // The items the import would write: from the DNS section on, enabled by
    // the file's own values.
    for (Section *s = findSection(chain, data_list[0].section); s != nullptr; s = s->next)
        for (Item *item = s->items; item != nullptr; item = item->next) {
            int row = findItemIndex(s->name, item->key);
            if (row >= 0 && chkItemEnable(chain, data_list[row].pred, data_list[row].enable) == 0)
                continue;
            // Items without a rule keep the file's text and so never differ.
            char unit[sizeof item->value];
            memcpy(unit, item->value, sizeof unit);
            if (eeprom_export_data_read(s->name, item->key, unit) == 0)
                snprintf(unit, sizeof unit, "(a stored value without text)");
            // A getter whose store failed gave zeros, not the unit's value (a
            // refused index of the file's own opens nothing and never fails).
            int store = vorn_store_status();
            if (store != 0 && store != ERANGE) {
                fprintf(stderr, "vorncfg: [%s] %s: the unit's value could not be read: %s\n", s->name, item->key,
                        strerror(store));
                vorn_batch_abort();
                freeSectionChain(chain);
                return kFailed;
            }
            if (strcmp(unit, item->value) == 0)
                continue;
            if (json)
                out += std::string(differences ? "," : "") + "\n {\"section\":" + json_string(s->name) +
                       ",\"key\":" + json_string(item->key) + ",\"unit\":" + json_string(unit) +
                       ",\"file\":" + json_string(item->value) + "}";
            else
                out += "[" + std::string(s->name) + "] " + item->key + ": unit " + unit + ", file " + item->value +
                       "\n";
            differences++;
        }
    vorn_batch_abort();
    freeSectionChain(chain);
    if (json)
        out += differences ? "\n]\n" : "]\n";
    fputs(out.c_str(), stdout);
    return differences ? kRefused : kDone;
}

} // namespace vorn::tool
