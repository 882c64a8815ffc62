#ifndef VORNCFG_ABI_EXPORT_H
#define VORNCFG_ABI_EXPORT_H

/* The library builds with hidden visibility; this mark sits on every exported
 * definition so a reader sees at the definition that it is public. The linker
 * version script (generated from abi/exports.txt and abi/additions.txt) is the
 * second gate: a marked name missing from the lists still stays local.
 *
 * The library's calls of its own exported functions bind inside it at link
 * time (cmake/VornAbi.cmake: every function but the hooks below is bound
 * locally, as -Bsymbolic-functions does), so a program or preload that
 * defines the same name (isDigit, getnext, log, ...) changes nothing inside
 * the library, whichever compiler built it. */
#define VORN_EXPORT extern "C" __attribute__((visibility("default")))

/* The two documented hooks, open_fs and close_fs: a program may replace them
 * and the library's own calls then reach the replacement. The linker leaves
 * them interposable, and the library builds with -fsemantic-interposition so
 * that no compiler inlines them or calls them directly. */
#define VORN_EXPORT_HOOK VORN_EXPORT

/* Exported data objects keep default visibility and the library reaches them
 * through their exported symbol: a program that is not position-independent
 * holds its own copy (a copy relocation), and that copy is the one the
 * library must read and fill. They are defined between
 *   #pragma GCC visibility push(default)   and   #pragma GCC visibility pop
 * after the public header's extern "C" declaration: GCC ignores a visibility
 * attribute on the definition of a const object already declared. */

#endif
