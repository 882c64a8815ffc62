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
[[ $d1 =~ ^[0-9a-f]{16},-,-$ && $d2 =~ ^[0-9a-f]{16},-,-$ && $d1 != "$d2" ]] || fail "each set acknowledged with its own state"

# check LAST INFLIGHT EXPECTED-LINE: the judge's verdict on the unit as it is
# (EXPECTED-LINE a pattern).
check() {
  local got
  got=$("${w[@]}" check "$1" "$2" | grep -v '^pc: found ')
  # shellcheck disable=SC2053
  [[ $got == $3 ]] || fail "check $1 $2: '$got', not '$3'"
}
check "$d2" none "pc: check whole last"
check "$d1" "$d2" "pc: check whole inflight"
check none none "pc: check lost the parameter file is neither image (digest ${d2%%,*})"
ln $pfile $pfile.new
check "$d2" none "pc: check whole last leftover=user_parameter.txt.new,links=2"
"${w[@]}" run set 1 3 1 >/dev/null || fail "the set after a cut inside the rename"
[[ ! -e $pfile.new ]] || fail "the set after the cut leaves the temporary"
: >/jffs2/stray
d4=$(awk '$2 == "ack" {print $4}' <("${w[@]}" run set 1 4 1))
check "$d4" none "pc: check lost left under /jffs2: stray"
rm /jffs2/stray
# The time-zone files against the texts the state last acknowledged and the
# one in flight give them (T1 or T2 in tz_file.txt, D1 or D2 in dst_file.txt,
# "-" absent), each file on its own.
# tz_files TZ DST: the two files as named ("-" absent, "" empty).
tz_files() {
  rm -f /jffs2/tz_file.txt /jffs2/dst_file.txt
  [[ $1 == - ]] || printf '%s' "${1:+$1$'\n'}" >/jffs2/tz_file.txt
  [[ $2 == - ]] || printf '%s' "${2:+$2$'\n'}" >/jffs2/dst_file.txt
}
ack_with() { tz_files "$1" "$2"; "${w[@]}" run set 1 "$3" 1 | awk '$2 == "ack" {print $4}'; }
# shellcheck disable=SC2034 # read by name in the table below
s6a=$(ack_with - - 6) s5=$(ack_with T1 D1 5) s6=$(ack_with T2 D2 6)
# TZ|DST|LAST|INFLIGHT|EXPECTED-LINE, on the parameter file of s6a and s6
while IFS='|' read -r tz dst last infl want; do
  tz_files "$tz" "$dst"
  if [[ -n $infl ]]; then infl=${!infl}; else infl=none; fi
  check "${!last}" "$infl" "$want"
done <<EOF
-|-|s6a||pc: check whole last
T2|D2|s6||pc: check whole last
T1|D1|s5|s6|pc: check whole inflight
T1|D2|s5|s6|pc: check whole inflight
T2|D1|s5|s6|pc: check whole inflight
T1|-|s5|s6a|pc: check whole inflight
-|-|s5|s6|pc: check lost the time-zone file tz_file.txt is gone
T1|-|s5|s6|pc: check lost the time-zone file dst_file.txt is gone
T1||s5|s6|pc: check lost the time-zone file dst_file.txt is neither text (0 bytes, digest *)
T1|D1x|s5|s6|pc: check lost the time-zone file dst_file.txt is neither text (4 bytes, digest *)
T1|D1|s6||pc: check lost the time-zone file tz_file.txt is neither text (3 bytes, digest *)
EOF
rm -f /jffs2/tz_file.txt /jffs2/dst_file.txt
head -c 4096 /dev/zero >$pfile
check "$d2" none "pc: check lost the parameter file holds 4096 bytes"
: >$pfile
check "$d2" none "pc: check lost the parameter file is empty"
check none none "pc: check whole none"
rm $pfile
check "$d2" none "pc: check lost the parameter file is gone"

((failures == 0)) && echo "checker: all passed"
((failures == 0))
