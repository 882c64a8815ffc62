#!/bin/bash
# board/run from the outside: state kept and reset, profiles, exit status, and
# the same unit without root. Usage: run_test.sh REPO TEST_PROGRAM [EMULATOR...]
# VORN_TEST_LIBS lists (':'-separated) the shared libraries TEST_PROGRAM needs.
set -u
repo=$1; prog=$2; shift 2
run=$repo/board/run
fails=0
check() { # check NAME EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then echo "ok   $1"; else echo "FAIL $1: expected [$2], got [$3]"; fails=$((fails + 1)); fi
}
state=$(mktemp -d)
stage=""
trap 'rm -rf "$state" ${stage:+"$stage"}' EXIT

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
check "dhcp profile: eth0 without address, default route through eth1, the two files" \
  "|default via 198.51.100.1 dev eth1 onlink |1|eth1 00000000 016433C6|nameserver 198.51.100.53" \
  "$("$run" --profile dhcp --no-preload -- sh -c 'ip -4 -o addr show dev eth0; echo "|$(ip route show default)|$(cat /tmp/a_eth)|$(tail -1 /tmp/route | cut -f1-3 | tr "\t" " ")|$(cat /etc/resolv.conf)"')"

# The unprivileged user may not be able to enter the tree (a clone in /root or
# in any 0700 directory), so what the run needs is staged where every user can
# reach it: the simulator, the program, its libraries, the log receiver, and
# the unit's state, made here (the identity is programmed with the tree's own
# tool build, which that user could not reach either).
stage_for_others() {
  stage=$(mktemp -d /tmp/vorn-stage.XXXXXX) || return 1
  mkdir -p "$stage/lib" "$stage/bin" "$stage/build/.board-tools" &&
    cp -a "$repo/board" "$stage/board" &&
    cp "$prog" "$stage/bin/" || return 1
  local lib sink native
  IFS=: read -ra libs <<<"${VORN_TEST_LIBS:-}"
  for lib in "${libs[@]}"; do
    cp -L "$lib" "$stage/lib/" || return 1
  done
  native=$(od -An -j18 -N2 -tu2 "$BASH" | tr -d ' ')
  for sink in "$repo"/build/*/board/vorn-syslog-sink "$repo/build/.board-tools/vorn-syslog-sink"; do
    if [[ -x $sink && $(od -An -j18 -N2 -tu2 "$sink" | tr -d ' ') == "$native" ]]; then
      cp -p "$sink" "$stage/build/.board-tools/" && break
    fi
  done
  "$run" --state "$stage/state" --no-preload -- true || return 1
  chmod -R a+rX "$stage" && chmod -R a+w "$stage/state"
}

if (($(id -u) == 0)) && command -v setpriv >/dev/null; then
  if stage_for_others; then
    out=$(cd "$stage" && TMPDIR=/tmp setpriv --reuid=65534 --regid=65534 --clear-groups \
          env HOME=/tmp LD_LIBRARY_PATH="$stage/lib" \
          "$stage/board/run" --state "$stage/state" --no-preload -- "$@" "$stage/bin/$(basename "$prog")" 2>&1)
    check "the unit works without root" 0 $?
    [[ $fails == 0 ]] || echo "$out" | tail -20
  else
    check "staging the unprivileged run" staged failed
  fi
fi
exit $((fails > 0))
