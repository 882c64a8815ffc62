// The library's own entry to the diagnostic writer. Library code calls
// log_message, which is the exported vorn_log under the assembler name
// "vorn_log": like every call the library makes to a function it exports, it
// binds inside the library (see the binding rule, docs/design.md). It never names
// `log`, which the maths library shares: whatever a process defines as `log`,
// our messages reach our writer and no other function gets our arguments.
#ifndef VORN_BASE_LOG_H
#define VORN_BASE_LOG_H

namespace vorn::base {

// Flag values the library's callers use.
constexpr unsigned kLogInfo = 1;           // tracing, dropped
constexpr unsigned kLogDebug = 2;          // details, dropped
constexpr unsigned kLogInfoToStderr = 9;   // tracing meant for standard error, dropped
constexpr unsigned kLogDebugToStderr = 10; // details meant for standard error, dropped
constexpr unsigned kLogError = 12;         // failures: "error: " on standard error

// Whether a message of these flags goes anywhere: written, or handed to a
// caller's sink (which takes every message). A caller checks it before it
// formats a message that is costly to make (or, for a message that is never
// written, before it makes the call).
bool log_shown(unsigned flags);

__attribute__((visibility("default"), format(printf, 2, 3))) void
log_message(unsigned flags, const char *format, ...) __asm__("vorn_log");

} // namespace vorn::base

#endif
