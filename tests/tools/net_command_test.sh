#!/bin/bash
# vorncfg net on a simulated unit: the settings in force on each LAN in every
# LAN mode, static and on DHCP, and the name servers in use.
#   net_command_test.sh [EMULATOR ARGS...] TOOL
set -u
tool=("$@")
# shellcheck source=tests/tools/tool_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"

set_value() { "${tool[@]}" set "$@" || fail "set $*"; }

# ---- the default profile: both LANs static, stored name servers (entries 3 and
# 4 erased, so not in use)
expect net <<'EOF_'
LAN1: DHCP off, IP 192.0.2.10, Netmask 255.255.255.0, Gateway 192.0.2.1
LAN2: DHCP off, IP 198.51.100.10, Netmask 255.255.255.0, Gateway 198.51.100.1
DNS1: 192.0.2.53
DNS2: 198.51.100.53
EOF_
expect --json net <<'EOF_'
{"lan_mode":0,"lans":[{"lan":"LAN1","dhcp":false,"ip":"192.0.2.10","netmask":"255.255.255.0","gateway":"192.0.2.1"},{"lan":"LAN2","dhcp":false,"ip":"198.51.100.10","netmask":"255.255.255.0","gateway":"198.51.100.1"}],"dns":[{"server":"DNS1","ip":"192.0.2.53"},{"server":"DNS2","ip":"198.51.100.53"}]}
EOF_

# ---- both LANs on DHCP: the live interfaces, the DHCP client's route copy and
# the resolver file (whose IPv6 server is passed over)
ip addr flush dev eth1 && ip addr add 198.51.100.77/25 dev eth1
printf 'eth0\t00000000\tFE0200C0\t0003\neth1\t00000000\tFE6433C6\t0003\n' >/tmp/route
printf 'nameserver 2001:db8::53\nnameserver 192.0.2.153\nnameserver 198.51.100.153\n' >/etc/resolv.conf
set_value ipmode 1 0
set_value ipmode 2 0
expect net <<'EOF_'
LAN1: DHCP on, IP 192.0.2.10, Netmask 255.255.255.0, Gateway 192.0.2.254
LAN2: DHCP on, IP 198.51.100.77, Netmask 255.255.255.128, Gateway 198.51.100.254
DNS1: 192.0.2.153
DNS2: 198.51.100.153
EOF_
expect --json net <<'EOF_'
{"lan_mode":0,"lans":[{"lan":"LAN1","dhcp":true,"ip":"192.0.2.10","netmask":"255.255.255.0","gateway":"192.0.2.254"},{"lan":"LAN2","dhcp":true,"ip":"198.51.100.77","netmask":"255.255.255.128","gateway":"198.51.100.254"}],"dns":[{"server":"DNS1","ip":"192.0.2.153"},{"server":"DNS2","ip":"198.51.100.153"}]}
EOF_

# ---- bridged LANs: one line, the bridge's address
set_value lan_mode_select 1
expect net <<'EOF_'
LAN1+LAN2: DHCP on, IP 203.0.113.10, Netmask 255.255.255.0, Gateway 192.0.2.254
DNS1: 192.0.2.153
DNS2: 198.51.100.153
EOF_
expect --json net <<'EOF_'
{"lan_mode":1,"lans":[{"lan":"LAN1+LAN2","dhcp":true,"ip":"203.0.113.10","netmask":"255.255.255.0","gateway":"192.0.2.254"}],"dns":[{"server":"DNS1","ip":"192.0.2.153"},{"server":"DNS2","ip":"198.51.100.153"}]}
EOF_

# ---- LAN1 on the active interface eth1, whose gateway is the kernel's; LAN2
# static again
set_value lan_mode_select 2
set_value ipmode 2 1
echo 1 >/tmp/a_eth
ip route add default via 198.51.100.1 dev eth1 metric 100 onlink
expect net <<'EOF_'
LAN1: DHCP on, IP 198.51.100.77, Netmask 255.255.255.128, Gateway 198.51.100.1
LAN2: DHCP off, IP 198.51.100.10, Netmask 255.255.255.0, Gateway 198.51.100.1
DNS1: 192.0.2.153
DNS2: 198.51.100.153
EOF_

# ---- no name server in use: nothing after the LAN lines
: >/etc/resolv.conf
run --json net
[[ $rc == 0 && $out == *'"dns":[]}' ]] || fail "--json net without name servers gives an empty list"

# ---- the EEPROM out of reach: one failure, as JSON too
mkdir -p /run/board/fault && : >/run/board/fault/eeprom_missing
run --json net
rm /run/board/fault/eeprom_missing
[[ $rc == 3 && $out == '{"error":"the unit'"'"'s network settings could not be read: '*'","code":3}' ]] \
  || fail "--json net with the EEPROM missing prints its JSON error"

# ---- refusals and help
run net extra
[[ $rc == 2 && -z $out && $err == "vorncfg: net takes no arguments
Try 'vorncfg help'." ]] || fail "net with an argument is a usage error"
run help
[[ $(grep -Ec '^  net$' <<<"$out") == 1 ]] || fail "help names net once"

finish "vorncfg net"
