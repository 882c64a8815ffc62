#!/bin/bash
# vorncfg export, import and diff on a fresh simulated unit: a file that goes
# out and back, a diff that names what changed, and exit statuses that tell
# done, refused and failed apart.
#   config_file_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"
cfg=/tmp/unit.cfg

"${tool[@]}" set baud_rate 2 9 parity 2 2 snmp_enable 1

# ---- export
run export "$cfg"
[[ $rc == 0 && -z $out && -z $err ]] || fail "export"
[[ $(stat -c %a "$cfg") == 600 ]] || fail "the export is readable by its owner only"
grep -qx 'com_baud_rate=115200' "$cfg" || fail "exported baud rate"
run --json export "$cfg"
[[ $rc == 0 && $out == '{"file":"/tmp/unit.cfg","exported":true}' ]] || fail "export --json"

# ---- diff: nothing differs, then the two values of a changed item
run diff "$cfg"
[[ $rc == 0 && -z $out ]] || fail "diff of an unchanged unit"
"${tool[@]}" set baud_rate 2 5
run diff "$cfg"
[[ $rc == 1 && $out == '[COM2] com_baud_rate: unit 9600, file 115200' ]] || fail "diff names the changed item"
run --json diff "$cfg"
[[ $rc == 1 && $out == '[
 {"section":"COM2","key":"com_baud_rate","unit":"9600","file":"115200"}
]' ]] || fail "diff --json"
[[ $("${tool[@]}" get baud_rate 2) == 5 ]] || fail "diff writes nothing"

# ---- import puts the file's value back
run import "$cfg"
[[ $rc == 0 ]] || fail "import"
[[ $("${tool[@]}" get baud_rate 2) == 9 ]] || fail "import restores the baud rate"
run --json import "$cfg"
[[ $rc == 0 && $out == '{"file":"/tmp/unit.cfg","imported":true}' ]] || fail "import --json keeps stdout clean"

# ---- refusals and failures
sed 's/^com_parity=EVEN$/com_parity=7/' "$cfg" >/tmp/bad.cfg
run import /tmp/bad.cfg
[[ $rc == 1 && $err == *"error writing data on [COM2][com_parity][7]"* ]] || fail "import of a refused value"
run import /tmp/missing.cfg
[[ $rc == 3 && $err == "vorncfg: cannot read /tmp/missing.cfg; nothing written" ]] || fail "import of a missing file"
run diff /tmp/missing.cfg
[[ $rc == 3 ]] || fail "diff of a missing file"
run export /tmp/no/such/dir.cfg
[[ $rc == 3 && $err == *"vorncfg: /tmp/no/such/dir.cfg could not be written; it is as it was" ]] || fail "export to a missing directory"
"${tool[@]}" set parity 3 5
cp "$cfg" /tmp/before.cfg
run export "$cfg"
[[ $rc == 1 && $err == *"vorncfg: COM3 com_parity: the stored value has no text; nothing written to /tmp/unit.cfg" ]] \
  || fail "export of a value without text"
cmp -s "$cfg" /tmp/before.cfg || fail "a refused export leaves the earlier file"
run export
[[ $rc == 2 ]] || fail "export without a file"

# ---- a store that fails: exit 3 with the reason, never a file of zeros
"${tool[@]}" set parity 3 0
run export "$cfg"
[[ $rc == 0 ]] || fail "export before the store fails"
cp "$cfg" /tmp/before.cfg
mv /jffs2/user_parameter.txt /tmp/image
mkfifo /jffs2/user_parameter.txt
run export "$cfg"
[[ $rc == 3 && $err == *"vorncfg: the unit's settings could not be read: Invalid argument; nothing written to $cfg" ]] \
  || fail "export from a parameter file that is a FIFO"
cmp -s "$cfg" /tmp/before.cfg || fail "a failed export leaves the earlier file"
run diff "$cfg"
[[ $rc == 3 && $err == *"the unit's value could not be read: Invalid argument" ]] || fail "diff from a FIFO"
run import "$cfg"
[[ $rc == 3 && $err == *"was not imported whole: the unit's store failed: Invalid argument" ]] \
  || fail "import into a FIFO"
rm /jffs2/user_parameter.txt
mv /tmp/image /jffs2/user_parameter.txt
chmod 0400 /dev/vorn_eeprom
run import "$cfg"
chmod 0644 /dev/vorn_eeprom
[[ $rc == 3 && $err == *"error writing data on [DNS][DNS1]"*"the unit's store failed: Permission denied" ]] \
  || fail "import into an EEPROM that cannot be written"

finish "config file commands"
