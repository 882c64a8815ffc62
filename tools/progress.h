// A word on standard error while a long operation runs, for a person at a
// terminal only: scripts and logs get the result alone.
#ifndef VORNCFG_TOOLS_PROGRESS_H
#define VORNCFG_TOOLS_PROGRESS_H

#include <stdarg.h>
#include <stdio.h>
#include <unistd.h>

namespace vorn::tool {

__attribute__((format(printf, 1, 2))) inline void progress(const char *format, ...)
{
    if (!isatty(STDERR_FILENO))
        return;
    va_list args;
    va_start(args, format);
    fputs("vorncfg: ", stderr);
    vfprintf(stderr, format, args);
    va_end(args);
}

} // namespace vorn::tool

#endif
