# A unit fresh from assembly: no serial modules, its stores blank (the EEPROM
# erased, no parameter file), as board/run --blank leaves any profile's.
BLANK=1
MODULE1=none
MODULE2=none
DRIVER_TYPE=0
NET_ETH0=192.0.2.10/24
NET_ETH1=198.51.100.10/24
NET_BR0=203.0.113.10/24
NET_GATEWAY=192.0.2.1
