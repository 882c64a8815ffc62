#!/bin/bash
# The committed references, and the manual's parameter list, match what the
# generator makes of the tables now.
#   generated.sh DOCS_DIR [EMULATOR...] DOCGEN INCLUDE_DIR
set -euo pipefail
docs=$1
shift
include_dir=${*: -1}
run=("${@:1:$#-1}")
status=0
for kind in config-file parameters result-codes; do
  if ! "${run[@]}" "$kind" "$include_dir" | diff -u "$docs/$kind.md" - >"${TMPDIR:-/tmp}/docs_generated.$$"; then
    head -n 40 "${TMPDIR:-/tmp}/docs_generated.$$"
    echo "docs/$kind.md differs from the tables: cmake --build <host build> --target generated_docs"
    status=1
  fi
  rm -f "${TMPDIR:-/tmp}/docs_generated.$$"
done
# The manual's parameter list, from the catalogue.
page=$docs/../man/vorncfg.1
if ! "${run[@]}" man-page "$page" | diff -u "$page" - >"${TMPDIR:-/tmp}/docs_generated.$$"; then
  head -n 40 "${TMPDIR:-/tmp}/docs_generated.$$"
  echo "man/vorncfg.1's parameters differ from the catalogue: cmake --build <host build> --target generated_docs"
  status=1
fi
rm -f "${TMPDIR:-/tmp}/docs_generated.$$"
exit $status
