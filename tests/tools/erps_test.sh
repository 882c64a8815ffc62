#!/bin/bash
# vorncfg erps on a fresh simulated unit: rings made, changed, written and
# shown through the library, the result texts on success and refusal, --json,
# and usage errors that send nothing to the protocol module.
#   erps_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
journal=/run/board/journal/module
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"

# expect_result RC STDOUT STDERR ARGS...
expect_result() {
  local want_rc=$1 want_out=$2 want_err=$3; shift 3
  run "$@"
  [[ $rc == "$want_rc" && $out == "$want_out" && $err == "$want_err" ]] || fail "vorncfg $*"
}

expect_result 0 "erps create: done" "" erps create 100
expect_result 1 "" "vorncfg: erps create: The RAPS VLAN is existence (80)" erps create 100
expect_result 0 "erps write: done" "" erps write 100 west=1 east=2 owner=1 rpl=2 guard=500 wtr=300000
expect_result 0 "erps change: done" "" erps change 100 mel 3
expect_result 1 "" "vorncfg: erps write: Guard timer is invalid (95)" erps write 100 guard=0
expect_result 1 "" "vorncfg: erps write: The port number is invalid (99)" erps write 100 west=-
expect_result 0 "erps write: done" "" erps write 100 channel=1 west=- rpl=2
expect_result 1 "" "vorncfg: erps change: The ring does not exist (73)" erps change 200 owner 1
expect_result 0 "erps change: done" "" erps change 100 state 1
expect_result 1 "" "vorncfg: erps change: The ring is enabled (83)" erps change 100 mel 2
expect_result 0 "erps protocol: done" "" erps protocol on

expect_result 0 "protocol: on
log state: 0  SunRing state: 0  Uerps state: 0  heartbeat: 1000 ms
VLAN  WEST EAST OWNER RPL GUARD_MS HOLDOFF_MS    WTR_MS MEL CHANNEL TC STATE
100   -    2    1     2        500          0    300000 3   1       0  run  " "" erps show

expect_result 0 '{"protocol":1,"log_state":0,"sunring_state":0,"uerps_state":0,"heartbeat_ms":1000,"rings":[{"vlan":100,"west":255,"east":2,"owner":1,"rpl":2,"guard_ms":500,"holdoff_ms":0,"wtr_ms":300000,"mel":3,"channel":1,"tc":0,"state":1,"running":1}]}' "" --json erps show
expect_result 1 '{"error":"erps delete: The ring does not exist (73)","code":1,"result":73}' \
  "vorncfg: erps delete: The ring does not exist (73)" --json erps delete 4000
expect_result 0 '{"result":0,"message":"done"}' "" --json erps value heartbeat 50
expect_result 1 "" "vorncfg: erps value: the heartbeat interval is not a multiple of 10 ms (103)" erps value heartbeat 55

# Usage errors (exit 2) and values out of their range (exit 1, a MEL above 7
# among them: the module would take it and refuse it only when the ring
# runs; ring ids and ports by the catalogue's rules): nothing reaches the
# module.
before=$(cat "$journal" 2>/dev/null | wc -l)
for args in "erps" "erps frob" "erps create" "erps create 70000" "erps change 100 colour 1" \
            "erps write 100 mel" "erps dip 1 2 0 0" "erps value log 256" "erps init now"; do
  run $args
  [[ $rc == 2 && -z $out && -n $err ]] || fail "vorncfg $args should be a usage error"
done
while IFS='|' read -r args want; do
  run $args
  [[ $rc == 1 && -z $out && $err == "$want" ]] || fail "vorncfg $args should be refused with '$want'"
done <<'EOF_'
erps change 100 mel 8|vorncfg: erps change: mel: '8' is not a MEL 0..7; nothing sent
erps change 100 mel 0x3|vorncfg: erps change: mel: '0x3' is not a MEL 0..7; nothing sent
erps write 100 mel=8|vorncfg: erps write: mel: '8' is not a MEL 0..7; nothing sent
erps change 100 wtr 15|vorncfg: erps change: wtr: '15' is not a number of ms in steps of 10; nothing sent
erps create 5000|vorncfg: erps create: ring id 5000 is outside 1..4094; nothing sent
erps create 0|vorncfg: erps create: ring id 0 is outside 1..4094; nothing sent
erps delete 4095|vorncfg: erps delete: ring id 4095 is outside 1..4094; nothing sent
erps change 4095 mel 3|vorncfg: erps change: ring id 4095 is outside 1..4094; nothing sent
erps write 5000 east=2|vorncfg: erps write: ring id 5000 is outside 1..4094; nothing sent
erps write 100 east=3|vorncfg: erps write: east: '3' is not a port 1..2, or 255 or '-' for none; nothing sent
erps write 100 west=0|vorncfg: erps write: west: '0' is not a port 1..2, or 255 or '-' for none; nothing sent
erps change 100 east 99|vorncfg: erps change: east: '99' is not a port 1..2, or 255 or '-' for none; nothing sent
EOF_
after=$(cat "$journal" 2>/dev/null | wc -l)
[[ $before == "$after" ]] || { out=""; err=""; rc=""; fail "a usage error reached the module"; }

# Start-up from stored ERPS items that were never written: refused, each
# named, nothing sent.
before=$(wc -l <"$journal")
run erps init
[[ $rc == 1 && -z $out && $err == *"stored erps erased (65535)"* && $err == *"ErpsMel erased (65535)"* ]] ||
  fail "erps init of erased items should be refused"
[[ $(wc -l <"$journal") == "$before" ]] || fail "a refused erps init sent something"

# Start-up from the stored ERPS items (timers stored in ms).
for item in "erps 0" "erpslog 0" "ErpsRapsVlan 200" "erpsrplowner 0" "ErpsRplPort 0" "ErpsGuard 500" \
            "ErpsHoldoff 0" "ErpsWtr 60000" "ErpsMel 4"; do
  run set $item
done
expect_result 0 "erps init: done" "" erps init
run --json erps show
[[ $out == *'{"vlan":200,"west":1,"east":2,"owner":0,"rpl":0,"guard_ms":500,"holdoff_ms":0,"wtr_ms":60000,"mel":4,'* ]] ||
  fail "the stored ring is loaded at start-up"

"${tool[@]}" --raw set ErpsMel 9
run erps init
[[ $rc == 1 && $err == *"ErpsMel 9 is outside 0..7"* ]] || fail "erps init of a MEL out of range"
"${tool[@]}" set ErpsMel 4

expect_result 0 "erps dip: nothing sent: DIP switch control is off" "" erps dip 0 1 1 0
expect_result 0 "erps dip: done" "" erps dip 1 1 1 0
run --json erps show
[[ $out == *'"rings":[{"vlan":4090,"west":9,"east":10,'* ]] || fail "the DIP switch ring replaces the others"

# No module: the failure in words, never "no error"; --json an object.
touch /run/board/fault/module_absent
expect_result 1 "" "vorncfg: erps dip: the protocol module refused the get request (12)" erps dip 1 1 1 0
expect_result 1 "" "vorncfg: erps create: the protocol module refused the set request (11)" erps create 300
expect_result 1 '{"error":"erps show: the protocol module refused the get request (12)","code":1,"result":12}' \
  "vorncfg: erps show: the protocol module refused the get request (12)" --json erps show
rm /run/board/fault/module_absent
touch /run/board/fault/raw_socket_fails
expect_result 1 "" "vorncfg: erps protocol: the socket to the protocol module could not be opened (10)" erps protocol on
rm /run/board/fault/raw_socket_fails

# The module's results that have no text of their own, in words.
expect_result 1 "" "vorncfg: erps value: the heartbeat interval is out of range (104)" erps value heartbeat 0
echo "set 1219 15" >/run/board/fault/module_status
expect_result 1 "" "vorncfg: erps change: the protocol module refused the ring-state change (status 15) (102)" \
  erps change 100 state 0
rm /run/board/fault/module_status

# A stored item that cannot be read: exit 3, nothing sent.
touch /run/board/fault/eeprom_missing
before=$(wc -l <"$journal")
tool_timeout=40 run erps init
[[ $rc == 3 && $err == *"could not be read"* && $(wc -l <"$journal") == "$before" ]] ||
  fail "erps init with the EEPROM missing exits 3 and sends nothing"
rm /run/board/fault/eeprom_missing

finish "erps command"
