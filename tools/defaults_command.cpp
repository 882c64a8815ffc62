// vorncfg defaults [--full]: the factory defaults of the library, with a word
// on standard error before and after, since the full reset takes a while on a
// unit and also sets the clock.
#include "tools/commands.h"
#include "tools/outcome.h"
#include "tools/value_text.h"
#include "vorncfg/store.h"

#include <stdio.h>
#include <string.h>

#include <string>

namespace vorn::tool {

namespace {

// The factory copies (the EEPROM's def_ rows) that cannot be read now, as
// "def_ip 1, def_ip 2": a routine leaves the settings it would have copied
// from them as they were. Empty when none can be read either: then the
// EEPROM itself is out of reach, and naming every copy would say less.
std::string unreadable_factory_copies()
{
    std::string names;
    bool any_read = false;
    for (unsigned i = 0; i < vorn_param_count(); i++) {
        const Param p = param_at(i);
        if (p.d.store != VORN_PARAM_STORE_EEPROM || strncmp(p.d.name, "def_", 4) != 0 || p.d.index_count > 1)
            continue;
        const unsigned first = p.d.index_count ? 1 : 0, last = p.d.index_count ? p.d.index_last[0] : 0;
        for (unsigned idx = first; idx <= last; idx++) {
            char text[VORN_PARAM_TEXT_MAX];
            if (vorn_param_get_text(p.handle, idx, 0, text, sizeof text) <= 0) {
                any_read = true;
                continue;
            }
            names += names.empty() ? "" : ", ";
            names += p.d.name;
            if (p.d.index_count > 0)
                names += " " + std::to_string(shown_index(p, 0, idx));
        }
    }
    return any_read ? names : std::string();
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
    if (result == -1)
        return fail(kStore, "the parameter file could not be written; it keeps its old values "
                            "(the EEPROM settings were restored)");
    if (store != 0) {
        const std::string copies = unreadable_factory_copies();
        if (!copies.empty())
            return fail(kStore, "not every setting was restored: these factory copies cannot be read (%s), so the "
                                "settings restored from them keep their values: %s",
                        store_error_text(store), copies.c_str());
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
