// The stored items a protocol start-up sends on, checked before anything is
// sent: a value that could not be read, was erased or lies outside its rule
// never reaches the module unless the user forces it.
#ifndef VORNCFG_TOOLS_STORED_ITEMS_H
#define VORNCFG_TOOLS_STORED_ITEMS_H

#include "ring_stp/start_up_items.h"

#include <stddef.h>

namespace vorn::tool {

// kOk when every item was read and may be sent (or force is set); kRefused
// naming each erased or out-of-range item; kStore when one could not be read.
int check_stored_items(const char *what, const ring_stp::StartUpItem *items, size_t count, bool force);

// The store failure that a start-up routine left in vorn_store_status(), as
// the tool's exit status (kStore with the reason said, or kOk).
int start_up_store_result(const char *what);

} // namespace vorn::tool

#endif
