#!/bin/bash
# vorncfg export, import and diff on a simulated unit with its factory
# defaults: a file that goes out and back, a diff that names what changed and
# what the import ignores, damaged files refused whole with nothing written,
# and exit statuses that tell done, refused and failed apart.
#   config_file_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
eeprom=/run/board/eeprom.bin
pfile=/jffs2/user_parameter.txt
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"
cfg=/tmp/unit.cfg
stores() { cat "$eeprom" "$pfile" 2>/dev/null | md5sum; }

"${tool[@]}" defaults 2>/dev/null
"${tool[@]}" set baud_rate 2 115200 parity 2 EVEN snmp_enable 1

# ---- export
run export "$cfg"
[[ $rc == 0 && -z $out && -z $err ]] || fail "export"
[[ $(stat -c %a "$cfg") == 600 ]] || fail "the export is readable by its owner only"
grep -qx 'com_baud_rate=115200' "$cfg" || fail "exported baud rate"
run --json export "$cfg"
[[ $rc == 0 && $out == '{"file":"/tmp/unit.cfg","exported":true}' ]] || fail "export --json"

# ---- what the import would do with an exported file: every section it
# ignores named, nothing written
ignored_sections=("Device Information (not changeable)" "LAN1 Settings (not changeable)"
  "LAN2 Settings (not changeable)" ALERTSMS DDNS GSM "MAIL COM LOG" NAT LOGFWD PPPOE VPN LLDP)
before=$(stores)
run import --check "$cfg"
[[ $rc == 0 && $out == *"/tmp/unit.cfg: the import would write the items above and nothing else" ]] ||
  fail "import --check of an exported file"
for s in "${ignored_sections[@]}"; do
  grep -Fq "ignore line $(grep -nFx "[$s]" "$cfg" | cut -d: -f1): [$s]: " <<<"$out" || fail "import --check names [$s] ignored"
done
grep -Fxq "ignore line $(grep -nx 'ID=.*' "$cfg" | cut -d: -f1): [Check ID] ID: not changeable" <<<"$out" ||
  fail "import --check: the identity is not changeable"
grep -Fxq "write [COM2]: 20 items" <<<"$out" || fail "import --check counts what it writes"
{ cat "$cfg"; printf '[STP]\nstp_hello_time=99\n'; } >/tmp/stp.cfg
run import --check /tmp/stp.cfg
grep -Fxq "ignore line $(($(wc -l <"$cfg") + 1)): [STP]: the import does not write it (vorncfg set writes its items)" <<<"$out" ||
  fail "import --check: an STP section is not the import's"
[[ $(stores) == "$before" ]] || fail "import --check wrote something"

# ---- diff: nothing differs (the ignored parts listed), then the two values
# of a changed item
run diff "$cfg"
[[ $rc == 0 && $(grep -vc '^ignored ' <<<"$out") == 0 && $(grep -c '^ignored ' <<<"$out") == 14 ]] ||
  fail "diff of an unchanged unit lists only what the import ignores"
"${tool[@]}" set baud_rate 2 9600
run diff "$cfg"
[[ $rc == 1 && $(grep -v '^ignored ' <<<"$out") == '[COM2] com_baud_rate: unit 9600, file 115200' ]] ||
  fail "diff names the changed item"
run --json diff "$cfg"
if command -v python3 >/dev/null; then
  got=$(python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["differences"], len(d["ignored"]), d["refused"])' <<<"$out" 2>&1)
  [[ $rc == 1 && $got == "[{'section': 'COM2', 'key': 'com_baud_rate', 'unit': '9600', 'file': '115200'}] 14 []" ]] ||
    fail "diff --json: got '$got'"
fi
[[ $("${tool[@]}" --raw get baud_rate 2) == 5 ]] || fail "diff writes nothing"

# ---- import puts the file's value back
run import "$cfg"
[[ $rc == 0 ]] || fail "import"
[[ $("${tool[@]}" get baud_rate 2) == 115200 ]] || fail "import restores the baud rate"
run --json import "$cfg"
[[ $rc == 0 && $out == '{"file":"/tmp/unit.cfg","imported":true,"ignored":14}' ]] || fail "import --json keeps stdout clean"

# ---- a repeated section: the import keeps the last, and diff compares that
{ cat "$cfg"; printf '[SNMP]\nSysName=second\n'; } >/tmp/twice.cfg
run import /tmp/twice.cfg
[[ $rc == 0 && $("${tool[@]}" get snmp_sysname) == second ]] || fail "import of a repeated section keeps the last"
run diff /tmp/twice.cfg
[[ $rc == 0 ]] || fail "diff after importing a repeated section: no difference"
"${tool[@]}" import "$cfg" >/dev/null

# ---- damaged files: refused whole, the line or item named, nothing written
"${tool[@]}" set baud_rate 2 9600
sed '300a garbage line' "$cfg" >/tmp/middle.cfg
head -c 5000 "$cfg" >/tmp/cut.cfg
printf '[SNMP]\nSysName=x\n' >/tmp/snmp.cfg
: >/tmp/empty.cfg
{ printf '\001\376'; head -c 4096 /dev/urandom | tr -d '\n'; } >/tmp/binary.cfg # never a section line
sed 's/^com_parity=EVEN$/com_parity=7/' "$cfg" >/tmp/bad.cfg
sed 's/^Timezone=.*/Timezone=64/' "$cfg" >/tmp/range.cfg
parity_line=$(grep -n '^com_parity=7$' /tmp/bad.cfg | head -1 | cut -d: -f1)
tz_line=$(grep -n '^Timezone=' "$cfg" | cut -d: -f1)
# a file cut in a key stops its loading there; cut in a value, it lacks the rest
cut_tail=$(tail -n 1 /tmp/cut.cfg)
cut_want="line $(($(wc -l </tmp/cut.cfg) + 1)): '$cut_tail' is not a [section] or key=value line"
[[ $cut_tail == *=* ]] && cut_want="missing"
before=$(stores)
while IFS='|' read -r file want; do
  run import "$file"
  [[ $rc == 1 && -z $out && $err == *"$want"* && $err == *"$file is refused; nothing written"* ]] ||
    fail "import of $file should be refused naming '$want'"
  [[ $err != *"items before"* ]] || fail "import of $file: nothing was written, none named"
  [[ $(stores) == "$before" ]] || fail "import of $file wrote something"
  run diff "$file"
  [[ $rc != 0 && ($rc == 3 || $out == *refused*) ]] || fail "diff of $file: not 'no difference'"
  [[ $rc == 3 || $file == /tmp/bad.cfg || $file == /tmp/range.cfg ]] || fail "diff of $file: exit 3, it cannot be compared"
done <<EOF_
/tmp/middle.cfg|line 301: 'garbage line' is not a [section] or key=value line
/tmp/cut.cfg|$cut_want
/tmp/snmp.cfg|[DNS]: missing: the import starts at this section
/tmp/empty.cfg|no section and no item: not a configuration file
/tmp/binary.cfg|line 1: '
/tmp/bad.cfg|line $parity_line: [COM2] com_parity: 7 is not one of NONE, ODD, EVEN, MARK, SPACE
/tmp/range.cfg|line $tz_line: [TIME] Timezone: 64 is outside 1..63
EOF_
run --json import /tmp/snmp.cfg
if command -v python3 >/dev/null; then
  got=$(python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["code"], "[DNS]" in d["error"])' <<<"$out" 2>&1)
  [[ $rc == 1 && $got == "1 True" ]] || fail "import --json of a damaged file: a failure object, got '$got'"
fi
run import --check /tmp/bad.cfg
[[ $rc == 1 && $out == *"refuse line $parity_line: [COM2] com_parity: 7 is not one of"* ]] || fail "import --check names the refusal"

# ---- what the checked import would store is what --check judges: each
# value the import's walk writes held to the rule of the port it reaches, a
# section with no port behind it ignored, a repeated section read as one
n=$(($(wc -l <"$cfg") + 1))
big=$((1024 * 1024 + 1))
sed 's/^com_link_mode=Server$/com_link_mode=Client/' "$cfg" >/tmp/client.cfg
{ cat /tmp/client.cfg; printf '[COM2]\ncom_link_mode=Server\ncom_local_port=4999\n'; } >/tmp/twice2.cfg
"${tool[@]}" import "$cfg" >/dev/null
before=$(stores)
while IFS='|' read -r name text want_rc want; do
  { cat "$cfg"; printf '%b' "$text"; } >/tmp/hostile.cfg
  [[ $name == "too large" ]] && truncate -s $big /tmp/hostile.cfg
  [[ $name == "too many records" ]] && for _ in $(seq 4400); do printf 'a=1\nb=2\nc=3\nd=4\ne=5\nf=6\ng=7\nh=8\ni=9\nj=0\n'; done >>/tmp/hostile.cfg
  run import --check /tmp/hostile.cfg
  [[ $rc == "$want_rc" && $out == *"$want"* ]] || fail "import --check of $name: exit $want_rc, '$want'"
  [[ $out != *"write [COM17]"* ]] || fail "import --check of $name: nothing of [COM17] is written"
  run import /tmp/hostile.cfg
  [[ $rc == "$want_rc" ]] || fail "import of $name: exit $want_rc"
  [[ $(stores) == "$before" ]] || fail "import of $name stored what the file alone does not"
  ((want_rc == 0)) || [[ $err == *"${want#refuse }"* && $err != *"items before"* ]] || fail "import of $name names '$want'"
done <<EOF_
[COM01]|[COM01]\ncom_local_port=0\n|1|refuse line $((n + 1)): [COM01] com_local_port: 0 is outside 1..65535 (the rule of [COM1] com_local_port
[+COM001]|[+COM001]\nconnect_limit=99999\n|1|refuse line $((n + 1)): [+COM001] connect_limit: 99999 is not a number 0..65535
[COM17]|[COM17]\ncom_local_port=5\ncom_baud_rate=9600\n|0|ignore line $n: [COM17]: no such port on this unit
a fifth DNS server|[DNS]\nDNS5=1.2.3.4\n|0|ignore line $((n + 1)): [DNS] DNS5: no such entry on this unit
a text longer than its field|[SECURITY]\nPassword=123456789\n|1|[SECURITY] Password: 123456789 is a text of 9 characters; the field holds at most 8
a NUL byte in a value|[SNMP]\nSysName=ab\0cd\n|1|refuse line $((n + 1)): 'SysName=ab\x00cd' is not a [section] or key=value line
too large||1|refuse larger than 1048576 bytes, the most a configuration file may hold; not read
too many records||1|refuse more than 43690 sections and items, the most a configuration file may hold
EOF_
# Client in COM2's own section, then a second [COM2] that makes it a server
run import /tmp/twice2.cfg
[[ $rc == 0 && $("${tool[@]}" get link_mode 2) == Server && $("${tool[@]}" get local_port 2) == 4999 ]] ||
  fail "a repeated section: its last link mode and the local port it enables are stored"
run diff /tmp/twice2.cfg
[[ $rc == 0 ]] || fail "diff after importing a repeated section: no difference"
# a value's unprintable bytes are shown escaped, as show shows them
{ cat "$cfg"; printf '[SECURITY]\nPassword=\xff\xfeab\n'; } >/tmp/ff.cfg
run diff /tmp/ff.cfg
[[ $rc == 1 && $out == *'[SECURITY] Password: unit '*', file \xff\xfeab'* && $out != *$'\xff'* ]] ||
  fail "diff escapes what it quotes of the file"
"${tool[@]}" import "$cfg" >/dev/null
# the name servers the import writes are the stored ones, not those DHCP
# gave, which are in use
dns1=$("${tool[@]}" get dns_ip 1)
"${tool[@]}" set ipmode 1 0 dns_ip 1 203.0.113.9
run diff "$cfg"
[[ $rc == 1 && $(grep -v '^ignored ' <<<"$out") == "[DNS] DNS1: unit 203.0.113.9, file $dns1" ]] ||
  fail "diff compares the stored name servers"
"${tool[@]}" set ipmode 1 1 dns_ip 1 "$dns1"

# ---- --force: the library's import as it is, up to the damage
while IFS='|' read -r file want_rc want; do
  run import --force "$file"
  [[ $rc == "$want_rc" && $err == *"$want"* ]] || fail "import --force $file"
done <<'EOF_'
/tmp/middle.cfg|0|
/tmp/snmp.cfg|0|
/tmp/bad.cfg|1|error writing data on [COM2][com_parity][7]
/tmp/empty.cfg|1|vorncfg: /tmp/empty.cfg could not be loaded: no section and no item: not a configuration file; nothing written
/tmp/binary.cfg|1|vorncfg: /tmp/binary.cfg could not be loaded: line 1: '
EOF_
[[ $("${tool[@]}" get baud_rate 2) == 115200 ]] || fail "import --force writes what comes before the damage"

# ---- files that cannot be read, export failures
# (the library's log of the loader's refusal comes first)
mkfifo /tmp/fifo.cfg
mkdir -p /tmp/dir.cfg
for file in /tmp/missing.cfg /tmp/fifo.cfg /dev/zero /tmp/dir.cfg; do
  why="not a regular file (a FIFO, a device or a directory)"
  [[ $file == /tmp/missing.cfg ]] && why="No such file or directory"
  for command in import "import --check" "import --force" diff; do
    # shellcheck disable=SC2086 # the command's words
    run $command "$file"
    want="vorncfg: cannot read $file: $why"
    [[ $command == diff ]] || want+="; nothing written"
    [[ $rc == 3 && -z $out && ${err##*$'\n'} == "$want" ]] || fail "$command of $file: exit 3, '$want'"
  done
done
run export /tmp/no/such/dir.cfg
[[ $rc == 3 && $err == *"vorncfg: /tmp/no/such/dir.cfg could not be written; it is as it was" ]] || fail "export to a missing directory"
# a link to a pipe (the standard output here) stays a link; the store's own
# files are never an export's
run export /dev/stdout
[[ $rc == 3 && $err == *"/dev/stdout is not a regular file."*"vorncfg: /dev/stdout could not be written; it is as it was" \
   && -L /dev/stdout ]] || fail "export to the standard output, a pipe"
cp $pfile /tmp/image.before
run export /jffs2/../jffs2/user_parameter.txt
[[ $rc == 3 && $err == *"/jffs2/../jffs2/user_parameter.txt is a file of the unit's stores."* ]] \
  || fail "export over the parameter image"
cmp -s $pfile /tmp/image.before || fail "a refused export leaves the parameter image"
"${tool[@]}" --raw set parity 3 5
cp "$cfg" /tmp/before.cfg
run export "$cfg"
[[ $rc == 1 && $err == *"vorncfg: COM3 com_parity: the stored value has no text; nothing written to /tmp/unit.cfg" ]] \
  || fail "export of a value without text"
cmp -s "$cfg" /tmp/before.cfg || fail "a refused export leaves the earlier file"
run export
[[ $rc == 2 ]] || fail "export without a file"

# ---- a store that fails: exit 3 with the reason, never a file of zeros
"${tool[@]}" set parity 3 NONE
run export "$cfg"
[[ $rc == 0 ]] || fail "export before the store fails"
cp "$cfg" /tmp/before.cfg
mv $pfile /tmp/image
mkfifo $pfile
run export "$cfg"
[[ $rc == 3 && $err == *"vorncfg: the unit's settings could not be read: Invalid argument; nothing written to $cfg" ]] \
  || fail "export from a parameter file that is a FIFO"
cmp -s "$cfg" /tmp/before.cfg || fail "a failed export leaves the earlier file"
run diff "$cfg"
[[ $rc == 3 && $err == *"the unit's value could not be read: Invalid argument" ]] || fail "diff from a FIFO"
run import "$cfg"
[[ $rc == 3 && $err == *"was not imported whole: the unit's store failed: Invalid argument"* ]] \
  || fail "import into a FIFO"
rm $pfile
mv /tmp/image $pfile
chmod 0400 /dev/vorn_eeprom
run import "$cfg"
chmod 0644 /dev/vorn_eeprom
[[ $rc == 3 && $err == *"error writing data on [DNS][DNS1]"*"the unit's store failed: Permission denied"* ]] \
  || fail "import into an EEPROM that cannot be written"
# an EEPROM that is not there: the store's wait runs out, and no connection timed out
: >/run/board/fault/eeprom_missing
tool_timeout=40 run import "$cfg"
rm /run/board/fault/eeprom_missing
[[ $rc == 3 && $err == *"the unit's store failed: the device or file did not answer within the store's wait;"* ]] ||
  fail "import while the EEPROM is missing"

finish "config file commands"
