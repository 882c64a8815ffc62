#!/bin/bash
# vorncfg defaults on a fresh simulated unit: both routines, their progress on
# standard error, --json, a refused argument and a parameter file that cannot
# be written.
#   defaults_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
tool_timeout=120 # the full routine pauses and runs three commands
pfile=/jffs2/user_parameter.txt
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"

get() { "${tool[@]}" get "$@"; }

"${tool[@]}" set ntp_enable 0 udp_group_enable 4 1 1 alert_mail 7 1
echo zone >/jffs2/tz_file.txt

run defaults
[[ $rc == 0 && -z $out ]] || fail "defaults"
[[ $err == "vorncfg: restoring the basic factory defaults (restore_default)...
vorncfg: factory defaults restored" ]] || fail "defaults progress"
[[ $(get local_port 1) == 4660 && $(get local_port 16) == 4675 && $(get ntp_enable) == 1 ]] || fail "basic values"
[[ $(get udp_group_enable 4 1) == 0 && $(get alert_mail 7) == 1 ]] || fail "basic reset leaves what it does not own"
[[ -e /jffs2/tz_file.txt ]] || fail "the basic reset keeps the time-zone file"

run --json defaults --full
[[ $rc == 0 && $out == '{"routine":"restore_default2","result":0}' ]] || fail "defaults --full --json"
[[ $err == *"restoring the full factory defaults (restore_default2)"* ]] || fail "defaults --full progress"
[[ $(get udp_group_enable 4 1) == 1 && $(get alert_mail 7) == 0 && $(get ntp_enable) == 0 ]] || fail "full values"
[[ ! -e /jffs2/tz_file.txt ]] || fail "the full reset removes the time-zone file"
grep -q '^date -s 2000.01.01-00:00:00$' /run/board/journal/commands || fail "the clock is set"

run defaults --basic
[[ $rc == 2 && $err == "vorncfg: defaults takes no argument but --full"* ]] || fail "a wrong argument is refused"

# An image that cannot be written: what became of the EEPROM settings, and
# the full reset's commands, which run all the same. A port off its factory
# value, so that both routines have something to write (a restore that
# changes nothing writes nothing).
"${tool[@]}" set local_port 1 5000
before=$(md5sum <$pfile)
declare -A said=(
  [eeprom_written]="(the EEPROM settings were restored)"
  [eeprom_unreachable]="(nor were the EEPROM settings: the EEPROM cannot be reached)"
  [eeprom_missing]="(a store did not answer in time: the EEPROM settings may not have been restored either)"
  [full_written]="(the EEPROM settings were restored); its commands still ran: the clock was set to 2000-01-01 \
00:00:00 and copied to the real-time clock; /jffs2/tz_file.txt could not be removed"
)
while IFS='|' read -r args spoil want; do
  : >/jffs2/tz_file.txt
  chmod 500 /jffs2
  eval "$spoil"
  # shellcheck disable=SC2086 # the command's words
  run defaults $args
  chmod 755 /jffs2
  chmod 0644 /dev/vorn_eeprom
  rm -f /run/board/fault/eeprom_missing /jffs2/tz_file.txt
  [[ $rc == 3 && ${err##*$'\n'} == "vorncfg: the parameter file could not be written; it keeps its old values ${said[$want]}" ]] \
    || fail "defaults $args with an image that cannot be written ($spoil): ${said[$want]}"
  [[ $(md5sum <$pfile) == "$before" ]] || fail "a failed write changed the parameter file"
done <<'CASES'
||eeprom_written
|chmod 0000 /dev/vorn_eeprom|eeprom_unreachable
|mkdir -p /run/board/fault; : >/run/board/fault/eeprom_missing|eeprom_missing
--full||full_written
CASES

chmod 0400 /dev/vorn_eeprom
run defaults
chmod 0644 /dev/vorn_eeprom
[[ $rc == 3 && $err == *"not every setting was restored: a store could not be written: Permission denied" ]] \
  || fail "an EEPROM that cannot be written"

# The chip ends where LAN1's factory copies begin: the routine keeps the
# addresses and says which copies it could not read.
"${tool[@]}" set ip 1 192.0.2.77 hostname 1 lab-unit-7
mkdir -p /run/board/fault && echo 176 >/run/board/fault/eeprom_short
run defaults
rm /run/board/fault/eeprom_short
[[ $rc == 3 && $err == *"their factory copies cannot be read (Input/output error), so these keep their values: ip 1, ip 2, netmask 1, netmask 2, gateway 1, gateway 2, ipmode 1, ipmode 2, hostname 1, hostname 2, dns_ip "* ]] \
  || fail "unreadable factory copies are named"
[[ $(get ip 1) == 192.0.2.77 && $(get hostname 1) == lab-unit-7 ]] || fail "unreadable factory copies keep LAN1"

# No EEPROM at all: one wait of the store's bound, not one per factory copy.
: >/run/board/fault/eeprom_missing
start=$SECONDS
run defaults
rm /run/board/fault/eeprom_missing
[[ $rc == 3 && $err == *"a store could not be written: the device or file did not answer"* ]] || fail "defaults without an EEPROM"
((SECONDS - start < 25)) || fail "defaults without an EEPROM took $((SECONDS - start)) s"

finish "vorncfg defaults"
