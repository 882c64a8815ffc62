/* Parameter store: the EEPROM and the 7020-byte parameter image on flash,
 * device identity and the fitted serial modules.
 *
 * Encodings: word = 16 bits and dword = 32 bits, stored most significant byte
 * first; ipv4 = 4 octets, mac = 6 octets, first octet first; text(N) and
 * bytes(N) = exactly N bytes, no terminator added or looked for.
 * Index ranges: COM port 1..16, LAN 0 (LAN1) or 1 (LAN2), DNS and routing
 * entry 0..3, UDP group 1..8, STP port 1..2. An accessor given an index
 * outside its range opens no store: a setter writes nothing, a getter with a
 * destination buffer leaves it untouched.
 * Failures: every accessor returns what its signature says and, like errno,
 * leaves the reason in vorn_store_status() (see the end of this header). An
 * open that fails because the device or the flash is not there yet is retried
 * every 10 ms (set_username alone tries once), for at most a bound set when
 * the library is built (VORN_STORE_WAIT_MS, 10 s unless the build says
 * otherwise); then the accessor gives up. A failed getter leaves a
 * destination buffer untouched and a numeric getter returns 0. */
#ifndef VORNCFG_STORE_H
#define VORNCFG_STORE_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- exported data ---------------------------------------------------- */

/* 7020 bytes for the device's programs; zero at load, never used by the library. */
extern unsigned char vorn_eeprom_buffer[7020];
/* 16 bytes for the device's programs; zero at load, never used by the library. */
extern unsigned char plen_vorn_model_name[16];
/* The 15 baud-rate texts "300".."921600", indexed by the stored baud-rate index. */
extern const char *const baud_rate[15];
/* System V key of the GSM serial-line semaphore (1000); read on every init. */
extern int gsm_uart_key;

/* ---- parameter-image primitives --------------------------------------- */

/* Copies length bytes at offset of the image into buffer (missing file bytes
 * read as zero; a missing file is created empty where /jffs2 allows it).
 * Returns buffer. A range beyond the 7020-byte image, or a file that cannot be
 * read, copies nothing; vorn_store_status() says which. */
void *read_from_flash(unsigned int offset, void *buffer, unsigned int length);

/* Stores length bytes at offset of the image; every other byte, and any tail
 * beyond 7020 bytes, is kept. Atomic: readers and other writers see either
 * the old or the new image, and concurrent writers lose no update; once it
 * returned 0 the new image survives a power cut. Returns 0, or -1 when the
 * range lies beyond the image or the new image could not be written (the
 * file then still holds the old one); vorn_store_status() says why. */
int write_to_flash(unsigned int offset, const void *buffer, unsigned int length);

/* ---- device identity and serial modules -------------------------------- */

/* Fills 16 bytes: the stored model name, 0xFF bytes as 0, with the serial
 * port count as two digits ("%02d") over bytes 4 and 5. No terminator. */
void get_model_name(char *buffer);
/* Copies "tk3316" with its terminator into buffer; returns buffer. */
char *get_model_type(char *buffer);
/* Number of serial ports: 8 with one module fitted, else 16. */
int get_com_number(void);
/* 1 when serial module 1 (COM1..8) is fitted, else 0. */
int get_com_module1(void);
/* 1 when serial module 2 (COM9..16) is fitted, else 0. */
int get_com_module2(void);
/* Module 1's code 0..7 (7 when none is fitted). */
int get_com_module_type1(void);
/* Module 2's code 0..7 (7 when none is fitted). */
int get_com_module_type2(void);
/* The interface mode the fitted module allows for COM port `port` when `mode`
 * is asked: 0 RS-232, 1 RS-422, 2 RS-485 two-wire, 3 RS-485 four-wire,
 * 65535 none allowed. */
int check_uart_mode_exist(int port, int mode);
/* 1 when COM port `port` can run RS-232, else 0. */
int get_rs232_exist(int port);
/* 1 when COM port `port` can run RS-422, else 0. */
int get_rs422_exist(int port);
/* 1 when COM port `port` can run RS-485, else 0. */
int get_rs485_exist(int port);
/* The board's driver-type byte, 0..255 (0 when it cannot be read). */
int get_driver_type(void);

/* ---- parameter accessors ---------------------------------------------
 * One setter and one getter per stored setting. Field accessors copy exactly
 * the field's width from src or into dst (the caller's buffer holds at least
 * that); numeric setters keep the value's low bits that fit. A refused index
 * opens no store. */

/* ---- EEPROM map -------------------------------------------------------- */
/* Kernel version: major, minor byte: 2 bytes at EEPROM 6. */
void set_kernel_version(const void *src);
/* Kernel version: major, minor byte: 2 bytes at EEPROM 6. */
void get_kernel_version(void *dst);
/* Application version: major, minor byte: 2 bytes at EEPROM 8. */
void set_ap_version(const void *src);
/* Application version: major, minor byte: 2 bytes at EEPROM 8. */
void get_ap_version(void *dst);
/* Kernel test bytes: 6 bytes at EEPROM 10. */
void set_kernel_test(const void *src);
/* Kernel test bytes: 6 bytes at EEPROM 10. */
void get_kernel_test(void *dst);
/* Model name field: text(16) at EEPROM 16. */
void set_model_name(const void *src);
/* Model name field: text(16) at EEPROM 16, raw (get_model_name adds the port count). */
void get_model_name0(void *dst);
/* DL port: word 0..65535 at EEPROM 32. */
void set_dl_port(unsigned int value);
/* DL port: word 0..65535 at EEPROM 32. */
unsigned int get_dl_port(void);
/* DL flag: word 0..65535 at EEPROM 34. */
void set_dl_flag(unsigned int value);
/* DL flag: word 0..65535 at EEPROM 34. */
unsigned int get_dl_flag(void);
/* Device name: text(16) at EEPROM 44. */
void set_device_name(const void *src);
/* Device name: text(16) at EEPROM 44. */
void get_device_name(void *dst);
/* VCOM flag: word 0..65535 at EEPROM 66. */
void set_vcom_flag(unsigned int value);
/* VCOM flag: word 0..65535 at EEPROM 66. */
unsigned int get_vcom_flag(void);
/* Login user name: text(8) at EEPROM 68, one open attempt only: nothing stored when the EEPROM
 * does not open. */
void set_username(const void *src);
/* Login user name: text(8) at EEPROM 68. */
void get_username(void *dst);
/* Login password: text(8) at EEPROM 76. */
void set_password(const void *src);
/* Login password: text(8) at EEPROM 76. */
void get_password(void *dst);
/* Factory user name: text(8) at EEPROM 88. */
void set_def_username(const void *src);
/* Factory user name: text(8) at EEPROM 88. */
void get_def_username(void *dst);
/* Factory password: text(8) at EEPROM 96. */
void set_def_password(const void *src);
/* Factory password: text(8) at EEPROM 96. */
void get_def_password(void *dst);
/* MAC address: LAN 0..1; 6 octets, first octet first, at EEPROM 108 + 130 x lan; refused lan:
 * nothing written. */
void set_mac(unsigned int lan, const void *src);
/* MAC address: LAN 0..1; 6 octets, first octet first, at EEPROM 108 + 130 x lan; refused lan:
 * dst untouched. */
void get_mac(unsigned int lan, void *dst);
/* IP address: LAN 0..1; 4 octets, first octet first, at EEPROM 114 + 130 x lan; refused lan:
 * nothing written. */
void set_ip(unsigned int lan, const void *src);
/* IP address: LAN 0..1; 4 octets, first octet first, at EEPROM 114 + 130 x lan; refused lan: dst
 * untouched. */
void get_ip(unsigned int lan, void *dst);
/* Netmask: LAN 0..1; 4 octets, first octet first, at EEPROM 118 + 130 x lan; refused lan:
 * nothing written. */
void set_netmask(unsigned int lan, const void *src);
/* Netmask: LAN 0..1; 4 octets, first octet first, at EEPROM 118 + 130 x lan; refused lan: dst
 * untouched. */
void get_netmask(unsigned int lan, void *dst);
/* Default gateway: LAN 0..1; 4 octets, first octet first, at EEPROM 122 + 130 x lan; refused
 * lan: nothing written. */
void set_gateway(unsigned int lan, const void *src);
/* Default gateway: LAN 0..1; 4 octets, first octet first, at EEPROM 122 + 130 x lan; refused
 * lan: dst untouched. */
void get_gateway(unsigned int lan, void *dst);
/* Address mode (0 DHCP, else static): LAN 0..1; word 0..65535 at EEPROM 126 + 130 x lan; refused
 * lan: nothing written. */
void set_ipmode(unsigned int lan, unsigned int value);
/* Address mode (0 DHCP, else static): LAN 0..1; word 0..65535 at EEPROM 126 + 130 x lan; refused
 * lan: -1. */
int get_ipmode(unsigned int lan);
/* Host name: LAN 0..1; text(16) at EEPROM 128 + 130 x lan; refused lan: nothing written. */
void set_hostname(unsigned int lan, const void *src);
/* Host name: LAN 0..1; text(16) at EEPROM 128 + 130 x lan; refused lan: dst untouched. */
void get_hostname(unsigned int lan, void *dst);
/* Factory IP address: LAN 0..1; 4 octets, first octet first, at EEPROM 176 + 130 x lan; refused
 * lan: nothing written. */
void set_def_ip(unsigned int lan, const void *src);
/* Factory IP address: LAN 0..1; 4 octets, first octet first, at EEPROM 176 + 130 x lan; refused
 * lan: dst untouched. */
void get_def_ip(unsigned int lan, void *dst);
/* Factory netmask: LAN 0..1; 4 octets, first octet first, at EEPROM 180 + 130 x lan; refused
 * lan: nothing written. */
void set_def_netmask(unsigned int lan, const void *src);
/* Factory netmask: LAN 0..1; 4 octets, first octet first, at EEPROM 180 + 130 x lan; refused
 * lan: dst untouched. */
void get_def_netmask(unsigned int lan, void *dst);
/* Factory default gateway: LAN 0..1; 4 octets, first octet first, at EEPROM 184 + 130 x lan;
 * refused lan: nothing written. */
void set_def_gateway(unsigned int lan, const void *src);
/* Factory default gateway: LAN 0..1; 4 octets, first octet first, at EEPROM 184 + 130 x lan;
 * refused lan: dst untouched. */
void get_def_gateway(unsigned int lan, void *dst);
/* Factory address mode: LAN 0..1; word 0..65535 at EEPROM 188 + 130 x lan; refused lan: nothing
 * written. */
void set_def_ipmode(unsigned int lan, unsigned int value);
/* Factory address mode: LAN 0..1; word 0..65535 at EEPROM 188 + 130 x lan; refused lan: 0. */
unsigned int get_def_ipmode(unsigned int lan);
/* Factory host name: LAN 0..1; text(16) at EEPROM 190 + 130 x lan; refused lan: nothing written. */
void set_def_hostname(unsigned int lan, const void *src);
/* Factory host name: LAN 0..1; text(16) at EEPROM 190 + 130 x lan; refused lan: dst untouched. */
void get_def_hostname(unsigned int lan, void *dst);
/* DNS server: entry 0..3; 4 octets, first octet first, at EEPROM 628 + 4 x entry; refused entry:
 * nothing written. */
void set_dns_ip(unsigned int entry, const void *src);
/* DNS server: entry 0..3; 4 octets, first octet first, at EEPROM 628 + 4 x entry; refused entry:
 * dst untouched. */
void get_dns_ip(unsigned int entry, void *dst);
/* Factory DNS server: entry 0..3; 4 octets, first octet first, at EEPROM 644 + 4 x entry;
 * refused entry: nothing written. */
void set_def_dns_ip(unsigned int entry, const void *src);
/* Factory DNS server: entry 0..3; 4 octets, first octet first, at EEPROM 644 + 4 x entry;
 * refused entry: dst untouched. */
void get_def_dns_ip(unsigned int entry, void *dst);
/* Routing netmask: entry 0..3; 4 octets, first octet first, at EEPROM 670 + 4 x entry; refused
 * entry: nothing written. */
void set_routing_netmask(unsigned int entry, const void *src);
/* Routing netmask: entry 0..3; 4 octets, first octet first, at EEPROM 670 + 4 x entry; refused
 * entry: dst untouched. */
void get_routing_netmask(unsigned int entry, void *dst);
/* Factory routing netmask: entry 0..3; 4 octets, first octet first, at EEPROM 686 + 4 x entry;
 * refused entry: nothing written. */
void set_def_routing_netmask(unsigned int entry, const void *src);
/* Factory routing netmask: entry 0..3; 4 octets, first octet first, at EEPROM 686 + 4 x entry;
 * refused entry: dst untouched. */
void get_def_routing_netmask(unsigned int entry, void *dst);
/* LAN mode (0 separate, 1 bridged br0, 2 LAN1 on eth from /tmp/a_eth): word 0..65535 at EEPROM
 * 5212. */
void set_lan_mode_select(unsigned int value);
/* LAN mode (0 separate, 1 bridged br0, 2 LAN1 on eth from /tmp/a_eth): word 0..65535 at EEPROM
 * 5212. */
unsigned int get_lan_mode_select(void);
/* ERPS enable: word 0..65535 at EEPROM 5214. */
void set_erps(unsigned int value);
/* ERPS enable: word 0..65535 at EEPROM 5214. */
unsigned int get_erps(void);
/* ERPS logging: word 0..65535 at EEPROM 5216. */
void set_erpslog(unsigned int value);
/* ERPS logging: word 0..65535 at EEPROM 5216. */
unsigned int get_erpslog(void);
/* ERPS R-APS VLAN: word 0..65535 at EEPROM 5218. */
void set_ErpsRapsVlan(unsigned int value);
/* ERPS R-APS VLAN: word 0..65535 at EEPROM 5218. */
unsigned int get_ErpsRapsVlan(void);
/* ERPS RPL owner: word 0..65535 at EEPROM 5220. */
void set_erpsrplowner(unsigned int value);
/* ERPS RPL owner: word 0..65535 at EEPROM 5220. */
unsigned int get_erpsrplowner(void);
/* ERPS RPL port: word 0..65535 at EEPROM 5222. */
void set_ErpsRplPort(unsigned int value);
/* ERPS RPL port: word 0..65535 at EEPROM 5222. */
unsigned int get_ErpsRplPort(void);
/* ERPS wait-to-restore time: dword at EEPROM 5224. */
void set_ErpsWtr(unsigned int value);
/* ERPS wait-to-restore time: dword at EEPROM 5224. */
unsigned int get_ErpsWtr(void);
/* ERPS hold-off time: word 0..65535 at EEPROM 5228. */
void set_ErpsHoldoff(unsigned int value);
/* ERPS hold-off time: word 0..65535 at EEPROM 5228. */
unsigned int get_ErpsHoldoff(void);
/* ERPS guard time: word 0..65535 at EEPROM 5230. */
void set_ErpsGuard(unsigned int value);
/* ERPS guard time: word 0..65535 at EEPROM 5230. */
unsigned int get_ErpsGuard(void);
/* ERPS MEL: word 0..65535 at EEPROM 5232. */
void set_ErpsMel(unsigned int value);
/* ERPS MEL: word 0..65535 at EEPROM 5232. */
unsigned int get_ErpsMel(void);
/* STP state: word 0..65535 at EEPROM 5234. */
void set_StpState(unsigned int value);
/* STP state: word 0..65535 at EEPROM 5234. */
unsigned int get_StpState(void);
/* STP force version: word 0..65535 at EEPROM 5236. */
void set_StpForceVersion(unsigned int value);
/* STP force version: word 0..65535 at EEPROM 5236. */
unsigned int get_StpForceVersion(void);
/* STP bridge priority: word 0..65535 at EEPROM 5238. */
void set_StpPriority(unsigned int value);
/* STP bridge priority: word 0..65535 at EEPROM 5238. */
unsigned int get_StpPriority(void);
/* STP maximum age: word 0..65535 at EEPROM 5240. */
void set_StpMaximumAge(unsigned int value);
/* STP maximum age: word 0..65535 at EEPROM 5240. */
unsigned int get_StpMaximumAge(void);
/* STP hello time: word 0..65535 at EEPROM 5242. */
void set_StpHelloTime(unsigned int value);
/* STP hello time: word 0..65535 at EEPROM 5242. */
unsigned int get_StpHelloTime(void);
/* STP forward delay: word 0..65535 at EEPROM 5244. */
void set_StpForwardDelay(unsigned int value);
/* STP forward delay: word 0..65535 at EEPROM 5244. */
unsigned int get_StpForwardDelay(void);
/* STP port path cost: STP port 1..2; dword at EEPROM 5246 + 4 x (port-1); refused port: nothing
 * written. */
void set_StpPortPathCost(unsigned char port, unsigned int value);
/* STP port path cost: STP port 1..2; dword at EEPROM 5246 + 4 x (port-1); refused port: 0. */
unsigned int get_StpPortPathCost(unsigned char port);
/* STP port priority: STP port 1..2; word 0..65535 at EEPROM 5254 + 2 x (port-1); refused port:
 * nothing written. */
void set_StpPortPriority(unsigned char port, unsigned int value);
/* STP port priority: STP port 1..2; word 0..65535 at EEPROM 5254 + 2 x (port-1); refused port:
 * 0. */
unsigned int get_StpPortPriority(unsigned char port);
/* STP port point-to-point: STP port 1..2; word 0..65535 at EEPROM 5258 + 2 x (port-1); refused
 * port: nothing written. */
void set_StpPortP2p(unsigned char port, unsigned int value);
/* STP port point-to-point: STP port 1..2; word 0..65535 at EEPROM 5258 + 2 x (port-1); refused
 * port: 0. */
unsigned int get_StpPortP2p(unsigned char port);
/* STP port edge: STP port 1..2; word 0..65535 at EEPROM 5262 + 2 x (port-1); refused port:
 * nothing written. */
void set_StpPortEdge(unsigned char port, unsigned int value);
/* STP port edge: STP port 1..2; word 0..65535 at EEPROM 5262 + 2 x (port-1); refused port: 0. */
unsigned int get_StpPortEdge(unsigned char port);

/* ---- parameter file: serial ports -------------------------------------- */
/* ARP interval: LAN 0..1; word 0..65535 at file 145 + 130 x lan; refused lan: nothing written. */
void set_arp_interval(unsigned int lan, unsigned int value);
/* ARP interval: LAN 0..1; word 0..65535 at file 145 + 130 x lan; refused lan: 0. */
unsigned int get_arp_interval(unsigned int lan);
/* Link mode (0 TCP server, 1 TCP client, 2 UDP): port 1..16; word 0..65535 at file 772 + 2 x
 * (port-1); refused port: nothing written. */
void set_link_mode(unsigned int port, unsigned int value);
/* Link mode (0 TCP server, 1 TCP client, 2 UDP): port 1..16; word 0..65535 at file 772 + 2 x
 * (port-1); refused port: 0. */
unsigned int get_link_mode(unsigned int port);
/* Virtual COM use: port 1..16; word 0..65535 at file 804 + 2 x (port-1); refused port: nothing
 * written. */
void set_vcom_use(unsigned int port, unsigned int value);
/* Virtual COM use: port 1..16; word 0..65535 at file 804 + 2 x (port-1); refused port: 0. */
unsigned int get_vcom_use(unsigned int port);
/* Pair connection: port 1..16; word 0..65535 at file 836 + 2 x (port-1); refused port: nothing
 * written. */
void set_pair_connection(unsigned int port, unsigned int value);
/* Pair connection: port 1..16; word 0..65535 at file 836 + 2 x (port-1); refused port: 0. */
unsigned int get_pair_connection(unsigned int port);
/* Local TCP port: port 1..16; word 0..65535 at file 868 + 2 x (port-1); refused port: nothing
 * written. */
void set_local_port(unsigned int port, unsigned int value);
/* Local TCP port: port 1..16; word 0..65535 at file 868 + 2 x (port-1); refused port: 0. */
unsigned int get_local_port(unsigned int port);
/* Destination 1 address: port 1..16; 4 octets, first octet first, at file 900 + 4 x (port-1);
 * refused port: nothing written. */
void set_des_ip(unsigned int port, const void *src);
/* Destination 1 address: port 1..16; 4 octets, first octet first, at file 900 + 4 x (port-1);
 * refused port: dst untouched. */
void get_des_ip(unsigned int port, void *dst);
/* Destination 1 port: port 1..16; word 0..65535 at file 964 + 2 x (port-1); refused port:
 * nothing written. */
void set_des_port(unsigned int port, unsigned int value);
/* Destination 1 port: port 1..16; word 0..65535 at file 964 + 2 x (port-1); refused port: 0. */
unsigned int get_des_port(unsigned int port);
/* Baud-rate index 0..14 into baud_rate: port 1..16; dword at file 996 + 4 x (port-1); refused
 * port: nothing written. */
void set_baud_rate(unsigned int port, unsigned int value);
/* Baud-rate index 0..14 into baud_rate: port 1..16; dword at file 996 + 4 x (port-1); refused
 * port: 0. */
unsigned int get_baud_rate(unsigned int port);
/* Parity (0 none, 1 odd, 2 even, 3 mark, 4 space): port 1..16; word 0..65535 at file 1060 + 2 x
 * (port-1); refused port: nothing written. */
void set_parity(unsigned int port, unsigned int value);
/* Parity (0 none, 1 odd, 2 even, 3 mark, 4 space): port 1..16; word 0..65535 at file 1060 + 2 x
 * (port-1); refused port: 0. */
unsigned int get_parity(unsigned int port);
/* Data bits (0 = 7, 1 = 8, 2 = 5, 3 = 6): port 1..16; word 0..65535 at file 1092 + 2 x (port-1);
 * refused port: nothing written. */
void set_data_bit(unsigned int port, unsigned int value);
/* Data bits (0 = 7, 1 = 8, 2 = 5, 3 = 6): port 1..16; word 0..65535 at file 1092 + 2 x (port-1);
 * refused port: 0. */
unsigned int get_data_bit(unsigned int port);
/* Stop bits (0 = 1, 1 = 2): port 1..16; word 0..65535 at file 1124 + 2 x (port-1); refused port:
 * nothing written. */
void set_stop_bit(unsigned int port, unsigned int value);
/* Stop bits (0 = 1, 1 = 2): port 1..16; word 0..65535 at file 1124 + 2 x (port-1); refused port:
 * 0. */
unsigned int get_stop_bit(unsigned int port);
/* Flow control (0 none, 1 XON/XOFF, 2 RTS/CTS): port 1..16; word 0..65535 at file 1156 + 2 x
 * (port-1); refused port: nothing written. */
void set_flow_control(unsigned int port, unsigned int value);
/* Flow control (0 none, 1 XON/XOFF, 2 RTS/CTS): port 1..16; word 0..65535 at file 1156 + 2 x
 * (port-1); refused port: 0. */
unsigned int get_flow_control(unsigned int port);
/* Interface mode: port 1..16; word 0..65535 at file 1188 + 2 x (port-1), stored and read through
 * check_uart_mode_exist; refused port: nothing written. */
void set_uart_mode(unsigned int port, unsigned int value);
/* Interface mode: port 1..16; word 0..65535 at file 1188 + 2 x (port-1), stored and read through
 * check_uart_mode_exist; refused port: 0. */
unsigned int get_uart_mode(unsigned int port);
/* IP filter: port 1..16; word 0..65535 at file 1220 + 2 x (port-1); refused port: nothing
 * written. */
void set_ip_filter(unsigned int port, unsigned int value);
/* IP filter: port 1..16; word 0..65535 at file 1220 + 2 x (port-1); refused port: 0. */
unsigned int get_ip_filter(unsigned int port);
/* Permitted source address: port 1..16; 4 octets, first octet first, at file 1252 + 4 x
 * (port-1); refused port: nothing written. */
void set_source_ip(unsigned int port, const void *src);
/* Permitted source address: port 1..16; 4 octets, first octet first, at file 1252 + 4 x
 * (port-1); refused port: dst untouched. */
void get_source_ip(unsigned int port, void *dst);
/* Serial delimiter enable: port 1..16; word 0..65535 at file 1316 + 2 x (port-1); refused port:
 * nothing written. */
void set_uart_deli(unsigned int port, unsigned int value);
/* Serial delimiter enable: port 1..16; word 0..65535 at file 1316 + 2 x (port-1); refused port:
 * 0. */
unsigned int get_uart_deli(unsigned int port);
/* Serial delimiter timer: port 1..16; word 0..65535 at file 1348 + 2 x (port-1); refused port:
 * nothing written. */
void set_uart_deli_timer(unsigned int port, unsigned int value);
/* Serial delimiter timer: port 1..16; word 0..65535 at file 1348 + 2 x (port-1); refused port:
 * 0. */
unsigned int get_uart_deli_timer(unsigned int port);
/* Serial delimiter record (count, char 1, char 2, 0): port 1..16; 4 bytes at file 1380 + 4 x
 * (port-1); refused port: nothing written. */
void set_uart_deli_char(unsigned int port, const void *src);
/* Serial delimiter record (count, char 1, char 2, 0): port 1..16; 4 bytes at file 1380 + 4 x
 * (port-1); refused port: dst untouched. */
void get_uart_deli_char(unsigned int port, void *dst);
/* Network delimiter enable: port 1..16; word 0..65535 at file 1444 + 2 x (port-1); refused port:
 * nothing written. */
void set_tcp_deli(unsigned int port, unsigned int value);
/* Network delimiter enable: port 1..16; word 0..65535 at file 1444 + 2 x (port-1); refused port:
 * 0. */
unsigned int get_tcp_deli(unsigned int port);
/* Network delimiter timer: port 1..16; word 0..65535 at file 1476 + 2 x (port-1); refused port:
 * nothing written. */
void set_tcp_deli_timer(unsigned int port, unsigned int value);
/* Network delimiter timer: port 1..16; word 0..65535 at file 1476 + 2 x (port-1); refused port:
 * 0. */
unsigned int get_tcp_deli_timer(unsigned int port);
/* Network delimiter record (count, char 1, char 2, 0): port 1..16; 4 bytes at file 1508 + 4 x
 * (port-1); refused port: nothing written. */
void set_tcp_deli_char(unsigned int port, const void *src);
/* Network delimiter record (count, char 1, char 2, 0): port 1..16; 4 bytes at file 1508 + 4 x
 * (port-1); refused port: dst untouched. */
void get_tcp_deli_char(unsigned int port, void *dst);
/* Destination 2 address: port 1..16; 4 octets, first octet first, at file 1572 + 4 x (port-1);
 * refused port: nothing written. */
void set_des2_ip(unsigned int port, const void *src);
/* Destination 2 address: port 1..16; 4 octets, first octet first, at file 1572 + 4 x (port-1);
 * refused port: dst untouched. */
void get_des2_ip(unsigned int port, void *dst);
/* Destination 2 port: port 1..16; word 0..65535 at file 1636 + 2 x (port-1); refused port:
 * nothing written. */
void set_des2_port(unsigned int port, unsigned int value);
/* Destination 2 port: port 1..16; word 0..65535 at file 1636 + 2 x (port-1); refused port: 0. */
unsigned int get_des2_port(unsigned int port);
/* Destination 2 enable: port 1..16; word 0..65535 at file 1668 + 2 x (port-1); refused port:
 * nothing written. */
void set_duplex_enable(unsigned int port, unsigned int value);
/* Destination 2 enable: port 1..16; word 0..65535 at file 1668 + 2 x (port-1); refused port: 0. */
unsigned int get_duplex_enable(unsigned int port);
/* Connection limit: port 1..16; word 0..65535 at file 1700 + 2 x (port-1); refused port: nothing
 * written. */
void set_connect_limit(unsigned int port, unsigned int value);
/* Connection limit: port 1..16; word 0..65535 at file 1700 + 2 x (port-1); refused port: 0. */
unsigned int get_connect_limit(unsigned int port);
/* Connection timeout: port 1..16; word 0..65535 at file 1732 + 2 x (port-1); refused port:
 * nothing written. */
void set_connect_timeout(unsigned int port, unsigned int value);
/* Connection timeout: port 1..16; word 0..65535 at file 1732 + 2 x (port-1); refused port: 0. */
unsigned int get_connect_timeout(unsigned int port);
/* Send interval: port 1..16; word 0..65535 at file 1764 + 2 x (port-1); refused port: nothing
 * written. */
void set_send_interval(unsigned int port, unsigned int value);
/* Send interval: port 1..16; word 0..65535 at file 1764 + 2 x (port-1); refused port: 0. */
unsigned int get_send_interval(unsigned int port);
/* Transaction timeout: port 1..16; word 0..65535 at file 1796 + 2 x (port-1); refused port:
 * nothing written. */
void set_transaction_timeout(unsigned int port, unsigned int value);
/* Transaction timeout: port 1..16; word 0..65535 at file 1796 + 2 x (port-1); refused port: 0. */
unsigned int get_transaction_timeout(unsigned int port);
/* COM always open: port 1..16; word 0..65535 at file 1828 + 2 x (port-1); refused port: nothing
 * written. */
void set_com_always_open(unsigned int port, unsigned int value);
/* COM always open: port 1..16; word 0..65535 at file 1828 + 2 x (port-1); refused port: 0. */
unsigned int get_com_always_open(unsigned int port);
/* Special XON/XOFF handling: port 1..16, bit 0 of the control word at file 1860 + 2 x (port-1),
 * any non-zero flag sets it, the other flag is kept; refused port: nothing written. */
void set_special_control(unsigned int port, unsigned int flag);
/* Special XON/XOFF handling: 0 or 1; port 1..16; refused port: 0, nothing read. */
unsigned int get_special_control(unsigned int port);
/* XON/XOFF pass-through permit: port 1..16, bit 1 of the control word at file 1860 + 2 x
 * (port-1), any non-zero flag sets it, the other flag is kept; refused port: nothing written. */
void set_permit_control(unsigned int port, unsigned int flag);
/* XON/XOFF pass-through permit: 0 or 1; port 1..16; refused port: 0, nothing read. */
unsigned int get_permit_control(unsigned int port);
/* XON character: port 1..16; byte at file 1892 + (port-1), the byte pointed to; refused port:
 * nothing written. */
void set_ixon(unsigned int port, const void *byte);
/* XON character: port 1..16; byte at file 1892 + (port-1); refused port: 0. */
unsigned int get_ixon(unsigned int port);
/* XOFF character: port 1..16; byte at file 1908 + (port-1), the byte pointed to; refused port:
 * nothing written. */
void set_ixoff(unsigned int port, const void *byte);
/* XOFF character: port 1..16; byte at file 1908 + (port-1); refused port: 0. */
unsigned int get_ixoff(unsigned int port);
/* Serial delimiter maximum bytes: port 1..16; word 0..65535 at file 1924 + 2 x (port-1); refused
 * port: nothing written. */
void set_uart_deli_maxbyte(unsigned int port, unsigned int value);
/* Serial delimiter maximum bytes: port 1..16; word 0..65535 at file 1924 + 2 x (port-1); refused
 * port: 0. */
unsigned int get_uart_deli_maxbyte(unsigned int port);
/* Network delimiter maximum bytes: port 1..16; word 0..65535 at file 1956 + 2 x (port-1);
 * refused port: nothing written. */
void set_tcp_deli_maxbyte(unsigned int port, unsigned int value);
/* Network delimiter maximum bytes: port 1..16; word 0..65535 at file 1956 + 2 x (port-1);
 * refused port: 0. */
unsigned int get_tcp_deli_maxbyte(unsigned int port);
/* Transaction enable: port 1..16; byte at file 1988 + (port-1); refused port: nothing written. */
void set_transaction_enable(unsigned int port, unsigned int value);
/* Transaction enable: port 1..16; byte at file 1988 + (port-1); refused port: 0. */
unsigned int get_transaction_enable(unsigned int port);
/* Reply-all enable: port 1..16; byte at file 2004 + (port-1); refused port: nothing written. */
void set_replyall_enable(unsigned int port, unsigned int value);
/* Reply-all enable: port 1..16; byte at file 2004 + (port-1); refused port: 0. */
unsigned int get_replyall_enable(unsigned int port);
/* UDP group first destination address: port 1..16, group 1..8; 4 octets, first octet first, at
 * file 2532 + 64 x (group-1) + 4 x (port-1); refused port or group: nothing written. */
void set_udp_des_be_ip(unsigned int port, const void *src, unsigned int group);
/* UDP group first destination address: port 1..16, group 1..8; 4 octets, first octet first, at
 * file 2532 + 64 x (group-1) + 4 x (port-1); refused port or group: dst untouched. */
void get_udp_des_be_ip(unsigned int port, void *dst, unsigned int group);
/* UDP group last destination address: port 1..16, group 1..8; 4 octets, first octet first, at
 * file 3044 + 64 x (group-1) + 4 x (port-1); refused port or group: nothing written. */
void set_udp_des_ed_ip(unsigned int port, const void *src, unsigned int group);
/* UDP group last destination address: port 1..16, group 1..8; 4 octets, first octet first, at
 * file 3044 + 64 x (group-1) + 4 x (port-1); refused port or group: dst untouched. */
void get_udp_des_ed_ip(unsigned int port, void *dst, unsigned int group);
/* UDP group destination port: port 1..16, group 1..8; word 0..65535 at file 3556 + 32 x
 * (group-1) + 2 x (port-1); refused port or group: nothing written. */
void set_udp_des_port(unsigned int port, unsigned int value, unsigned int group);
/* UDP group destination port: port 1..16, group 1..8; word 0..65535 at file 3556 + 32 x
 * (group-1) + 2 x (port-1); refused port or group: 0. */
unsigned int get_udp_des_port(unsigned int port, unsigned int group);
/* UDP group enable: port 1..16, group 1..8; word 0..65535 at file 3812 + 32 x (group-1) + 2 x
 * (port-1); refused port or group: nothing written. */
void set_udp_group_enable(unsigned int port, unsigned int value, unsigned int group);
/* UDP group enable: port 1..16, group 1..8; word 0..65535 at file 3812 + 32 x (group-1) + 2 x
 * (port-1); refused port or group: 0. */
unsigned int get_udp_group_enable(unsigned int port, unsigned int group);
/* UDP local port: port 1..16; word 0..65535 at file 4068 + 2 x (port-1); refused port: nothing
 * written. */
void set_udp_local_port(unsigned int port, unsigned int value);
/* UDP local port: port 1..16; word 0..65535 at file 4068 + 2 x (port-1); refused port: 0. */
unsigned int get_udp_local_port(unsigned int port);
/* FIFO disable (0 in use, 1 disabled): port 1..16; byte at file 4876 + (port-1); refused port:
 * nothing written. */
void set_disable_fifo_flag(unsigned int port, unsigned int value);
/* FIFO disable (0 in use, 1 disabled): port 1..16; byte at file 4876 + (port-1); refused port:
 * 0. */
unsigned int get_disable_fifo_flag(unsigned int port);
/* Serial timeout: port 1..16; word 0..65535 at file 4892 + 2 x (port-1); refused port: nothing
 * written. */
void set_serial_timeout(unsigned int port, unsigned int value);
/* Serial timeout: port 1..16; word 0..65535 at file 4892 + 2 x (port-1); refused port: 0. */
unsigned int get_serial_timeout(unsigned int port);
/* Alert connection address: port 1..16; 4 octets, first octet first, at file 4924 + 4 x
 * (port-1); refused port: nothing written. */
void set_alert_tcp_ip(unsigned int port, const void *src);
/* Alert connection address: port 1..16; 4 octets, first octet first, at file 4924 + 4 x
 * (port-1); refused port: dst untouched. */
void get_alert_tcp_ip(unsigned int port, void *dst);
/* Alert connection port: port 1..16; word 0..65535 at file 4988 + 2 x (port-1); refused port:
 * nothing written. */
void set_alert_tcp_port(unsigned int port, unsigned int value);
/* Alert connection port: port 1..16; word 0..65535 at file 4988 + 2 x (port-1); refused port: 0. */
unsigned int get_alert_tcp_port(unsigned int port);
/* Alert command: port 1..16; 9 bytes at file 5020 + 9 x (port-1); refused port: nothing written. */
void set_alert_command(unsigned int port, const void *src);
/* Alert command: port 1..16; 9 bytes at file 5020 + 9 x (port-1); refused port: dst untouched. */
void get_alert_command(unsigned int port, void *dst);
/* Discard type: port 1..16; byte at file 5164 + (port-1); refused port: nothing written. */
void set_discard_type(unsigned int port, unsigned int value);
/* Discard type: port 1..16; byte at file 5164 + (port-1); refused port: 0. */
unsigned int get_discard_type(unsigned int port);
/* Discard length: port 1..16; word 0..65535 at file 5180 + 2 x (port-1); refused port: nothing
 * written. */
void set_discard_length(unsigned int port, unsigned int value);
/* Discard length: port 1..16; word 0..65535 at file 5180 + 2 x (port-1); refused port: 0. */
unsigned int get_discard_length(unsigned int port);

/* ---- parameter file: system services ----------------------------------- */
/* NTP enable: word 0..65535 at file 4100. */
void set_ntp_enable(unsigned int value);
/* NTP enable: word 0..65535 at file 4100. */
unsigned int get_ntp_enable(void);
/* Time zone: word 0..65535 at file 4102. */
void set_timezone(unsigned int value);
/* Time zone: word 0..65535 at file 4102. */
unsigned int get_timezone(void);
/* NTP server: text(48) at file 4104. */
void set_ntp_server(const void *src);
/* NTP server: text(48) at file 4104. */
void get_ntp_server(void *dst);
/* Time-zone city, zero-based: word 0..65535 at file 4152. */
void set_city_index(unsigned int value);
/* Time-zone city, zero-based: word 0..65535 at file 4152. */
unsigned int get_city_index(void);
/* E-mail address: index 1..5; text(64) at file 4164 + 64 x (index-1); refused index: nothing
 * written. */
void set_email_address(unsigned int index, const void *src);
/* E-mail address: index 1..5; text(64) at file 4164 + 64 x (index-1); refused index: dst
 * untouched. */
void get_email_address(unsigned int index, void *dst);
/* E-mail enable: word 0..65535 at file 4484. */
void set_email_enable(unsigned int value);
/* E-mail enable: word 0..65535 at file 4484. */
unsigned int get_email_enable(void);
/* SNMP enable: word 0..65535 at file 4486. */
void set_snmp_enable(unsigned int value);
/* SNMP enable: word 0..65535 at file 4486. */
unsigned int get_snmp_enable(void);
/* SNMP system name: text(32) at file 4488. */
void set_snmp_sysname(const void *src);
/* SNMP system name: text(32) at file 4488. */
void get_snmp_sysname(void *dst);
/* SNMP system location: text(32) at file 4520. */
void set_snmp_syslocation(const void *src);
/* SNMP system location: text(32) at file 4520. */
void get_snmp_syslocation(void *dst);
/* SNMP system contact: text(32) at file 4552. */
void set_snmp_syscontact(const void *src);
/* SNMP system contact: text(32) at file 4552. */
void get_snmp_syscontact(void *dst);
/* SNMP trap server: 4 octets, first octet first, at file 4584. */
void set_snmp_trap(const void *src);
/* SNMP trap server: 4 octets, first octet first, at file 4584. */
void get_snmp_trap(void *dst);
/* SNMP read community: text(16) at file 4588. */
void set_read_community(const void *src);
/* SNMP read community: text(16) at file 4588. */
void get_read_community(void *dst);
/* SNMP write community: text(16) at file 4604. */
void set_write_community(const void *src);
/* SNMP write community: text(16) at file 4604. */
void get_write_community(void *dst);
/* Mail sender name: text(64) at file 4620. */
void set_sender_name(const void *src);
/* Mail sender name: text(64) at file 4620. */
void get_sender_name(void *dst);
/* Alert e-mail switch: event 1..7; word 0..65535 at file 4684 + 2 x (event-1); refused event:
 * nothing written. */
void set_alert_mail(unsigned int event, unsigned int value);
/* Alert e-mail switch: event 1..7; word 0..65535 at file 4684 + 2 x (event-1); refused event: 0. */
unsigned int get_alert_mail(unsigned int event);
/* Alert trap switch: event 1..3; word 0..65535 at file 4698 + 2 x (event-1); refused event:
 * nothing written. */
void set_alert_trap(unsigned int event, unsigned int value);
/* Alert trap switch: event 1..3; word 0..65535 at file 4698 + 2 x (event-1); refused event: 0. */
unsigned int get_alert_trap(unsigned int event);
/* Web console: word 0..65535 at file 4704. */
void set_web_console(unsigned int value);
/* Web console: word 0..65535 at file 4704. */
unsigned int get_web_console(void);
/* Telnet console: word 0..65535 at file 4706. */
void set_tel_console(unsigned int value);
/* Telnet console: word 0..65535 at file 4706. */
unsigned int get_tel_console(void);
/* LCM password protect: word 0..65535 at file 4708. */
void set_lcm_chck(unsigned int value);
/* LCM password protect: word 0..65535 at file 4708. */
unsigned int get_lcm_chck(void);
/* LCM password: 4 bytes at file 4710. */
void set_lcm_pass(const void *src);
/* LCM password: 4 bytes at file 4710. */
void get_lcm_pass(void *dst);
/* Reset password protect: word 0..65535 at file 4714. */
void set_reset_chck(unsigned int value);
/* Reset password protect: word 0..65535 at file 4714. */
unsigned int get_reset_chck(void);
/* Reset password: 4 bytes at file 4716. */
void set_reset_pass(const void *src);
/* Reset password: 4 bytes at file 4716. */
void get_reset_pass(void *dst);
/* Restart flag: word 0..65535 at file 4720. */
void set_restart_flag(unsigned int value);
/* Restart flag: word 0..65535 at file 4720. */
unsigned int get_restart_flag(void);
/* Mail server: text(64) at file 4722. */
void set_mail_serv(const void *src);
/* Mail server: text(64) at file 4722. */
void get_mail_serv(void *dst);
/* Mail user name: text(32) at file 4786. */
void set_mail_user(const void *src);
/* Mail user name: text(32) at file 4786. */
void get_mail_user(void *dst);
/* Mail password: text(32) at file 4818. */
void set_mail_pass(const void *src);
/* Mail password: text(32) at file 4818. */
void get_mail_pass(void *dst);
/* Mail authentication: word 0..65535 at file 4850. */
void set_mail_auth(unsigned int value);
/* Mail authentication: word 0..65535 at file 4850. */
unsigned int get_mail_auth(void);
/* COM-log port map: word 0..65535 at file 4852. */
void set_log_flag(unsigned int value);
/* COM-log port map: word 0..65535 at file 4852. */
unsigned int get_log_flag(void);
/* Log type (bit 0 COM log on, bit 15 COM-log data type): word 0..65535 at file 4854. */
void set_log_type(unsigned int value);
/* Log type (bit 0 COM log on, bit 15 COM-log data type): word 0..65535 at file 4854. */
unsigned int get_log_type(void);
/* System log to flash: word 0..65535 at file 4856. */
void set_syslog_to_flash(unsigned int value);
/* System log to flash: word 0..65535 at file 4856. */
unsigned int get_syslog_to_flash(void);
/* System log level: word 0..65535 at file 4858. */
void set_syslog_level(unsigned int value);
/* System log level: word 0..65535 at file 4858. */
unsigned int get_syslog_level(void);
/* System log to server: word 0..65535 at file 4860. */
void set_syslog_to_server(unsigned int value);
/* System log to server: word 0..65535 at file 4860. */
unsigned int get_syslog_to_server(void);
/* System log server address: 4 octets, first octet first, at file 4862. */
void set_syslog_ip(const void *src);
/* System log server address: 4 octets, first octet first, at file 4862. */
void get_syslog_ip(void *dst);
/* System log server port: word 0..65535 at file 4866. */
void set_syslog_server_port(unsigned int value);
/* System log server port: word 0..65535 at file 4866. */
unsigned int get_syslog_server_port(void);
/* COM log to server: word 0..65535 at file 4868. */
void set_comlog_to_server(unsigned int value);
/* COM log to server: word 0..65535 at file 4868. */
unsigned int get_comlog_to_server(void);
/* COM log server address: 4 octets, first octet first, at file 4870. */
void set_comlog_ip(const void *src);
/* COM log server address: 4 octets, first octet first, at file 4870. */
void get_comlog_ip(void *dst);
/* COM log server port: word 0..65535 at file 4874. */
void set_comlog_server_port(unsigned int value);
/* COM log server port: word 0..65535 at file 4874. */
unsigned int get_comlog_server_port(void);


/* ---- second names ---------------------------------------------------- */
/* Same as get_email_address: index 1..5, text(64); refused index: dst untouched. */
void get_email_address2(unsigned int index, void *dst);
/* Same as set_snmp_sysname: text(32) at file 4488. */
void set_snmp_sysname2(const void *src);
/* Same as get_snmp_sysname: text(32) at file 4488. */
void get_snmp_sysname2(void *dst);
/* Same as set_snmp_syslocation: text(32) at file 4520. */
void set_snmp_syslocation2(const void *src);
/* Same as get_snmp_syslocation: text(32) at file 4520. */
void get_snmp_syslocation2(void *dst);
/* Same as set_snmp_syscontact: text(32) at file 4552. */
void set_snmp_syscontact2(const void *src);
/* Same as get_snmp_syscontact: text(32) at file 4552. */
void get_snmp_syscontact2(void *dst);
/* Same as set_connect_limit: port 1..16, word; refused port: nothing written. */
void set_max_connection(unsigned int port, unsigned int value);
/* Same as get_connect_limit: port 1..16, word; refused port: 0. */
unsigned int get_max_connection(unsigned int port);

/* ---- GSM serial-line lock and shared memory ----------------------------
 * One System V semaphore (key gsm_uart_key, permissions 0666) serialises the
 * device's programs on the GSM modem's serial line: 1 free, 0 held. */

/* Finds the semaphore set, or creates it free (value 1); only the program
 * that creates the set gives it its value, and a program that finds a set
 * still being created waits for it (at most about 2 s). Returns the set's
 * identifier, or -1. */
int gsm_uart_semaphore_init(void);
/* Takes the semaphore, waiting while another program holds it; released by
 * the system if the holder ends without unlocking. Not re-entrant. Returns
 * 1 when taken, 0 on failure (bad identifier, wait interrupted by a signal). */
int semaphore_lock(int semid);
/* Releases the semaphore taken with semaphore_lock. Returns 1, or 0 on failure. */
int semaphore_unlock(int semid);
/* Attaches the system's shared-memory segment (key 1000, created by another
 * program). Returns its address, or a null pointer when there is none. */
void *system_share_memory_attach(void);
/* Detaches the segment at addr. Returns 0, or -1 on failure. */
int system_share_memory_detach(const void *addr);

/* ---- end of GSM serial-line lock and shared memory --------------------- */

/* ---- one image write for many sets --------------------------------------
 * Between vorn_batch_begin and vorn_batch_commit, parameter-file setters (and
 * write_to_flash) write nothing: their bytes are kept as pending changes, and
 * parameter-file getters (and read_from_flash) see them over the image as it
 * was at the batch's first get. The commit then takes the image lock, reads
 * the image as it is now, changes only the bytes (for the XON/XOFF control
 * word, only the bits) that the batch set, and writes the image once, safely:
 * a concurrent writer's update of another parameter is neither lost nor
 * overwritten. EEPROM setters are not batched: each still writes its field to
 * the device at the call.
 * Begins nest: only the commit matching the first begin writes. A batch
 * belongs to the thread that began it: only that thread's sets and gets join
 * it, and only its commit or abort ends it. Another thread's sets go to the
 * image at once, as another process's do, whatever batch this thread has
 * open; each thread's commit lands on the image as it is at that commit
 * (commits are serialised by the image lock), so no thread loses another's
 * update. A child made by fork starts outside any batch; the parent's stays
 * the parent's. A process that ends inside a batch, by exit, crash or signal,
 * writes nothing of it. */

/* Opens a batch of the calling thread, or one more level of its open one. */
void vorn_batch_begin(void);
/* Closes one level. The outermost commit writes the pending changes; it
 * returns 0 when the image holds them (or there were none), and -1 when the
 * write failed, when an inner vorn_batch_abort discarded the batch, or when
 * no batch was open; after -1 the image is whole and holds what it held
 * before. An inner commit writes nothing and returns 0. The batch ends either
 * way. */
int vorn_batch_commit(void);
/* Closes one level and discards the batch: nothing of it is written, and the
 * outermost commit of an enclosing level then returns -1. */
void vorn_batch_abort(void);

/* ---- end of one image write for many sets ------------------------------- */

/* ---- factory defaults ---------------------------------------------------
 * Both routines put the stored settings back to factory values: the network
 * addresses, address modes, host names and DNS servers from the unit's own
 * factory copies in the EEPROM, everything else to fixed values. The
 * parameter image is read and written once per routine, in one batch (inside
 * a caller's batch, at the caller's commit); EEPROM settings are written field
 * by field as the routine goes. Each takes some 25 ms of device pauses. */

/* The basic reset (it also writes the model name "TK3216"). Returns 0, or -1
 * when the parameter image could not be written (it then holds what it held
 * before; the EEPROM settings are written regardless). Both routines leave in
 * vorn_store_status() the first store access that failed (an EEPROM setting
 * not written, say), else 0. */
int restore_default(void);
/* The full reset: also the per-port packing, FIFO, discard, serial-timeout and
 * alert settings, UDP group 1 of every port enabled, ARP intervals, all seven
 * alert-mail switches, logging, LAN mode and an NTP server; then sets the
 * clock to 2000-01-01 00:00:00, copies it to the real-time clock and removes
 * /jffs2/tz_file.txt. Returns the result of that last shell command (as
 * system() gives it: 0 when it succeeded), or -1 when the parameter image
 * could not be written (it then holds what it held before). */
int restore_default2(void);

/* ---- end of factory defaults -------------------------------------------- */
/* ---- store status ------------------------------------------------------
 * The result of the calling thread's last store access, in the manner of
 * errno: read it right after the call it is about. Every parameter accessor,
 * read_from_flash, write_to_flash and every device-identity query that reads
 * a device sets it; it is per thread, so other threads' calls never change it.
 *   0          the access happened and landed (a missing parameter file reads
 *              as zeros and counts as such)
 *   ERANGE     refused index, or a range beyond the image: nothing was opened
 *   ETIMEDOUT  the device, the flash directory or the write lock stayed
 *              unavailable for the whole bounded wait (a wait that ends on
 *              another passing error reports that error: EMFILE, ENOMEM, ...)
 *   EINVAL     the parameter file is not a regular file (FIFO, device, ...)
 *   ELOOP      the parameter file (or its lock) is a symbolic link: links are
 *              never followed, so a set cannot split the file from its target
 *   EPERM      (a set) the lock file /jffs2/user_parameter.txt.lock belongs
 *              to another user and others may open it, so they could hold the
 *              lock; its owner's writers put it back to mode 0600 themselves
 *   EIO        the device delivered or took fewer bytes than asked
 *   otherwise  the errno of the failing system call (EACCES: the file or
 *              /jffs2 is not writable for this caller; ENOSPC: no room for
 *              the new image, the old one is kept; ENOENT: set_username found
 *              no EEPROM; EISDIR: a directory sits at a path the store uses)
 * Inside a batch a parameter-file set only records its bytes and reports 0;
 * whether they landed is vorn_batch_commit's result, which sets the status
 * too (as above for a failed write; ECANCELED after an inner abort; EINVAL
 * with no batch open). */
int vorn_store_status(void);

/* ---- end of store status ----------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif
