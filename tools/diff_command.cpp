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

namespace {

struct Diff {
    bool json;
    std::string out;
    int differences = 0;
    int store = 0; // a store that could not be read stops the comparison
};

int compare_item(const char *section, Item *item, void *ctx)
{
    Diff &d = *static_cast<Diff *>(ctx);
    // Items without a rule keep the file's text and so never differ.
    char unit[sizeof item->value];
    memcpy(unit, item->value, sizeof unit);
    if (eeprom_export_data_read(section, item->key, unit) == 0)
        snprintf(unit, sizeof unit, "(a stored value without text)");
    // A getter whose store failed gave zeros, not the unit's value (a
    // refused index of the file's own opens nothing and never fails).
    int store = vorn_store_status();
    if (store != 0 && store != ERANGE) {
        fprintf(stderr, "vorncfg: [%s] %s: the unit's value could not be read: %s\n", section, item->key,
                strerror(store));
        d.store = store;
        return 0;
    }
    if (strcmp(unit, item->value) == 0)
        return 1;
    if (d.json)
        d.out += std::string(d.differences ? "," : "") + "\n {\"section\":" + json_string(section) +
                 ",\"key\":" + json_string(item->key) + ",\"unit\":" + json_string(unit) +
                 ",\"file\":" + json_string(item->value) + "}";
    else
        d.out += "[" + std::string(section) + "] " + item->key + ": unit " + unit + ", file " + item->value + "\n";
    d.differences++;
    return 1;
}

} // namespace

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
    // The items the import would write, in its order, against one snapshot
    // of the unit.
    Diff d;
    d.json = json;
    d.out = json ? "[" : "";
    int walked = vorn_import_walk(chain, compare_item, &d);
    freeSectionChain(chain);
    if (d.store != 0)
        return kFailed;
    if (!walked) {
        // The import would stop at the same item.
        fprintf(stderr, "vorncfg: %s: an item's predecessor is missing (see above); the items after it are not compared\n",
                path);
        return kRefused;
    }
    if (json)
        d.out += d.differences ? "\n]\n" : "]\n";
    fputs(d.out.c_str(), stdout);
    return d.differences ? kRefused : kDone;
}

} // namespace vorn::tool
