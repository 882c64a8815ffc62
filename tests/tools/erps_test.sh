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

expect_result 0 "erps create: no error" "" erps create 100
expect_result 1 "" "vorncfg: erps create: The RAPS VLAN is existence (80)" erps create 100
expect_result 0 "erps write: no error" "" erps write 100 west=1 east=2 owner=1 rpl=2 guard=500 wtr=300000
expect_result 0 "erps change: no error" "" erps change 100 mel 3
expect_result 1 "" "vorncfg: erps write: Guard timer is invalid (95)" erps write 100 guard=0
expect_result 1 "" "vorncfg: erps write: The port number is invalid (99)" erps write 100 west=-
expect_result 0 "erps write: no error" "" erps write 100 channel=1 west=- rpl=2
expect_result 1 "" "vorncfg: erps change: The ring does not exist (73)" erps change 200 owner 1
expect_result 0 "erps change: no error" "" erps change 100 state 1
expect_result 1 "" "vorncfg: erps change: The ring is enabled (83)" erps change 100 mel 2
expect_result 0 "erps protocol: no error" "" erps protocol on

expect_result 0 "protocol: on
log state: 0  SunRing state: 0  Uerps state: 0  heartbeat: 1000 ms
VLAN  WEST EAST OWNER RPL GUARD_MS HOLDOFF_MS    WTR_MS MEL CHANNEL TC STATE
100   -    2    1     2        500          0    300000 3   1       0  run  " "" erps show

expect_result 0 '{"protocol":1,"log_state":0,"sunring_state":0,"uerps_state":0,"heartbeat_ms":1000,"rings":[{"vlan":100,"west":255,"east":2,"owner":1,"rpl":2,"guard_ms":500,"holdoff_ms":0,"wtr_ms":300000,"mel":3,"channel":1,"tc":0,"state":1,"running":1}]}' "" --json erps show
expect_result 1 '{"result":73,"message":"The ring does not exist"}' "" --json erps delete 4000
expect_result 0 '{"result":0,"message":"no error"}' "" --json erps value heartbeat 50
expect_result 1 "" "vorncfg: erps value: unknown error (103)" erps value heartbeat 55

# Usage errors: exit 2 and nothing reaches the module.
before=$(cat "$journal" 2>/dev/null | wc -l)
for args in "erps" "erps frob" "erps create" "erps create 70000" "erps change 100 wtr 15" \
            "erps change 100 colour 1" "erps write 100 mel" "erps dip 1 2 0 0" "erps value log 256"; do
  run $args
  [[ $rc == 2 && -z $out && -n $err ]] || fail "vorncfg $args should be a usage error"
done
after=$(cat "$journal" 2>/dev/null | wc -l)
[[ $before == "$after" ]] || { out=""; err=""; rc=""; fail "a usage error reached the module"; }

# Start-up from the stored ERPS items (timers stored in ms).
for item in "erps 0" "erpslog 0" "ErpsRapsVlan 200" "erpsrplowner 0" "ErpsRplPort 0" "ErpsGuard 500" \
            "ErpsHoldoff 0" "ErpsWtr 60000" "ErpsMel 4"; do
  run set $item
done
expect_result 0 "erps init: no error" "" erps init
run --json erps show
[[ $out == *'{"vlan":200,"west":1,"east":2,"owner":0,"rpl":0,"guard_ms":500,"holdoff_ms":0,"wtr_ms":60000,"mel":4,'* ]] ||
  fail "the stored ring is loaded at start-up"

expect_result 0 "erps dip: no error" "" erps dip 1 1 1 0
run --json erps show
[[ $out == *'"rings":[{"vlan":4090,"west":9,"east":10,'* ]] || fail "the DIP switch ring replaces the others"

finish "erps command"
