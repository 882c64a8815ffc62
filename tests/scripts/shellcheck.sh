#!/bin/bash
# Every shell script of the tree is clean under `shellcheck -S warning`: each
# file whose first line runs sh, bash or dash, and each *.sh (those sourced
# by others), the files they source followed from the tree's root.
#   tests/scripts/shellcheck.sh SOURCE_DIR
set -euo pipefail
cd "$1"
command -v shellcheck >/dev/null || { echo "no shellcheck here (scripts/install-deps test)"; exit 1; }
shebang='^#![[:space:]]*(/[^[:space:]]*/)?(env[[:space:]]+)?(sh|bash|dash)([[:space:]]|$)'
scripts=()
while IFS= read -r -d '' f; do
  first=""
  IFS= read -r -n 200 first <"$f" 2>/dev/null || true
  if [[ $f == *.sh || $first =~ $shebang ]]; then scripts+=("${f#./}"); fi
done < <(find . \( -path './build*' -o -path ./.git \) -prune -o -type f -print0 | sort -z)
((${#scripts[@]})) || { echo "no shell scripts found in $PWD"; exit 1; }
shellcheck -x -S warning "${scripts[@]}"
echo "${#scripts[@]} shell scripts clean"
