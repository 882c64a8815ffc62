#!/bin/bash
# The committed references match what the generator makes of the tables now.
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
exit $status
