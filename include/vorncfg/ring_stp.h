/* Ring (ERPS) and spanning-tree control: port masks and result codes.
 *
 * Port masks: a mask is a run of 32-bit words in host byte order; port p is
 * bit (p mod 32) of word (p div 32), bit 0 the least significant. Masks
 * travel inside packed records, so the types are plain bytes (alignment 1)
 * and every operation reads and writes them at any byte address. Port
 * indexes count from 0; per-port operations ignore an index at or above the
 * family's port count, whole-word operations treat every bit alike. */
#ifndef VORNCFG_RING_STP_H
#define VORNCFG_RING_STP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- port masks ------------------------------------------------------- */

#define U_PPORT_COUNT 2      /* physical ports of the switch */
#define U_PPORT_MASK_WORDS 1 /* 32-bit words in a PPortMask */
#define U_LPORT_COUNT 2      /* logical ports: the physical ports, then trunks */
#define U_LPORT_MASK_WORDS 1 /* 32-bit words in a LPortMask */

/* A mask over the physical ports (4 bytes: bit 0 of byte 0 is port 0). */
typedef struct PPortMask {
    unsigned char bytes[4 * U_PPORT_MASK_WORDS];
} PPortMask;

/* A mask over the logical ports (4 bytes: bit 0 of byte 0 is port 0). */
typedef struct LPortMask {
    unsigned char bytes[4 * U_LPORT_MASK_WORDS];
} LPortMask;

/* Clears the mask, then sets ports 0..U_PPORT_COUNT-1 (the word becomes 3). */
void U_PPortMaskSetAll(PPortMask *mask);
/* Clears every bit of the mask. */
void U_PPortMaskClrAll(PPortMask *mask);
/* Sets port `port` (0..U_PPORT_COUNT-1); a higher index changes nothing. */
void U_PPortMaskSetPort(PPortMask *mask, uint8_t port);
/* Clears port `port` (0..U_PPORT_COUNT-1); a higher index changes nothing. */
void U_PPortMaskClrPort(PPortMask *mask, uint8_t port);
/* 1 if port `port` (0..U_PPORT_COUNT-1) is set, else 0 (also for a higher index). */
int U_PPortMaskGetPort(const PPortMask *mask, uint8_t port);
/* dst |= src, every bit. */
void U_PPortMaskSetPorts(PPortMask *dst, const PPortMask *src);
/* dst &= ~src, every bit. */
void U_PPortMaskClrPorts(PPortMask *dst, const PPortMask *src);
/* dst = src. */
void U_PPortMaskCopy(PPortMask *dst, const PPortMask *src);
/* Word 0 of the mask = *value (every bit, the port-less ones included). */
void U_PPortMaskCopyUL(PPortMask *mask, const uint32_t *value);
/* *value = word 0 of the mask. */
void U_PPortMask2UL(uint32_t *value, const PPortMask *mask);
/* dst = a & b; dst may be a or b. */
void U_PPortMaskAnd(PPortMask *dst, const PPortMask *a, const PPortMask *b);
/* dst = a | b; dst may be a or b. */
void U_PPortMaskOr(PPortMask *dst, const PPortMask *a, const PPortMask *b);
/* dst = a ^ b; dst may be a or b. */
void U_PPortMaskXor(PPortMask *dst, const PPortMask *a, const PPortMask *b);
/* 0 if every bit of a and b is equal, else 1. */
int U_PPortMaskCmp(const PPortMask *a, const PPortMask *b);
/* 1 if every bit is 0, else 0. */
int U_PPortMaskIsZero(const PPortMask *mask);
/* dst = the physical ports set in the logical mask src; other bits cleared. */
void U_PPortMaskCopyLMask(PPortMask *dst, const LPortMask *src);

/* Clears the mask, then sets ports 0..U_LPORT_COUNT-1 (the word becomes 3). */
void U_LPortMaskSetAll(LPortMask *mask);
/* Clears every bit of the mask. */
void U_LPortMaskClrAll(LPortMask *mask);
/* Sets port `port` (0..U_LPORT_COUNT-1); a higher index (any trunk) changes nothing. */
void U_LPortMaskSetPort(LPortMask *mask, uint8_t port);
/* Clears port `port` (0..U_LPORT_COUNT-1); a higher index changes nothing. */
void U_LPortMaskClrPort(LPortMask *mask, uint8_t port);
/* 1 if port `port` (0..U_LPORT_COUNT-1) is set, else 0 (also for a higher index). */
int U_LPortMaskGetPort(const LPortMask *mask, uint8_t port);
/* dst |= src, every bit. */
void U_LPortMaskSetPorts(LPortMask *dst, const LPortMask *src);
/* dst &= ~src, every bit. */
void U_LPortMaskClrPorts(LPortMask *dst, const LPortMask *src);
/* dst = src. */
void U_LPortMaskCopy(LPortMask *dst, const LPortMask *src);
/* Word 0 of the mask = *value (every bit, the port-less ones included). */
void U_LPortMaskCopyUL(LPortMask *mask, const uint32_t *value);
/* *value = word 0 of the mask. */
void U_LPortMask2UL(uint32_t *value, const LPortMask *mask);
/* dst = a & b; dst may be a or b. */
void U_LPortMaskAnd(LPortMask *dst, const LPortMask *a, const LPortMask *b);
/* dst = a | b; dst may be a or b. */
void U_LPortMaskOr(LPortMask *dst, const LPortMask *a, const LPortMask *b);
/* dst = a ^ b; dst may be a or b. */
void U_LPortMaskXor(LPortMask *dst, const LPortMask *a, const LPortMask *b);
/* 0 if every bit of a and b is equal, else 1. */
int U_LPortMaskCmp(const LPortMask *a, const LPortMask *b);
/* 1 if every bit is 0, else 0. */
int U_LPortMaskIsZero(const LPortMask *mask);
/* dst = an exact copy of the physical mask src (port-less bits included). */
void U_LPortMaskCopyPMask(LPortMask *dst, const PPortMask *src);

/* ---- result codes ----------------------------------------------------- */

/* Every ring and spanning-tree operation returns one of these (unsigned; the
 * meaning lies in the low 16 bits). Codes marked "callers' own" are never
 * returned by this library; they exist for the callers' checks and texts. */
#define U_ERR_NONE 0                   /* success */
#define U_ERR_SOCKET 10                /* the socket to the protocol module did not open */
#define U_ERR_SET_REFUSED 11           /* the protocol module refused a set request */
#define U_ERR_GET_REFUSED 12           /* the protocol module refused a get request */
#define U_ERR_STP_PORT 23              /* spanning-tree port index 2 or more */
#define U_ERR_YES 70                   /* yes-answer of the usage and enable queries */
#define U_ERR_NO 71                    /* no-answer of the same queries */
#define U_ERR_GENERIC 72               /* a module status with no more specific code */
#define U_ERR_RING_NOT_EXIST 73
#define U_ERR_RPL_PORT_REQUIRED 75
#define U_ERR_PORT_IN_OTHER_RING 76
#define U_ERR_RING_PORT_MISSING 77
#define U_ERR_GUARD_STEP 78            /* callers' own */
#define U_ERR_HOLDOFF_STEP 79          /* callers' own */
#define U_ERR_RAPS_VLAN_EXISTS 80
#define U_ERR_RING_TABLE_FULL 81
#define U_ERR_VLAN_NOT_EXIST 82
#define U_ERR_RING_ENABLED 83
#define U_ERR_VLAN_USED_BY_RING 84     /* callers' own */
#define U_ERR_TRUNK_USED_BY_RING 85    /* callers' own */
#define U_ERR_PORT_USED_BY_RING 86     /* callers' own */
#define U_ERR_PORT_IN_TRUNK 87
#define U_ERR_TRUNK_NOT_EXIST 88
#define U_ERR_CHANNEL_IS_RPL 89
#define U_ERR_ERPS_ENABLED 90          /* callers' own */
#define U_ERR_STP_ENABLED 91
#define U_ERR_RAPS_VLAN_INVALID 92
#define U_ERR_GUARD_INVALID 95
#define U_ERR_HOLDOFF_INVALID 96
#define U_ERR_WTR_INVALID 97
#define U_ERR_MEL_INVALID 98
#define U_ERR_PORT_INVALID 99
#define U_ERR_CHANNEL_NOT_SINGLE 100   /* callers' own */
#define U_ERR_DIP_SWITCH_CONTROL 101   /* callers' own */
#define U_ERR_MODULE_STATUS_15 102     /* module status 15 of a ring-state change */
#define U_ERR_BH_INTERVAL_STEP 103     /* interval not a multiple of 10 */
#define U_ERR_BH_INTERVAL_RANGE 104    /* interval out of range */

/* The static, never-null text of a result code (only its low 16 bits count
 * in a wider caller value); "unknown error" for a code without one. */
const char *U_ErrGetMsg(uint16_t code);
/* Writes "Error #<code>: <text>\n" to standard output. */
void U_ErrPrintMsg(uint16_t code);

#ifdef __cplusplus
}
#endif

#endif
