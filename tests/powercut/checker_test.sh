#!/bin/bash
# The power-cut campaign's judge on a simulated unit: what it accepts after a
# cut and what it counts as a loss, on states made by hand as JFFS2 leaves them.
#   checker_test.sh [EMULATOR ARGS...] WORKLOAD
set -u
w=("$@")
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
pfile=/jffs2/user_parameter.txt

"${w[@]}" run set 1 1 2 >/tmp/run.out || fail "two sets"
digest() { awk -v s="$1" '$2 == "ack" && $3 == s {print $4}' /tmp/run.out; }
d1=$(digest 1) d2=$(digest 2)
[[ ${#d1} == 16 && ${#d2} == 16 && $d1 != "$d2" ]] || fail "each set acknowledged with its own digest"

# check LAST INFLIGHT EXPECTED-LINE: the judge's verdict on the unit as it is.
check() {
  local got
  got=$("${w[@]}" check "$1" "$2")
  [[ $got == "$3" ]] || fail "check $1 $2: '$got', not '$3'"
}
check "$d2" none "pc: check whole last"
check "$d1" "$d2" "pc: check whole inflight"
check none none "pc: check lost the parameter file is neither image (digest $d2)"
ln $pfile $pfile.new
check "$d2" none "pc: check whole last leftover=user_parameter.txt.new,links=2"
"${w[@]}" run set 1 3 1 >/dev/null || fail "the set after a cut inside the rename"
[[ ! -e $pfile.new ]] || fail "the set after the cut leaves the temporary"
: >/jffs2/stray
d4=$(awk '$2 == "ack" {print $4}' <("${w[@]}" run set 1 4 1))
check "$d4" none "pc: check lost left under /jffs2: stray"
rm /jffs2/stray
: >/jffs2/dst_file.txt
check "$d4" none "pc: check lost the time-zone file dst_file.txt holds no whole line (0 bytes)"
echo CST-8 >/jffs2/dst_file.txt
check "$d4" none "pc: check whole last"
rm /jffs2/dst_file.txt
head -c 4096 /dev/zero >$pfile
check "$d2" none "pc: check lost the parameter file holds 4096 bytes"
: >$pfile
check "$d2" none "pc: check lost the parameter file is empty"
check none none "pc: check whole none"
rm $pfile
check "$d2" none "pc: check lost the parameter file is gone"

((failures == 0)) && echo "checker: all passed"
((failures == 0))
