# Shared by the tool's test scripts (sourced): runs the tool as a user does and
# records failures. The sourcing script sets tool=(EMULATOR... TOOL) first.
failures=0 out="" err="" rc=0

run() {
  out=$(timeout 60 "${tool[@]}" "$@" 2>/tmp/vorncfg.err) # bounded: a hung tool fails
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
