// The library's own entry to the diagnostic writer. Library code calls
// log_message, never the exported `log`: this binds inside the library, so a
// process that loaded the maths library (whose `log` comes first in lookup
// order) still gets our messages and the maths function never our arguments.
#ifndef VORN_UTIL_LOG_H
#define VORN_UTIL_LOG_H

#include <stdarg.h>

namespace vorn::util {

// Flag values the library's callers use.
constexpr unsigned kLogInfo = 1;        // tracing, dropped
constexpr unsigned kLogDebug = 2;       // details, dropped
constexpr unsigned kLogInfoErr = 9;     // tracing to standard error, dropped
constexpr unsigned kLogDebugErr = 10;   // details to standard error, dropped
constexpr unsigned kLogError = 12;      // failures: "error: " on standard error

void log_message(unsigned flags, const char *format, ...) __attribute__((format(printf, 2, 3)));
void log_vmessage(unsigned flags, const char *format, va_list args) __attribute__((format(printf, 2, 0)));

} // namespace vorn::util

#endif
