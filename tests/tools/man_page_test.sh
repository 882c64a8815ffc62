#!/bin/bash
# The manual names every command and option that `vorncfg help`, `vorncfg stp
# help` and `vorncfg erps help` name, and renders without warnings.
#   man_page_test.sh MAN_PAGE [EMULATOR ARGS...] TOOL
set -u
page=$1; shift
tool=("$@")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The page's text without its font changes and escapes.
text=$(sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\(dq/"/g' "$page")
help=$("${tool[@]}" help) || fail "vorncfg help"
stp=$("${tool[@]}" stp help) || fail "vorncfg stp help"
erps=$("${tool[@]}" erps help) || fail "vorncfg erps help"

commands=$(sed -n '/^commands:/,/^$/p' <<<"$help" | grep -oE '^  [a-z]+' | tr -d ' ')
[[ $(wc -w <<<"$commands") -ge 13 ]] || fail "the help's command list was not found"
for word in $commands; do
  grep -Eq "(^|[^a-z_])$word([^a-z_]|$)" <<<"$text" || fail "the manual lacks the command '$word'"
done
for word in $(sed '/^fields:/,$d' <<<"$stp$(printf '\n')$erps" | grep -oE '^  [a-z_]+' | tr -d ' ' | sort -u); do
  grep -Eq "(^|[^a-z_])$word([^a-z_]|$)" <<<"$text" || fail "the manual lacks the stp or erps word '$word'"
done
for option in $(grep -ohE -- '--[a-z]+' <<<"$help$stp$erps" | sort -u) -h; do
  grep -Fq -- "$option" <<<"$text" || fail "the manual lacks the option '$option'"
done
for status in 0 1 2 3; do
  grep -q "^\.B $status$" "$page" || fail "the manual lacks exit status $status"
done

if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man --warnings: $warnings"
fi

if ((failures)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "man page: all checks passed"
