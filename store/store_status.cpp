#include "store/store_status.h"

#include "abi/export.h"
#include "vorncfg/store.h"

namespace vorn::store {

namespace {
// Per thread, like errno: two threads' accessors never see each other's result.
thread_local int t_status = 0;
} // namespace

void set_status(int code) { t_status = code; }

int status() { return t_status; }

} // namespace vorn::store

VORN_EXPORT int vorn_store_status(void) { return vorn::store::status(); }
