/** @file
 * @brief The parameter catalogue: every stored parameter by name, what it
 * holds and what it takes, and its value read and written as text. */
#ifndef VORNCFG_PARAM_H
#define VORNCFG_PARAM_H

#include <stddef.h>
#include <stdint.h>

/** @defgroup param Parameter catalogue
 * @brief One description of every stored parameter, and its value as text.
 *
 * Conventions of this header:
 * - Parameters: each row of the three maps (the EEPROM, the serial ports,
 *   the system services) is one parameter under the name of its accessors
 *   (set_NAME/get_NAME in store.h), in map order. A handle is a pointer the
 *   catalogue gives out (vorn_param_find, vorn_param_at); it stays valid for
 *   the life of the library.
 * - Indexes run from 1 for every kind: LAN 1..2, DNS or routing entry 1..4,
 *   switch port 1..2, serial port 1..16, UDP group 1..8, alert event 1..7
 *   (mail) or 1..3 (trap), e-mail address 1..5. A parameter takes as many
 *   indexes as its description gives (0, 1 or 2: a UDP group parameter takes
 *   the serial port, then the group); an index it does not take is 0. The
 *   raw accessors of store.h keep their own numbering (LAN 0..1, entry 0..3).
 * - Values as text, as the configuration file writes them: the word where
 *   the file has words (baud rate "9600", parity "EVEN"), "0x11" where it
 *   writes a hexadecimal byte, decimal numbers within the rule's range,
 *   dotted IPv4 addresses, MAC addresses as aa:bb:cc:dd:ee:ff, printable
 *   texts as they are, other byte fields as two hexadecimal digits a byte.
 *   The time-zone city (city_index) is the stored index 0..62, which the
 *   file writes plus 1.
 * - Writes: vorn_param_set_text checks the text against the parameter's rule
 *   before anything is written, then writes through the parameter's own
 *   accessor, so that accessor's behaviour applies. Between
 *   vorn_batch_begin() and vorn_batch_commit() the parameter-file values of
 *   several calls go to flash in one image write, as with the raw setters.
 * - Returns: 0 on success; a negative VORN_PARAM_E... code when the catalogue
 *   refused the call (nothing written; VORN_PARAM_ESTORED alone reports a
 *   value read); a positive errno-style code
 *   when the store could not be reached (vorn_store_status()'s code).
 *   vorn_strerror() gives the text of every one of them.
 * @{ */

#ifdef __cplusplus
extern "C" {
#endif

/** A parameter of the catalogue (opaque). */
typedef struct vorn_param vorn_param;

/** The codes the catalogue returns; positive codes are the store's. */
enum vorn_param_error {
    VORN_PARAM_OK = 0,            /**< done */
    VORN_PARAM_EUNKNOWN = -1,     /**< no parameter of that name, or not a handle of the catalogue */
    VORN_PARAM_EINDEX = -2,       /**< an index outside its range, or one the parameter does not take */
    VORN_PARAM_EVALUE = -3,       /**< a text the parameter's rule does not take */
    VORN_PARAM_ESPACE = -4,       /**< the caller's buffer cannot hold the text */
    VORN_PARAM_ESTORED = -5,      /**< the stored value has no text under the rule (the buffer holds its number) */
    VORN_PARAM_ENOTNUMBER = -6,   /**< a number was asked of a parameter that does not hold one */
    VORN_PARAM_EARGUMENT = -7,    /**< a null pointer where a text or buffer was needed */
    VORN_PARAM_ENOFACTORY = -8,   /**< the factory reset leaves the parameter as it is */
    VORN_PARAM_EFACTORYUNIT = -9  /**< the factory reset decides the value from the unit (its MAC address, its serial modules) */
};

/** Where a parameter is stored. */
enum vorn_param_store {
    VORN_PARAM_STORE_EEPROM = 0, /**< the EEPROM /dev/vorn_eeprom */
    VORN_PARAM_STORE_FILE = 1    /**< the 7020-byte parameter image on flash */
};

/** How the bytes of a parameter are encoded (store.h's encodings). */
enum vorn_param_encoding {
    VORN_PARAM_ENC_BYTE = 0,  /**< one byte */
    VORN_PARAM_ENC_WORD = 1,  /**< 16 bits, most significant byte first */
    VORN_PARAM_ENC_DWORD = 2, /**< 32 bits, most significant byte first */
    VORN_PARAM_ENC_FLAG = 3,  /**< one bit of a word shared by two parameters */
    VORN_PARAM_ENC_IPV4 = 4,  /**< 4 octets, first octet first */
    VORN_PARAM_ENC_MAC = 5,   /**< 6 octets, first octet first */
    VORN_PARAM_ENC_TEXT = 6,  /**< width bytes of text, NUL-padded, no terminator when full */
    VORN_PARAM_ENC_BYTES = 7  /**< width raw bytes */
};

/** What an index counts. */
enum vorn_param_index {
    VORN_PARAM_INDEX_LAN = 0,        /**< LAN 1..2 */
    VORN_PARAM_INDEX_ENTRY = 1,      /**< DNS or routing entry 1..4 */
    VORN_PARAM_INDEX_SWITCH_PORT = 2,/**< switch (spanning-tree) port 1..2 */
    VORN_PARAM_INDEX_SERIAL_PORT = 3,/**< serial port 1..16 */
    VORN_PARAM_INDEX_UDP_GROUP = 4,  /**< UDP group 1..8 of a serial port */
    VORN_PARAM_INDEX_MAIL_EVENT = 5, /**< alert event 1..7 */
    VORN_PARAM_INDEX_TRAP_EVENT = 6, /**< alert event 1..3 */
    VORN_PARAM_INDEX_MAIL = 7        /**< e-mail address 1..5 */
};

/** What text a parameter's value takes. */
enum vorn_param_kind {
    VORN_PARAM_NUMBER = 0,   /**< a decimal number min..max */
    VORN_PARAM_WORD = 1,     /**< one of its words (vorn_param_word) */
    VORN_PARAM_HEX_BYTE = 2, /**< a hexadecimal byte "0x00".."0xff" */
    VORN_PARAM_IPV4 = 3,     /**< a dotted IPv4 address */
    VORN_PARAM_MAC = 4,      /**< a MAC address aa:bb:cc:dd:ee:ff */
    VORN_PARAM_TEXT = 5,     /**< a text of at most width printable ASCII characters (0x20..0x7e) */
    VORN_PARAM_BYTES = 6     /**< width bytes as 2 x width hexadecimal digits */
};

/** What an address of a VORN_PARAM_IPV4 parameter may be. */
enum vorn_param_address {
    VORN_PARAM_ADDRESS_ANY = 0,    /**< any dotted address */
    VORN_PARAM_ADDRESS_HOST = 1,   /**< one host's: neither 0.0.0.0 nor 255.255.255.255 */
    VORN_PARAM_ADDRESS_NETMASK = 2 /**< a netmask: ones, then zeros (255.255.255.0) */
};

/** The longest text of any value, its terminating NUL included: a buffer of
 * this size always holds what vorn_param_get_text writes. */
#define VORN_PARAM_TEXT_MAX 72

/** A parameter's description, plain values only. */
struct vorn_param_info {
    const char *name;     /**< the name of its accessors: set_NAME, get_NAME */
    const char *meaning;  /**< what it means, a few words */
    const char *unit;     /**< the unit of its numbers ("ms", "s"), or "" */
    int store;            /**< enum vorn_param_store */
    unsigned int offset;  /**< byte offset of its first index in its store */
    unsigned int width;   /**< bytes of one value */
    unsigned int stride;  /**< bytes between neighbouring indexes, 0 when unindexed */
    int encoding;         /**< enum vorn_param_encoding */
    unsigned int index_count;      /**< indexes it takes: 0, 1 or 2 */
    int index_kind[2];             /**< enum vorn_param_index of each index taken */
    unsigned int index_first[2];   /**< first value of each index taken (1) */
    unsigned int index_last[2];    /**< last value of each index taken */
    int kind;                      /**< enum vorn_param_kind: what its text is */
    uint32_t min;                  /**< VORN_PARAM_NUMBER, VORN_PARAM_HEX_BYTE: the least number taken */
    uint32_t max;                  /**< the greatest number taken; VORN_PARAM_WORD: the greatest stored number, word_count - 1 (or what the encoding holds, word_or_number) */
    uint32_t step;                 /**< VORN_PARAM_NUMBER: the numbers taken are min, min + step, ... up to max */
    int address;                   /**< VORN_PARAM_IPV4: enum vorn_param_address */
    unsigned int word_count;       /**< VORN_PARAM_WORD: how many words (vorn_param_word) */
    int word_any_case;             /**< VORN_PARAM_WORD: 1 when the words are taken in any case */
    int word_or_number;            /**< VORN_PARAM_WORD: 1 when another number is taken as its decimal text */
    const char *section;  /**< the configuration file's section that carries it ("COM%u": the serial port), or null */
    const char *key;      /**< the item's key in that section ("%u": the second index, or the switch port), or null */
};

/** The parameter named name (exactly, as its accessors are named), or null. */
const vorn_param *vorn_param_find(const char *name);
/** How many parameters the catalogue holds. */
unsigned int vorn_param_count(void);
/** The parameter at position i (0..vorn_param_count() - 1, map order), or null. */
const vorn_param *vorn_param_at(unsigned int i);
/** Fills *out with p's description. Returns 0, or VORN_PARAM_EUNKNOWN /
 * VORN_PARAM_EARGUMENT with *out untouched. The struct's layout is that of
 * the node VORNCFG_1.1 for good: a later release that describes more adds a
 * call of its own rather than growing it. */
int vorn_param_describe(const vorn_param *p, struct vorn_param_info *out);
/** Word i (0..word_count - 1) of a VORN_PARAM_WORD parameter, as the
 * configuration file writes it; null for another parameter or i. */
const char *vorn_param_word(const vorn_param *p, unsigned int i);

/** Writes the value of p at index (and index2) as text into buf (size
 * bytes, VORN_PARAM_TEXT_MAX always enough), NUL-terminated. Returns 0;
 * VORN_PARAM_ESTORED when the stored number has no word or lies outside
 * the rule (buf then holds the number in decimal); a negative code with
 * buf untouched; or the store's code (vorn_store_status()) when the value
 * could not be read. */
int vorn_param_get_text(const vorn_param *p, unsigned int index, unsigned int index2, char *buf, size_t size);
/** Checks text against p's rule and stores it at index (and index2) through
 * p's accessor. Returns 0; VORN_PARAM_EINDEX or VORN_PARAM_EVALUE with
 * nothing written; or the store's code when the write did not land (in a
 * batch, the commit writes the parameter-file values). */
int vorn_param_set_text(const vorn_param *p, unsigned int index, unsigned int index2, const char *text);
/** What vorn_param_set_text would answer before writing: 0 when text and
 * indexes are taken, else the same negative code. Writes nothing. */
int vorn_param_check_text(const vorn_param *p, unsigned int index, unsigned int index2, const char *text);

/** The value the full factory reset (restore_default2) stores in p at index
 * (and index2), as text, into buf: from the reset's own tables, or, where
 * the reset copies a factory copy (ip from def_ip), that copy's value now.
 * Returns 0; VORN_PARAM_ENOFACTORY or VORN_PARAM_EFACTORYUNIT with buf
 * untouched; another negative code; or the store's code when a copy could
 * not be read. */
int vorn_param_factory_text(const vorn_param *p, unsigned int index, unsigned int index2, char *buf, size_t size);

/** The stored number of a numeric parameter (byte, word, dword, flag), no
 * word and no rule applied, into *out. Returns 0, VORN_PARAM_ENOTNUMBER for
 * a parameter of another encoding, another negative code, or the store's
 * code when it could not be read. */
int vorn_param_get_number(const vorn_param *p, unsigned int index, unsigned int index2, uint32_t *out);
/** Stores number as it is, held only to what the encoding holds (0..255 a
 * byte, 0..65535 a word, 0..1 a flag): the raw setter's value without the
 * rule. Returns 0, a negative code with nothing written, or the store's code. */
int vorn_param_set_number(const vorn_param *p, unsigned int index, unsigned int index2, uint32_t number);

/** The text of a code of this header or of vorn_store_status(): 0, a
 * VORN_PARAM_E... code, or an errno-style store code (a missing device
 * says that the store stayed unavailable for the bounded wait). Never null. */
const char *vorn_strerror(int code);

#ifdef __cplusplus
}
#endif

/** @} */

#endif
