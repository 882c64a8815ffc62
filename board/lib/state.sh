# shellcheck shell=bash
# Builds a fresh unit's state directory from a profile. Sourced by board/run.
# The layout is board/paths.h's (read by board/lib/paths.sh): the stores
# (eeprom.bin, jffs2/user_parameter.txt) as board/lib/factory.sh ships them,
# or blank (the EEPROM erased, no parameter file) with BLANK=1 in the profile
# or board/run --blank; the serial-module record, driver type, link speeds,
# /etc/resolv.conf, /tmp files and net.conf (the interfaces
# board/lib/unit-init brings up) from the profile; factory/ a copy of the
# fresh unit.

# shellcheck source=board/lib/paths.sh
source "$(dirname "${BASH_SOURCE[0]}")/paths.sh"
# shellcheck source=board/lib/factory.sh
source "$(dirname "${BASH_SOURCE[0]}")/factory.sh"

module_byte() {
  case $1 in
    none|"") echo 255 ;;
    *) echo "$1" ;;
  esac
}

# init_state DIR PROFILE_FILE PROFILES_DIR BLANK (PROFILES_DIR: where a profile
# finds the others, as $BOARD_PROFILES; BLANK 1 for blank stores)
init_state() {
  local dir=$1 profile=$2 blank=$4 d
  rm -rf "$dir"
  for d in JFFS2 WEB TMP ETC FAULT JOURNAL SHARED LINK FACTORY; do
    mkdir -p "$dir/${state_file[$d]}"
  done
  (
    set -e
    # shellcheck disable=SC2034 # read by the profile sourced next
    BOARD_PROFILES=$3
    # shellcheck source=/dev/null
    source "$profile"
    ((blank)) && BLANK=1
    if ((${BLANK:-0})); then
      new_image 8192 255 && write_image "$dir/${state_file[EEPROM]}"
    else
      factory_eeprom "$dir/${state_file[EEPROM]}"
      factory_params "$dir/${state_file[JFFS2]}/user_parameter.txt"
      chmod 600 "$dir/${state_file[JFFS2]}/user_parameter.txt" # as the library makes it
    fi
    new_image 18 0
    img[16]=$(module_byte "${MODULE1:-none}") img[17]=$(module_byte "${MODULE2:-none}")
    write_image "$dir/${state_file[UART_MODE]}"
    img=("${DRIVER_TYPE:-0}") && write_image "$dir/${state_file[DRIVER]}"
    : >"$dir/${state_file[UK_PROXY]}"
    echo "${LINK_SPEED0:-100}" >"$dir/${state_file[LINK0]}"
    echo "${LINK_SPEED1:-100}" >"$dir/${state_file[LINK1]}"
    : >"$dir/${state_file[RESOLV]}"
    for ns in ${RESOLV_NAMESERVERS:-}; do echo "nameserver $ns" >>"$dir/${state_file[RESOLV]}"; done
    [[ -n ${A_ETH:-} ]] && echo "$A_ETH" >"$dir/${state_file[TMP]}/a_eth"
    [[ -n ${TMP_ROUTE:-} ]] && printf '%s\n' "$TMP_ROUTE" >"$dir/${state_file[TMP]}/route"
    {
      echo "NET_ETH0=${NET_ETH0:-192.0.2.10/24}"
      echo "NET_ETH1=${NET_ETH1:-198.51.100.10/24}"
      echo "NET_BR0=${NET_BR0:-203.0.113.10/24}"
      echo "NET_GATEWAY=${NET_GATEWAY:-192.0.2.1}"
      echo "NET_GATEWAY_DEV=${NET_GATEWAY_DEV:-eth0}"
    } >"$dir/${state_file[NET]}"
    for d in EEPROM UART_MODE DRIVER JFFS2 ETC TMP LINK; do
      cp -r "$dir/${state_file[$d]}" "$dir/${state_file[FACTORY]}/"
    done
    echo "$profile" >"$dir/${state_file[PROFILE]}"
    if ((${BLANK:-0})); then echo blank >>"$dir/${state_file[PROFILE]}"; fi
  )
}
