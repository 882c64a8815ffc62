#!/bin/bash
# One text, one reading: set, import and import --check take or refuse each
# value alike, and a value taken is stored as the same value by both.
#   value_readers_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
eeprom=/run/board/eeprom.bin
pfile=/jffs2/user_parameter.txt
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"
cfg=/tmp/unit.cfg
case_cfg=/tmp/case.cfg
stores() { cat "$eeprom" "$pfile" 2>/dev/null | md5sum; }

"${tool[@]}" defaults 2>/dev/null
"${tool[@]}" export "$cfg" || fail "export"

# check PARAM INDEX KEY VALUE STORED: set PARAM INDEX VALUE and the import of
# the exported file with KEY=VALUE (KEY's line replaced) store STORED, which
# get shows, and import --check would write it; STORED "-" means all three
# refuse VALUE and nothing is written.
check() {
  local param=$1 index=$2 key=$3 value=$4 stored=$5 before was
  awk -v key="$key" -v value="$value" 'index($0, key "=") == 1 && !done { $0 = key "=" value; done = 1 } { print }' \
    "$cfg" >"$case_cfg"
  "${tool[@]}" import "$cfg" >/dev/null 2>&1 || fail "import of the exported file"
  was=$(get_now "$param" "$index")
  before=$(stores)
  run import --check "$case_cfg"
  if [[ $stored == - ]]; then
    [[ $rc == 1 && $out == *"refuse line "*"$key: $value is not "* ]] ||
      fail "import --check of $key='$value' should refuse it"
    [[ $(grep -c '^refuse ' <<<"$out") == 1 ]] || fail "import --check of $key='$value': one refusal"
  else
    [[ $rc == 0 ]] || fail "import --check of $key='$value' should take it"
  fi
  for how in import "import --force"; do
    # shellcheck disable=SC2086 # "import --force" is two words
    run $how "$case_cfg"
    if [[ $stored == - ]]; then
      [[ $rc == 1 ]] || fail "$how of $key='$value' should be refused"
      [[ $(stores) == "$before" || $how == "import --force" ]] || fail "$how of $key='$value' wrote something"
      expect_get "$param" "$index" "$was" "$how of $key='$value'"
    else
      [[ $rc == 0 ]] || fail "$how of $key='$value' should take it"
      expect_get "$param" "$index" "$stored" "$how of $key='$value'"
      "${tool[@]}" import "$cfg" >/dev/null 2>&1
    fi
  done
  "${tool[@]}" import "$cfg" >/dev/null 2>&1
  before=$(stores)
  run set "$param" "$index" "$value"
  if [[ $stored == - ]]; then
    [[ $rc == 1 && $err == *"does not fit"* && $(stores) == "$before" ]] ||
      fail "set $param $index '$value' should be refused with nothing written"
  else
    [[ $rc == 0 ]] || fail "set $param $index '$value' should take it"
    expect_get "$param" "$index" "$stored" "set $param $index '$value'"
  fi
}

get_now() { "${tool[@]}" get "$1" "$2"; }
expect_get() {
  local got; got=$(get_now "$1" "$2")
  [[ $got == "$3" ]] || fail "$4: $1 $2 reads '$got', want '$3'"
}

while IFS='|' read -r param index key value stored; do
  check "$param" "$index" "$key" "$value" "$stored"
done <<'EOF_'
dns_ip|1|DNS1|192.0.2.53|192.0.2.53
dns_ip|1|DNS1|0.0.0.0|0.0.0.0
dns_ip|1|DNS1|010.1.2.3|-
dns_ip|1|DNS1|1.2.3.256|-
dns_ip|1|DNS1|1.2.3|-
dns_ip|1|DNS1|1.2.3.4.5|-
dns_ip|1|DNS1| 1.2.3.4|-
dns_ip|1|DNS1|1.2.3.4x|-
dns_ip|1|DNS1|0x1.2.3.4|-
uart_deli_timer|1|com_uart_deli_timer|65535|65535
uart_deli_timer|1|com_uart_deli_timer|70000|-
uart_deli_timer|1|com_uart_deli_timer|-1|-
uart_deli_timer|1|com_uart_deli_timer|yes please|-
tcp_deli|1|com_tcp_deli|-1|-
EOF_

finish value_readers_test
