#!/bin/bash
# vorncfg stp on a fresh simulated unit: show (text and --json), set through
# the operations (checked in the protocol module's journal), apply from the
# stored settings, and failures that print the result text and exit 1.
#   stp_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
journal=/run/board/journal/module
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"

sets() { grep '^set ' "$journal" 2>/dev/null; }
fresh() { rm -rf /run/board/shared/* /run/board/fault/* "$journal"; }

# expect_set ARGS... -- JOURNAL: `stp set ARGS` sends exactly JOURNAL
expect_set() {
  local args=() want
  while [[ $1 != -- ]]; do args+=("$1"); shift; done
  want=$2
  fresh
  run stp set "${args[@]}"
  [[ $rc == 0 && -z $out && -z $err && $(sets) == "$want" ]] || fail "stp set ${args[*]} should send '$want', sent '$(sets)'"
}

expect_set enable 1 -- "set 1269 01"
expect_set hello_time 4 -- "set 1273 04"
expect_set priority 4097 -- "set 1275 0010"
expect_set path_cost 1 200000 -- "set 1298 01400d0300"
expect_set port_priority 0 255 -- "set 1299 00f0"
expect_set non_stp 1 1 -- "set 1302 0101"

# show: the bridge, the root and each port, as set
fresh
run stp set enable 1
run stp set path_cost 1 4000
run stp show
[[ $rc == 0 && -z $err ]] || fail "stp show should succeed"
grep -q '^ spanning tree        enabled ' <<<"$out" || fail "show: the tree is on"
grep -q '^ designated root      8000.00005e005300 ' <<<"$out" || fail "show: the root bridge id"
[[ $(grep -c '^ state                forwarding           role                 designated$' <<<"$out") == 2 ]] ||
  fail "show: both ports forwarding and designated"
[[ $(sed -n '/^port 1$/,$p' <<<"$out" | grep -c '^ path cost            4000 ') == 1 ]] || fail "show: port 1's path cost"
grep -q '^ bpdu received        config 0, rst 0, tcn 0$' <<<"$out" || fail "show: BPDU counters"

run --json stp show
[[ $rc == 0 ]] || fail "stp --json show should succeed"
if command -v python3 >/dev/null; then
  got=$(python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["bridge"]["enabled"], d["root"]["mac"], d["ports"][1]["path_cost"], d["ports"][0]["state"], d["ports"][0]["bpdu"]["rx_tcn"])' <<<"$out" 2>&1)
  [[ $got == "True 00:00:5e:00:53:00 4000 forwarding 0" ]] || fail "json show: got '$got'"
fi

# apply: the stored settings, stored port 1 as port 0
fresh
"${tool[@]}" set StpForceVersion 0 && "${tool[@]}" set StpPortPathCost 1 1000 ||
  fail "storing the settings to apply"
run stp apply
[[ $rc == 0 && -z $err ]] || fail "stp apply should succeed"
sets | grep -qx 'set 1271 00' || fail "apply: force version sent"
sets | grep -qx 'set 1298 00e8030000' || fail "apply: stored port 1's path cost on port 0"

# failures: the result text, exit 1, nothing on stdout
expect_failure() { # expect_failure STDERR ARGS...
  local want=$1; shift
  run "$@"
  [[ $rc == 1 && -z $out && $err == "$want" ]] || fail "vorncfg $* should fail with '$want'"
}
fresh
expect_failure "vorncfg: stp: path_cost: unknown error (result 23)" stp set path_cost 2 10
touch /run/board/fault/module_absent
expect_failure "vorncfg: stp: U_StpGetEbl: unknown error (result 12)" stp show
expect_failure "vorncfg: stp: hello_time: unknown error (result 11)" stp set hello_time 2
expect_failure "vorncfg: stp: apply: unknown error (result 12)" stp apply
fresh
touch /run/board/fault/raw_socket_fails
expect_failure "vorncfg: stp: enable: unknown error (result 10)" stp set enable 1
fresh
expect_failure "vorncfg: stp: unknown value 'colour' (see 'vorncfg help')" stp set colour 1
expect_failure "vorncfg: stp: priority: '65536' is not a number 0..65535" stp set priority 65536
run stp set priority
[[ $rc == 2 ]] || fail "stp set without a value is a usage error"

finish "stp tool"
