/** @file
 * @brief The library's version, as the headers a program was compiled with
 * give it and as the library it runs with reports it. */
#ifndef VORNCFG_VERSION_H
#define VORNCFG_VERSION_H

/** @defgroup version Version
 * @brief The release of the headers and of the library.
 *
 * A release of the same major version keeps every export of the one before
 * (docs/abi-policy.md); a minor release adds exports, a patch release adds
 * none. A program that needs an export of release 1.1 may test
 * VORNCFG_VERSION_NUMBER >= VORNCFG_VERSION_AT(1, 1, 0) at compile time and
 * vorn_version() >= VORNCFG_VERSION_AT(1, 1, 0) at run time.
 * @{ */

/** Major version of these headers: the library's soname number. */
#define VORNCFG_VERSION_MAJOR 1
/** Minor version of these headers: raised by a release that adds exports. */
#define VORNCFG_VERSION_MINOR 1
/** Patch version of these headers: raised by a release that adds none. */
#define VORNCFG_VERSION_PATCH 0

/** One number of a version, ordered as the versions are: 0x010100 is 1.1.0. */
#define VORNCFG_VERSION_AT(major, minor, patch) (((major) << 16) | ((minor) << 8) | (patch))
/** The version of these headers as one number (VORNCFG_VERSION_AT). */
#define VORNCFG_VERSION_NUMBER \
    VORNCFG_VERSION_AT(VORNCFG_VERSION_MAJOR, VORNCFG_VERSION_MINOR, VORNCFG_VERSION_PATCH)

#ifdef __cplusplus
extern "C" {
#endif

/** The version of the library the program runs with, as one number
 * (VORNCFG_VERSION_AT): it may be newer than the headers the program was
 * compiled with, never of another major version. */
unsigned int vorn_version(void);

#ifdef __cplusplus
}
#endif

/** @} */

#endif
