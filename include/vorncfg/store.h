/** @file
 * @brief Parameter store: the EEPROM, the 7020-byte parameter image on flash,
 * device identity, the fitted serial modules, batches, factory defaults and
 * the GSM serial-line lock. */
#ifndef VORNCFG_STORE_H
#define VORNCFG_STORE_H

/** @defgroup store Parameter store
 * @brief Every stored setting through its get/set pair, and what surrounds them.
 *
 * Conventions of this header:
 * - Stores: "EEPROM" offsets are in /dev/vorn_eeprom, "file" offsets in the
 *   7020-byte image /jffs2/user_parameter.txt. Each get/set pair below says
 *   where its value lives and how it is encoded; docs/parameters.md lists
 *   the same rows as a table.
 * - Encodings: word = 16 bits and dword = 32 bits, stored most significant
 *   byte first; byte = 8 bits; ipv4 = 4 octets, mac = 6 octets, first octet
 *   first; text(N) and bytes(N) = exactly N bytes, no terminator added or
 *   looked for (a caller's buffer holds at least N). Numeric setters keep
 *   the value's low bits that fit.
 * - Index ranges: COM port 1..16, LAN 0 (LAN1) or 1 (LAN2), DNS and routing
 *   entry 0..3, UDP group 1..8, STP port 1..2, alert event 1..7 (mail) or
 *   1..3 (trap), e-mail index 1..5. An index outside its range opens no
 *   store: a setter writes nothing, a field getter leaves its destination
 *   untouched, a numeric getter returns 0 (get_ipmode: -1); the status is
 *   ERANGE.
 * - Returns: setters return nothing; getters return the value or fill the
 *   caller's buffer. A getter whose store access fails fills its buffer with
 *   zeros (a short EEPROM read: the bytes that came, then zeros) and a
 *   numeric getter returns 0; only a refused index leaves a buffer untouched.
 * - Failures: every accessor, read_from_flash, write_to_flash and each
 *   identity query that reads a device leaves its result in
 *   vorn_store_status(), per thread like errno: 0 when the access happened
 *   and landed, else an errno code saying why nothing was stored or read.
 *   An open that fails because the device or the flash is not there yet is
 *   retried every 10 ms for at most VORN_STORE_WAIT_MS in all (a build
 *   setting, 10 s unless the build says otherwise); set_username tries once.
 * - Batches: between vorn_batch_begin() and vorn_batch_commit() the
 *   parameter-file sets are kept and written as one image write at the
 *   commit, whose result says whether they landed; EEPROM sets still write
 *   at the call.
 * @{ */

#ifdef __cplusplus
extern "C" {
#endif

/* ---- exported data ---------------------------------------------------- */

/* Reserved names: vorn_eeprom_buffer, plen_vorn_model_name, baud_rate,
 * gsm_uart_key, data_list and data_list_reserve. The library reads its own
 * tables whatever a program defines under these names; a program's object of
 * another size under one of them is left alone (and is not the library's).
 * gsm_uart_key alone is the caller's to change, through this declaration. */

/** 7020 bytes for the device's programs; zero at load, never used by the library. */
extern unsigned char vorn_eeprom_buffer[7020];
/** 16 bytes for the device's programs; zero at load, never used by the library. */
extern unsigned char plen_vorn_model_name[16];
/** The 15 baud-rate texts "300".."921600", indexed by the stored baud-rate index. */
extern const char *const baud_rate[15];
/** System V key of the GSM serial-line semaphore (1000); read on every init. */
extern int gsm_uart_key;

/* ---- parameter-image primitives --------------------------------------- */

/** Copies length bytes at offset of the image into buffer (missing file bytes
 * read as zero; a missing file is created empty where /jffs2 allows it).
 * @param offset first byte of the image, 0..7019
 * @param buffer receives length bytes
 * @param length bytes to copy; offset + length at most 7020
 * @return buffer. A range beyond the 7020-byte image copies nothing; a file
 *   that cannot be read gives zeros; vorn_store_status() says which. */
void *read_from_flash(unsigned int offset, void *buffer, unsigned int length);

/** Stores length bytes at offset of the image; every other byte, and any tail
 * beyond 7020 bytes, is kept. Atomic: readers and other writers see either
 * the old or the new image, and concurrent writers lose no update; once it
 * returned 0 the new image survives a power cut. Inside a batch the bytes
 * are kept until the commit.
 * @param offset first byte of the image, 0..7019
 * @param buffer the length bytes to store
 * @param length bytes to store; offset + length at most 7020
 * @return 0, or -1 when the range lies beyond the image or the new image
 *   could not be written (the file then still holds the old one);
 *   vorn_store_status() says why. */
int write_to_flash(unsigned int offset, const void *buffer, unsigned int length);

/* ---- device identity and serial modules -------------------------------- */

/** Fills 16 bytes: the stored model name, 0xFF bytes as 0, with the serial
 * port count as two digits (`%02d`) over bytes 4 and 5. No terminator. */
void get_model_name(char *buffer);
/** Copies "tk3316" with its terminator into buffer; returns buffer. */
char *get_model_type(char *buffer);
/** Number of serial ports: 8 with one module fitted, else 16. */
int get_com_number(void);
/** 1 when serial module 1 (COM1..8) is fitted, else 0. */
int get_com_module1(void);
/** 1 when serial module 2 (COM9..16) is fitted, else 0. */
int get_com_module2(void);
/** Module 1's code 0..7 (7 when none is fitted). */
int get_com_module_type1(void);
/** Module 2's code 0..7 (7 when none is fitted). */
int get_com_module_type2(void);
/** The interface mode the fitted module allows for COM port `port` when `mode`
 * is asked: 0 RS-232, 1 RS-422, 2 RS-485 two-wire, 3 RS-485 four-wire,
 * 65535 none allowed. */
int check_uart_mode_exist(int port, int mode);
/** 1 when COM port `port` can run RS-232, else 0. */
int get_rs232_exist(int port);
/** 1 when COM port `port` can run RS-422, else 0. */
int get_rs422_exist(int port);
/** 1 when COM port `port` can run RS-485, else 0. */
int get_rs485_exist(int port);
/** The board's driver-type byte, 0..255 (0 when it cannot be read). */
int get_driver_type(void);

/* ---- EEPROM map -------------------------------------------------------- */
/** Kernel version: byte 0 the major, byte 1 the minor number (the export writes `major.minor`).
 * Stored: 2 bytes at EEPROM 6. @{ */
void set_kernel_version(const void *src);
void get_kernel_version(void *dst);
/** @} */

/** Application version: byte 0 the major, byte 1 the minor number.
 * Stored: 2 bytes at EEPROM 8. @{ */
void set_ap_version(const void *src);
void get_ap_version(void *dst);
/** @} */

/** Kernel test bytes, stored and returned unchanged.
 * Stored: 6 bytes at EEPROM 10. @{ */
void set_kernel_test(const void *src);
void get_kernel_test(void *dst);
/** @} */

/** Model name as stored, e.g. "TK3316" padded with NULs; get_model_name() gives it with the port
 * count, get_model_name0() raw.
 * Stored: text(16) at EEPROM 16. @{ */
void set_model_name(const void *src);
void get_model_name0(void *dst);
/** @} */

/** DL port, stored and returned unchanged.
 * Stored: word 0..65535 at EEPROM 32. @{ */
void set_dl_port(unsigned int value);
unsigned int get_dl_port(void);
/** @} */

/** DL flag, stored and returned unchanged.
 * Stored: word 0..65535 at EEPROM 34. @{ */
void set_dl_flag(unsigned int value);
unsigned int get_dl_flag(void);
/** @} */

/** Device name shown to users, NUL-padded text.
 * Stored: text(16) at EEPROM 44. @{ */
void set_device_name(const void *src);
void get_device_name(void *dst);
/** @} */

/** VCOM flag, stored and returned unchanged.
 * Stored: word 0..65535 at EEPROM 66. @{ */
void set_vcom_flag(unsigned int value);
unsigned int get_vcom_flag(void);
/** @} */

/** Login user name, NUL-padded. set_username opens the EEPROM once only: nothing is stored (status
 * ENOENT) when it does not open.
 * Stored: text(8) at EEPROM 68. @{ */
void set_username(const void *src);
void get_username(void *dst);
/** @} */

/** Login password, NUL-padded.
 * Stored: text(8) at EEPROM 76. @{ */
void set_password(const void *src);
void get_password(void *dst);
/** @} */

/** Factory copy of the login user name.
 * Stored: text(8) at EEPROM 88. @{ */
void set_def_username(const void *src);
void get_def_username(void *dst);
/** @} */

/** Factory copy of the login password.
 * Stored: text(8) at EEPROM 96. @{ */
void set_def_password(const void *src);
void get_def_password(void *dst);
/** @} */

/** MAC address of LAN port `lan` (0 LAN1, 1 LAN2).
 * Stored: LAN 0..1; 6 octets, first octet first, at EEPROM 108 + 130 x lan. @{ */
void set_mac(unsigned int lan, const void *src);
void get_mac(unsigned int lan, void *dst);
/** @} */

/** Static IPv4 address of LAN port `lan` (0 LAN1, 1 LAN2), used when its address mode is static.
 * Stored: LAN 0..1; 4 octets, first octet first, at EEPROM 114 + 130 x lan. @{ */
void set_ip(unsigned int lan, const void *src);
void get_ip(unsigned int lan, void *dst);
/** @} */

/** Static netmask of LAN port `lan`.
 * Stored: LAN 0..1; 4 octets, first octet first, at EEPROM 118 + 130 x lan. @{ */
void set_netmask(unsigned int lan, const void *src);
void get_netmask(unsigned int lan, void *dst);
/** @} */

/** Static default gateway of LAN port `lan`.
 * Stored: LAN 0..1; 4 octets, first octet first, at EEPROM 122 + 130 x lan. @{ */
void set_gateway(unsigned int lan, const void *src);
void get_gateway(unsigned int lan, void *dst);
/** @} */

/** Address mode of LAN port `lan`: 0 from DHCP, any other value static. get_ipmode returns -1 for a
 * refused lan.
 * Stored: LAN 0..1; word 0..65535 at EEPROM 126 + 130 x lan. @{ */
void set_ipmode(unsigned int lan, unsigned int value);
int get_ipmode(unsigned int lan);
/** @} */

/** Host name of LAN port `lan`, NUL-padded.
 * Stored: LAN 0..1; text(16) at EEPROM 128 + 130 x lan. @{ */
void set_hostname(unsigned int lan, const void *src);
void get_hostname(unsigned int lan, void *dst);
/** @} */

/** Factory IPv4 address of LAN port `lan`, the value factory defaults restore.
 * Stored: LAN 0..1; 4 octets, first octet first, at EEPROM 176 + 130 x lan. @{ */
void set_def_ip(unsigned int lan, const void *src);
void get_def_ip(unsigned int lan, void *dst);
/** @} */

/** Factory netmask of LAN port `lan`.
 * Stored: LAN 0..1; 4 octets, first octet first, at EEPROM 180 + 130 x lan. @{ */
void set_def_netmask(unsigned int lan, const void *src);
void get_def_netmask(unsigned int lan, void *dst);
/** @} */

/** Factory default gateway of LAN port `lan`.
 * Stored: LAN 0..1; 4 octets, first octet first, at EEPROM 184 + 130 x lan. @{ */
void set_def_gateway(unsigned int lan, const void *src);
void get_def_gateway(unsigned int lan, void *dst);
/** @} */

/** Factory address mode of LAN port `lan` (0 DHCP, else static).
 * Stored: LAN 0..1; word 0..65535 at EEPROM 188 + 130 x lan. @{ */
void set_def_ipmode(unsigned int lan, unsigned int value);
unsigned int get_def_ipmode(unsigned int lan);
/** @} */

/** Factory host name of LAN port `lan`.
 * Stored: LAN 0..1; text(16) at EEPROM 190 + 130 x lan. @{ */
void set_def_hostname(unsigned int lan, const void *src);
void get_def_hostname(unsigned int lan, void *dst);
/** @} */

/** Stored DNS server `entry` (the configuration file carries entries 0 and 1 as DNS1, DNS2).
 * Stored: entry 0..3; 4 octets, first octet first, at EEPROM 628 + 4 x entry. @{ */
void set_dns_ip(unsigned int entry, const void *src);
void get_dns_ip(unsigned int entry, void *dst);
/** @} */

/** Factory DNS server `entry`.
 * Stored: entry 0..3; 4 octets, first octet first, at EEPROM 644 + 4 x entry. @{ */
void set_def_dns_ip(unsigned int entry, const void *src);
void get_def_dns_ip(unsigned int entry, void *dst);
/** @} */

/** Routing netmask `entry`.
 * Stored: entry 0..3; 4 octets, first octet first, at EEPROM 670 + 4 x entry. @{ */
void set_routing_netmask(unsigned int entry, const void *src);
void get_routing_netmask(unsigned int entry, void *dst);
/** @} */

/** Factory routing netmask `entry`.
 * Stored: entry 0..3; 4 octets, first octet first, at EEPROM 686 + 4 x entry. @{ */
void set_def_routing_netmask(unsigned int entry, const void *src);
void get_def_routing_netmask(unsigned int entry, void *dst);
/** @} */

/** LAN mode: 0 the two LAN ports separate, 1 bridged as br0 (network queries use LAN 0), 2 LAN1
 * served by the interface named in /tmp/a_eth.
 * Stored: word 0..65535 at EEPROM 5212. @{ */
void set_lan_mode_select(unsigned int value);
unsigned int get_lan_mode_select(void);
/** @} */

/** Ring protection (ERPS) at start-up: 0 off, 1 on.
 * Stored: word 0..65535 at EEPROM 5214. @{ */
void set_erps(unsigned int value);
unsigned int get_erps(void);
/** @} */

/** ERPS logging state handed to the protocol module at start-up.
 * Stored: word 0..65535 at EEPROM 5216. @{ */
void set_erpslog(unsigned int value);
unsigned int get_erpslog(void);
/** @} */

/** R-APS VLAN id 1..4094 of the stored ring (outside it, as in an erased EEPROM, no ring is
 * loaded).
 * Stored: word 0..65535 at EEPROM 5218. @{ */
void set_ErpsRapsVlan(unsigned int value);
unsigned int get_ErpsRapsVlan(void);
/** @} */

/** Stored ring: 1 this node is the RPL owner, 0 it is not.
 * Stored: word 0..65535 at EEPROM 5220. @{ */
void set_erpsrplowner(unsigned int value);
unsigned int get_erpsrplowner(void);
/** @} */

/** Stored ring: the RPL, 1 the west port, 2 the east port.
 * Stored: word 0..65535 at EEPROM 5222. @{ */
void set_ErpsRplPort(unsigned int value);
unsigned int get_ErpsRplPort(void);
/** @} */

/** Stored ring: wait-to-restore time in milliseconds (0..720000 in the configuration file).
 * Stored: dword at EEPROM 5224. @{ */
void set_ErpsWtr(unsigned int value);
unsigned int get_ErpsWtr(void);
/** @} */

/** Stored ring: hold-off time in milliseconds (0..10000).
 * Stored: word 0..65535 at EEPROM 5228. @{ */
void set_ErpsHoldoff(unsigned int value);
unsigned int get_ErpsHoldoff(void);
/** @} */

/** Stored ring: guard time in milliseconds (10..2000).
 * Stored: word 0..65535 at EEPROM 5230. @{ */
void set_ErpsGuard(unsigned int value);
unsigned int get_ErpsGuard(void);
/** @} */

/** Stored ring: maintenance entity level 0..7.
 * Stored: word 0..65535 at EEPROM 5232. @{ */
void set_ErpsMel(unsigned int value);
unsigned int get_ErpsMel(void);
/** @} */

/** Spanning tree at start-up: 0 off, 1 on (U_StpInitFromFlash applies it).
 * Stored: word 0..65535 at EEPROM 5234. @{ */
void set_StpState(unsigned int value);
unsigned int get_StpState(void);
/** @} */

/** Forced spanning-tree protocol version (U_StpRestart applies it).
 * Stored: word 0..65535 at EEPROM 5236. @{ */
void set_StpForceVersion(unsigned int value);
unsigned int get_StpForceVersion(void);
/** @} */

/** Bridge priority 0..61440, a multiple of 4096.
 * Stored: word 0..65535 at EEPROM 5238. @{ */
void set_StpPriority(unsigned int value);
unsigned int get_StpPriority(void);
/** @} */

/** Maximum age in seconds (6..40).
 * Stored: word 0..65535 at EEPROM 5240. @{ */
void set_StpMaximumAge(unsigned int value);
unsigned int get_StpMaximumAge(void);
/** @} */

/** Hello time in seconds (1..10).
 * Stored: word 0..65535 at EEPROM 5242. @{ */
void set_StpHelloTime(unsigned int value);
unsigned int get_StpHelloTime(void);
/** @} */

/** Forward delay in seconds (4..30).
 * Stored: word 0..65535 at EEPROM 5244. @{ */
void set_StpForwardDelay(unsigned int value);
unsigned int get_StpForwardDelay(void);
/** @} */

/** Path cost of switch port `port` (1..200000000).
 * Stored: STP port 1..2; dword at EEPROM 5246 + 4 x (port-1). @{ */
void set_StpPortPathCost(unsigned char port, unsigned int value);
unsigned int get_StpPortPathCost(unsigned char port);
/** @} */

/** Priority of switch port `port` 0..240, a multiple of 16.
 * Stored: STP port 1..2; word 0..65535 at EEPROM 5254 + 2 x (port-1). @{ */
void set_StpPortPriority(unsigned char port, unsigned int value);
unsigned int get_StpPortPriority(unsigned char port);
/** @} */

/** Point-to-point setting of switch port `port`.
 * Stored: STP port 1..2; word 0..65535 at EEPROM 5258 + 2 x (port-1). @{ */
void set_StpPortP2p(unsigned char port, unsigned int value);
unsigned int get_StpPortP2p(unsigned char port);
/** @} */

/** Edge port: 1 switch port `port` is an edge port, 0 it is not.
 * Stored: STP port 1..2; word 0..65535 at EEPROM 5262 + 2 x (port-1). @{ */
void set_StpPortEdge(unsigned char port, unsigned int value);
unsigned int get_StpPortEdge(unsigned char port);
/** @} */


/* ---- parameter file: serial ports -------------------------------------- */
/** ARP interval of LAN port `lan`; it sits in the parameter file, in the LAN block layout.
 * Stored: LAN 0..1; word 0..65535 at file 145 + 130 x lan. @{ */
void set_arp_interval(unsigned int lan, unsigned int value);
unsigned int get_arp_interval(unsigned int lan);
/** @} */

/** How COM port `port` meets the network: 0 TCP server, 1 TCP client, 2 UDP.
 * Stored: port 1..16; word 0..65535 at file 772 + 2 x (port-1). @{ */
void set_link_mode(unsigned int port, unsigned int value);
unsigned int get_link_mode(unsigned int port);
/** @} */

/** Virtual COM on COM port `port`: 0 off, 1 on (TCP server mode).
 * Stored: port 1..16; word 0..65535 at file 804 + 2 x (port-1). @{ */
void set_vcom_use(unsigned int port, unsigned int value);
unsigned int get_vcom_use(unsigned int port);
/** @} */

/** Pair connection of COM port `port`, stored and returned unchanged (not in the configuration
 * file).
 * Stored: port 1..16; word 0..65535 at file 836 + 2 x (port-1). @{ */
void set_pair_connection(unsigned int port, unsigned int value);
unsigned int get_pair_connection(unsigned int port);
/** @} */

/** Local TCP port number 1..65535 of COM port `port` in TCP server mode.
 * Stored: port 1..16; word 0..65535 at file 868 + 2 x (port-1). @{ */
void set_local_port(unsigned int port, unsigned int value);
unsigned int get_local_port(unsigned int port);
/** @} */

/** First destination address of COM port `port` in TCP client mode.
 * Stored: port 1..16; 4 octets, first octet first, at file 900 + 4 x (port-1). @{ */
void set_des_ip(unsigned int port, const void *src);
void get_des_ip(unsigned int port, void *dst);
/** @} */

/** First destination TCP port number 1..65535 of COM port `port`.
 * Stored: port 1..16; word 0..65535 at file 964 + 2 x (port-1). @{ */
void set_des_port(unsigned int port, unsigned int value);
unsigned int get_des_port(unsigned int port);
/** @} */

/** Baud rate of COM port `port` as an index 0..14 into baud_rate[] (5 is "9600", 9 "115200").
 * Stored: port 1..16; dword at file 996 + 4 x (port-1). @{ */
void set_baud_rate(unsigned int port, unsigned int value);
unsigned int get_baud_rate(unsigned int port);
/** @} */

/** Parity of COM port `port`: 0 none, 1 odd, 2 even, 3 mark, 4 space.
 * Stored: port 1..16; word 0..65535 at file 1060 + 2 x (port-1). @{ */
void set_parity(unsigned int port, unsigned int value);
unsigned int get_parity(unsigned int port);
/** @} */

/** Data bits of COM port `port`: 0 seven, 1 eight, 2 five, 3 six.
 * Stored: port 1..16; word 0..65535 at file 1092 + 2 x (port-1). @{ */
void set_data_bit(unsigned int port, unsigned int value);
unsigned int get_data_bit(unsigned int port);
/** @} */

/** Stop bits of COM port `port`: 0 one, 1 two.
 * Stored: port 1..16; word 0..65535 at file 1124 + 2 x (port-1). @{ */
void set_stop_bit(unsigned int port, unsigned int value);
unsigned int get_stop_bit(unsigned int port);
/** @} */

/** Flow control of COM port `port`: 0 none, 1 XON/XOFF, 2 RTS/CTS.
 * Stored: port 1..16; word 0..65535 at file 1156 + 2 x (port-1). @{ */
void set_flow_control(unsigned int port, unsigned int value);
unsigned int get_flow_control(unsigned int port);
/** @} */

/** Interface mode of COM port `port`: 0 RS-232, 1 RS-422, 2 RS-485 two-wire, 3 RS-485 four-wire,
 * 65535 none. Both accessors pass the value through check_uart_mode_exist, so only a mode the
 * fitted module allows is stored or returned.
 * Stored: port 1..16; word 0..65535 at file 1188 + 2 x (port-1). @{ */
void set_uart_mode(unsigned int port, unsigned int value);
unsigned int get_uart_mode(unsigned int port);
/** @} */

/** Source filter of COM port `port`: 1 only the permitted source address may connect, 0 any.
 * Stored: port 1..16; word 0..65535 at file 1220 + 2 x (port-1). @{ */
void set_ip_filter(unsigned int port, unsigned int value);
unsigned int get_ip_filter(unsigned int port);
/** @} */

/** The one source address permitted to connect to COM port `port` when its IP filter is on.
 * Stored: port 1..16; 4 octets, first octet first, at file 1252 + 4 x (port-1). @{ */
void set_source_ip(unsigned int port, const void *src);
void get_source_ip(unsigned int port, void *dst);
/** @} */

/** Serial-side delimiter of COM port `port`: 0 off, 1 on.
 * Stored: port 1..16; word 0..65535 at file 1316 + 2 x (port-1). @{ */
void set_uart_deli(unsigned int port, unsigned int value);
unsigned int get_uart_deli(unsigned int port);
/** @} */

/** Serial-side delimiter timer of COM port `port`.
 * Stored: port 1..16; word 0..65535 at file 1348 + 2 x (port-1). @{ */
void set_uart_deli_timer(unsigned int port, unsigned int value);
unsigned int get_uart_deli_timer(unsigned int port);
/** @} */

/** Serial-side delimiter record of COM port `port`: byte 0 the number of characters in use (0..2),
 * bytes 1 and 2 the characters, byte 3 zero.
 * Stored: port 1..16; 4 bytes at file 1380 + 4 x (port-1). @{ */
void set_uart_deli_char(unsigned int port, const void *src);
void get_uart_deli_char(unsigned int port, void *dst);
/** @} */

/** Network-side delimiter of COM port `port`: 0 off, 1 on.
 * Stored: port 1..16; word 0..65535 at file 1444 + 2 x (port-1). @{ */
void set_tcp_deli(unsigned int port, unsigned int value);
unsigned int get_tcp_deli(unsigned int port);
/** @} */

/** Network-side delimiter timer of COM port `port`.
 * Stored: port 1..16; word 0..65535 at file 1476 + 2 x (port-1). @{ */
void set_tcp_deli_timer(unsigned int port, unsigned int value);
unsigned int get_tcp_deli_timer(unsigned int port);
/** @} */

/** Network-side delimiter record of COM port `port`, laid out as the serial-side one.
 * Stored: port 1..16; 4 bytes at file 1508 + 4 x (port-1). @{ */
void set_tcp_deli_char(unsigned int port, const void *src);
void get_tcp_deli_char(unsigned int port, void *dst);
/** @} */

/** Second destination address of COM port `port` in TCP client mode.
 * Stored: port 1..16; 4 octets, first octet first, at file 1572 + 4 x (port-1). @{ */
void set_des2_ip(unsigned int port, const void *src);
void get_des2_ip(unsigned int port, void *dst);
/** @} */

/** Second destination TCP port number 1..65535 of COM port `port`.
 * Stored: port 1..16; word 0..65535 at file 1636 + 2 x (port-1). @{ */
void set_des2_port(unsigned int port, unsigned int value);
unsigned int get_des2_port(unsigned int port);
/** @} */

/** Second destination of COM port `port`: 0 off, 1 on.
 * Stored: port 1..16; word 0..65535 at file 1668 + 2 x (port-1). @{ */
void set_duplex_enable(unsigned int port, unsigned int value);
unsigned int get_duplex_enable(unsigned int port);
/** @} */

/** Most connections COM port `port` accepts at once (1..4 in the configuration file).
 * Stored: port 1..16; word 0..65535 at file 1700 + 2 x (port-1). @{ */
void set_connect_limit(unsigned int port, unsigned int value);
unsigned int get_connect_limit(unsigned int port);
/** @} */

/** Connection timeout of COM port `port`.
 * Stored: port 1..16; word 0..65535 at file 1732 + 2 x (port-1). @{ */
void set_connect_timeout(unsigned int port, unsigned int value);
unsigned int get_connect_timeout(unsigned int port);
/** @} */

/** Send interval of COM port `port`.
 * Stored: port 1..16; word 0..65535 at file 1764 + 2 x (port-1). @{ */
void set_send_interval(unsigned int port, unsigned int value);
unsigned int get_send_interval(unsigned int port);
/** @} */

/** Transaction timeout of COM port `port`.
 * Stored: port 1..16; word 0..65535 at file 1796 + 2 x (port-1). @{ */
void set_transaction_timeout(unsigned int port, unsigned int value);
unsigned int get_transaction_timeout(unsigned int port);
/** @} */

/** COM port `port` always open: 0 no, 1 yes.
 * Stored: port 1..16; word 0..65535 at file 1828 + 2 x (port-1). @{ */
void set_com_always_open(unsigned int port, unsigned int value);
unsigned int get_com_always_open(unsigned int port);
/** @} */

/** Special XON/XOFF handling of COM port `port`, 0 or 1: bit 0 of the port's XON/XOFF control word.
 * The setter sets the bit for any non-zero flag and keeps the other flag.
 * Stored: port 1..16; bit 0 of the control word at file 1860 + 2 x (port-1). @{ */
void set_special_control(unsigned int port, unsigned int flag);
unsigned int get_special_control(unsigned int port);
/** @} */

/** XON/XOFF characters passed through on COM port `port`, 0 or 1: bit 1 of the same control word.
 * The setter sets the bit for any non-zero flag and keeps the other flag.
 * Stored: port 1..16; bit 1 of the control word at file 1860 + 2 x (port-1). @{ */
void set_permit_control(unsigned int port, unsigned int flag);
unsigned int get_permit_control(unsigned int port);
/** @} */

/** XON character of COM port `port` (the setter takes a pointer to it).
 * Stored: port 1..16; byte at file 1892 + (port-1). @{ */
void set_ixon(unsigned int port, const void *byte);
unsigned int get_ixon(unsigned int port);
/** @} */

/** XOFF character of COM port `port` (the setter takes a pointer to it).
 * Stored: port 1..16; byte at file 1908 + (port-1). @{ */
void set_ixoff(unsigned int port, const void *byte);
unsigned int get_ixoff(unsigned int port);
/** @} */

/** Serial-side delimiter maximum, in bytes, of COM port `port`.
 * Stored: port 1..16; word 0..65535 at file 1924 + 2 x (port-1). @{ */
void set_uart_deli_maxbyte(unsigned int port, unsigned int value);
unsigned int get_uart_deli_maxbyte(unsigned int port);
/** @} */

/** Network-side delimiter maximum, in bytes, of COM port `port`.
 * Stored: port 1..16; word 0..65535 at file 1956 + 2 x (port-1). @{ */
void set_tcp_deli_maxbyte(unsigned int port, unsigned int value);
unsigned int get_tcp_deli_maxbyte(unsigned int port);
/** @} */

/** Transaction mode of COM port `port`: 0 off, 1 on.
 * Stored: port 1..16; byte at file 1988 + (port-1). @{ */
void set_transaction_enable(unsigned int port, unsigned int value);
unsigned int get_transaction_enable(unsigned int port);
/** @} */

/** Reply-all of COM port `port`: 0 off, 1 on.
 * Stored: port 1..16; byte at file 2004 + (port-1). @{ */
void set_replyall_enable(unsigned int port, unsigned int value);
unsigned int get_replyall_enable(unsigned int port);
/** @} */

/** First address of UDP destination range `group` of COM port `port`.
 * Stored: port 1..16, group 1..8; 4 octets, first octet first, at file 2532 + 64 x (group-1) + 4 x
 * (port-1). @{ */
void set_udp_des_be_ip(unsigned int port, const void *src, unsigned int group);
void get_udp_des_be_ip(unsigned int port, void *dst, unsigned int group);
/** @} */

/** Last address of UDP destination range `group` of COM port `port`.
 * Stored: port 1..16, group 1..8; 4 octets, first octet first, at file 3044 + 64 x (group-1) + 4 x
 * (port-1). @{ */
void set_udp_des_ed_ip(unsigned int port, const void *src, unsigned int group);
void get_udp_des_ed_ip(unsigned int port, void *dst, unsigned int group);
/** @} */

/** UDP port number 1..65535 of destination range `group` of COM port `port`.
 * Stored: port 1..16, group 1..8; word 0..65535 at file 3556 + 32 x (group-1) + 2 x (port-1). @{ */
void set_udp_des_port(unsigned int port, unsigned int value, unsigned int group);
unsigned int get_udp_des_port(unsigned int port, unsigned int group);
/** @} */

/** UDP destination range `group` of COM port `port`: 0 off, 1 on.
 * Stored: port 1..16, group 1..8; word 0..65535 at file 3812 + 32 x (group-1) + 2 x (port-1). @{ */
void set_udp_group_enable(unsigned int port, unsigned int value, unsigned int group);
unsigned int get_udp_group_enable(unsigned int port, unsigned int group);
/** @} */

/** Local UDP port number 1..65535 of COM port `port` in UDP mode.
 * Stored: port 1..16; word 0..65535 at file 4068 + 2 x (port-1). @{ */
void set_udp_local_port(unsigned int port, unsigned int value);
unsigned int get_udp_local_port(unsigned int port);
/** @} */

/** FIFO of COM port `port`: 0 in use, 1 disabled.
 * Stored: port 1..16; byte at file 4876 + (port-1). @{ */
void set_disable_fifo_flag(unsigned int port, unsigned int value);
unsigned int get_disable_fifo_flag(unsigned int port);
/** @} */

/** Serial timeout of COM port `port` (not in the configuration file).
 * Stored: port 1..16; word 0..65535 at file 4892 + 2 x (port-1). @{ */
void set_serial_timeout(unsigned int port, unsigned int value);
unsigned int get_serial_timeout(unsigned int port);
/** @} */

/** Alert connection address of COM port `port` (not in the configuration file).
 * Stored: port 1..16; 4 octets, first octet first, at file 4924 + 4 x (port-1). @{ */
void set_alert_tcp_ip(unsigned int port, const void *src);
void get_alert_tcp_ip(unsigned int port, void *dst);
/** @} */

/** Alert connection TCP port number of COM port `port`.
 * Stored: port 1..16; word 0..65535 at file 4988 + 2 x (port-1). @{ */
void set_alert_tcp_port(unsigned int port, unsigned int value);
unsigned int get_alert_tcp_port(unsigned int port);
/** @} */

/** Alert command bytes of COM port `port`, stored and returned unchanged.
 * Stored: port 1..16; 9 bytes at file 5020 + 9 x (port-1). @{ */
void set_alert_command(unsigned int port, const void *src);
void get_alert_command(unsigned int port, void *dst);
/** @} */

/** Discard type of COM port `port` (0..3 in the configuration file).
 * Stored: port 1..16; byte at file 5164 + (port-1). @{ */
void set_discard_type(unsigned int port, unsigned int value);
unsigned int get_discard_type(unsigned int port);
/** @} */

/** Discard length of COM port `port` in bytes (0..1024 in the configuration file).
 * Stored: port 1..16; word 0..65535 at file 5180 + 2 x (port-1). @{ */
void set_discard_length(unsigned int port, unsigned int value);
unsigned int get_discard_length(unsigned int port);
/** @} */


/* ---- parameter file: system services ----------------------------------- */
/** Clock set from the NTP server: 0 off, 1 on.
 * Stored: word 0..65535 at file 4100. @{ */
void set_ntp_enable(unsigned int value);
unsigned int get_ntp_enable(void);
/** @} */

/** Time-zone word, stored and returned unchanged (not in the configuration file).
 * Stored: word 0..65535 at file 4102. @{ */
void set_timezone(unsigned int value);
unsigned int get_timezone(void);
/** @} */

/** NTP server name or address, NUL-padded text.
 * Stored: text(48) at file 4104. @{ */
void set_ntp_server(const void *src);
void get_ntp_server(void *dst);
/** @} */

/** Time-zone city, counted from 0 (the configuration file's Timezone item is this + 1, 1..63);
 * parse_tz gives its offset.
 * Stored: word 0..65535 at file 4152. @{ */
void set_city_index(unsigned int value);
unsigned int get_city_index(void);
/** @} */

/** Alert e-mail address `index`, NUL-padded.
 * Stored: index 1..5; text(64) at file 4164 + 64 x (index-1). @{ */
void set_email_address(unsigned int index, const void *src);
void get_email_address(unsigned int index, void *dst);
/** @} */

/** E-mail enable word, stored and returned unchanged (not in the configuration file).
 * Stored: word 0..65535 at file 4484. @{ */
void set_email_enable(unsigned int value);
unsigned int get_email_enable(void);
/** @} */

/** SNMP agent: 0 off, 1 on.
 * Stored: word 0..65535 at file 4486. @{ */
void set_snmp_enable(unsigned int value);
unsigned int get_snmp_enable(void);
/** @} */

/** SNMP system name (sysName), NUL-padded.
 * Stored: text(32) at file 4488. @{ */
void set_snmp_sysname(const void *src);
void get_snmp_sysname(void *dst);
/** @} */

/** SNMP system location (sysLocation), NUL-padded.
 * Stored: text(32) at file 4520. @{ */
void set_snmp_syslocation(const void *src);
void get_snmp_syslocation(void *dst);
/** @} */

/** SNMP system contact (sysContact), NUL-padded.
 * Stored: text(32) at file 4552. @{ */
void set_snmp_syscontact(const void *src);
void get_snmp_syscontact(void *dst);
/** @} */

/** Address of the SNMP trap receiver.
 * Stored: 4 octets, first octet first, at file 4584. @{ */
void set_snmp_trap(const void *src);
void get_snmp_trap(void *dst);
/** @} */

/** SNMP read community, NUL-padded.
 * Stored: text(16) at file 4588. @{ */
void set_read_community(const void *src);
void get_read_community(void *dst);
/** @} */

/** SNMP write community, NUL-padded.
 * Stored: text(16) at file 4604. @{ */
void set_write_community(const void *src);
void get_write_community(void *dst);
/** @} */

/** Sender name of alert e-mail, NUL-padded.
 * Stored: text(64) at file 4620. @{ */
void set_sender_name(const void *src);
void get_sender_name(void *dst);
/** @} */

/** E-mail alert of `event`, 0 off, 1 on: 1 cold start, 2 warm start, 3 authentication failure, 4 IP
 * address change, 5 password change, 6 LAN1 link down, 7 LAN2 link down.
 * Stored: event 1..7; word 0..65535 at file 4684 + 2 x (event-1). @{ */
void set_alert_mail(unsigned int event, unsigned int value);
unsigned int get_alert_mail(unsigned int event);
/** @} */

/** SNMP trap alert of `event`, 0 off, 1 on: 1 cold start, 2 warm start, 3 authentication failure.
 * Stored: event 1..3; word 0..65535 at file 4698 + 2 x (event-1). @{ */
void set_alert_trap(unsigned int event, unsigned int value);
unsigned int get_alert_trap(unsigned int event);
/** @} */

/** Web console: 0 off, 1 on.
 * Stored: word 0..65535 at file 4704. @{ */
void set_web_console(unsigned int value);
unsigned int get_web_console(void);
/** @} */

/** Telnet console: 0 off, 1 on.
 * Stored: word 0..65535 at file 4706. @{ */
void set_tel_console(unsigned int value);
unsigned int get_tel_console(void);
/** @} */

/** LCM password protection: 0 off, 1 on.
 * Stored: word 0..65535 at file 4708. @{ */
void set_lcm_chck(unsigned int value);
unsigned int get_lcm_chck(void);
/** @} */

/** LCM password, four bytes stored unchanged.
 * Stored: 4 bytes at file 4710. @{ */
void set_lcm_pass(const void *src);
void get_lcm_pass(void *dst);
/** @} */

/** Password protection of the reset button: 0 off, 1 on.
 * Stored: word 0..65535 at file 4714. @{ */
void set_reset_chck(unsigned int value);
unsigned int get_reset_chck(void);
/** @} */

/** Reset password, four bytes stored unchanged.
 * Stored: 4 bytes at file 4716. @{ */
void set_reset_pass(const void *src);
void get_reset_pass(void *dst);
/** @} */

/** Restart flag, stored and returned unchanged (no factory value).
 * Stored: word 0..65535 at file 4720. @{ */
void set_restart_flag(unsigned int value);
unsigned int get_restart_flag(void);
/** @} */

/** Mail server name or address, NUL-padded.
 * Stored: text(64) at file 4722. @{ */
void set_mail_serv(const void *src);
void get_mail_serv(void *dst);
/** @} */

/** Mail server user name, NUL-padded.
 * Stored: text(32) at file 4786. @{ */
void set_mail_user(const void *src);
void get_mail_user(void *dst);
/** @} */

/** Mail server password, NUL-padded.
 * Stored: text(32) at file 4818. @{ */
void set_mail_pass(const void *src);
void get_mail_pass(void *dst);
/** @} */

/** Mail server authentication: 0 off, 1 on.
 * Stored: word 0..65535 at file 4850. @{ */
void set_mail_auth(unsigned int value);
unsigned int get_mail_auth(void);
/** @} */

/** COM ports whose data the COM log records, a port map.
 * Stored: word 0..65535 at file 4852. @{ */
void set_log_flag(unsigned int value);
unsigned int get_log_flag(void);
/** @} */

/** Log type: bit 0 the COM log on, bit 15 the COM-log data type; other bits are kept.
 * Stored: word 0..65535 at file 4854. @{ */
void set_log_type(unsigned int value);
unsigned int get_log_type(void);
/** @} */

/** System log events kept on flash: 0 off, 1 on.
 * Stored: word 0..65535 at file 4856. @{ */
void set_syslog_to_flash(unsigned int value);
unsigned int get_syslog_to_flash(void);
/** @} */

/** System log level.
 * Stored: word 0..65535 at file 4858. @{ */
void set_syslog_level(unsigned int value);
unsigned int get_syslog_level(void);
/** @} */

/** System log sent to a syslog server: 0 off, 1 on.
 * Stored: word 0..65535 at file 4860. @{ */
void set_syslog_to_server(unsigned int value);
unsigned int get_syslog_to_server(void);
/** @} */

/** Address of the syslog server.
 * Stored: 4 octets, first octet first, at file 4862. @{ */
void set_syslog_ip(const void *src);
void get_syslog_ip(void *dst);
/** @} */

/** UDP port number of the syslog server.
 * Stored: word 0..65535 at file 4866. @{ */
void set_syslog_server_port(unsigned int value);
unsigned int get_syslog_server_port(void);
/** @} */

/** COM log sent to a server: 0 off, 1 on.
 * Stored: word 0..65535 at file 4868. @{ */
void set_comlog_to_server(unsigned int value);
unsigned int get_comlog_to_server(void);
/** @} */

/** Address of the COM log server.
 * Stored: 4 octets, first octet first, at file 4870. @{ */
void set_comlog_ip(const void *src);
void get_comlog_ip(void *dst);
/** @} */

/** Port number of the COM log server.
 * Stored: word 0..65535 at file 4874. @{ */
void set_comlog_server_port(unsigned int value);
unsigned int get_comlog_server_port(void);
/** @} */


/* ---- second names ---------------------------------------------------- */
/** Same as the email_address getter: index 1..5; text(64) at file 4164 + 64 x (index-1). @{ */
void get_email_address2(unsigned int index, void *dst);
/** @} */

/** Same as the snmp_sysname pair: text(32) at file 4488. @{ */
void set_snmp_sysname2(const void *src);
void get_snmp_sysname2(void *dst);
/** @} */

/** Same as the snmp_syslocation pair: text(32) at file 4520. @{ */
void set_snmp_syslocation2(const void *src);
void get_snmp_syslocation2(void *dst);
/** @} */

/** Same as the snmp_syscontact pair: text(32) at file 4552. @{ */
void set_snmp_syscontact2(const void *src);
void get_snmp_syscontact2(void *dst);
/** @} */

/** Same as the connect_limit pair: port 1..16; word 0..65535 at file 1700 + 2 x (port-1). @{ */
void set_max_connection(unsigned int port, unsigned int value);
unsigned int get_max_connection(unsigned int port);
/** @} */


/* ---- GSM serial-line lock and shared memory ----------------------------
 * One System V semaphore (key gsm_uart_key, permissions 0666) serialises the
 * device's programs on the GSM modem's serial line: 1 free, 0 held. */

/** Finds the semaphore set, or creates it free (value 1); only the program
 * that creates the set gives it its value, and a program that finds a set
 * still being created waits for it (at most about 2 s). Returns the set's
 * identifier, or -1. */
int gsm_uart_semaphore_init(void);
/** Takes the semaphore, waiting while another program holds it; released by
 * the system if the holder ends without unlocking. Not re-entrant. Returns
 * 1 when taken, 0 on failure (bad identifier, wait interrupted by a signal). */
int semaphore_lock(int semid);
/** Releases the semaphore taken with semaphore_lock. Returns 1, or 0 on failure. */
int semaphore_unlock(int semid);
/** Attaches the system's shared-memory segment (key 1000, created by another
 * program). Returns its address, or a null pointer when there is none. */
void *system_share_memory_attach(void);
/** Detaches the segment at addr. Returns 0, or -1 on failure. */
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
 * writes nothing of it; so does a thread, and its batch's memory is given
 * back. A thread carries the batch's pending changes (some 21 KiB) only while
 * it has a batch open. */

/** Opens a batch of the calling thread, or one more level of its open one.
 * Leaves 0 in vorn_store_status(), or ENOMEM when the batch could not get its
 * memory: every parameter-file get and set inside it then fails with ENOMEM
 * and keeps nothing, and its outermost commit returns -1 and writes nothing.
 * Commit or abort it as any other. */
void vorn_batch_begin(void);
/** Closes one level. The outermost commit writes the pending changes; it
 * returns 0 when the image holds them (or there were none), and -1 when the
 * write failed, when an inner vorn_batch_abort discarded the batch, when the
 * batch had no memory, or when no batch was open; after -1 the image is whole
 * and holds what it held before. An inner commit writes nothing and returns 0.
 * The batch ends either way. */
int vorn_batch_commit(void);
/** Closes one level and discards the batch: nothing of it is written, and the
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

/** The basic reset (it also writes the model name "TK3216"). Returns 0, or -1
 * when the parameter image could not be written (it then holds what it held
 * before; the EEPROM settings are written regardless). Both routines leave in
 * vorn_store_status() the first store access that failed (an EEPROM setting
 * not written, say), else 0. A setting restored from its factory copy (the
 * LAN addresses, netmasks, gateways, IP modes, host names, DNS servers) whose
 * copy cannot be read keeps its value, and that read is such a failure. */
int restore_default(void);
/** The full reset: also the per-port packing, FIFO, discard, serial-timeout and
 * alert settings, UDP group 1 of every port enabled, ARP intervals, all seven
 * alert-mail switches, logging, LAN mode and an NTP server; then sets the
 * clock to 2000-01-01 00:00:00, copies it to the real-time clock and removes
 * /jffs2/tz_file.txt (the board commands `date` and `systime2rtc`, found on
 * PATH, run without a shell, their output discarded). Returns 0 when all
 * three succeeded, else the status of the first that failed as system()
 * gives it (127 as the exit status: a command that could not be started; 1: a
 * rule file that could not be removed), or -1 when the parameter image could
 * not be written (it then holds what it held before). */
int restore_default2(void);

/** The daylight-saving rule file on the flash, which an import keeps and the
 * full factory reset removes. */
#define VORN_TZ_RULE_FILE "/jffs2/tz_file.txt"
/** The TZ text file on the flash, which an import writes from the rule. */
#define VORN_TZ_TEXT_FILE "/jffs2/dst_file.txt"

/* ---- end of factory defaults -------------------------------------------- */
/* ---- store status ------------------------------------------------------ */
/** The result of the calling thread's last store access, in the manner of
 * errno: read it right after the call it is about. Every parameter accessor,
 * read_from_flash, write_to_flash and every device-identity query that reads
 * a device sets it; it is per thread, so other threads' calls never change it.
 * Inside a batch a parameter-file set only records its bytes and reports 0;
 * whether they landed is vorn_batch_commit's result, which sets the status
 * too (as below for a failed write; ECANCELED after an inner abort; EINVAL
 * with no batch open).
 * @retval 0 the access happened and landed (a missing parameter file reads
 *   as zeros and counts as such)
 * @retval ERANGE refused index, or a range beyond the image: nothing was opened
 * @retval ETIMEDOUT the device, the flash directory or the write lock stayed
 *   unavailable for the whole bounded wait (a wait that ends on another
 *   passing error reports that error: EMFILE, ENOMEM, ...)
 * @retval EINVAL the parameter file is not a regular file (FIFO, device, ...)
 * @retval ELOOP the parameter file (or its lock) is a symbolic link: links are
 *   never followed, so a set cannot split the file from its target
 * @retval EPERM (a set) the lock file /jffs2/user_parameter.txt.lock belongs
 *   to another user and others may open it, so they could hold the lock; its
 *   owner's writers put it back to mode 0600 themselves
 * @retval EIO the device delivered or took fewer bytes than asked
 * @retval ENOMEM (vorn_batch_begin, and every get and set of that batch) the
 *   batch could not get its memory: its commit writes nothing
 * @retval other the errno of the failing system call (EACCES: the file or
 *   /jffs2 is not writable for this caller; ENOSPC: no room for the new
 *   image, the old one is kept; ENOENT: set_username found no EEPROM; EISDIR:
 *   a directory sits at a path the store uses) */
int vorn_store_status(void);

/* ---- end of store status ----------------------------------------------- */

/** @} */

#ifdef __cplusplus
}
#endif

#endif
