// The per-thread result of the last store access, which callers read through
// vorn_store_status(). Every path that reaches a store sets it exactly once per
// accessor call, so a caller never reads a code left over from an earlier call.
#ifndef VORNCFG_STORE_STORE_STATUS_H
#define VORNCFG_STORE_STORE_STATUS_H

namespace vorn::store {

// 0 when the access happened and landed, else a positive errno-style code.
void set_status(int code);
int status();

} // namespace vorn::store

#endif
