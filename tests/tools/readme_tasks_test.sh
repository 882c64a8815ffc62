#!/bin/bash
# The README's common tasks, run as written on a simulated unit that holds
# its factory defaults: every command succeeds (diff may list differences).
#   readme_tasks_test.sh README [EMULATOR ARGS...] TOOL
set -u
readme=$1; shift
tool=("$@")
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"

"${tool[@]}" defaults 2>/dev/null
tasks=$(sed -n '/^The common tasks, end to end:$/,/^[^ ]/p' "$readme" | grep '^    vorncfg ')
[[ $(grep -c . <<<"$tasks") -ge 10 ]] || fail "the README's tasks were not found"
vorncfg() { "${tool[@]}" "$@"; }
while read -r line; do
  out=$(eval "$line" 2>&1)
  rc=$? err=""
  [[ $rc == 0 || ($line == "vorncfg diff "* && $rc == 1) ]] || fail "README task: $line"
  [[ $line != "vorncfg set ipmode 1 1 "* || $("${tool[@]}" get ip 1) == 192.0.2.20 ]] ||
    fail "the static address is stored"
done <<<"$tasks"
run diff /tmp/unit.cfg
[[ $rc == 0 ]] || fail "after the restore the unit holds the saved file"

finish "README tasks"
