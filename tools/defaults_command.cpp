// vorncfg defaults [--full]: the factory defaults of the library, with a word
// on standard error before and after, since the full reset takes a while on a
// unit and also sets the clock.
#include "tools/commands.h"
#include "vorncfg/store.h"

#include <stdio.h>
#include <string.h>

namespace vorn::tool {

int run_defaults(int argc, char **argv, bool json)
{
    const bool full = argc == 1 && strcmp(argv[0], "--full") == 0;
    if (argc > 1 || (argc == 1 && !full)) {
        fputs("vorncfg: defaults takes no argument but --full\nTry 'vorncfg help'.\n", stderr);
        return 2;
    }
    const char *routine = full ? "restore_default2" : "restore_default";
    fprintf(stderr, "vorncfg: restoring the %s factory defaults (%s)...\n", full ? "full" : "basic", routine);
    const int result = full ? restore_default2() : restore_default();
    const int store = vorn_store_status();
    if (json)
        printf("{\"routine\":\"%s\",\"result\":%d}\n", routine, result);
    if (result == -1) {
        fputs("vorncfg: the parameter file could not be written; it keeps its old values "
              "(the EEPROM settings were restored)\n",
              stderr);
        return 3;
    }
    if (store != 0) {
        fprintf(stderr, "vorncfg: not every setting was restored: a store could not be written: %s\n",
                strerror(store));
        return 3;
    }
    if (result != 0) {
        fprintf(stderr, "vorncfg: settings restored, but the last clean-up command failed (status %d)\n", result);
        return 1;
    }
    fputs("vorncfg: factory defaults restored\n", stderr);
    return 0;
}

} // namespace vorn::tool
