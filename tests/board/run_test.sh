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
"$run" --profile no-such-profile -- true 2>/dev/null
check "unknown profile is refused" 2 $?
"$run" --no-preload -- sh -c 'exit 7'
check "the command's exit status comes back" 7 $?
check "no packet leaves: only the unit's interfaces" "br0 eth0 eth1 lo" \
  "$("$run" --no-preload -- ip -o link | awk -F': ' '{sub(/@.*/, "", $2); print $2}' | sort | tr '\n' ' ' | sed 's/ $//')"
check "dhcp profile: eth0 without address, default route through eth1, the two files" \
  "|default via 198.51.100.1 dev eth1 onlink |1|eth1 00000000 016433C6|nameserver 198.51.100.53" \
  "$("$run" --profile dhcp --no-preload -- sh -c 'ip -4 -o addr show dev eth0; echo "|$(ip route show default)|$(cat /tmp/a_eth)|$(tail -1 /tmp/route | cut -f1-3 | tr "\t" " ")|$(cat /etc/resolv.conf)"')"

if (($(id -u) == 0)) && command -v setpriv >/dev/null; then
  out=$(TMPDIR=/tmp setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp \
        "$run" --no-preload -- "$@" "$prog" 2>&1)
  check "the unit works without root" 0 $?
  [[ $fails == 0 ]] || echo "$out" | tail -20
fi
exit $((fails > 0))
