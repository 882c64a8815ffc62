// The release of the library a program runs with, beside the one of the
// headers it was compiled with (vorncfg/version.h).
#include "abi/export.h"

#include <vorncfg/version.h>

VORN_EXPORT unsigned int vorn_version(void) { return VORNCFG_VERSION_NUMBER; }
