// A library of two names for the version-node test: one of the first
// release, one added by a minor release (the lists beside this file).
#include "abi/export.h"

VORN_EXPORT int fixture_first(void) { return 1; }

VORN_EXPORT int fixture_added(void) { return 2; }
