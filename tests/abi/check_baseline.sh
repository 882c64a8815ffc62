#!/bin/bash
# The library's ABI against the one release 1.0.0 recorded with libabigail
# (abi/1.0.0/<triplet>.abi, one a target, as the types' sizes differ): an
# added export passes; a removed export, or a changed signature, data object
# or record that an export reaches, fails. The record is of the public
# headers' types only (the library's private types may change freely).
#   check_baseline.sh LIB HEADERS_DIR BASELINE
#   check_baseline.sh --record LIB HEADERS_DIR BASELINE SOURCE_DIR
# --record writes BASELINE from LIB, a build of the release with debug
# information, without the build's paths.
set -euo pipefail
record=0
[[ $1 == --record ]] && { record=1; shift; }
lib=$1 headers=$2 baseline=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Without debug information abidw sees symbols alone, and no change of a type.
readelf -S "$lib" | grep -q '\.debug_info' || { echo "$lib has no debug information" >&2; exit 1; }
# No DT_NEEDED (a sanitized build names its runtimes), no locations, no paths.
abidw --headers-dir "$headers" --drop-private-types --no-elf-needed --no-show-locs \
  --no-corpus-path --no-comp-dir-path --type-id-style hash --out-file "$work/current.abi" "$lib"

if ((record)); then
  mkdir -p "$(dirname "$baseline")"
  sed "s|path='$4/|path='|" "$work/current.abi" >"$baseline"
  exit 0
fi
[[ -f $baseline ]] || { echo "no recorded ABI $baseline" >&2; exit 1; }
# --no-added-syms: additions are a minor release's right. Any other report
# (exit status 4: a change, 12: a removal) fails.
abidiff --no-added-syms "$baseline" "$work/current.abi" && echo "the ABI of $(basename "$baseline" .abi) holds"
