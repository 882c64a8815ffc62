// vorncfg defaults [--full]: the factory defaults of the library, with a word
// on standard error before and after, since the full reset takes a while on a
// unit and also sets the clock.
#include "tools/commands.h"
#include "tools/outcome.h"
#include "tools/value_text.h"
#include "vorncfg/param.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

namespace vorn::tool {

namespace {

// The settings a routine restores from a factory copy in the EEPROM (ip from
// def_ip, ...) whose copy cannot be read now, as "ip 1, ip 2": the routine
// left them as they were. Empty when the EEPROM itself is out of reach (the
// routine then wrote none of its settings), which one read of the model name
// tells, or when the routine already found no device there: then every copy
// would wait out the store's bound again, one after the other.
std::string settings_without_factory_copy(int routine_status)
{
    char text[VORN_PARAM_TEXT_MAX];
    if (routine_status == ETIMEDOUT || vorn_param_get_text(vorn_param_find("model_name"), 0, 0, text, sizeof text) > 0)
        return "";
    std::string names;
    for (unsigned i = 0; i < vorn_param_count(); i++) {
        const Param p = param_at(i);
        if (p.d.store != VORN_PARAM_STORE_EEPROM || p.d.index_count > 1)
            continue;
        const unsigned first = p.d.index_count ? 1 : 0, last = p.d.index_count ? p.d.index_last[0] : 0;
        for (unsigned idx = first; idx <= last; idx++) {
            if (vorn_param_factory_text(p.handle, idx, 0, text, sizeof text) <= 0)
                continue;
            names += names.empty() ? "" : ", ";
            names += p.d.name;
            if (p.d.index_count > 0)
                names += " " + std::to_string(idx);
        }
    }
    return names;
}

// What became of the EEPROM settings of a routine whose image could not be
// written: they were written unless the EEPROM cannot be reached, which one
// read of the model name tells. A wait that ran out (a missing EEPROM or the
// image's lock held too long) is not waited out again.
const char *eeprom_settings_written(int routine_status)
{
    char text[VORN_PARAM_TEXT_MAX];
    if (routine_status == ETIMEDOUT)
        return "a store did not answer in time: the EEPROM settings may not have been restored either";
    if (vorn_param_get_text(vorn_param_find("model_name"), 0, 0, text, sizeof text) > 0)
        return "nor were the EEPROM settings: the EEPROM cannot be reached";
    return "the EEPROM settings were restored";
}

} // namespace

int run_defaults(int argc, char **argv, bool json)
{
    const bool full = argc == 1 && strcmp(argv[0], "--full") == 0;
    if (argc > 1 || (argc == 1 && !full))
        return usage("defaults takes no argument but --full");
    const char *routine = full ? "restore_default2" : "restore_default";
    fprintf(stderr, "vorncfg: restoring the %s factory defaults (%s)...\n", full ? "full" : "basic", routine);
    const int result = full ? restore_default2() : restore_default();
    const int store = vorn_store_status();
    if (result == -1) {
        // The full reset runs its commands after the image, written or not.
        struct stat st;
        const char *commands = !full ? ""
                               : ::lstat(VORN_TZ_RULE_FILE, &st) == 0
                                   ? "; its commands still ran: the clock was set to 2000-01-01 00:00:00 and copied to "
                                     "the real-time clock; " VORN_TZ_RULE_FILE " could not be removed"
                                   : "; its commands still ran: the clock was set to 2000-01-01 00:00:00 and copied to "
                                     "the real-time clock, and " VORN_TZ_RULE_FILE " was removed";
        return fail(kStore, "the parameter file could not be written; it keeps its old values (%s)%s",
                    eeprom_settings_written(store), commands);
    }
    if (store != 0) {
        const std::string kept = settings_without_factory_copy(store);
        if (!kept.empty())
            return fail(kStore, "not every setting was restored: their factory copies cannot be read (%s), so these "
                                "keep their values: %s",
                        store_error_text(store), kept.c_str());
        return fail(kStore, "not every setting was restored: a store could not be written: %s", store_error_text(store));
    }
    if (result != 0)
        return fail(kRefused, "settings restored, but the last clean-up command failed (status %d)", result);
    if (json)
        printf("{\"routine\":\"%s\",\"result\":%d}\n", routine, result);
    fputs("vorncfg: factory defaults restored\n", stderr);
    return kOk;
}

} // namespace vorn::tool
