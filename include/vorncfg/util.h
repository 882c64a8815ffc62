/* Utilities: the diagnostic log, file helpers and the switch shell.
 *
 * The diagnostic writer is exported as `log`, the name of the C library's
 * maths function. Both may live in one process: the library binds its own
 * messages to its writer internally, whatever was loaded first.
 *   - A C caller that does not use <math.h> includes this header and calls
 *     log(); the declaration below silences the compiler's built-in-mismatch
 *     warning (or build with -fno-builtin-log).
 *   - A caller that needs <math.h> (and any C++ caller whose headers pull in
 *     <cmath>) defines VORNCFG_NO_LOG_DECL before including this header and
 *     calls vorn_log(), the same writer under a second exported name; log()
 *     then stays the maths function for that translation unit.
 *   - Link order decides which library a program's own reference to `log`
 *     binds to, and symbol versions keep it there at run time whatever is
 *     loaded first: a caller of the maths log links -lm before -lvorncfg; a
 *     caller of our log() links -lvorncfg before -lm (or calls vorn_log). */
#ifndef VORNCFG_UTIL_H
#define VORNCFG_UTIL_H

#include <stddef.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- diagnostic log ------------------------------------------------------ */

/* Flag word: bits 0..2 the level (1 "info: ", 2 "debug: ", 4 "error: " prefix,
 * other values none); a message is written only when bit 2 (4) is set; bit 3
 * (8) selects standard error, else standard output. The message is cut at 1023
 * characters; no newline is added. */
void vorn_log(unsigned int flags, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

#ifndef VORNCFG_NO_LOG_DECL
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wincompatible-library-redeclaration"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wbuiltin-declaration-mismatch"
#endif
/* The same writer as vorn_log, under its historical name. */
void log(unsigned int flags, const char *format, ...);
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#endif

/* ---- file helpers -------------------------------------------------------- */

/* Does nothing; called before every write-mode open and every unlink. */
void open_fs(void);
/* Waits one second; called after every write-mode close and every unlink. */
void close_fs(void);
/* fopen(path, mode), calling open_fs first unless mode is read-only ("r",
 * "rb"). Returns the stream, or null when it cannot be opened. */
FILE *safe_fopen(const char *path, const char *mode);
/* Closes stream (null allowed), then waits one second. Returns the close
 * result (0 on success), 0 for a null stream. */
int safe_fclose(FILE *stream);
/* Removes path, then waits one second. Returns 0, or -1 on failure. */
int safe_unlink(const char *path);
/* 1 when path can be opened for reading, else 0. */
int file_exist(const char *path);
/* Writes n bytes of buf at byte offset of the existing file path (never
 * created). Returns 0, 1 cannot open, 2 cannot seek, 3 short write. */
int file_write(const char *path, long offset, const void *buf, size_t n);
/* Reads n bytes at byte offset of path into buf. Returns 0, 1 cannot open,
 * 2 cannot seek, 3 short read (beyond the end of the file). */
int file_read(const char *path, void *buf, long offset, size_t n);
/* Copies the whole file from (1..102399 bytes) to to (created or truncated),
 * reporting failures to the system log at emergency level. Returns 0, 1 cannot
 * open from, 2/4 cannot seek, 3 size out of range, 5 short read, 6 cannot open
 * to (not created), 7 short write. */
int file_copy(const char *from, const char *to);

/* ---- switch shell -------------------------------------------------------- */

/* Hands cmd (at most 71 characters) to the switch chip's diagnostic shell
 * through /dev/linux-uk-proxy. Returns 0 when handed over; 1 when the device
 * cannot be opened (perror on standard error) or cmd is null or longer than
 * 71 characters (nothing is sent). */
int bcm_cli_command(const char *cmd);

#ifdef __cplusplus
}
#endif

#endif
