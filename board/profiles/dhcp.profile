# Both LANs on DHCP, LAN1 served by the active interface eth1; eth0 has no
# lease, and the DHCP client's route copy names eth1's gateway.
source "$BOARD_PROFILES/default.profile"
IPMODE0=0
IPMODE1=0
LAN_MODE=2
A_ETH=1
NET_ETH0=none
NET_GATEWAY=198.51.100.1
NET_GATEWAY_DEV=eth1
TMP_ROUTE="Iface	Destination	Gateway 	Flags	RefCnt	Use	Metric	Mask		MTU	Window	IRTT
eth1	00000000	016433C6	0003	0	0	0	00000000	0	0	0"
RESOLV_NAMESERVERS="198.51.100.53"
