// vorncfg defaults [--full]: the factory defaults of the library, with a word
// on standard error before and after, since the full reset takes a while on a
// unit and also sets the clock.
#include "tools/commands.h"
#include "tools/outcome.h"
#include "vorncfg/store.h"

#include <stdio.h>
#include <string.h>

namespace vorn::tool {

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
    if (store != 0)
        return fail(kStore, "not every setting was restored: a store could not be written: %s", strerror(store));
    if (result != 0)
        return fail(kRefused, "settings restored, but the last clean-up command failed (status %d)", result);
    if (json)
        printf("{\"routine\":\"%s\",\"result\":%d}\n", routine, result);
    fputs("vorncfg: factory defaults restored\n", stderr);
    return kOk;
}

} // namespace vorn::tool
