#!/bin/bash
# board/vm/run from the outside: every --share directory is there in the
# guest, at its own path, readable and writable; the command's exit status
# comes back. Skipped (77) where the guest is not installed
# (scripts/install-deps target).
#   vm_run_test.sh REPO
set -u
repo=$1
[[ -f $repo/build/vm/guest/.stamp ]] || { echo "skip: no guest in $repo/build/vm (scripts/install-deps target)"; exit 77; }
fails=0
check() { # check NAME EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then echo "ok   $1"; else echo "FAIL $1: expected [$2], got [$3]"; fails=$((fails + 1)); fi
}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# More shares than the board has PCI slots with an interrupt of their own,
# so that they must go behind a bridge; 33 devices with the control share,
# so that they need a second one.
shares=() expected=""
for ((i = 1; i <= 32; i++)); do
  mkdir "$dir/s$i" && echo "$i" >"$dir/s$i/in"
  shares+=(--share "$dir/s$i")
  expected+="$i "
done
out=$("$repo/board/vm/run" --timeout 120 "${shares[@]}" -- bash -c '
  for ((i = 1; i <= 32; i++)); do printf "%s " "$(cat "$0/s$i/in")"; echo out >"$0/s$i/out"; done; echo; exit 7' "$dir" 2>&1)
status=$?
check "every share is readable in the guest" "$expected" "$(grep -E '^[0-9 ]+$' <<<"$out" | head -1)"
check "... and what the guest wrote is there" 32 "$(cat "$dir"/s*/out 2>/dev/null | grep -c '^out$')"
check "the command's exit status comes back" 7 "$status"
((fails == 0)) || echo "$out" | tail -20
check "a share that is not a directory is refused" 2 "$("$repo/board/vm/run" --share "$dir/none" -- true >/dev/null 2>&1; echo $?)"
exit $((fails > 0))
