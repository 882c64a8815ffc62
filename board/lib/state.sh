# Builds a fresh unit's state directory from a profile. Sourced by board/run.
# Layout (bound into the sandbox at /run/board, see board/paths.h):
#   eeprom.bin  uart_mode.bin  driver_type.bin  uk_proxy  jffs2/  web/  tmp/
#   etc/resolv.conf  fault/  journal/  factory/ (a copy of the fresh unit)

EEPROM_SIZE=8192

# put_bytes FILE OFFSET HEX...   (hex bytes without 0x)
put_bytes() {
  local file=$1 off=$2; shift 2
  local esc="" b
  for b in "$@"; do esc+="\\x$b"; done
  printf "$esc" | dd of="$file" bs=1 seek="$off" conv=notrunc status=none
}

# put_text FILE OFFSET WIDTH TEXT: NUL-padded to WIDTH, cut at WIDTH
put_text() {
  local file=$1 off=$2 width=$3 text=$4 hex=() i
  for ((i = 0; i < width; i++)); do
    if ((i < ${#text})); then hex+=("$(printf '%02x' "'${text:i:1}")"); else hex+=(00); fi
  done
  put_bytes "$file" "$off" "${hex[@]}"
}

put_ipv4() {
  local file=$1 off=$2 a b c d
  IFS=. read -r a b c d <<<"$3"
  put_bytes "$file" "$off" "$(printf '%02x' "$a")" "$(printf '%02x' "$b")" \
    "$(printf '%02x' "$c")" "$(printf '%02x' "$d")"
}

put_mac() {
  local file=$1 off=$2
  # shellcheck disable=SC2086
  put_bytes "$file" "$off" ${3//:/ }
}

put_word() {
  local v=$3
  put_bytes "$1" "$2" "$(printf '%02x' $(((v >> 8) & 255)))" "$(printf '%02x' $((v & 255)))"
}

module_byte() {
  case $1 in
    none|"") echo ff ;;
    *) printf '%02x' "$1" ;;
  esac
}

# program_eeprom FILE: the profile's identity at the EEPROM map's offsets
program_eeprom() {
  local f=$1 lan base
  [[ -n ${KERNEL_VERSION:-} ]] && put_bytes "$f" 6 $(printf '%02x ' $KERNEL_VERSION)
  [[ -n ${AP_VERSION:-} ]] && put_bytes "$f" 8 $(printf '%02x ' $AP_VERSION)
  [[ -n ${MODEL_NAME:-} ]] && put_text "$f" 16 16 "$MODEL_NAME"
  [[ -n ${DEVICE_NAME:-} ]] && put_text "$f" 44 16 "$DEVICE_NAME"
  if [[ -n ${DEF_USERNAME:-} ]]; then
    put_text "$f" 68 8 "$DEF_USERNAME"
    put_text "$f" 88 8 "$DEF_USERNAME"
  fi
  for lan in 0 1; do
    base=$((108 + 130 * lan))
    local mac="MAC$lan" ip="IP$lan" nm="NETMASK$lan" gw="GATEWAY$lan" mode="IPMODE$lan" host="HOSTNAME$lan"
    [[ -n ${!mac:-} ]] && put_mac "$f" $base "${!mac}"
    if [[ -n ${!ip:-} ]]; then
      put_ipv4 "$f" $((base + 6)) "${!ip}";  put_ipv4 "$f" $((base + 68)) "${!ip}"
      put_ipv4 "$f" $((base + 10)) "${!nm}"; put_ipv4 "$f" $((base + 72)) "${!nm}"
      put_ipv4 "$f" $((base + 14)) "${!gw}"; put_ipv4 "$f" $((base + 76)) "${!gw}"
      put_word "$f" $((base + 18)) "${!mode}"; put_word "$f" $((base + 80)) "${!mode}"
      put_text "$f" $((base + 20)) 16 "${!host}"; put_text "$f" $((base + 82)) 16 "${!host}"
    fi
  done
  local i dns
  for i in 0 1 2 3; do
    dns="DNS$i"
    if [[ -n ${!dns:-} ]]; then
      put_ipv4 "$f" $((628 + 4 * i)) "${!dns}"
      put_ipv4 "$f" $((644 + 4 * i)) "${!dns}"
    fi
  done
  [[ -n ${LAN_MODE:-} ]] && put_word "$f" 5212 "$LAN_MODE"
  return 0
}

# init_state DIR PROFILE_FILE
init_state() {
  local dir=$1 profile=$2
  rm -rf "$dir"
  mkdir -p "$dir"/{jffs2,web,tmp,etc,fault,journal,factory}
  (
    set -e
    BOARD_PROFILES=$(dirname "$profile")
    # shellcheck source=/dev/null
    source "$profile"
    head -c $EEPROM_SIZE /dev/zero | tr '\0' '\377' >"$dir/eeprom.bin"
    program_eeprom "$dir/eeprom.bin"
    head -c 16 /dev/zero >"$dir/uart_mode.bin"
    put_bytes "$dir/uart_mode.bin" 16 "$(module_byte "${MODULE1:-none}")" "$(module_byte "${MODULE2:-none}")"
    put_bytes "$dir/driver_type.bin" 0 "$(printf '%02x' "${DRIVER_TYPE:-0}")"
    : >"$dir/uk_proxy"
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
    cp "$dir/eeprom.bin" "$dir/uart_mode.bin" "$dir/driver_type.bin" "$dir/factory/"
    cp -r "$dir/etc" "$dir/tmp" "$dir/factory/"
    echo "$profile" >"$dir/profile"
  )
}
