# shellcheck shell=bash disable=SC2034 # the variables are the sourcing script's
# The simulated unit's state layout, read from the rows of board/paths.h (the
# one table the interposer and the test fixtures compile in). Sourced by
# board/run, board/lib/state.sh and tests/powercut/on-unit. Afterwards:
#   state_root         where the unit sees its state directory (/run/board)
#   state_names        the rows' names in table order (EEPROM, UART_MODE, ...)
#   state_file[NAME]   the row's path inside the state directory (eeprom.bin)
#   unit_path[NAME]    where the unit sees it (/dev/vorn_eeprom), for the rows
#                      that have such a path
declare -a state_names=()
declare -A state_file=() unit_path=()
while read -r kind name path; do
  if [[ $kind == root ]]; then
    state_root=$path
  elif [[ $kind == file ]]; then
    state_names+=("$name")
    state_file[$name]=$path
  else
    unit_path[$name]=$path
  fi
done < <(sed -n \
  -e 's|^#define VORN_BOARD_STATE  *"\(/[^"]*\)"$|root - \1|p' \
  -e 's|^#define VORN_BOARD_\([A-Z0-9_]*\)_AT  *"\(/[^"]*\)".*$|at \1 \2|p' \
  -e 's|^#define VORN_BOARD_\([A-Z0-9_]*\)  *VORN_BOARD_STATE "/\([^"]*\)".*$|file \1 \2|p' \
  "$(dirname "${BASH_SOURCE[0]}")/../paths.h")
