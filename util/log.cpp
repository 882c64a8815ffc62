// The diagnostic writer. This file must never see <math.h>: the exported
// name `log` is the maths function's, defined here as an alias of vorn_log.
#include "util/log.h"

#include "abi/export.h"

#include <stdio.h>

namespace vorn::util {

namespace {
constexpr unsigned kFilterBit = 4;
constexpr unsigned kStderrBit = 8;
constexpr unsigned kLevelMask = 7;
} // namespace

void log_vmessage(unsigned flags, const char *format, va_list args)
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

void log_message(unsigned flags, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    log_vmessage(flags, format, args);
    va_end(args);
}

} // namespace vorn::util

VORN_EXPORT void vorn_log(unsigned int flags, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vorn::util::log_vmessage(flags, format, args);
    va_end(args);
}

// The historical name, same code. Declared here only, so that no other
// translation unit of the library can bind to it.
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
