#ifndef VORNCFG_ABI_EXPORT_H
#define VORNCFG_ABI_EXPORT_H

/* The library builds with hidden visibility; this mark sits on every exported
 * definition so a reader sees at the definition that it is public. The linker
 * version script (generated from abi/exports.txt and abi/additions.txt) is the
 * second gate: a marked name missing from the lists still stays local. */
#define VORN_EXPORT extern "C" __attribute__((visibility("default")))

/* Exported data objects are defined between
 *   #pragma GCC visibility push(default)   and   #pragma GCC visibility pop
 * after the public header's extern "C" declaration: GCC ignores a visibility
 * attribute on the definition of a const object already declared. */

#endif
