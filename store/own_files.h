// The files the store keeps for itself, which no writer from outside the
// store may replace: an export over the parameter image destroys it, and one
// over its lock gives the lock a new inode, so that the next writer no longer
// waits for the one that holds it.
#ifndef VORN_STORE_OWN_FILES_H
#define VORN_STORE_OWN_FILES_H

#include "store/param_file.h"

#include <vorncfg/store.h>

namespace vorn::store {

struct OwnFile {
    const char *path;
    bool unique_temporaries; // its temporaries ".NAME.new-XXXXXX" beside it are the store's too
};

constexpr OwnFile kOwnFiles[] = {
    {kParamFile, false},       {kParamLock, false},        {kParamTemp, false},
    {VORN_TZ_RULE_FILE, true}, {VORN_TZ_TEXT_FILE, true},
};

constexpr const char *kOwnTempMark = "new";

} // namespace vorn::store

#endif
