#!/bin/bash
# board/run from the outside: state kept and reset, profiles, options, faults,
# what the unit sees, exit status, and the same unit without root.
# Usage: run_test.sh REPO BUILD TEST_PROGRAM [EMULATOR...]
# VORN_TEST_LIBS lists (':'-separated) the shared libraries TEST_PROGRAM needs.
set -u
repo=$1; build=$2; prog=$3; shift 3
run() { "$repo/board/run" --build "$build" "$@"; }
fails=0
check() { # check NAME EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then echo "ok   $1"; else echo "FAIL $1: expected [$2], got [$3]"; fails=$((fails + 1)); fi
}
state=$(mktemp -d)
stage=""
trap 'rm -rf "$state" ${stage:+"$stage"}' EXIT

run --state "$state/u" --no-preload -- sh -c 'echo kept > /jffs2/mark'
check "state is kept across runs" kept "$(run --state "$state/u" --no-preload -- cat /jffs2/mark)"
check "--fresh resets the state" gone "$(run --state "$state/u" --fresh --no-preload -- sh -c 'cat /jffs2/mark 2>/dev/null || echo gone')"
check "one-module profile: module 2 missing" ff \
  "$(run --profile one-module --no-preload -- od -An -j17 -N1 -tx1 /dev/vorn_uart_mode | tr -d ' ')"
check "the profile's identity is in the EEPROM where the map puts it" "TK3316-DS 00:00:5e:00:53:02" \
  "$(run --no-preload -- sh -c 'dd if=/dev/vorn_eeprom bs=1 skip=16 count=9 status=none; printf " "; od -An -j238 -N6 -tx1 /dev/vorn_eeprom | sed "s/^ //; s/ /:/g"')"

# The stores of a fresh unit, as "EEPROM BYTES|PARAMETER FILE BYTES": the
# distinct byte values of each, or "none" for no parameter file.
stores() {
  run --no-preload "$@" -- sh -c '
    printf "%s|" "$(od -An -v -tx1 /dev/vorn_eeprom | tr -s " " "\n" | sed /^$/d | sort -u | tr "\n" " ")"
    if [ -e /jffs2/user_parameter.txt ]; then wc -c </jffs2/user_parameter.txt; else echo none; fi'
}
check "--blank: the EEPROM erased, no parameter file" "ff |none" "$(stores --blank)"
check "... as the bare profile has them" "ff |none" "$(stores --profile bare)"
check "without it: a programmed EEPROM and the whole parameter image" "yes|7020" \
  "$(stores | sed 's/^ff |.*/no|/; s/^[^|]* |/yes|/')"
run --state "$state/shipped" --no-preload -- true
check "--blank on a unit made as shipped is refused" 2 "$(run --state "$state/shipped" --blank --no-preload -- true 2>/dev/null; echo $?)"
check "... and taken with --fresh, then kept" "ff |none|ff |none" \
  "$(stores --state "$state/shipped" --blank --fresh)|$(stores --state "$state/shipped")"
run --profile no-such-profile -- true 2>/dev/null
check "unknown profile is refused" 2 $?
run --no-preload -- sh -c 'exit 7'
check "the command's exit status comes back" 7 $?
check "no packet leaves: only the unit's interfaces" "br0 eth0 eth1 lo" \
  "$(run --no-preload -- ip -o link | awk -F': ' '{sub(/@.*/, "", $2); print $2}' | sort | tr '\n' ' ' | sed 's/ $//')"
check "dhcp profile: eth0 without address, default route through eth1, the two files" \
  "|default via 198.51.100.1 dev eth1 onlink |1|eth1 00000000 016433C6|nameserver 198.51.100.53" \
  "$(run --profile dhcp --no-preload -- sh -c 'ip -4 -o addr show dev eth0; echo "|$(ip route show default)|$(cat /tmp/a_eth)|$(tail -1 /tmp/route | cut -f1-3 | tr "\t" " ")|$(cat /etc/resolv.conf)"')"

# Usage errors: exit 2 with a message, and the command does not run.
while IFS='|' read -r what args; do
  rm -f "$state/ran"
  read -ra words <<<"$args"
  err=$(run "${words[@]}" -- touch "$state/ran" 2>&1 >/dev/null)
  status=$?
  [[ $err == board/run:* && $err != *unbound* ]] || err="bad message: $err"
  [[ -e $state/ran ]] && err="the command ran"
  check "usage error: $what" "2 board/run:" "$status ${err%% *}"
done <<'EOF_CASES'
an unknown option|--no-such-option
a value-taking option at the end|--flash-size
a value forgotten before --|--state
a flash size that is no number|--flash-size 8k
an unknown fault switch|--fault no_such_switch
a value for a switch that takes none|--fault eeprom_missing=1
a switch that needs a value without one|--fault eeprom_late
an unknown profile|--profile no-such-profile
a profile file that is not there|--profile ./no/such.profile
a bind of nothing|--bind /no/such/path
EOF_CASES
check "usage error: --state without a value" 2 "$(run --state 2>/dev/null; echo $?)"
check "usage error: an empty value" 2 "$(run --state '' -- true 2>/dev/null; echo $?)"
check "usage error: no command" 2 "$(run --fresh 2>/dev/null; echo $?)"

# A build that lacks what the command needs: exit 2, naming the folder and
# what it lacks, and the command does not run. The command's own build is the
# nearest folder above it that is a build of this project.
mkdir -p "$state/nobuild" "$state/ours/bin" "$state/other/bin" "$state/alien/board"
echo 'CMAKE_PROJECT_NAME:STATIC=vorncfg' >"$state/ours/CMakeCache.txt"
echo 'CMAKE_PROJECT_NAME:STATIC=vorncfg_examples' >"$state/other/CMakeCache.txt"
for d in ours other; do
  printf '#!/bin/sh\ntouch "$@"\n' >"$state/$d/bin/prog" && chmod +x "$state/$d/bin/prog"
done
# an interposer of another machine than the one that runs the command
native=$(od -An -j18 -N2 -tu2 "$BASH" | tr -d ' ')
{ head -c 18 "$BASH"; if ((native == 8)); then printf '\x3e\x00'; else printf '\x08\x00'; fi; } \
  >"$state/alien/board/libvornboard.so"
while IFS='|' read -r what opts cmd lacks; do
  rm -f "$state/ran"
  read -ra words <<<"${opts//STATE/$state}"
  err=$(cd / && "$repo/board/run" "${words[@]}" -- "${cmd/#STATE/$state}" "$state/ran" 2>&1 >/dev/null)
  status=$?
  [[ -e $state/ran ]] && err="the command ran: $err"
  [[ $err == "board/run: no build holds what "*"${lacks/#STATE/$state}"* ]] || err="bad message: $err"
  check "a build that lacks what the command needs: $what" "2 ok" "$status $([[ $err == bad* || $err == the* ]] && echo "$err" || echo ok)"
done <<'EOF_CASES'
--build of an empty folder|--build STATE/nobuild|touch|STATE/nobuild: no interposer board/libvornboard.so
the command's own tree without it|--state STATE/u2|STATE/ours/bin/prog|STATE/ours: no interposer board/libvornboard.so
its interposer for another machine|--build STATE/alien|touch|STATE/alien: its interposer is built for ELF machine
EOF_CASES
check "... a tree of another project is not the command's build" "" \
  "$(cd / && "$repo/board/run" -- "$state/other/bin/prog" 2>&1 | grep -F "$state/other:")"

# Without any build (a copy of the simulator alone, --no-preload) the log
# receiver is compiled into the user's cache, outside every tree the unit
# sees: it must still run there.
if command -v c++ >/dev/null; then
  mkdir -p "$state/alone" && cp -a "$repo/board" "$state/alone/"
  check "without a build: the unit runs, with its system log" ready \
    "$(cd / && HOME=$state/home XDG_CACHE_HOME='' "$state/alone/board/run" --no-preload -- sh -c '[ -S /dev/log ] && echo ready' 2>&1)"
else
  echo "skip without a build: no c++ for the log receiver on this machine"
fi

printf 'source "$BOARD_PROFILES/bare.profile"\nMODULE1=3\n' >"$state/mine.profile"
check "a profile given by its path" 03 \
  "$(run --profile "$state/mine.profile" --no-preload -- od -An -j16 -N1 -tx1 /dev/vorn_uart_mode | tr -d ' ')"
run --state "$state/u" --profile one-module --no-preload -- true 2>/dev/null
check "another profile on an existing state is refused" 2 $?
check "... and taken with --fresh" ff \
  "$(run --state "$state/u" --profile one-module --fresh --no-preload -- od -An -j17 -N1 -tx1 /dev/vorn_uart_mode | tr -d ' ')"
check "... and its own profile again is fine" ok "$(run --state "$state/u" --profile one-module --no-preload -- echo ok)"

check "--fault writes each switch, a line per value" "1218 1219|eeprom_missing module_refuse_set" \
  "$(run --no-preload --fault module_refuse_set=1218 --fault eeprom_missing --fault module_refuse_set=1219 -- \
       sh -c 'echo "$(cat /run/board/fault/module_refuse_set)|$(ls /run/board/fault)"' | tr '\n' ' ' | sed 's/ |/|/; s/ $//')"
check "--faults lists every switch of board/faults.def with its value" \
  "$(sed -n 's/^VORN_FAULT(\([a-z_]*\),.*/\1/p' "$repo/board/faults.def" | tr '\n' ' ')" \
  "$(run --faults | awk '{print $1}' | tr '\n' ' ')"
check "--faults names the value module_refuse_set takes" "[OPTION...]" "$(run --faults | awk '$1 == "module_refuse_set" {print $2}')"

mkdir -p "$state/data" && echo in >"$state/data/in"
check "--bind shows a directory, writable" "in" "$(run --bind "$state/data" --no-preload -- sh -c "cat $state/data/in; echo out >$state/data/out")"
check "... and what the unit wrote is there" out "$(cat "$state/data/out" 2>/dev/null)"

# A program outside every tree the unit sees, with its library elsewhere
# again: both directories are visible by default.
mkdir -p "$state/app/bin" "$state/app/lib"
if ! command -v cc >/dev/null; then
  echo "skip the command's directory and its libraries' are visible: no C compiler on this machine"
elif echo 'const char *greeting(void) { return "hello from outside"; }' >"$state/app/greet.c" &&
   printf '#include <stdio.h>\nconst char *greeting(void);\nint main(void) { puts(greeting()); return 0; }\n' >"$state/app/main.c" &&
   cc -shared -fPIC -o "$state/app/lib/libgreet.so" "$state/app/greet.c" &&
   cc -o "$state/app/bin/app" "$state/app/main.c" -L"$state/app/lib" -lgreet -Wl,-rpath,"$state/app/lib"; then
  check "the command's directory and its libraries' are visible" "hello from outside" \
    "$(cd / && run --no-preload -- "$state/app/bin/app" 2>&1)"
else
  check "building the program outside" built failed
fi

# SIGKILL leaves the temporary unit behind; the next start removes it.
mkdir -p "$state/t"
TMPDIR=$state/t "$repo/board/run" --build "$build" --no-preload -- sleep 60 >/dev/null 2>&1 &
victim=$!
for ((i = 0; i < 200; i++)); do
  compgen -G "$state/t/vorn-unit.*/state/profile" >/dev/null && break
  sleep 0.05
done
kill -KILL "$victim"; wait "$victim" 2>/dev/null
TMPDIR=$state/t run --no-preload -- true
check "a unit whose board/run was killed is gone after the next start" "" "$(ls "$state/t")"

# The unprivileged user may not be able to enter the tree (a clone in /root or
# in any 0700 directory), so what the run needs is staged where every user can
# reach it: the simulator, the program, its libraries, the log receiver, and
# the unit's state, made here (the identity is programmed with the tree's own
# tool build, which that user could not reach either).
stage_for_others() {
  stage=$(mktemp -d /tmp/vorn-stage.XXXXXX) || return 1
  mkdir -p "$stage/lib" "$stage/bin" "$stage/build/board" &&
    cp -a "$repo/board" "$stage/board" &&
    cp "$prog" "$stage/bin/" || return 1
  local lib sink native
  IFS=: read -ra libs <<<"${VORN_TEST_LIBS:-}"
  for lib in "${libs[@]}"; do
    cp -L "$lib" "$stage/lib/" || return 1
  done
  native=$(od -An -j18 -N2 -tu2 "$BASH" | tr -d ' ')
  for sink in "$build/board/vorn-syslog-sink" "$build/board-run-cache/vorn-syslog-sink"; do
    if [[ -x $sink && $(od -An -j18 -N2 -tu2 "$sink" | tr -d ' ') == "$native" ]]; then
      cp -p "$sink" "$stage/build/board/" && break
    fi
  done
  run --state "$stage/state" --no-preload -- true || return 1
  chmod -R a+rX "$stage" && chmod -R a+w "$stage/state"
}

if (($(id -u) == 0)) && command -v setpriv >/dev/null; then
  if stage_for_others; then
    out=$(cd "$stage" && TMPDIR=/tmp setpriv --reuid=65534 --regid=65534 --clear-groups \
          env HOME=/tmp LD_LIBRARY_PATH="$stage/lib" \
          "$stage/board/run" --build "$stage/build" --state "$stage/state" --no-preload -- "$@" "$stage/bin/$(basename "$prog")" 2>&1)
    check "the unit works without root" 0 $?
    [[ $fails == 0 ]] || echo "$out" | tail -20
  else
    check "staging the unprivileged run" staged failed
  fi
fi
exit $((fails > 0))
