# shellcheck shell=bash disable=SC2154 # tool comes from the sourcing script
# Shared by the tool's test scripts (sourced): runs the tool as a user does and
# records failures. The sourcing script sets tool=(EMULATOR... TOOL) first,
# and tool_timeout (seconds, default 60) where a command takes longer.
failures=0 out="" err="" rc=0

run() {
  out=$(timeout "${tool_timeout:-60}" "${tool[@]}" "$@" 2>/tmp/vorncfg.err) # bounded: a hung tool fails
  rc=$?
  err=$(cat /tmp/vorncfg.err)
}

fail() {
  echo "FAIL: $*" >&2
  echo "  stdout: $out" >&2
  echo "  stderr: $err" >&2
  echo "  exit: $rc" >&2
  failures=$((failures + 1))
}

# expect ARGS... <<<WANT: exit 0, exactly WANT on standard output, nothing on
# standard error
expect() {
  local want; want=$(cat)
  run "$@"
  [[ $rc == 0 && $out == "$want" && -z $err ]] || fail "vorncfg $* should print: $want"
}

# finish NAME: the summary line and the script's exit status
finish() {
  if ((failures)); then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  echo "$1: all checks passed"
}
