#!/bin/bash
# vorncfg stp on a fresh simulated unit: show (text and --json), set through
# the operations with ports 1 (LAN1) and 2 (LAN2) and every value held to the
# stored settings' ranges (checked in the protocol module's journal), apply
# of every stored item, refused while one is erased, and failures in words.
#   stp_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
journal=/run/board/journal/module
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"

sets() { grep '^set ' "$journal" 2>/dev/null; }
fresh() { rm -rf /run/board/shared/* /run/board/fault/* "$journal"; }

# stp set ARGS -> STDOUT and the journal's set lines (the module's port 0 is LAN1)
while IFS='|' read -r args want_out want; do
  fresh
  # shellcheck disable=SC2086 # the table's words
  run stp set $args
  [[ $rc == 0 && $out == "$want_out" && -z $err && $(sets) == "$want" ]] ||
    fail "stp set $args should send '$want', sent '$(sets)'"
done <<'EOF_'
enable 1||set 1269 01
hello_time 4||set 1273 04
hello_time 010||set 1273 0a
priority 4097|stp priority: sent 4096 (the module takes multiples of 4096)|set 1275 0010
priority 61440||set 1275 00f0
path_cost 1 200000||set 1298 00400d0300
path_cost 2 1||set 1298 0101000000
port_priority 2 100|stp port_priority: sent 96 (the module takes multiples of 16)|set 1299 0160
non_stp 1 1||set 1302 0001
EOF_

# refused before anything is sent: exit 1, the range named, an empty journal
while IFS='|' read -r args want; do
  fresh
  # shellcheck disable=SC2086
  run stp set $args
  [[ $rc == 1 && -z $out && $err == "$want" && -z $(sets) ]] || fail "stp set $args should be refused with '$want'"
done <<'EOF_'
hello_time 0|vorncfg: stp: hello_time: '0' is outside 1..10; nothing sent
hello_time 11|vorncfg: stp: hello_time: '11' is outside 1..10; nothing sent
hello_time 0x2|vorncfg: stp: hello_time: '0x2' is outside 1..10; nothing sent
max_age 1|vorncfg: stp: max_age: '1' is outside 6..40; nothing sent
forward_delay 31|vorncfg: stp: forward_delay: '31' is outside 4..30; nothing sent
priority 65536|vorncfg: stp: priority: '65536' is outside 0..61440; nothing sent
port_priority 1 241|vorncfg: stp: port_priority: '241' is outside 0..240; nothing sent
path_cost 1 0|vorncfg: stp: path_cost: '0' is outside 1..200000000; nothing sent
path_cost 0 10|vorncfg: stp: path_cost: port '0' is not 1 (LAN1) or 2 (LAN2); nothing sent
path_cost 3 10|vorncfg: stp: path_cost: port '3' is not 1 (LAN1) or 2 (LAN2); nothing sent
edge 1 2|vorncfg: stp: edge: '2' is outside 0..1; nothing sent
colour 1|vorncfg: stp: unknown value 'colour'; stp set takes enable debug force_version forward_delay hello_time max_age priority path_cost port_priority mcheck edge non_stp p2p
EOF_
run stp set priority
[[ $rc == 2 ]] || fail "stp set without a value is a usage error"

# show: the bridge, the root and each port by its LAN, as set (LAN1 is the
# module's port 0)
fresh
run stp set enable 1
run stp set path_cost 1 4000
run stp show
[[ $rc == 0 && -z $err ]] || fail "stp show should succeed"
grep -q '^ spanning tree        enabled ' <<<"$out" || fail "show: the tree is on"
grep -q '^ designated root      8000.00005e005300 ' <<<"$out" || fail "show: the root bridge id"
[[ $(grep -c '^ state                forwarding           role                 designated$' <<<"$out") == 2 ]] ||
  fail "show: both ports forwarding and designated"
[[ $(grep -c '^port [12] (LAN[12])$' <<<"$out") == 2 ]] || fail "show: ports 1 (LAN1) and 2 (LAN2)"
[[ $(sed -n '/^port 1 (LAN1)$/,/^port 2/p' <<<"$out" | grep -c '^ path cost            4000 ') == 1 ]] ||
  fail "show: LAN1's path cost under port 1"
grep -q '^ bpdu received        config 0, rst 0, tcn 0$' <<<"$out" || fail "show: BPDU counters"

run --json stp show
[[ $rc == 0 ]] || fail "stp --json show should succeed"
if command -v python3 >/dev/null; then
  got=$(python3 -c 'import json,sys; d=json.load(sys.stdin); p=d["ports"][0]; print(d["bridge"]["enabled"], d["root"]["mac"], p["port"], p["lan"], p["path_cost"], p["state"], p["bpdu"]["rx_tcn"])' <<<"$out" 2>&1)
  [[ $got == "True 00:00:5e:00:53:00 1 LAN1 4000 forwarding 0" ]] || fail "json show: got '$got'"
fi

run stp help
[[ $rc == 0 && $out == *"apply [--force] [DEBUG]"* && $out == *"1 (LAN1) or 2 (LAN2)"* && $out == *"hello_time           1..10"* ]] || fail "stp help"

# apply on a unit whose spanning-tree items are erased: refused, each named,
# nothing sent; --force sends them as stored
fresh
run stp apply
[[ $rc == 1 && -z $out && -z $(sets) ]] || fail "stp apply of erased items should be refused"
for item in "StpState erased (65535)" "StpHelloTime erased (65535)" "StpPortPathCost 2 erased (4294967295)"; do
  [[ $err == *"$item"* ]] || fail "stp apply names $item"
done
run stp apply --force
[[ $rc == 0 ]] && sets | grep -qx 'set 1273 ff' || fail "stp apply --force sends the items as stored"

# apply on a programmed unit: every stored item, the enable state last
fresh
"${tool[@]}" set StpState 1 StpForceVersion 0 StpPriority 8192 StpMaximumAge 20 StpHelloTime 2 \
  StpForwardDelay 15 StpPortPathCost 1 1000 StpPortPathCost 2 2000 StpPortPriority 1 128 StpPortPriority 2 64 \
  StpPortP2p 1 1 StpPortP2p 2 1 StpPortEdge 1 0 StpPortEdge 2 1 || fail "storing the settings to apply"
run stp apply
[[ $rc == 0 && -z $err ]] || fail "stp apply should succeed"
for want in "set 1271 00" "set 1275 0020" "set 1274 14" "set 1273 02" "set 1272 0f" \
            "set 1298 00e8030000" "set 1298 01d0070000" "set 1299 0080" "set 1299 0140" "set 1301 0101"; do
  sets | grep -qx "$want" || fail "apply: '$want' sent"
done
[[ $(sets | tail -1) == "set 1269 01" ]] || fail "apply: the stored enable state sent last, got '$(sets | tail -1)'"
"${tool[@]}" --raw set StpHelloTime 11 # the rule holds set back; --raw does not
fresh
run stp apply
[[ $rc == 1 && $err == *"StpHelloTime 11 is outside 1..10"* && -z $(sets) ]] || fail "stp apply of a value out of range"
"${tool[@]}" set StpHelloTime 2

# failures: the result in words, exit 1, nothing on stdout; with --json an
# object on stdout
while IFS='|' read -r fault args want; do
  fresh
  [[ -n $fault ]] && touch "/run/board/fault/$fault"
  # shellcheck disable=SC2086
  run stp $args
  [[ $rc == 1 && -z $out && $err == "$want" ]] || fail "vorncfg stp $args should fail with '$want'"
  # shellcheck disable=SC2086
  run --json stp $args
  if command -v python3 >/dev/null; then
    got=$(python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["code"], d["error"] == sys.argv[1][9:])' "$want" <<<"$out" 2>&1)
    [[ $rc == 1 && $got == "1 True" ]] || fail "vorncfg --json stp $args: a failure object, got '$got'"
  fi
done <<'EOF_'
module_absent|show|vorncfg: stp: U_StpGetEbl: the protocol module refused the get request (result 12)
module_absent|set hello_time 2|vorncfg: stp: hello_time: the protocol module refused the set request (result 11)
module_absent|apply|vorncfg: stp: apply: the protocol module refused the get request (result 12)
raw_socket_fails|set enable 1|vorncfg: stp: enable: the socket to the protocol module could not be opened (result 10)
|set hello_time 0|vorncfg: stp: hello_time: '0' is outside 1..10; nothing sent
EOF_

# a stored item that cannot be read: exit 3, nothing sent
fresh
touch /run/board/fault/eeprom_missing
tool_timeout=40 run stp apply
[[ $rc == 3 && $err == *"could not be read"* && -z $(sets) ]] || fail "stp apply with the EEPROM missing exits 3"
rm -f /run/board/fault/eeprom_missing

finish "stp tool"
