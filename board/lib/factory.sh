# shellcheck shell=bash
# A fresh unit's two stores as the unit is shipped, written by the simulator
# itself at the offsets of the parameter map (docs/parameters.md), not through
# the library under test. Sourced by board/lib/state.sh, in the subshell that
# has sourced the profile.
#   factory_eeprom FILE   the EEPROM: erased, then the profile's identity and
#                         factory addresses, the live settings copied from them
#   factory_params FILE   the 7020-byte parameter image as the factory reset
#                         (restore_default) leaves it on this unit
# Both start from an image of their store's erased value; put writes one field.

img=()
new_image() { # new_image SIZE BYTE
  local i
  img=()
  for ((i = 0; i < $1; i++)); do img[i]=$2; done
}
write_image() { # write_image FILE
  local escaped
  printf -v escaped '\\x%02x' "${img[@]}"
  printf "$escaped" >"$1"
}

# put NAME ENCODING OFFSET VALUE...: NAME is the map's, for the reader;
# word and dword are stored most significant byte first, text:N is NUL-padded
# to N bytes, ipv4 and mac first octet first, bytes are hexadecimal.
put() {
  local name=$1 enc=$2 off=$3 i v; shift 3
  case $enc in
    byte) img[off]=$(($1 & 255)) ;;
    word) img[off]=$(($1 >> 8 & 255)) img[off + 1]=$(($1 & 255)) ;;
    dword) for i in 0 1 2 3; do img[off + i]=$(($1 >> (24 - 8 * i) & 255)); done ;;
    text:*)
      local width=${enc#text:} text=$1
      ((${#text} <= width)) || { echo "board: $name '$text' is longer than $width bytes" >&2; return 1; }
      for ((i = 0; i < width; i++)); do
        if ((i < ${#text})); then printf -v v '%d' "'${text:i:1}"; else v=0; fi
        img[off + i]=$v
      done ;;
    ipv4) IFS=. read -ra v <<<"$1"; for i in 0 1 2 3; do img[off + i]=$((v[i])); done ;;
    mac) IFS=: read -ra v <<<"$1"; for i in 0 1 2 3 4 5; do img[off + i]=$((16#${v[i]})); done ;;
    bytes) local -a b; read -ra b <<<"$*"; i=0; for v in "${b[@]}"; do img[off + i]=$((16#$v)); i=$((i + 1)); done ;;
    *) echo "board: $name: no encoding $enc" >&2; return 1 ;;
  esac
}

# hex_bytes "6 1": the decimal numbers as two-digit hexadecimal words (06 01).
hex_bytes() {
  local -a n
  read -ra n <<<"$1"
  printf '%02x ' "${n[@]}"
}

factory_eeprom() {
  local lan at v
  new_image 8192 255
  [[ -n ${KERNEL_VERSION:-} ]] && put kernel_version bytes 6 "$(hex_bytes "$KERNEL_VERSION")"
  [[ -n ${AP_VERSION:-} ]] && put ap_version bytes 8 "$(hex_bytes "$AP_VERSION")"
  [[ -n ${MODEL_NAME:-} ]] && put model_name text:16 16 "$MODEL_NAME"
  [[ -n ${DEVICE_NAME:-} ]] && put device_name text:16 44 "$DEVICE_NAME"
  put username     text:8 68 "${DEF_USERNAME:-admin}"
  put password     text:8 76 ""
  put def_username text:8 88 "${DEF_USERNAME:-admin}"
  put def_password text:8 96 ""
  # The LAN block of each port, 130 bytes apart; live = factory on a new unit.
  for lan in 0 1; do
    at=$((130 * lan))
    v=MAC$lan; [[ -n ${!v:-} ]] && put mac mac $((108 + at)) "${!v}"
    v=IP$lan; [[ -n ${!v:-} ]] || continue
    v=IP$lan;       put ip       ipv4    $((114 + at)) "${!v}"; put def_ip       ipv4    $((176 + at)) "${!v}"
    v=NETMASK$lan;  put netmask  ipv4    $((118 + at)) "${!v}"; put def_netmask  ipv4    $((180 + at)) "${!v}"
    v=GATEWAY$lan;  put gateway  ipv4    $((122 + at)) "${!v}"; put def_gateway  ipv4    $((184 + at)) "${!v}"
    v=IPMODE$lan;   put ipmode   word    $((126 + at)) "${!v}"; put def_ipmode   word    $((188 + at)) "${!v}"
    v=HOSTNAME$lan; put hostname text:16 $((128 + at)) "${!v}"; put def_hostname text:16 $((190 + at)) "${!v}"
  done
  for at in 0 1 2 3; do
    v=DNS$at; [[ -n ${!v:-} ]] || continue
    put dns_ip ipv4 $((628 + 4 * at)) "${!v}"; put def_dns_ip ipv4 $((644 + 4 * at)) "${!v}"
  done
  [[ -n ${LAN_MODE:-} ]] && put lan_mode_select word 5212 "$LAN_MODE"
  write_image "$1"
}

# The interface mode the factory reset gives port $1: RS-232 where its module
# offers it, else RS-422, as the module allows (65535: none allowed).
factory_uart_mode() {
  local port=$1 code
  code=$( ((port < 9)) && echo "${MODULE1:-none}" || echo "${MODULE2:-none}")
  [[ $code == none ]] && code=7
  case $((code & 7)) in
    0|4|6) echo 0 ;;
    1) echo 1 ;;
    2) ((port < 5)) && echo 1 || echo 0 ;;
    5) echo 2 ;;
    *) echo 65535 ;;
  esac
}

# Every field the reset leaves other than zero; the rest of the image is zero.
factory_params() {
  local p i g mac
  new_image 7020 0
  for ((p = 1; p <= 16; p++)); do
    i=$((p - 1))
    #   name               encoding offset                 value
    put local_port         word  $((868 + 2 * i))          $((4659 + p))
    put des_port           word  $((964 + 2 * i))          $((4659 + p))
    put baud_rate          dword $((996 + 4 * i))          5
    put data_bit           word  $((1092 + 2 * i))         1
    put uart_mode          word  $((1188 + 2 * i))         "$(factory_uart_mode "$p")"
    put uart_deli          word  $((1316 + 2 * i))         1
    put uart_deli_timer    word  $((1348 + 2 * i))         2
    put uart_deli_char     bytes $((1380 + 4 * i))         02 0d 0a 00
    put tcp_deli_timer     word  $((1476 + 2 * i))         10
    put tcp_deli_char      bytes $((1508 + 4 * i))         02 0d 0a 00
    put des2_port          word  $((1636 + 2 * i))         $((4659 + p))
    put connect_limit      word  $((1700 + 2 * i))         1
    put connect_timeout    word  $((1732 + 2 * i))         3600
    put ixon               byte  $((1892 + i))             0x11
    put ixoff              byte  $((1908 + i))             0x13
    for ((g = 1; g <= 8; g++)); do
      put udp_des_port     word  $((3556 + 32 * (g - 1) + 2 * i)) $((4659 + p))
    done
    put udp_local_port     word  $((4068 + 2 * i))         $((4659 + p))
  done
  put ntp_enable           word    4100 1
  put city_index           word    4152 22
  # LAN1's MAC address, as the reset writes it: FFFFFF-FFFFFF when erased
  IFS=: read -ra mac <<<"${MAC0:-ff:ff:ff:ff:ff:ff}"
  put snmp_sysname         text:32 4488 "$(printf '%02X%02X%02X-%02X%02X%02X' "${mac[@]/#/0x}")"
  put snmp_syslocation     text:32 4520 location
  put snmp_syscontact      text:32 4552 contact
  put read_community       text:16 4588 ravine
  put write_community      text:16 4604 harbour
  put web_console          word    4704 1
  put tel_console          word    4706 1
  write_image "$1"
}
