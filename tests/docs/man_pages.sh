#!/bin/bash
# Every manual page in man/ renders without a warning from man or groff.
#   man_pages.sh SOURCE_DIR
set -euo pipefail
shopt -s nullglob
status=0
pages=("$1"/man/*.[0-9])
for page in "${pages[@]}"; do
  if ! err=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || [[ -n $err ]]; then
    echo "${page##*/}:"
    echo "$err"
    status=1
  fi
done
echo "${#pages[@]} pages checked"
exit $status
