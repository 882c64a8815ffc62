#!/bin/bash
# vorncfg on a fresh simulated unit: list, get, set, --json, and refusals that
# exit non-zero with a clear message and leave both stores byte for byte as
# they were.
#   vorncfg_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
eeprom=/run/board/eeprom.bin
pfile=/jffs2/user_parameter.txt
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"

# expect_ok WANT_STDOUT ARGS...
expect_ok() {
  local want=$1; shift
  run "$@"
  [[ $rc == 0 && $out == "$want" && -z $err ]] || fail "vorncfg $* should print '$want'"
}

stores() { cat "$eeprom" "$pfile" 2>/dev/null | md5sum; }

# expect_refused RC WANT_STDERR ARGS...: nothing written, nothing on stdout
expect_refused() {
  local want_rc=$1 want=$2; shift 2
  local before; before=$(stores)
  run "$@"
  [[ $rc == "$want_rc" && -z $out && $err == "$want" ]] || fail "vorncfg $* should be refused with '$want'"
  [[ $(stores) == "$before" ]] || fail "vorncfg $* changed a store"
}

# od of the parameter file or the EEPROM image: hex bytes, no spaces
bytes_at() { od -An -tx1 -v -j "$2" -N "$3" "$1" | tr -d ' \n'; }

# ---- list
run list
[[ $rc == 0 ]] || fail "list"
[[ $(grep -c . <<<"$out") == 134 ]] || fail "list should show a header and 133 rows"
grep -Eq '^ip +eeprom +114 +4 ipv4 +lan +1\.\.2 +130 +host IPv4 address +IP address$' <<<"$out" || fail "list row of ip"
grep -Eq '^udp_des_port +file +3556 +2 word +port,group +1\.\.16, 1\.\.8 +2 +1\.\.65535 +UDP group destination port$' <<<"$out" || fail "list row of udp_des_port"
run --json list
[[ $rc == 0 && $out == '['* && $out == *']' ]] || fail "list --json is an array"
grep -Fq '{"name":"ErpsWtr","store":"eeprom","offset":5224,"width":4,"encoding":"dword","index":"-","range":"","stride":0,"values":"0..720000","meaning":"ERPS wait-to-restore time (ms)"}' <<<"$out" \
  || fail "list --json row of ErpsWtr"

# ---- get, from the default profile's identity
expect_ok 192.0.2.10 get ip 1
expect_ok "$(printf '1 192.0.2.10\n2 198.51.100.10')" get ip
expect_ok 00:00:5e:00:53:02 get mac 2
expect_ok TK3316-DS get model_name
expect_ok 0206 get kernel_version
expect_ok 1 get ipmode 2
# --json: get, set and show print one object keyed by name, then by index
expect_ok $'{\n "hostname":{"2":"unit-lan2"}\n}' --json get hostname 2
expect_ok $'{\n "ip":{"1":"192.0.2.10"}\n}' --json -- get ip 1
expect_ok $'{\n "ip":{"1":"192.0.2.10","2":"198.51.100.10"}\n}' --json get ip
expect_ok $'{\n "model_name":"TK3316-DS"\n}' --json get model_name
expect_ok 9600 get baud_rate 16   # as shipped: index 5
expect_ok 5 --raw get baud_rate 16

# ---- set, then the bytes where the map puts them and get reading them back
expect_ok "" set baud_rate 2 115200
[[ $(bytes_at $pfile 1000 4) == 00000009 ]] || fail "baud_rate 2 at 1000: 115200 is index 9"
expect_ok 115200 get baud_rate 2
expect_ok 9 --raw get baud_rate 2
expect_ok $'{\n "baud_rate":{"2":"115200"}\n}' --json get baud_rate 2
expect_ok $'{\n "baud_rate":{"2":9}\n}' --json --raw get baud_rate 2
# set prints what it stored, each value once, typed as get types it
expect_ok $'{\n "baud_rate":{"2":"115200","3":"19200"},\n "StpPortPathCost":{"1":200000000}\n}' \
  --json set baud_rate 2 9600 baud_rate 3 19200 StpPortPathCost 1 200000000 baud_rate 2 115200
expect_ok "" set udp_des_port 16 8 5000
[[ $(bytes_at $pfile 3810 2) == 1388 ]] || fail "udp_des_port 16 8 at 3810"
expect_ok 5000 get udp_des_port 16 8
expect_ok "" set ip 2 203.0.113.7
[[ $(bytes_at $eeprom 244 4) == cb007107 ]] || fail "ip 1 at 244"
expect_ok "" set mac 1 02:00:5E:10:00:FF
[[ $(bytes_at $eeprom 108 6) == 02005e1000ff ]] || fail "mac 0 at 108"
expect_ok "" set username operator
[[ $(bytes_at $eeprom 68 8) == 6f70657261746f72 ]] || fail "8-character user name, no terminator"
expect_ok operator get username
expect_ok "" set hostname 1 gw
[[ $(bytes_at $eeprom 128 16) == 67770000000000000000000000000000 ]] || fail "short text is NUL-padded"
expect_ok "" set ErpsWtr 720000
[[ $(bytes_at $eeprom 5224 4) == 000afc80 ]] || fail "ErpsWtr"
expect_ok "" set alert_command 16 0102030405060708ff
[[ $(bytes_at $pfile 5155 9) == 0102030405060708ff ]] || fail "alert_command 16"
expect_ok 0102030405060708ff get alert_command 16
expect_ok "" set ixon 1 0x11
[[ $(bytes_at $pfile 1892 1) == 11 ]] || fail "ixon 1"
expect_ok "" set permit_control 3 1
expect_ok 1 get permit_control 3
expect_ok 0 get special_control 3
expect_ok "" set StpPortPathCost 2 200000000
[[ $(bytes_at $eeprom 5250 4) == 0bebc200 ]] || fail "StpPortPathCost 2"
printf '\377\377\377\377\377\377\377\377' | dd of=$eeprom bs=1 seek=76 conv=notrunc status=none
expect_ok '\xff\xff\xff\xff\xff\xff\xff\xff' get password
expect_ok $'{\n "password":"\\u00ff\\u00ff\\u00ff\\u00ff\\u00ff\\u00ff\\u00ff\\u00ff"\n}' --json get password

# The DNS and routing entries are counted from 1, as every index: entry 1 is
# the first stored
expect_ok "" set dns_ip 1 192.0.2.53 dns_ip 4 192.0.2.54 routing_netmask 1 255.255.0.0
[[ $(bytes_at $eeprom 628 4) == c0000235 && $(bytes_at $eeprom 640 4) == c0000236 ]] || fail "dns_ip 1 and 4 at 628 and 640"
[[ $(bytes_at $eeprom 670 4) == ffff0000 ]] || fail "routing_netmask 1 at 670"
expect_ok 192.0.2.54 get dns_ip 4

# ---- several groups in one set: all written, the parameter file once
ino_before=$(stat -c %i $pfile)
expect_ok "" set baud_rate 1 38400 parity 1 MARK udp_des_port 2 3 4242 ip 1 10.1.2.3
[[ $(bytes_at $pfile 996 4) == 00000007 && $(bytes_at $pfile 1060 2) == 0003 ]] || fail "set of several groups"
[[ $(bytes_at $pfile $((3556 + 32 * 2 + 2)) 2) == 1092 ]] || fail "udp_des_port 2 3 in a group"
[[ $(bytes_at $eeprom 114 4) == 0a010203 ]] || fail "EEPROM value in a group"
[[ $(stat -c %i $pfile) != "$ino_before" ]] || fail "the groups were not written"
# one bad group anywhere writes nothing of the others
expect_refused 1 "vorncfg: parity: '65536' does not fit: one of NONE, ODD, EVEN, MARK, SPACE; nothing written" \
  set baud_rate 1 115200 parity 1 65536 ip 1 10.9.9.9
expect_refused 1 "vorncfg: udp_des_port: group index '9' is out of range 1..8" set baud_rate 1 115200 udp_des_port 1 9 1
expect_refused 1 "vorncfg: unknown parameter '5' (see 'vorncfg list')" set baud_rate 1 115200 5
expect_refused 2 "vorncfg: set parity takes 1 index 1..16 and a value
Try 'vorncfg help'." set baud_rate 1 115200 parity 1
# a parameter file that cannot be replaced: exit 3, the old image kept
chmod 500 /jffs2
expect_refused 3 "vorncfg: baud_rate, parity: not stored: parameter file /jffs2/user_parameter.txt: Permission denied" \
  set baud_rate 1 115200 parity 1 SPACE
pbefore=$(md5sum <$pfile)
run set baud_rate 1 115200 dl_port 7
[[ $rc == 3 && $err == "vorncfg: baud_rate: not stored: parameter file /jffs2/user_parameter.txt: Permission denied; the EEPROM values were stored" ]] \
  || fail "a failed write beside an EEPROM value"
[[ $(md5sum <$pfile) == "$pbefore" && $(bytes_at $eeprom 32 2) == 0007 ]] || fail "EEPROM value written at the call, file kept"
chmod 755 /jffs2
# an EEPROM value refused after a file value: that one is not written either
chmod 0400 /dev/vorn_eeprom
run set baud_rate 1 115200 dl_port 8
chmod 0644 /dev/vorn_eeprom
[[ $rc == 3 && $err == "vorncfg: dl_port: not stored: EEPROM /dev/vorn_eeprom: Permission denied; not written either: baud_rate" ]] \
  || fail "a refused EEPROM write names the file values it held back"
[[ $(md5sum <$pfile) == "$pbefore" ]] || fail "the held-back file value was written"

# ---- refusals: non-zero exit, a clear message, both stores unchanged
expect_refused 1 "vorncfg: unknown parameter 'nosuch' (see 'vorncfg list')" set nosuch 1
expect_refused 1 "vorncfg: unknown parameter 'nosuch' (see 'vorncfg list')" get nosuch
expect_refused 1 "vorncfg: ip: lan index '3' is out of range 1..2" set ip 3 192.0.2.1
expect_refused 1 "vorncfg: ip: lan index '0' is out of range 1..2" get ip 0
expect_refused 1 "vorncfg: baud_rate: port index '17' is out of range 1..16" set baud_rate 17 5
expect_refused 1 "vorncfg: dns_ip: entry index '0' is out of range 1..4" get dns_ip 0
expect_refused 1 "vorncfg: routing_netmask: entry index '5' is out of range 1..4" set routing_netmask 5 255.0.0.0
expect_refused 1 "vorncfg: baud_rate: port index '0' is out of range 1..16" set baud_rate 0 5
expect_refused 1 "vorncfg: baud_rate: port index '-1' is out of range 1..16" set baud_rate -1 5
expect_refused 1 "vorncfg: udp_des_port: group index '9' is out of range 1..8" set udp_des_port 1 9 5000
expect_refused 1 "vorncfg: StpPortEdge: stp_port index '3' is out of range 1..2" set StpPortEdge 3 1
expect_refused 1 "vorncfg: StpPortEdge: stp_port index '257' is out of range 1..2" set StpPortEdge 257 1
expect_refused 1 "vorncfg: username: '123456789' does not fit: the text has 9 characters; the field holds at most 8; nothing written" \
  set username 123456789
expect_refused 1 "vorncfg: transaction_enable: '256' does not fit: a byte takes a number 0..255; nothing written" \
  set transaction_enable 1 256
expect_refused 1 "vorncfg: dl_port: '65536' does not fit: a word takes a number 0..65535; nothing written" set dl_port 65536
expect_refused 1 "vorncfg: ErpsWtr: '4294967296' does not fit: a number 0..720000; nothing written" \
  set ErpsWtr 4294967296
expect_refused 1 "vorncfg: dl_port: '4294967296' does not fit: a word takes a number 0..65535; nothing written" \
  set dl_port 4294967296
expect_refused 1 "vorncfg: permit_control: '2' does not fit: a flag takes a number 0..1; nothing written" set permit_control 1 2
for bad in 1.2.3 1.2.3.4.5 256.1.1.1 1..2.3 a.b.c.d " 1.2.3.4" 1.2.3.4x ""; do
  expect_refused 1 "vorncfg: des_ip: '$bad' does not fit: an IPv4 address is four numbers 0..255 joined by dots, like 192.0.2.10; nothing written" \
    set des_ip 1 "$bad"
done
for bad in 00:11:22:33:44 00:11:22:33:44:5g 0:11:22:33:44:55 00-11-22-33-44-55 00:11:22:33:44:55:66; do
  expect_refused 1 "vorncfg: mac: '$bad' does not fit: a MAC address is six two-digit hexadecimal bytes joined by colons, like 00:00:5e:00:53:01; nothing written" \
    set mac 1 "$bad"
done
expect_refused 1 "vorncfg: lcm_pass: '0102' does not fit: the field takes exactly 4 bytes as 8 hexadecimal digits; nothing written" \
  set lcm_pass 0102
expect_refused 1 "vorncfg: dl_port: '12abc' does not fit: a word takes a number 0..65535; nothing written" set dl_port 12abc
expect_refused 2 "vorncfg: set ip takes 1 index 1..2 and a value
Try 'vorncfg help'." set ip 192.0.2.1
expect_refused 2 "vorncfg: unknown command 'frob'
Try 'vorncfg help'." frob
expect_refused 2 "vorncfg: no command given
Try 'vorncfg help'."

# ---- options only before the command; every word after it is an argument
expect_refused 2 "vorncfg: ip takes 1 index (lan 1..2)
Try 'vorncfg help'." get ip 1 --json
expect_refused 2 "vorncfg: unknown option '--frob'
Try 'vorncfg help'." --frob get ip 0
expect_ok "" set password --help
[[ $(bytes_at $eeprom 76 8) == 2d2d68656c700000 ]] || fail "the password '--help' is stored as given"
expect_ok --help get password
expect_ok "" set password --json
expect_ok --json get password
expect_ok "" set hostname 1 --
expect_ok -- get hostname 1
run -- help
[[ $rc == 0 && $out == usage:* ]] || fail "-- ends the options"
run --help
[[ $rc == 0 && $out == usage:* ]] || fail "--help before the command"
[[ -z $(sed -n '/^commands:/,/^$/p' <<<"$out" | grep -oE '^  [a-z]+( [a-z]+)?' | sort | uniq -d) ]] \
  || fail "the help names each command once"

# ---- indexes are decimal, as the help says
for bad in 0x2 +2 " 2" 2x ""; do
  expect_refused 1 "vorncfg: baud_rate: port index '$bad' is out of range 1..16" set baud_rate "$bad" 5
done
expect_ok 115200 get baud_rate 02

# ---- the configuration file's words and forms: set takes them, get prints
# them, --raw keeps the stored numbers
while read -r name index word stored shown; do
  expect_ok "" set "$name" $index "$word"
  expect_ok "$stored" --raw get "$name" $index
  expect_ok "$shown" get "$name" $index
done <<'EOF_'
baud_rate 2 9600 5 9600
baud_rate 3 921600 14 921600
parity 1 even 2 EVEN
data_bit 1 8 1 8
data_bit 1 5 2 5
stop_bit 1 2 1 2
flow_control 1 Xon/Xoff 1 Xon/Xoff
uart_mode 1 RS485-2WIRE 2 RS485-2WIRE
uart_mode 1 65535 65535 65535
link_mode 1 client 1 Client
disable_fifo_flag 1 Yes 1 Yes
ixon 1 0x13 19 0x13
local_port 1 4001 4001 4001
EOF_
expect_ok "" --raw set parity 4 9
expect_ok "9 (a stored number without a word)" get parity 4
# values outside the rule: refused with what is allowed, nothing written
while IFS='|' read -r args want; do
  # shellcheck disable=SC2086
  expect_refused 1 "$want" set $args
done <<'EOF_'
baud_rate 2 99|vorncfg: baud_rate: '99' does not fit: one of 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 500000, 576000, 921600; nothing written
baud_rate 2 5|vorncfg: baud_rate: '5' does not fit: one of 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 500000, 576000, 921600; nothing written
data_bit 1 9|vorncfg: data_bit: '9' does not fit: one of 7, 8, 5, 6; nothing written
parity 1 0|vorncfg: parity: '0' does not fit: one of NONE, ODD, EVEN, MARK, SPACE; nothing written
uart_mode 1 RS999|vorncfg: uart_mode: 'RS999' does not fit: one of RS232, RS422, RS485-2WIRE, RS485-4WIRE, or a number; nothing written
local_port 1 0|vorncfg: local_port: '0' does not fit: a number 1..65535; nothing written
city_index 63|vorncfg: city_index: '63' does not fit: a number 0..62; nothing written
lan_mode_select 3|vorncfg: lan_mode_select: '3' does not fit: a number 0..2; nothing written
StpPriority 61441|vorncfg: StpPriority: '61441' does not fit: a number 0..61440 in steps of 4096; nothing written
StpPriority 4097|vorncfg: StpPriority: '4097' does not fit: a number 0..61440 in steps of 4096; nothing written
netmask 1 255.0.255.0|vorncfg: netmask: '255.0.255.0' does not fit: a netmask is ones, then zeros, like 255.255.255.0; nothing written
ip 2 0.0.0.0|vorncfg: ip: '0.0.0.0' does not fit: one host's IPv4 address, four numbers 0..255 joined by dots, like 192.0.2.10 (not 0.0.0.0 or 255.255.255.255); nothing written
ErpsMel 8|vorncfg: ErpsMel: '8' does not fit: a number 0..7; nothing written
ixon 1 17|vorncfg: ixon: '17' does not fit: a hexadecimal byte 0x00..0xff; nothing written
dl_port 010x|vorncfg: dl_port: '010x' does not fit: a word takes a number 0..65535; nothing written
EOF_
expect_ok "" --raw set baud_rate 2 5
expect_ok "" set dl_port 010
expect_ok 10 get dl_port

# ---- list: what each parameter takes and what it means
run list
grep -Eq '^baud_rate +file .* 300, 600, 1200, 2400, 4800, 9600, .* +Baud rate$' <<<"$out" || fail "list shows the baud rates"
grep -Eq '^StpHelloTime +eeprom .* 1\.\.10 +STP hello time \(s\)$' <<<"$out" || fail "list shows the rule's range"
run --raw list
grep -Eq '^baud_rate +file .* 0\.\.4294967295 +Baud rate$' <<<"$out" || fail "list --raw shows the stored range"

# ---- show: name[index]=value lines, --json one object
run show hostname baud_rate
[[ $rc == 0 && $(head -3 <<<"$out") == "hostname[1]=--
hostname[2]=unit-lan2
baud_rate[1]=38400" && $(grep -c '^baud_rate\[' <<<"$out") == 16 ]] || fail "show NAME..."
run show
[[ $rc == 0 && $(grep -c . <<<"$out") -gt 133 && $out == *"model_name=TK3316-DS"* && $out == *"udp_des_port[16,8]=5000"* ]] ||
  fail "show of every parameter"
run --json show
if command -v python3 >/dev/null; then
  got=$(python3 -c 'import json,sys; d=json.load(sys.stdin); print(len(d), d["model_name"], d["baud_rate"]["2"], d["udp_des_port"]["16,8"], d["ip"]["1"])' <<<"$out" 2>&1)
  [[ $rc == 0 && $got == "133 TK3316-DS 9600 5000 10.1.2.3" ]] || fail "show --json: got '$got'"
fi

# ---- an unknown name: the nearest ones
expect_refused 1 "vorncfg: unknown parameter 'baud_rat'; did you mean baud_rate? (see 'vorncfg list')" get baud_rat
expect_refused 1 "vorncfg: unknown parameter 'hostnme'; did you mean hostname? (see 'vorncfg list')" set hostnme 1 x

# ---- --version; with --json every failure is an object on stdout
run --version
[[ $rc == 0 && $out =~ ^vorncfg\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version"
for args in "get nosuch" "set baud_rate 2 99" "get ip 3" "frob" "set ip" "export" "import /tmp/missing.cfg" \
            "diff /tmp/missing.cfg" "net x" "tz x" "defaults --bogus" "stp set hello_time 0" "stp frob" \
            "erps change 100 mel 8" "help x" "list x"; do
  # shellcheck disable=SC2086
  run --json $args
  if command -v python3 >/dev/null; then
    got=$(python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["code"], bool(d["error"]))' <<<"$out" 2>&1)
    [[ $rc != 0 && $got == "$rc True" ]] || fail "vorncfg --json $args: a failure object on stdout, got '$got'"
  fi
done

# ---- with --json every command that succeeds prints one JSON value
for args in "--version" "help" "--help" "list" "get ip" "show hostname" "set ipmode 2 1" "net" "tz" "stp show" \
            "erps show"; do
  # shellcheck disable=SC2086
  run --json $args
  if command -v python3 >/dev/null; then
    got=$(python3 -c 'import json,sys; json.loads(sys.stdin.read()); print("one value")' <<<"$out" 2>&1)
    [[ $rc == 0 && $got == "one value" ]] || fail "vorncfg --json $args: one JSON value, got '$got'"
  fi
done

# ---- the bash completion, from the command table and the catalogue (names, and
# the words of a value)
"${tool[@]}" --completion >/tmp/completion.bash
while IFS='|' read -r words want; do
  # shellcheck disable=SC2206
  got=$(bash -c 'source /tmp/completion.bash; COMP_WORDS=($1); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vorncfg; echo "${COMPREPLY[*]}"' _ "$words")
  [[ $got == "$want" ]] || { out=$got; fail "completion of '$words' should be '$want'"; }
done <<'EOF_'
vorncfg ex|export
vorncfg --json get baud_r|baud_rate
vorncfg stp s|show set
vorncfg stp set path|path_cost
vorncfg erps ch|change
vorncfg import --c|--check
vorncfg set parity 2 M|MARK
vorncfg set baud_rate 1 9600 link_mode 3 S|Server
vorncfg set baud_rate 1 9600 par|parity
vorncfg set parity 1|
vorncfg set ip 1 1|
EOF_

# ---- a store that refuses: exit 3, the reason, the image as it was
# expect_store_failure WANT_STDERR ARGS...: quick, nothing on stdout
expect_store_failure() {
  local want=$1; shift
  local start=$SECONDS
  run "$@"
  [[ $rc == 3 && -z $out && $err == "$want" ]] || fail "vorncfg $* should fail with '$want'"
  ((SECONDS - start < 5)) || fail "vorncfg $* should fail at once"
}
pf="parameter file /jffs2/user_parameter.txt"
expect_ok "" set baud_rate 1 38400
image=$(md5sum <$pfile)
chmod 0555 /jffs2
expect_store_failure "vorncfg: baud_rate: not stored: $pf: Permission denied" set baud_rate 1 115200
expect_ok 38400 get baud_rate 1
chmod 0755 /jffs2
chmod 0400 $pfile
expect_store_failure "vorncfg: baud_rate: not stored: $pf: Permission denied" set baud_rate 1 115200
expect_ok 38400 get baud_rate 1
chmod 0600 $pfile
mkdir $pfile.new
expect_store_failure "vorncfg: baud_rate: not stored: temporary file $pfile.new: Is a directory" set baud_rate 1 115200
rmdir $pfile.new
# the lock that is a link or a FIFO is named, not the image
for spoil in "ln -s /tmp/elsewhere $pfile.lock|is a symbolic link, which is never followed" \
             "mkfifo $pfile.lock|is not a regular file"; do
  rm -f $pfile.lock
  ${spoil%%|*}
  expect_store_failure "vorncfg: baud_rate: not stored: lock file $pfile.lock ${spoil#*|}" set baud_rate 1 115200
  rm -f $pfile.lock
done
[[ $(md5sum <$pfile) == "$image" ]] || fail "a failed set changed the image"
mv $pfile /tmp/image
ln -s /dev/zero $pfile
expect_store_failure "vorncfg: baud_rate: not stored: $pf is a symbolic link, which is never followed" set baud_rate 1 115200
expect_store_failure "vorncfg: baud_rate: not read: $pf is a symbolic link, which is never followed" get baud_rate 1
rm $pfile
mkfifo $pfile
expect_store_failure "vorncfg: baud_rate: not stored: $pf is not a regular file" set baud_rate 1 115200
expect_store_failure "vorncfg: baud_rate: not read: $pf is not a regular file" get baud_rate
rm $pfile
mv /tmp/image $pfile
expect_ok 38400 get baud_rate 1
touch /run/board/fault/eeprom_missing
expect_store_failure "vorncfg: username: not stored: EEPROM /dev/vorn_eeprom: No such file or directory" set username intruder
start=$SECONDS
run get hostname 1
[[ $rc == 3 && -z $out && $err == "vorncfg: hostname: not read: EEPROM /dev/vorn_eeprom: still unavailable when the bounded wait ended" ]] \
  || fail "get with the EEPROM missing should fail after the bounded wait"
((SECONDS - start < 40)) || fail "the wait for a missing EEPROM is bounded"
rm /run/board/fault/eeprom_missing
expect_ok operator get username

# ---- a set that returned is on flash: the new image's data, its name, then
# the directory that holds the name
if command -v strace >/dev/null; then
  strace -f -y -e trace=fsync,rename,renameat,renameat2 -o /tmp/sync.trace "${tool[@]}" set baud_rate 1 2400
  steps=$(sed -nE 's/^([0-9]+ +)?fsync\([0-9]+<([^>]*)>\).*/fsync \2/p; s/^([0-9]+ +)?rename[a-z0-9]*\(.*= 0$/rename/p' /tmp/sync.trace |
    tr '\n' ';')
  [[ $steps == "fsync $pfile.new;rename;fsync /jffs2;" ]] || fail "set syncs the image, renames, syncs /jffs2: got '$steps'"
  expect_ok 2400 get baud_rate 1
fi

# ---- output that cannot be written fails the command
"${tool[@]}" show >/dev/full 2>/tmp/vorncfg.err
rc=$? err=$(cat /tmp/vorncfg.err)
[[ $rc == 3 && $err == "vorncfg: the output could not be written: "* ]] || fail "show >/dev/full"
"${tool[@]}" get baud_rate 1 >&- 2>/tmp/vorncfg.err
rc=$? err=$(cat /tmp/vorncfg.err)
[[ $rc == 3 && $err == "vorncfg: the output could not be written: Bad file descriptor" ]] || fail "get with standard output closed"

# ---- help names every command and encoding
run help
for word in list get set defaults --json -- byte word dword ipv4 mac text bytes "exit status" "decimal" --raw --version show import --check --force; do
  grep -Fq -- "$word" <<<"$out" || fail "help mentions $word"
done

if ((failures)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "vorncfg: all checks passed"
