// vorncfg export FILE: the whole configuration to a text file (eeprom_export).
#include "tools/commands.h"
#include "tools/outcome.h"
#include "tools/progress.h"
#include "tools/value_text.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <stdio.h>
#include <string.h>

#include <string>

namespace vorn::tool {
namespace {

// The first stored value that has no text (the export refuses the unit as it
// is), or false when every value renders and the file itself failed.
bool find_value_without_text(std::string &where)
{
    char out[128];
    vorn_batch_begin(); // one image read for the search
    bool found = false;
    for (const ItemRule &r : data_list_reserve)
        if (!found && eeprom_export_data_read(r.section, r.item, out) == 0) {
            where = std::string(r.section) + " " + r.item;
            found = true;
        }
    for (size_t i = 0; !found && i < sizeof data_list / sizeof data_list[0] && data_list[i].id; i++)
        if (eeprom_export_data_read(data_list[i].section, data_list[i].item, out) == 0) {
            where = std::string(data_list[i].section) + " " + data_list[i].item;
            found = true;
        }
    vorn_batch_abort();
    return found;
}

} // namespace

int run_export(int argc, char **argv, bool json)
{
    if (argc != 1)
        return usage("export takes one FILE");
    const char *path = argv[0];
    progress("exporting the configuration to %s...\n", path);
    int result = eeprom_export(path);
    int store = vorn_store_status();
    std::string where;
    if (result == 1 && store != 0)
        return fail(kStore, "the unit's settings could not be read: %s; nothing written to %s", store_error_text(store),
                    path);
    if (result == 1 && find_value_without_text(where))
        return fail(kRefused, "%s: the stored value has no text; nothing written to %s", where.c_str(), path);
    if (result == 1)
        return fail(kStore, "%s could not be written; it is as it was", path);
    progress("exported\n");
    if (json)
        printf("{\"file\":%s,\"exported\":true}\n", json_string(path).c_str());
    return kOk;
}

} // namespace vorn::tool
