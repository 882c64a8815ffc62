#!/bin/bash
# The committed references match what the generator makes of the tables now.
#   generated.sh DOCS_DIR [EMULATOR...] DOCGEN STORE_H
set -euo pipefail
docs=$1
shift
store_h=${*: -1}
run=("${@:1:$#-1}")
status=0
for kind in config-file parameters; do
  if ! "${run[@]}" "$kind" "$store_h" | diff -u "$docs/$kind.md" - >"${TMPDIR:-/tmp}/docs_generated.$$"; then
    head -n 40 "${TMPDIR:-/tmp}/docs_generated.$$"
    echo "docs/$kind.md differs from the tables: cmake --build <host build> --target generated_docs"
    status=1
  fi
  rm -f "${TMPDIR:-/tmp}/docs_generated.$$"
done
exit $status
