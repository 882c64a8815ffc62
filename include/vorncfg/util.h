/** @file
 * @brief Conversions, network state and utilities: port-list and address
 * text, the live network state, the diagnostic log, file helpers and the
 * switch shell. */
#ifndef VORNCFG_UTIL_H
#define VORNCFG_UTIL_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <vorncfg/ring_stp.h>

#ifdef __cplusplus
extern "C" {
#endif

/** @defgroup util Utilities
 * @brief Port-list and address text, the live network state, the diagnostic
 * log, file helpers and the switch shell.
 *
 * Conventions of this header:
 * - Returns: each function says what it returns; the parsers return 0 (or
 *   1, as they say) on error and leave their result cleared or untouched.
 *   None of these functions sets vorn_store_status(), except the network
 *   queries that read stored settings, whose reads set it as any getter does.
 * - Lengths: every text result names the room its buffer needs; no field
 *   longer than VORN_FIELD_MAX characters is taken.
 *
 * The diagnostic writer is exported as vorn_log, which this header declares.
 * The name `log` is the maths function's, which this header leaves to
 * `<math.h>`, `<cmath>`, `<random>` and `<complex>` (include them before or
 * after this header), and a program's `log` always binds to it. A C program
 * written against the plain name defines VORNCFG_LOG_AS_LOG before including
 * this header; see the diagnostic log below.
 * @{ */


/* ---- port lists, VLAN lists and mask text ------------------------------
 * Port n of a list text (from 1) is bit n-1 of a mask; the switch has 2
 * ports, VLAN lists run 1..4096. Numbers are unsigned decimal digits (leading
 * zeros allowed) and are compared with their limit at full value. Every
 * parser clears its mask first and leaves it cleared on error. */

/** Longest field that getnext and the text parsers take (characters). */
#define VORN_FIELD_MAX 127

/** Copies the field of `text` before the first `sep` into `out` (at least
 * VORN_FIELD_MAX + 1 bytes) and returns its length + 1. With no `sep` copies
 * the whole text and returns -1. Returns -1 with `out` empty when the field
 * exceeds VORN_FIELD_MAX characters, and -1 when text or out is null. */
int getnext(const char *text, int sep, char *out);

/** Parses a port list such as "1,2" or "1-2" into *word (bit n-1 = port n).
 * Returns the number of bits set (repeats counted), or 0 on error. */
int str_to_mask(const char *text, uint32_t *word);

/** Parses a lenient list of single ports ("1,2", trailing comma allowed; each
 * field read like atoi) into *word. Returns the number of ports, 0 on error
 * and for an empty text. */
int comma_to_mask(const char *text, uint32_t *word);

/** Parses a VLAN list such as "1,10-12,4096" into the 128-word mask `mask`
 * (VLAN v = bit (v-1) mod 32 of word (v-1) div 32). Returns the number of
 * bits set (repeats counted), or 0 on error. */
int str_to_vlan_mask(const char *text, uint32_t mask[128]);

/** Parses a port list with optional zero-only trunk ranges ("1-2", "0",
 * "trk0-0") into *mask. Cuts `text` in place at its commas. Returns 1 on
 * success, 0 on error. */
int str_to_logic_mask(char *text, LPortMask *mask);

/** Writes the ports of `word` as "1,2" (at most 4 bytes); nothing for null buf. */
void mask_to_comma(char *buf, uint32_t word);
/** Writes the ports of a logical mask as "1,2"; nothing for null buf. */
void lmask_to_comma(char *buf, const LPortMask *mask);
/** Writes the ports of a physical mask as "1,2"; nothing for null buf. */
void pmask_to_comma(char *buf, const PPortMask *mask);
/** Writes static ports as "n(S)" and dynamic-only ports as "n(D)", comma
 * separated, e.g. "1(S),2(D)" (at most 10 bytes); nothing for null buf. */
void stmask_dymask_to_comma(char *buf, const LPortMask *st, const LPortMask *dy);

/* ---- address text -------------------------------------------------------
 * IPv4 as a 32-bit number whose most significant byte is the first octet;
 * IPv6 as 16 bytes and MAC as 6 bytes, byte 0 first. Fields are lenient
 * (atoi/strtol style) but at most VORN_FIELD_MAX characters. */

/** Parses "a.b.c.d" (octets 0..255) into *result. Returns 0, or 1 on error
 * (then *result is untouched). */
int str_to_ip(uint32_t *result, const char *text);
/** Writes "a.b.c.d" into buf (at least 16 bytes). */
void ip_to_str(char *buf, uint32_t ip);
/** Parses eight ':'-separated hexadecimal groups (no "::" shorthand) into 16
 * bytes. Returns 0, or 1 on error (groups already stored stay stored). */
int str_to_ipv6(unsigned char *result, const char *text);
/** Writes 16 bytes as "XXXX:XXXX:...:XXXX" (upper case) into buf (at least 40 bytes). */
void ipv6_to_str(char *buf, const unsigned char *addr);
/** Parses six ':'-separated hexadecimal bytes into 6 bytes. Returns 0, or 1 on
 * error (bytes already stored stay stored). */
int str_to_mac(unsigned char *result, const char *text);
/** Writes 6 bytes as "XX:XX:XX:XX:XX:XX" into buf (at least 18 bytes). */
void mac_to_str(char *buf, const unsigned char *mac);
/** 1 when the MAC address begins 01:00:5E (IPv4 multicast), else 0. */
int is_multicast_addr(const unsigned char *mac);

/* ---- end of port lists and address text -------------------------------- */


/* ---- diagnostic log ------------------------------------------------------
 * The writer is exported as vorn_log, which this header declares, and, for
 * programs that look it up (dlsym) or were linked against it already, as
 * `log`, the name of the maths function, which this header leaves to
 * <math.h>, <cmath>, <random> and <complex>, so either may be included before
 * or after this header. A C translation unit that does not use the maths log
 * and is written against the plain name defines VORNCFG_LOG_AS_LOG before
 * including this header: log() is then declared as our writer, bound to the
 * symbol vorn_log, so the program never refers to the symbol `log`.
 *   The library's `log` has only hidden symbol versions, which the static
 * linker never binds: a program's own reference to the symbol `log` (a maths
 * call) binds to the maths function whatever the link order (-lvorncfg -lm
 * or -lm -lvorncfg, with or without --as-needed), and without the maths
 * library it does not link. */

/** Flag word: bits 0..2 the level (1 "info: ", 2 "debug: ", 4 "error: " prefix,
 * other values none); a message is written only when bit 2 (4) is set; bit 3
 * (8) selects standard error, else standard output. The message is cut at 1023
 * characters; no newline is added. */
void vorn_log(unsigned int flags, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

/** Receives each message of the library instead of the writer: `flags` is
 * the flag word the message was written with (see vorn_log), `message` the
 * formatted text, cut at 1023 characters, `context` the pointer given to
 * vorn_log_set_sink. It is called for every message, also those the writer
 * drops (info and debug details), and from the thread that logs. */
typedef void (*vorn_log_sink)(unsigned int flags, const char *message, void *context);

/** Routes every later message of the library (and of vorn_log) to `sink`
 * with `context`; a null `sink` gives the messages back to the writer. A
 * sink that does nothing silences the library. Set it before other threads
 * use the library: a message logged while the sink changes may reach either. */
void vorn_log_set_sink(vorn_log_sink sink, void *context);

#ifdef VORNCFG_LOG_AS_LOG
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wincompatible-library-redeclaration"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wbuiltin-declaration-mismatch"
#endif
/** The same writer as vorn_log, under its historical name: declared only
 * when VORNCFG_LOG_AS_LOG is defined, calls bind to the symbol vorn_log. */
#if defined(__GNUC__)
void log(unsigned int flags, const char *format, ...) __asm__("vorn_log")
    __attribute__((format(printf, 2, 3)));
#else
void log(unsigned int flags, const char *format, ...);
#endif
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#endif

/* ---- file helpers --------------------------------------------------------
 * open_fs and close_fs are the library's two hooks: a program may define its
 * own (a flash file system that needs other pacing), and every call the
 * library makes of them, from the wrappers below, reaches the program's. No
 * other exported function can be replaced this way: the library's calls of
 * its own functions always reach its own definitions. */

/** Does nothing; called before every write-mode open and every unlink. */
void open_fs(void);
/** Waits one second; called after every write-mode close and every unlink. */
void close_fs(void);
/** fopen(path, mode), calling open_fs first unless mode is read-only ("r",
 * "rb"). Returns the stream, or null when it cannot be opened. */
FILE *safe_fopen(const char *path, const char *mode);
/** Closes stream (null allowed), then waits one second. Returns the close
 * result (0 on success), 0 for a null stream. */
int safe_fclose(FILE *stream);
/** Removes path, then waits one second. Returns 0, or -1 on failure. */
int safe_unlink(const char *path);
/** 1 when path can be opened for reading, else 0. */
int file_exist(const char *path);
/** Writes n bytes of buf at byte offset of the existing file path (never
 * created). Returns 0, 1 cannot open, 2 cannot seek, 3 short write. */
int file_write(const char *path, long offset, const void *buf, size_t n);
/** Reads n bytes at byte offset of path into buf. Returns 0, 1 cannot open,
 * 2 cannot seek, 3 short read (beyond the end of the file). */
int file_read(const char *path, void *buf, long offset, size_t n);
/** Copies the whole file from (1..102399 bytes) to to, reporting failures to
 * the system log at emergency level. The file at to (or at the end of its
 * links) is replaced whole: the copy goes to a new file beside it, flushed to
 * storage and renamed over it, an existing file's mode and owner kept; a
 * device at to is written in place. Returns 0, 1 cannot open from, 2/4 cannot
 * seek, 3 size out of range, 5 short read, 6 cannot open to (not created),
 * 7 short write (to holds what it held before, a device aside). */
int file_copy(const char *from, const char *to);

/* ---- switch shell -------------------------------------------------------- */

/** Hands cmd (at most 71 characters) to the switch chip's diagnostic shell
 * through /dev/linux-uk-proxy. Returns 0 when handed over; 1 when the device
 * cannot be opened (perror on standard error) or cmd is null or longer than
 * 71 characters (nothing is sent). */
int bcm_cli_command(const char *cmd);

/* ---- live network state -------------------------------------------------
 * Addresses are 4 bytes, first octet first. LAN index 0 is LAN1, 1 LAN2. The
 * stored LAN mode decides the interface: 1 bridges both LANs into br0 (the
 * queries then use LAN1), 2 puts LAN1 on the active interface eth<n> of
 * /tmp/a_eth, else LAN n is eth<n>. Nothing is reported: a value that cannot
 * be had leaves 0.0.0.0 unless said otherwise. A null result writes nothing. */

/** The active Ethernet interface: the first character of /tmp/a_eth as a
 * digit; 0 when the file is missing or empty or holds no digit there. */
int get_active_interface(void);

/** The address in force on a LAN: the interface's for a LAN on DHCP (br0 in
 * bridge mode, where the index is ignored), else the stored one. */
void get_dev_ip(int lan, void *ip);
/** The netmask in force: the interface's for a LAN on DHCP, else the stored
 * one. The bridge mode does not apply. */
void get_dev_netmask(int lan, void *mask);
/** The default gateway in force: for a LAN on DHCP the last default route of
 * eth<lan> in /tmp/route (created empty when missing), or, for LAN1 in mode 2,
 * of the active interface in the kernel's route table; else the stored one. */
void get_dev_gateway(int lan, void *gw);
/** Name server `index` (0..4) in use: while LAN1 is static the stored DNS entry
 * (0..3; 4 writes nothing), else the index-th dotted IPv4 "nameserver" of the
 * first eleven lines of /etc/resolv.conf (other servers, IPv6 among them, are
 * passed over). Writes nothing when there is none or the index is outside. */
void get_dev_dns_ip(int index, void *dns);

/** The address of eth<lan> itself in bytes 0..3 of a 5-byte result, byte 4 = 1;
 * when it has none, get_dev_ip's answer with byte 4 = 0. */
void get_real_ip(int lan, void *ip);
/** The same as get_real_ip. */
void get_real_ip2(int lan, void *ip);
/** The address of br0 as get_real_ip gives it; when br0 has none, the stored
 * LAN1 address with byte 4 = 0. */
void get_real_br_ip(void *ip);
/** The netmask of eth<lan> itself; 0.0.0.0 when it has none. */
void get_real_netmask(int lan, void *mask);
/** The last default gateway through eth<lan> in the kernel's route table. */
void get_real_gateway(int lan, void *gw);

/** Writes "DHCP on, " or "DHCP off, " and "IP a.b.c.d, Netmask a.b.c.d,
 * Gateway a.b.c.d" of the values in force on a LAN (LAN1 in bridge mode) into
 * buf, which holds at least 79 bytes. Returns 0. */
int get_network_conf(char *buf, int lan);

/** @} */

#ifdef __cplusplus
}
#endif

#endif
