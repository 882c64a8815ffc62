// The diagnostic writer, exported as vorn_log and as `log`. This file must
// never see <math.h>: `log` is also the maths function's name.
#include "util/log.h"

#include <stdarg.h>
#include <stdio.h>

namespace vorn::util {

namespace {
constexpr unsigned kFilterBit = 4;
constexpr unsigned kStderrBit = 8;
constexpr unsigned kLevelMask = 7;

void write_message(unsigned flags, const char *format, va_list args)
{
    char prefix[32] = "";
    if ((flags & kFilterBit) == 0)
        return;
    FILE *stream = (flags & kStderrBit) ? stderr : stdout;
    switch (flags & kLevelMask) {
    case 1: snprintf(prefix, sizeof prefix, "info: "); break;
    case 2: snprintf(prefix, sizeof prefix, "debug: "); break;
    case 4: snprintf(prefix, sizeof prefix, "error: "); break;
    default: break;
    }
    char message[1024];
    vsnprintf(message, sizeof message, format, args);
    // One formatted write, so concurrent messages do not interleave in a line.
    fprintf(stream, "%s%s", prefix, message);
}

} // namespace

// Exported as vorn_log (the assembler name its declaration gives it).
void log_message(unsigned flags, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    write_message(flags, format, args);
    va_end(args);
}

} // namespace vorn::util

// The historical name, same code, for programs that look it up by name.
// Declared here only, so that nothing in the library can call it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wincompatible-library-redeclaration"
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wbuiltin-declaration-mismatch"
#endif
extern "C" __attribute__((alias("vorn_log"), visibility("default"))) void log(unsigned int flags,
                                                                            const char *format, ...);
#if defined(__clang__)
#pragma clang diagnostic pop
#else
#pragma GCC diagnostic pop
#endif
