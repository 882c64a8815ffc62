/** @file
 * @brief Ring (ERPS) and spanning-tree control through the protocol module,
 * port masks and result codes. */
#ifndef VORNCFG_RING_STP_H
#define VORNCFG_RING_STP_H

#include <stdint.h>

/** @defgroup ring_stp Ring protection and spanning tree
 * @brief Port masks, the ERPS ring and spanning-tree calls, their result codes.
 *
 * Conventions of this header:
 * - Returns: every ring and spanning-tree call returns a result code
 *   (U_ERR_NONE, 0, on success); U_ErrGetMsg() gives its text, and
 *   docs/result-codes.md lists them all. A getter writes the caller's
 *   variable only on success unless its comment says otherwise.
 * - Failures: 10 when the socket to the protocol module does not open, 11
 *   when the module refuses a set, 12 when it refuses a get; a call that
 *   checks its arguments first names the codes it returns and sends nothing
 *   then. Nothing is kept between calls: each call is one exchange (or a
 *   few) on a socket of its own. U_StpRestart, U_StpInitFromFlash and
 *   U_ErpsInitFromFlash read stored settings first, and those reads set
 *   vorn_store_status() as any getter does; the other calls read no store.
 * - Port masks: a mask is a run of 32-bit words in host byte order; port p
 *   is bit (p mod 32) of word (p div 32), bit 0 the least significant. Masks
 *   travel inside packed records, so the types are plain bytes (alignment 1)
 *   and every operation reads and writes them at any byte address. Port
 *   indexes count from 0; per-port operations ignore an index at or above
 *   the family's port count, whole-word operations treat every bit alike.
 * @{ */

#ifdef __cplusplus
extern "C" {
#endif

/* ---- port masks ------------------------------------------------------- */

#define U_PPORT_COUNT 2      /**< physical ports of the switch */
#define U_PPORT_MASK_WORDS 1 /**< 32-bit words in a PPortMask */
#define U_LPORT_COUNT 2      /**< logical ports: the physical ports, then trunks */
#define U_LPORT_MASK_WORDS 1 /**< 32-bit words in a LPortMask */

/** A mask over the physical ports (4 bytes: bit 0 of byte 0 is port 0). */
typedef struct PPortMask {
    unsigned char bytes[4 * U_PPORT_MASK_WORDS]; /**< the mask's words, byte by byte */
} PPortMask;

/** A mask over the logical ports (4 bytes: bit 0 of byte 0 is port 0). */
typedef struct LPortMask {
    unsigned char bytes[4 * U_LPORT_MASK_WORDS]; /**< the mask's words, byte by byte */
} LPortMask;

/** Clears the mask, then sets ports 0..U_PPORT_COUNT-1 (the word becomes 3). */
void U_PPortMaskSetAll(PPortMask *mask);
/** Clears every bit of the mask. */
void U_PPortMaskClrAll(PPortMask *mask);
/** Sets port `port` (0..U_PPORT_COUNT-1); a higher index changes nothing. */
void U_PPortMaskSetPort(PPortMask *mask, uint8_t port);
/** Clears port `port` (0..U_PPORT_COUNT-1); a higher index changes nothing. */
void U_PPortMaskClrPort(PPortMask *mask, uint8_t port);
/** 1 if port `port` (0..U_PPORT_COUNT-1) is set, else 0 (also for a higher index). */
int U_PPortMaskGetPort(const PPortMask *mask, uint8_t port);
/** dst |= src, every bit. */
void U_PPortMaskSetPorts(PPortMask *dst, const PPortMask *src);
/** dst &= ~src, every bit. */
void U_PPortMaskClrPorts(PPortMask *dst, const PPortMask *src);
/** dst = src. */
void U_PPortMaskCopy(PPortMask *dst, const PPortMask *src);
/** Word 0 of the mask = *value (every bit, the port-less ones included). */
void U_PPortMaskCopyUL(PPortMask *mask, const uint32_t *value);
/** *value = word 0 of the mask. */
void U_PPortMask2UL(uint32_t *value, const PPortMask *mask);
/** dst = a & b; dst may be a or b. */
void U_PPortMaskAnd(PPortMask *dst, const PPortMask *a, const PPortMask *b);
/** dst = a | b; dst may be a or b. */
void U_PPortMaskOr(PPortMask *dst, const PPortMask *a, const PPortMask *b);
/** dst = a ^ b; dst may be a or b. */
void U_PPortMaskXor(PPortMask *dst, const PPortMask *a, const PPortMask *b);
/** 0 if every bit of a and b is equal, else 1. */
int U_PPortMaskCmp(const PPortMask *a, const PPortMask *b);
/** 1 if every bit is 0, else 0. */
int U_PPortMaskIsZero(const PPortMask *mask);
/** dst = the physical ports set in the logical mask src; other bits cleared. */
void U_PPortMaskCopyLMask(PPortMask *dst, const LPortMask *src);

/** Clears the mask, then sets ports 0..U_LPORT_COUNT-1 (the word becomes 3). */
void U_LPortMaskSetAll(LPortMask *mask);
/** Clears every bit of the mask. */
void U_LPortMaskClrAll(LPortMask *mask);
/** Sets port `port` (0..U_LPORT_COUNT-1); a higher index (any trunk) changes nothing. */
void U_LPortMaskSetPort(LPortMask *mask, uint8_t port);
/** Clears port `port` (0..U_LPORT_COUNT-1); a higher index changes nothing. */
void U_LPortMaskClrPort(LPortMask *mask, uint8_t port);
/** 1 if port `port` (0..U_LPORT_COUNT-1) is set, else 0 (also for a higher index). */
int U_LPortMaskGetPort(const LPortMask *mask, uint8_t port);
/** dst |= src, every bit. */
void U_LPortMaskSetPorts(LPortMask *dst, const LPortMask *src);
/** dst &= ~src, every bit. */
void U_LPortMaskClrPorts(LPortMask *dst, const LPortMask *src);
/** dst = src. */
void U_LPortMaskCopy(LPortMask *dst, const LPortMask *src);
/** Word 0 of the mask = *value (every bit, the port-less ones included). */
void U_LPortMaskCopyUL(LPortMask *mask, const uint32_t *value);
/** *value = word 0 of the mask. */
void U_LPortMask2UL(uint32_t *value, const LPortMask *mask);
/** dst = a & b; dst may be a or b. */
void U_LPortMaskAnd(LPortMask *dst, const LPortMask *a, const LPortMask *b);
/** dst = a | b; dst may be a or b. */
void U_LPortMaskOr(LPortMask *dst, const LPortMask *a, const LPortMask *b);
/** dst = a ^ b; dst may be a or b. */
void U_LPortMaskXor(LPortMask *dst, const LPortMask *a, const LPortMask *b);
/** 0 if every bit of a and b is equal, else 1. */
int U_LPortMaskCmp(const LPortMask *a, const LPortMask *b);
/** 1 if every bit is 0, else 0. */
int U_LPortMaskIsZero(const LPortMask *mask);
/** dst = an exact copy of the physical mask src (port-less bits included). */
void U_LPortMaskCopyPMask(LPortMask *dst, const PPortMask *src);

/* ---- result codes ----------------------------------------------------- */

/** Every ring and spanning-tree operation returns one of these (unsigned; the
 * meaning lies in the low 16 bits). Codes marked "callers' own" are never
 * returned by this library; they exist for the callers' checks and texts. @{ */
#define U_ERR_NONE 0                   /**< success */
#define U_ERR_SOCKET 10                /**< the socket to the protocol module did not open */
#define U_ERR_SET_REFUSED 11           /**< the protocol module refused a set request */
#define U_ERR_GET_REFUSED 12           /**< the protocol module refused a get request */
#define U_ERR_STP_PORT 23              /**< spanning-tree port index 2 or more */
#define U_ERR_YES 70                   /**< yes-answer of the usage and enable queries */
#define U_ERR_NO 71                    /**< no-answer of the same queries */
#define U_ERR_GENERIC 72               /**< a module status with no more specific code */
#define U_ERR_RING_NOT_EXIST 73        /**< no ring has that R-APS VLAN */
#define U_ERR_RPL_PORT_REQUIRED 75     /**< an RPL owner without an RPL port */
#define U_ERR_PORT_IN_OTHER_RING 76    /**< the port is the ring's other port */
#define U_ERR_RING_PORT_MISSING 77     /**< a ring port is not given */
#define U_ERR_GUARD_STEP 78            /**< callers' own: guard timer not in steps of 10 ms */
#define U_ERR_HOLDOFF_STEP 79          /**< callers' own: hold-off timer not in steps of 100 ms */
#define U_ERR_RAPS_VLAN_EXISTS 80      /**< a ring with that R-APS VLAN exists already */
#define U_ERR_RING_TABLE_FULL 81       /**< the module's ring table is full */
#define U_ERR_VLAN_NOT_EXIST 82        /**< the switch has no such VLAN */
#define U_ERR_RING_ENABLED 83          /**< the ring is enabled: disable it first */
#define U_ERR_VLAN_USED_BY_RING 84     /**< callers' own: the VLAN is a ring's */
#define U_ERR_TRUNK_USED_BY_RING 85    /**< callers' own: the trunk is a ring's */
#define U_ERR_PORT_USED_BY_RING 86     /**< callers' own: the port is a ring's */
#define U_ERR_PORT_IN_TRUNK 87         /**< the port belongs to a trunk */
#define U_ERR_TRUNK_NOT_EXIST 88       /**< no such trunk */
#define U_ERR_CHANNEL_IS_RPL 89        /**< the virtual channel is the RPL port */
#define U_ERR_ERPS_ENABLED 90          /**< callers' own: the ring protocol is on */
#define U_ERR_STP_ENABLED 91           /**< spanning tree is on, so the ring protocol stays off */
#define U_ERR_RAPS_VLAN_INVALID 92     /**< R-APS VLAN id not 1..4094 */
#define U_ERR_GUARD_INVALID 95         /**< guard timer not 1..200 (tens of ms) */
#define U_ERR_HOLDOFF_INVALID 96       /**< hold-off timer above 1000 (tens of ms) */
#define U_ERR_WTR_INVALID 97           /**< WTR timer above 72000 (tens of ms) */
#define U_ERR_MEL_INVALID 98           /**< MEL above 7 */
#define U_ERR_PORT_INVALID 99          /**< a ring port not 1 or 2 (255 only on the virtual-channel side) */
#define U_ERR_CHANNEL_NOT_SINGLE 100   /**< callers' own: more than one virtual channel */
#define U_ERR_DIP_SWITCH_CONTROL 101   /**< callers' own: the DIP switches control the ring */
#define U_ERR_MODULE_STATUS_15 102     /**< module status 15 of a ring-state change */
#define U_ERR_BH_INTERVAL_STEP 103     /**< heartbeat interval not a multiple of 10 */
#define U_ERR_BH_INTERVAL_RANGE 104    /**< heartbeat interval not 50..10000 ms */
/** @} */

/** The static, never-null text of a result code (only its low 16 bits count
 * in a wider caller value); "unknown error" for a code without one. */
const char *U_ErrGetMsg(uint16_t code);
/** Writes "Error #<code>: <text>\n" to standard output. */
void U_ErrPrintMsg(uint16_t code);

/* ---- spanning tree ---------------------------------------------------- */

/* Every operation below returns a result code: 0, 10 (no socket to the
 * protocol module), 11 (set refused), 12 (get refused), or 23 for a port index
 * of 2 or more, which opens no socket and leaves the caller's variable as it
 * was. Ports are the logical ports 0 and 1. Each call is one exchange (or a
 * few) with the protocol module on a socket of its own; nothing is kept.
 * A bridge-level getter hands the caller's variable to the module itself, so
 * after a refused get it holds whatever the module left there; a per-port
 * getter writes the caller's variable only on success. Every pointer may
 * point to any byte address. */

/** Bridge: spanning tree on (1) or off (0). @{ */
uint32_t U_StpSetEbl(uint8_t enable);
uint32_t U_StpGetEbl(uint8_t *enable);
/** @} */
/** Bridge: the module's debug flag. @{ */
uint32_t U_StpSetDebug(uint8_t debug);
uint32_t U_StpGetDebug(uint8_t *debug);
/** @} */
/** Bridge: forced protocol version. Setting it first sets both ports' path
 * costs from their link speed class (each port's link speed as the system
 * reports it in /sys/class/net/eth0/speed and eth1/speed: 10, 100 or 1000
 * Mb/s, any other or no value "other"): short costs for version 1, long costs
 * for every other version; those results are ignored and the version's own
 * exchange gives the result. @{ */
uint32_t U_StpSetForceVersion(uint8_t version);
uint32_t U_StpGetForceVersion(uint8_t *version);
/** @} */
/** Bridge: forward delay, hello time and maximum age, in seconds. @{ */
uint32_t U_StpSetFrwrdDly(uint8_t seconds);
uint32_t U_StpGetFrwrdDly(uint8_t *seconds);
uint32_t U_StpSetHelloTime(uint8_t seconds);
uint32_t U_StpGetHelloTime(uint8_t *seconds);
uint32_t U_StpSetMaxAge(uint8_t seconds);
uint32_t U_StpGetMaxAge(uint8_t *seconds);
/** @} */
/** Bridge priority; the setter sends the value rounded down to a multiple of
 * 4096 (value & 0xF000), the getter returns what the module holds. @{ */
uint32_t U_StpSetPriority(uint16_t priority);
uint32_t U_StpGetPriority(uint16_t *priority);
/** @} */

/** The root bridge's view: hello time, forward delay and maximum age in use,
 * root priority, root MAC (6 bytes), root port, path cost to the root. @{ */
uint32_t U_StpGetRootHelloTime(uint8_t *seconds);
uint32_t U_StpGetRootFrwrdDly(uint8_t *seconds);
uint32_t U_StpGetRootMaxAge(uint8_t *seconds);
uint32_t U_StpGetRootPriority(uint16_t *priority);
uint32_t U_StpGetRootMac(uint8_t mac[6]);
uint32_t U_StpGetRootPort(uint8_t *port);
uint32_t U_StpGetRootPathCost(uint32_t *cost);
/** @} */
/** Topology changes: one lower than the module's count (0 stays 0). */
uint32_t U_StpGetNumTcn(uint32_t *count);
/** The last topology change, in the module's time unit. */
uint32_t U_StpGetLastTcn(uint32_t *when);

/** Port values (port 0 or 1). The port priority setter sends the value
 * rounded down to a multiple of 16 (value & 0xF0). @{ */
uint32_t U_StpSetPortPathCost(uint8_t port, uint32_t cost);
uint32_t U_StpGetPortPathCost(uint8_t port, uint32_t *cost);
uint32_t U_StpSetPortPriority(uint8_t port, uint8_t priority);
uint32_t U_StpGetPortPriority(uint8_t port, uint8_t *priority);
uint32_t U_StpSetPortMcheck(uint8_t port, uint8_t mcheck);
uint32_t U_StpGetPortMcheck(uint8_t port, uint8_t *mcheck);
uint32_t U_StpSetPortEdge(uint8_t port, uint8_t edge);
uint32_t U_StpGetPortEdge(uint8_t port, uint8_t *edge);
/** @} */
/** Non-STP: the port is kept out of the spanning tree. @{ */
uint32_t U_StpSetPortNonstp(uint8_t port, uint8_t nonstp);
uint32_t U_StpGetPortNonstp(uint8_t port, uint8_t *nonstp);
uint32_t U_StpSetPortP2p(uint8_t port, uint8_t p2p);
uint32_t U_StpGetPortP2p(uint8_t port, uint8_t *p2p);
/** @} */
/** The port's debug block: ten bytes copied from `block`, then `flag`. */
uint32_t U_StpSetPortDebug(uint8_t port, const uint8_t block[10], uint8_t flag);

/** The port's designated bridge and port, as the protocol module sees them. @{ */
uint32_t U_StpGetPortDesPortPriority(uint8_t port, uint8_t *priority);
uint32_t U_StpGetPortDesPortId(uint8_t port, uint8_t *id);
uint32_t U_StpGetPortDesPathCost(uint8_t port, uint32_t *cost);
uint32_t U_StpGetPortDesBridgePriority(uint8_t port, uint16_t *priority);
uint32_t U_StpGetPortDesBridgeMac(uint8_t port, uint8_t mac[6]);
/** @} */
/** Port state and role codes, the module's own (the simulator: state 0
 * disabled, 1 blocking, 2 listening, 3 learning, 4 forwarding; role 0
 * disabled, 1 root, 2 designated, 3 alternate, 4 backup). @{ */
uint32_t U_StpGetPortState(uint8_t port, uint8_t *state);
uint32_t U_StpGetPortRole(uint8_t port, uint8_t *role);
/** @} */
/** Port uptime in the module's unit, and the BPDU counters. @{ */
uint32_t U_StpGetPortUptime(uint8_t port, uint32_t *uptime);
uint32_t U_StpGetPortRxCfg(uint8_t port, uint32_t *count);
uint32_t U_StpGetPortTxCfg(uint8_t port, uint32_t *count);
uint32_t U_StpGetPortRxRst(uint8_t port, uint32_t *count);
uint32_t U_StpGetPortTxRst(uint8_t port, uint32_t *count);
uint32_t U_StpGetPortRxTcn(uint8_t port, uint32_t *count);
uint32_t U_StpGetPortTxTcn(uint8_t port, uint32_t *count);
/** @} */

/** Kept for callers of the protocol switch: returns 0, sends nothing (the
 * getter leaves *enable as it was). @{ */
uint32_t U_StpSetProtocolEbl(uint8_t enable);
uint32_t U_StpGetProtocolEbl(uint8_t *enable);
/** @} */
/** Returns 23 for a port index of 2 or more, else 0; sends nothing. */
uint32_t U_StpSetPortState(uint8_t port, uint8_t state);

/** Re-applies the stored spanning-tree configuration, ignoring every result:
 * U_StpSetDebug(debug); U_StpSetForceVersion(stored force version), which
 * sets both path costs from the link speeds; forward delay, hello time,
 * maximum age and priority; then for ports 0 and 1 (the port mask covers
 * both) the stored path cost, priority, edge and point-to-point values, with
 * mcheck 0 and non-STP 0. The stored items number the ports 1 and 2: port p
 * takes the stored values of port p + 1. Every stored item is read first;
 * when one cannot be read, nothing at all is sent and vorn_store_status()
 * says why (the reads share one wait bound). */
void U_StpRestart(uint8_t debug);
/** Applies the stored spanning-tree state (get_StpState) through U_StpSetEbl
 * and returns its result; 10 (U_ERR_SOCKET), sending nothing, when the stored
 * state cannot be read (vorn_store_status() says why). */
uint32_t U_StpInitFromFlash(void);

/* ---- ERPS rings ------------------------------------------------------- */

/** A ring as callers hand it in and get it back: 33 bytes, packed (alignment 1,
 * so a record may sit at any byte address), integers in host byte order.
 * A ring is keyed by its R-APS VLAN id. Timers are in tens of milliseconds. */
typedef struct __attribute__((packed)) ErpsRingRecord {
    uint16_t ring_id;         /**< R-APS VLAN id 1..4094 */
    uint8_t west_port;        /**< port number; 255: no port (the virtual channel) */
    uint8_t east_port;        /**< the same for the east side */
    uint8_t owner;            /**< 1: this node is the RPL owner; 0: it is not */
    uint8_t rpl_port;         /**< the RPL: 1 the west port, 2 the east port */
    uint32_t guard_timer;     /**< tens of ms */
    uint32_t holdoff_timer;   /**< tens of ms */
    uint32_t wtr_timer;       /**< wait-to-restore, tens of ms */
    uint8_t mel;              /**< maintenance entity level 0..7 */
    uint8_t virtual_channel;  /**< 1: the west side is the virtual channel; 2: the east; other: none */
    uint8_t propagate_tc;     /**< 1: topology changes are propagated */
    uint8_t ring_state;       /**< 1: enabled; 0: disabled */
    uint8_t module_area[11];  /**< the module's own, passed through unread */
} ErpsRingRecord;

/** Field-select bits of a ring change (which fields a request carries). @{ */
#define U_ERPS_FIELD_WEST_PORT 0x001u
#define U_ERPS_FIELD_EAST_PORT 0x002u
#define U_ERPS_FIELD_OWNER 0x004u
#define U_ERPS_FIELD_RPL_PORT 0x008u
#define U_ERPS_FIELD_GUARD_TIMER 0x010u
#define U_ERPS_FIELD_HOLDOFF_TIMER 0x020u
#define U_ERPS_FIELD_WTR_TIMER 0x040u
#define U_ERPS_FIELD_MEL 0x080u
#define U_ERPS_FIELD_VIRTUAL_CHANNEL 0x100u
#define U_ERPS_FIELD_PROPAGATE_TC 0x200u
#define U_ERPS_FIELD_RING_STATE 0x400u
#define U_ERPS_FIELD_ALL 0x7FFu
/** @} */

#define U_ERPS_NO_PORT 255        /**< ring port value of the virtual-channel side */
#define U_ERPS_DIP_RING 4090      /**< R-APS VLAN of the ring the DIP switches select */

/* Every operation below talks to the protocol module and returns a result
 * code: 0, or 10 (no socket), 11 (set refused), 12 (get refused), or the
 * refusal codes each line names. */

/** Switches the ring protocol on (1) or off (0). 91 while spanning tree is on
 * (nothing sent); 72 when the module refuses. When the spanning-tree query
 * itself fails the flag counts as off and the module decides. */
uint32_t U_ErpsSetGlobalState(uint8_t state);
/** *state = the ring protocol's on/off state; written only on success. */
uint32_t U_ErpsGetGlobalState(uint8_t *state);
/** Creates (action 1) or deletes (action 0) the ring of R-APS VLAN `vlan`; a
 * created ring is read back. 73 no such ring, 80 VLAN exists, 81 table full,
 * 72 other refusals. */
uint32_t U_ErpsSetRapsVlan(uint16_t vlan, uint8_t action);

/** One field of an existing ring, then a read-back of the ring (whose result is
 * returned; the change stays made even when the read-back fails).
 * 73 no such ring, 83 the ring is enabled, 76 (ports only) the port is the
 * other ring port, 72 other refusals. @{ */
uint32_t U_ErpsSetWestPort(uint16_t ring, uint8_t port);
uint32_t U_ErpsSetEastPort(uint16_t ring, uint8_t port);
uint32_t U_ErpsSetOwner(uint16_t ring, uint8_t owner);
uint32_t U_ErpsSetRplPort(uint16_t ring, uint8_t side);            /* 1 west, 2 east */
uint32_t U_ErpsSetGuardTimer(uint16_t ring, uint32_t ms);          /* sent as ms / 10 */
uint32_t U_ErpsSetHoldoffTimer(uint16_t ring, uint32_t ms);        /* sent as ms / 10 */
uint32_t U_ErpsSetWtrTimer(uint16_t ring, uint32_t tens_of_ms);    /* sent unchanged */
uint32_t U_ErpsSetMel(uint16_t ring, uint8_t level);
uint32_t U_ErpsSetVirtualChannelPort(uint16_t ring, uint8_t side); /* 1 west, 2 east */
uint32_t U_ErpsSetPropagateTc(uint16_t ring, uint8_t flag);
/** @} */
/** Enables (1) or disables (0) a ring; refusals as U_ErpsSetRing. */
uint32_t U_ErpsSetRingState(uint16_t ring, uint8_t state);

/** Reads the ring whose id is in record->ring_id (U_ErpsGetRing), or the ring
 * that follows it (U_ErpsGetNextRing; id 0 yields the first ring). 73 when
 * there is none; the record is changed only on success. @{ */
uint32_t U_ErpsGetRing(ErpsRingRecord *record);
uint32_t U_ErpsGetNextRing(ErpsRingRecord *record);
/** @} */

/** Writes a whole existing ring from bytes 0-21 of `record` (an enabled ring is
 * disabled first, a ring to be enabled is checked by the module first), then
 * reads it back. Validation, in this order, with nothing sent: 92 ring id not
 * 1..4094, 95 guard not 1..200, 96 hold-off above 1000, 97 WTR above 72000,
 * 98 MEL above 7, 99 a ring port not 1 or 2 (255 exactly on the virtual-
 * channel side). Refusals: 73 no such ring, 76 port is the other ring port,
 * 75 owner without RPL port, 77 ring port missing, 82 no such VLAN, 87 port in
 * a trunk, 88 no such trunk, 89 virtual channel is the RPL port, 102, 72. */
uint32_t U_ErpsSetRing(const ErpsRingRecord *record);

/** Loads the stored rings and the four global ring values into the module (a
 * refused ring is passed over); 0, or 10/11 at the first transport failure.
 * Stored rings: slot 0 is the ring of the stored ERPS items (R-APS VLAN, RPL
 * owner, RPL port, MEL; guard, hold-off and WTR stored in ms and sent in tens
 * of ms), with west port 1, east port 2, no virtual channel, no TC propagation
 * and ring state 1, since no stored item holds those; a stored R-APS VLAN
 * outside 1..4094 (an erased EEPROM) leaves it empty. Slots 1..4 are empty.
 * Global values, in this order: log state = get_erpslog(), heartbeat interval
 * U_ERPS_STARTUP_HEARTBEAT_MS, Uerps state 0, ring protocol = get_erps().
 * Every stored item is read first (the reads share one wait bound); when one
 * cannot be read, nothing is sent and the result is 10 (U_ERR_SOCKET, the
 * transport class: the module was not reached), with vorn_store_status()
 * saying why. */
uint32_t U_ErpsInitFromFlash(void);
#define U_ERPS_STARTUP_HEARTBEAT_MS 1000u /**< heartbeat interval U_ErpsInitFromFlash sends, in ms */

/** Yes/no query: is `vlan` a ring's VLAN? 70 yes, 71 no (or 10, 12). */
uint32_t U_ErpsIsVlanUsed(uint16_t vlan);
/** Yes/no query: is any of `ports` a ring port? 70 yes, 71 no (or 10, 12). */
uint32_t U_ErpsIsPortsUsed(const LPortMask *ports);
/** Yes/no query: is trunk `trunk` used by a ring? 70 yes, 71 no (or 10, 12).
 * Asks about logical port (trunk + 2) mod 256: trunks 0..253 lie outside the
 * logical mask and ask about an empty set; 254 and 255 ask about ports 0, 1. */
uint32_t U_ErpsIsTrunkUsed(uint8_t trunk);
/** Yes/no query: is the ring protocol on? 70 yes, 71 no (or 10, 12). */
uint32_t U_ErpsIsErpsEnable(void);

/** The module's global ring values; setters 0/10/11, getters 0/10/12 and they
 * write *value only on success. @{ */
uint32_t U_ErpsSetLogState(uint8_t value);
uint32_t U_ErpsSetSunRingState(uint8_t value);
uint32_t U_ErpsSetUerpsState(uint8_t value);
uint32_t U_ErpsGetLogState(uint8_t *value);
uint32_t U_ErpsGetSunRingState(uint8_t *value);
uint32_t U_ErpsGetUerpsState(uint8_t *value);
/** @} */
/** Heartbeat transmit interval in ms, 50..10000 in steps of 10: 103 not a
 * multiple of 10, 104 out of range (nothing sent). @{ */
uint32_t U_ErpsSetBhTxInterval(uint32_t ms);
uint32_t U_ErpsGetHbTxinterval(uint32_t *ms);
/** @} */

/** With dip_control 1, replaces every ring by the DIP switch ring (VLAN 4090,
 * west port 9, east port 10, WTR 0; owner with the east port as RPL when owner
 * is 1; enabled with the ring protocol on when ring_enable is 1 and hold is
 * not). The deletion walk passes over a ring the module refuses to delete.
 * Failures of the steps are not reported; always 0. `unused` is ignored. */
uint32_t U_ErpsDipSwitchConfigEnable(uint8_t dip_control, uint8_t ring_enable, uint8_t owner,
                                     uint8_t hold, uint8_t unused);

/** @} */

#ifdef __cplusplus
}
#endif

#endif
