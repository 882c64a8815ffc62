# shellcheck shell=bash
# Builds a fresh unit's state directory from a profile. Sourced by board/run.
# Layout (bound into the sandbox at /run/board, see board/paths.h):
#   eeprom.bin  uart_mode.bin  driver_type.bin  uk_proxy  jffs2/  web/  tmp/
#   identity.txt (the profile's identity as setter lines, stored through the
#   library by board/run's program_identity)  etc/resolv.conf  fault/
#   journal/  shared/ (devices' state shared by processes)  link/ (each
#   switch port's link speed in Mb/s, bound at /sys/class/net/ethN/speed)
#   factory/ (a copy of the fresh unit)

EEPROM_SIZE=8192

# put_bytes FILE OFFSET HEX...   (hex bytes without 0x)
put_bytes() {
  local file=$1 off=$2; shift 2
  local esc="" b
  for b in "$@"; do esc+="\\x$b"; done
  printf "$esc" | dd of="$file" bs=1 seek="$off" conv=notrunc status=none
}

module_byte() {
  case $1 in
    none|"") echo ff ;;
    *) printf '%02x' "$1" ;;
  esac
}

# identity_lines: the profile's identity as setter lines "NAME [INDEX...] VALUE"
# (the library's own parameter names; values are single words)
identity_lines() {
  local lan i v
  [[ -n ${KERNEL_VERSION:-} ]] && printf 'kernel_version %02x%02x\n' $KERNEL_VERSION
  [[ -n ${AP_VERSION:-} ]] && printf 'ap_version %02x%02x\n' $AP_VERSION
  [[ -n ${MODEL_NAME:-} ]] && echo "model_name $MODEL_NAME"
  [[ -n ${DEVICE_NAME:-} ]] && echo "device_name $DEVICE_NAME"
  [[ -n ${DEF_USERNAME:-} ]] && printf 'username %s\ndef_username %s\n' "$DEF_USERNAME" "$DEF_USERNAME"
  for lan in 0 1; do
    # vorncfg numbers the LANs 1 and 2
    v=MAC$lan; [[ -n ${!v:-} ]] && echo "mac $((lan + 1)) ${!v}"
    v=IP$lan; [[ -n ${!v:-} ]] || continue
    for pair in ip:IP netmask:NETMASK gateway:GATEWAY ipmode:IPMODE hostname:HOSTNAME; do
      v=${pair#*:}$lan
      echo "${pair%%:*} $((lan + 1)) ${!v}"
      echo "def_${pair%%:*} $((lan + 1)) ${!v}"
    done
  done
  for i in 0 1 2 3; do
    v=DNS$i; [[ -n ${!v:-} ]] && printf 'dns_ip %s %s\ndef_dns_ip %s %s\n' $i "${!v}" $i "${!v}"
  done
  [[ -n ${LAN_MODE:-} ]] && echo "lan_mode_select $LAN_MODE"
  return 0
}

# init_state DIR PROFILE_FILE PROFILES_DIR (where a profile finds the others,
# as $BOARD_PROFILES)
init_state() {
  local dir=$1 profile=$2
  rm -rf "$dir"
  mkdir -p "$dir"/{jffs2,web,tmp,etc,fault,journal,shared,link,factory}
  (
    set -e
    # shellcheck disable=SC2034 # read by the profile sourced next
    BOARD_PROFILES=$3
    # shellcheck source=/dev/null
    source "$profile"
    head -c $EEPROM_SIZE /dev/zero | tr '\0' '\377' >"$dir/eeprom.bin"
    identity_lines >"$dir/identity.txt"
    head -c 16 /dev/zero >"$dir/uart_mode.bin"
    put_bytes "$dir/uart_mode.bin" 16 "$(module_byte "${MODULE1:-none}")" "$(module_byte "${MODULE2:-none}")"
    put_bytes "$dir/driver_type.bin" 0 "$(printf '%02x' "${DRIVER_TYPE:-0}")"
    : >"$dir/uk_proxy"
    echo "${LINK_SPEED0:-100}" >"$dir/link/eth0.speed"
    echo "${LINK_SPEED1:-100}" >"$dir/link/eth1.speed"
    : >"$dir/etc/resolv.conf"
    for ns in ${RESOLV_NAMESERVERS:-}; do echo "nameserver $ns" >>"$dir/etc/resolv.conf"; done
    [[ -n ${A_ETH:-} ]] && echo "$A_ETH" >"$dir/tmp/a_eth"
    [[ -n ${TMP_ROUTE:-} ]] && printf '%s\n' "$TMP_ROUTE" >"$dir/tmp/route"
    {
      echo "NET_ETH0=${NET_ETH0:-192.0.2.10/24}"
      echo "NET_ETH1=${NET_ETH1:-198.51.100.10/24}"
      echo "NET_BR0=${NET_BR0:-203.0.113.10/24}"
      echo "NET_GATEWAY=${NET_GATEWAY:-192.0.2.1}"
      echo "NET_GATEWAY_DEV=${NET_GATEWAY_DEV:-eth0}"
    } >"$dir/net.conf"
    program_identity "$dir"
    cp "$dir/eeprom.bin" "$dir/uart_mode.bin" "$dir/driver_type.bin" "$dir/factory/"
    cp -r "$dir/etc" "$dir/tmp" "$dir/link" "$dir/factory/"
    echo "$profile" >"$dir/profile"
  )
}
