// vorncfg import FILE: a configuration text file into the unit (eeprom_import).
#include "tools/commands.h"
#include "tools/progress.h"
#include "tools/value_text.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace vorn::tool {

int run_import(int argc, char **argv, bool json)
{
    if (argc != 1) {
        fputs("vorncfg: import takes one FILE\nTry 'vorncfg help'.\n", stderr);
        return kUsage;
    }
    const char *path = argv[0];
    if (access(path, R_OK) != 0) {
        fprintf(stderr, "vorncfg: cannot read %s; nothing written\n", path);
        if (json)
            printf("{\"file\":%s,\"imported\":false}\n", json_string(path).c_str());
        return kFailed;
    }
    progress("importing %s...\n", path);
    // The import echoes some values on standard output; with --json only the
    // result object goes there.
    int saved_out = -1;
    if (json) {
        fflush(stdout);
        saved_out = dup(STDOUT_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    int result = eeprom_import(path);
    int store = vorn_store_status();
    if (json) {
        fflush(stdout);
        dup2(saved_out, STDOUT_FILENO);
        close(saved_out);
        printf("{\"file\":%s,\"imported\":%s}\n", json_string(path).c_str(), result == 0 ? "true" : "false");
    }
    if (result != 0 && store != 0) {
        fprintf(stderr, "vorncfg: %s was not imported whole: the unit's store failed: %s\n", path, strerror(store));
        return kFailed;
    }
    if (result != 0) {
        fprintf(stderr, "vorncfg: %s was not imported whole: the items before the one named above are written, "
                        "the rest are not\n",
                path);
        return kRefused;
    }
    progress("imported\n");
    return kDone;
}

} // namespace vorn::tool
