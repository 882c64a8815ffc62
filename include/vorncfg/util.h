/* Conversions, network state and utilities. */
#ifndef VORNCFG_UTIL_H
#define VORNCFG_UTIL_H

#include <stdint.h>

#include <vorncfg/ring_stp.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- port lists, VLAN lists and mask text ------------------------------
 * Port n of a list text (from 1) is bit n-1 of a mask; the switch has 2
 * ports, VLAN lists run 1..4096. Numbers are unsigned decimal digits (leading
 * zeros allowed) and are compared with their limit at full value. Every
 * parser clears its mask first and leaves it cleared on error. */

/* Longest field that getnext and the text parsers take (characters). */
#define VORN_FIELD_MAX 127

/* Copies the field of `text` before the first `sep` into `out` (at least
 * VORN_FIELD_MAX + 1 bytes) and returns its length + 1. With no `sep` copies
 * the whole text and returns -1. Returns -1 with `out` empty when the field
 * exceeds VORN_FIELD_MAX characters, and -1 when text or out is null. */
int getnext(const char *text, int sep, char *out);

/* Parses a port list such as "1,2" or "1-2" into *word (bit n-1 = port n).
 * Returns the number of bits set (repeats counted), or 0 on error. */
int str_to_mask(const char *text, uint32_t *word);

/* Parses a lenient list of single ports ("1,2", trailing comma allowed; each
 * field read like atoi) into *word. Returns the number of ports, 0 on error
 * and for an empty text. */
int comma_to_mask(const char *text, uint32_t *word);

/* Parses a VLAN list such as "1,10-12,4096" into the 128-word mask `mask`
 * (VLAN v = bit (v-1) mod 32 of word (v-1) div 32). Returns the number of
 * bits set (repeats counted), or 0 on error. */
int str_to_vlan_mask(const char *text, uint32_t mask[128]);

/* Parses a port list with optional zero-only trunk ranges ("1-2", "0",
 * "trk0-0") into *mask. Cuts `text` in place at its commas. Returns 1 on
 * success, 0 on error. */
int str_to_logic_mask(char *text, LPortMask *mask);

/* Writes the ports of `word` as "1,2" (at most 4 bytes); nothing for null buf. */
void mask_to_comma(char *buf, uint32_t word);
/* Writes the ports of a logical mask as "1,2"; nothing for null buf. */
void lmask_to_comma(char *buf, const LPortMask *mask);
/* Writes the ports of a physical mask as "1,2"; nothing for null buf. */
void pmask_to_comma(char *buf, const PPortMask *mask);
/* Writes static ports as "n(S)" and dynamic-only ports as "n(D)", comma
 * separated, e.g. "1(S),2(D)" (at most 10 bytes); nothing for null buf. */
void stmask_dymask_to_comma(char *buf, const LPortMask *st, const LPortMask *dy);

/* ---- address text -------------------------------------------------------
 * IPv4 as a 32-bit number whose most significant byte is the first octet;
 * IPv6 as 16 bytes and MAC as 6 bytes, byte 0 first. Fields are lenient
 * (atoi/strtol style) but at most VORN_FIELD_MAX characters. */

/* Parses "a.b.c.d" (octets 0..255) into *result. Returns 0, or 1 on error
 * (then *result is untouched). */
int str_to_ip(uint32_t *result, const char *text);
/* Writes "a.b.c.d" into buf (at least 16 bytes). */
void ip_to_str(char *buf, uint32_t ip);
/* Parses eight ':'-separated hexadecimal groups (no "::" shorthand) into 16
 * bytes. Returns 0, or 1 on error (groups already stored stay stored). */
int str_to_ipv6(unsigned char *result, const char *text);
/* Writes 16 bytes as "XXXX:XXXX:...:XXXX" (upper case) into buf (at least 40 bytes). */
void ipv6_to_str(char *buf, const unsigned char *addr);
/* Parses six ':'-separated hexadecimal bytes into 6 bytes. Returns 0, or 1 on
 * error (bytes already stored stay stored). */
int str_to_mac(unsigned char *result, const char *text);
/* Writes 6 bytes as "XX:XX:XX:XX:XX:XX" into buf (at least 18 bytes). */
void mac_to_str(char *buf, const unsigned char *mac);
/* 1 when the MAC address begins 01:00:5E (IPv4 multicast), else 0. */
int is_multicast_addr(const unsigned char *mac);

/* ---- end of port lists and address text -------------------------------- */

#ifdef __cplusplus
}
#endif

#endif
