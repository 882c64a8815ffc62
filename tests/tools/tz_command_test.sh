#!/bin/bash
# vorncfg tz on a simulated unit: the stored city index with its offset and
# the two time-zone files, absent or holding any text.
#   tz_command_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"

# ---- daylight saving off: no rule file, standard time only
"${tool[@]}" set city_index 42 || fail "set city_index"
echo CST-5:30 >/jffs2/dst_file.txt
expect tz <<'EOF_'
city index: 42
standard offset: -330 min (positive west of Greenwich)
daylight saving: off
TZ: CST-5:30
EOF_
expect --json tz <<'EOF_'
{"city_index":42,"offset_minutes":-330,"daylight_rule":null,"tz":"CST-5:30"}
EOF_

# ---- daylight saving on, with a rule text that needs escaping
"${tool[@]}" set city_index 46 || fail "set city_index"
printf '1 1 3 2 0 2 11 1 0 2 "x"\\\t\n' >/jffs2/tz_file.txt
echo CST-8CDT-9,M3.2.0/2,M11.1.0/2 >/jffs2/dst_file.txt
expect tz <<'EOF_'
city index: 46
standard offset: -480 min (positive west of Greenwich)
daylight saving: 1 1 3 2 0 2 11 1 0 2 "x"\\\x09
TZ: CST-8CDT-9,M3.2.0/2,M11.1.0/2
EOF_
expect --json tz <<'EOF_'
{"city_index":46,"offset_minutes":-480,"daylight_rule":"1 1 3 2 0 2 11 1 0 2 \"x\"\\\u0009","tz":"CST-8CDT-9,M3.2.0/2,M11.1.0/2"}
EOF_

# ---- neither file, a city index beyond the table
rm -f /jffs2/tz_file.txt /jffs2/dst_file.txt
"${tool[@]}" --raw set city_index 70 || fail "set city_index (stored as it is)"
expect --json tz <<'EOF_'
{"city_index":70,"offset_minutes":0,"daylight_rule":null,"tz":null}
EOF_

# ---- refusals and help
run tz extra
[[ $rc == 2 && -z $out && $err == "vorncfg: tz takes no arguments
Try 'vorncfg help'." ]] || fail "tz with an argument is a usage error"
run help
grep -Eq '^  tz$' <<<"$out" || fail "help names tz"

finish "vorncfg tz"
