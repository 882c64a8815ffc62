// The diagnostic writer, exported as vorn_log and, for old callers, as `log`.
// This file must never see <math.h>: `log` is also the maths function's name.
#include "base/log.h"

#include <stdarg.h>
#include <stdio.h>

// The sink's type as <vorncfg/util.h> declares it, which the ground floor
// does not include.
extern "C" typedef void (*vorn_log_sink)(unsigned int flags, const char *message, void *context);

namespace vorn::base {

namespace {
constexpr unsigned kFilterBit = 4;
constexpr unsigned kStderrBit = 8;
constexpr unsigned kLevelMask = 7;

vorn_log_sink g_sink = nullptr;
void *g_context = nullptr;

void write_message(unsigned flags, const char *format, va_list args)
{
    vorn_log_sink sink = __atomic_load_n(&g_sink, __ATOMIC_ACQUIRE);
    if (sink != nullptr) {
        void *context = __atomic_load_n(&g_context, __ATOMIC_RELAXED);
        char message[1024];
        vsnprintf(message, sizeof message, format, args);
        sink(flags, message, context);
        return;
    }
    if ((flags & kFilterBit) == 0)
        return;
    char prefix[32] = "";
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

bool log_shown(unsigned flags)
{
    return (flags & kFilterBit) != 0 || __atomic_load_n(&g_sink, __ATOMIC_RELAXED) != nullptr;
}

// Exported as vorn_log (the assembler name its declaration gives it).
void log_message(unsigned flags, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    write_message(flags, format, args);
    va_end(args);
}

} // namespace vorn::base

extern "C" __attribute__((visibility("default"))) void vorn_log_set_sink(vorn_log_sink sink, void *context)
{
    // The context first, so a sink seen by a logging thread finds its own.
    __atomic_store_n(&vorn::base::g_context, context, __ATOMIC_RELAXED);
    __atomic_store_n(&vorn::base::g_sink, sink, __ATOMIC_RELEASE);
}

// The historical name `log`, same code, for programs that look it up by name
// (dlsym) and for programs linked against it already, but never for a
// program being linked now: the maths function has that name, and a
// program's reference must bind to it whatever the link order. So `log` has
// no default version. `log@` puts it in the base version, marked hidden: the
// static linker passes over a hidden symbol, and the dynamic loader takes it
// for dlsym and for a reference without a version. `log@VORNCFG_1`, hidden
// too, serves programs linked while `log@@VORNCFG_1` was the default.
// The aliases are declared here only, so nothing in the library calls them,
// and the version script keeps their own names local.
extern "C" __attribute__((alias("vorn_log"), visibility("default"))) void vorn_log_unversioned(unsigned int flags,
                                                                                             const char *format, ...);
extern "C" __attribute__((alias("vorn_log"), visibility("default"))) void vorn_log_1(unsigned int flags,
                                                                                   const char *format, ...);
__asm__(".symver vorn_log_unversioned, log@");
__asm__(".symver vorn_log_1, log@VORNCFG_1");
