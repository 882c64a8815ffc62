#!/bin/bash
# A build configured outside the source tree: board/run --build preloads its
# interposer, its tool works on the unit, and nothing is written into the
# source tree.
# Usage: build_anywhere_test.sh REPO RUNNING_BUILD [CMAKE_ARGS...]
set -u
repo=$1; running=$2; shift 2
fails=0
check() { # check NAME EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then echo "ok   $1"; else echo "FAIL $1: expected [$2], got [$3]"; fails=$((fails + 1)); fi
}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
touch "$out/start"
build=$out/build

targets=(vorncfg_tool vornboard)
if cmake -S "$repo" -B "$build" -G Ninja -DVORN_TESTS=ON "$@" >"$out/log" 2>&1; then
  # the log receiver, where the build makes one (a native build)
  grep -q '^build vorn_syslog_sink:' "$build/build.ninja" && targets+=(vorn_syslog_sink)
  cmake --build "$build" -j 4 --target "${targets[@]}" >>"$out/log" 2>&1
fi
check "configured and built outside the tree" 0 $?
[[ $fails == 0 ]] || { tail -30 "$out/log"; exit 1; }

run=$repo/board/run
# the EEPROM is positioned by the interposer alone
check "the build's own tool reads the unit's identity through the build's own interposer" TK3316-DS \
  "$("$run" --build "$build" -- "$build/tools/vorncfg" get model_name 2>&1)"
check "its build found from the tool's path, a kept unit stores a value" "0 unit-9" \
  "$(cd "$out" && "$run" --state unit -- build/tools/vorncfg set hostname 1 unit-9 2>&1
     echo "$? $("$run" --state unit -- build/tools/vorncfg get hostname 1 2>&1)")"
# Other builds in the tree (the presets') may be at work meanwhile: their
# trees are theirs.
skip=(-path "$repo/.git" -o -path "$running")
for cache in "$repo"/build/*/CMakeCache.txt; do
  [[ -f $cache ]] && skip+=(-o -path "$(dirname "$cache")")
done
check "nothing was written into the source tree" "" \
  "$(find "$repo" \( "${skip[@]}" \) -prune -o -newer "$out/start" -print 2>/dev/null | head -5)"
exit $((fails > 0))
