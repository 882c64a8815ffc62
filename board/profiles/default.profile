# A fully fitted sixteen-port unit with its factory identity programmed.
# Sourced by board/run (bash). Addresses are from the documentation ranges.

MODULE1=4            # module code in the serial-module record, or "none"
MODULE2=4
DRIVER_TYPE=0

MODEL_NAME="TK3316-DS"
DEVICE_NAME="serial-server"
KERNEL_VERSION="2 6"     # major minor
AP_VERSION="1 4"
DEF_USERNAME="admin"

# LAN1 and LAN2: MAC, live and factory addresses (live = factory on a new unit)
MAC0=00:00:5e:00:53:01
MAC1=00:00:5e:00:53:02
IP0=192.0.2.10       NETMASK0=255.255.255.0  GATEWAY0=192.0.2.1     IPMODE0=1 HOSTNAME0="unit-lan1"
IP1=198.51.100.10    NETMASK1=255.255.255.0  GATEWAY1=198.51.100.1  IPMODE1=1 HOSTNAME1="unit-lan2"
DNS0=192.0.2.53      DNS1=198.51.100.53
LAN_MODE=0

# The simulated interfaces (the kernel's own, in the unit's network namespace):
# an address with its prefix length, or "none" for no address; NET_GATEWAY is
# the default route's gateway through NET_GATEWAY_DEV (default eth0), or
# "none" for no default route. Files of the unit's other programs, left out
# when unset: A_ETH is /tmp/a_eth (the active interface), TMP_ROUTE /tmp/route
# (route-table text), RESOLV_NAMESERVERS the servers of /etc/resolv.conf.
NET_ETH0=192.0.2.10/24
NET_ETH1=198.51.100.10/24
NET_BR0=203.0.113.10/24
NET_GATEWAY=192.0.2.1
RESOLV_NAMESERVERS="192.0.2.53 198.51.100.53"
