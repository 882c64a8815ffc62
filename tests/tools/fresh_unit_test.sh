#!/bin/bash
# A fresh unit is a unit as shipped: its own export is accepted by its own
# import, and its stores are what the factory reset leaves on it (the
# parameter image byte for byte; the EEPROM too, but for the model name, which
# the reset writes and the profile's identity gives).
#   fresh_unit_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
# offsets (from 0) where two files differ, the first few
differ() { cmp -l "$1" "$2" | awk '{print $1 - 1}' | head -"${3:-5}" | tr '\n' ' '; }

out=$("${tool[@]}" export /tmp/shipped.cfg 2>&1) || fail "export: $out"
out=$("${tool[@]}" import --check /tmp/shipped.cfg 2>&1) ||
  fail "the unit's own export is refused by its own import: $(grep '^refuse' <<<"$out" | head -5)"

cp /jffs2/user_parameter.txt /tmp/shipped.params && cp /dev/vorn_eeprom /tmp/shipped.eeprom
out=$("${tool[@]}" defaults 2>&1) || fail "defaults: $out"
[[ -z $(differ /tmp/shipped.params /jffs2/user_parameter.txt) ]] ||
  fail "the parameter image is not the factory reset's at offsets $(differ /tmp/shipped.params /jffs2/user_parameter.txt)"
offsets=$(differ /tmp/shipped.eeprom /dev/vorn_eeprom 100 | tr ' ' '\n' | awk 'NF && ($1 < 16 || $1 > 31)' | tr '\n' ' ')
[[ -z $offsets ]] || fail "the EEPROM is not the factory reset's outside the model name, at offsets $offsets"

((fails == 0)) && echo "ok: a fresh unit is as shipped"
exit $((fails > 0))
