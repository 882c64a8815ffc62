#!/bin/bash
# board/run from the outside: state kept and reset, profiles, exit status, and
# the same unit without root. Usage: run_test.sh REPO TEST_PROGRAM [EMULATOR...]
set -u
repo=$1; prog=$2; shift 2
run=$repo/board/run
fails=0
check() { # check NAME EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then echo "ok   $1"; else echo "FAIL $1: expected [$2], got [$3]"; fails=$((fails + 1)); fi
}
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT

"$run" --state "$state/u" --no-preload -- sh -c 'echo kept > /jffs2/mark'
check "state is kept across runs" kept "$("$run" --state "$state/u" --no-preload -- cat /jffs2/mark)"
check "--fresh resets the state" gone "$("$run" --state "$state/u" --fresh --no-preload -- sh -c 'cat /jffs2/mark 2>/dev/null || echo gone')"
check "one-module profile: module 2 missing" ff \
  "$("$run" --profile one-module --no-preload -- od -An -j17 -N1 -tx1 /dev/vorn_uart_mode | tr -d ' ')"
check "the profile's identity is stored through the library's setters" "TK3316-DS 00:00:5e:00:53:02" \
  "$("$run" --no-preload -- sh -c 'dd if=/dev/vorn_eeprom bs=1 skip=16 count=9 status=none; printf " "; od -An -j238 -N6 -tx1 /dev/vorn_eeprom | sed "s/^ //; s/ /:/g"')"
"$run" --profile no-such-profile -- true 2>/dev/null
check "unknown profile is refused" 2 $?
"$run" --no-preload -- sh -c 'exit 7'
check "the command's exit status comes back" 7 $?
check "no packet leaves: only the unit's interfaces" "br0 eth0 eth1 lo" \
  "$("$run" --no-preload -- ip -o link | awk -F': ' '{sub(/@.*/, "", $2); print $2}' | sort | tr '\n' ' ' | sed 's/ $//')"

if (($(id -u) == 0)) && command -v setpriv >/dev/null; then
  out=$(TMPDIR=/tmp setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp \
        "$run" --no-preload -- "$@" "$prog" 2>&1)
  check "the unit works without root" 0 $?
  [[ $fails == 0 ]] || echo "$out" | tail -20
fi
exit $((fails > 0))
