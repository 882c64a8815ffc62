/** @file
 * @brief The configuration text file: the section/item chain, its reader and
 * writer, the item rule table, validation, export and import, the time zone. */
#ifndef VORNCFG_CONFIG_TEXT_H
#define VORNCFG_CONFIG_TEXT_H

/** @defgroup config_text Configuration text file
 * @brief Sectioned key=value text in memory and on file, and the whole
 * configuration exported to it and imported from it.
 *
 * Conventions of this header:
 * - Chains: a chain of sections has no head object: any of its sections is
 *   a handle to the whole chain, and operations that need the start rewind
 *   to the first section. Every record is allocated by createSection or
 *   createItem and belongs to the caller once linked into a chain;
 *   freeSectionChain releases a whole chain. Section names and keys are
 *   compared exactly.
 * - Returns and failures: failures are logged on standard error ("error: "
 *   prefix) and returned as null or 0, except where a function says
 *   otherwise (eeprom_export and eeprom_import return 1 on failure).
 * - Stores: the export and the import reach the stores only through the
 *   exported accessors; when one of those fails, the export or the import
 *   fails and vorn_store_status() says why. docs/config-file.md describes the
 *   file, its sections and keys.
 * @{ */

#ifdef __cplusplus
extern "C" {
#endif

/** One key=value line of a section (struct Item). */
typedef struct Item Item;
/** One [name] block of the file (struct Section). */
typedef struct Section Section;

/** One key=value line of a section. */
struct Item {
    char key[64];    /**< NUL-terminated, at most 63 characters */
    char value[128]; /**< NUL-terminated, at most 127 characters */
    Item *prev;      /**< preceding item of the section, null for the first */
    Item *next;      /**< following item, null for the last */
};

/** One [name] block of the file. */
struct Section {
    char name[64]; /**< NUL-terminated, at most 63 characters */
    Item *items;   /**< first item of the section, null when it has none */
    Section *prev; /**< preceding section, null for the first */
    Section *next; /**< following section, null for the last */
};

/* ---- building ----------------------------------------------------------- */

/** New section named name (cut to 63 characters) holding the item chain of
 * items (any item of it, or null), linked behind prev (the last section of its
 * chain, or null). Returns the section, or null when memory is exhausted. */
Section *createSection(const char *name, Item *items, Section *prev);
/** New item key=value (key cut to 63, value to 127 characters; null value gives
 * an empty value) linked behind prev (or null). Null when memory is exhausted. */
Item *createItem(const char *key, const char *value, Item *prev);
/** Appends item behind the last item of sect. Returns 1, or 0 for a null sect. */
int addItem(Section *sect, Item *item);
/** Links the chain of b behind the last section of the chain of a. Returns the
 * first section of the joined chain (null when both are null). */
Section *mergeSection(Section *a, Section *b);
/** Releases every section of the chain that sect belongs to (any section of it)
 * and every item of those sections. Null does nothing. */
void freeSectionChain(Section *sect);

/* ---- searching ---------------------------------------------------------- */

/** First section of the chain of sect; null (logged) for null. */
Section *rewindSection(Section *sect);
/** First item of the chain of item; null (logged) for null. */
Item *rewindItem(Item *item);
/** sect itself when it carries name, else the first section of its chain that
 * does; null (logged) when there is none. */
Section *findSection(Section *sect, const char *name);
/** First item of sect with the key; null (logged) when there is none. */
Item *findItemlist(Section *sect, const char *key);
/** Copies the value of the first item with the key in the chain of items into
 * out (at least 128 characters). Returns 1, or 0 (out untouched). */
int findValueByItemList(Item *items, const char *key, char *out);
/** Clears out (its first 128 characters at most), then copies the value of
 * sect's first item with the key into it (at least 128 characters). Returns
 * 1, or 0 (out left empty). */
int findValueBySect(Section *sect, const char *key, char *out);
/** Clears out (its first 128 characters at most), then copies the value of key
 * in the first section named section (at least 128 characters). Returns 1,
 * or 0 (logged when no such section). */
int findValue(Section *sect, const char *section, const char *key, char *out);
/** Logs the whole chain as text at info/debug level (nothing is shown by the
 * library's fixed log filter); logs an error for a null chain. */
void showAllValue(Section *sect);

/* ---- the text file ------------------------------------------------------ */

/** Writes the chain as "[name]" lines, "key=value" lines and one empty line
 * after each section, replacing the file at path whole (a new file beside it,
 * flushed to storage and renamed over it; an existing file's mode and owner
 * are kept, a link leads to the file replaced). Returns the byte length of
 * the last section or item line written, or 0 on failure (logged): path then
 * holds what it held before. Anything at path but a regular file (a FIFO, a
 * device) is refused before it is written. */
int saveToFile(Section *sect, const char *path);
/** Reads path into a new chain. Returns the last section read (a handle to the
 * chain), or null when none was read or the file cannot be opened (logged):
 * also when it is no regular file (a pipe, a FIFO, a device: refused without
 * waiting), when it is larger than the build's VORN_CONFIG_FILE_MAX bytes
 * (default 1 MiB) or would make more sections and items than such a file at
 * 24 bytes a line, or when memory runs out; nothing of it is then kept. A
 * malformed line, a section name, key or value too long for its field, or a
 * section or item line holding a NUL byte (whose value would be cut there)
 * stops the reading (logged): what was read before it is returned. */
Section *loadFromFile(const char *path);

/* ---- item rule tables and validation ------------------------------------- */

/** One row of an item rule table: eight NUL-terminated texts (all null in the
 * unused rows that end data_list). */
typedef struct ItemRule {
    const char *id;      /**< row number in decimal; in data_list its 1-based position */
    const char *section; /**< section name the item is written under */
    const char *item;    /**< the item's key */
    const char *isip;    /**< "1" when the value must be an IPv4 address text, else "0" */
    const char *min;     /**< lower bound (decimal), used only with a range */
    const char *max;     /**< upper bound: a range applies when all digits and > 0;
                            a leading "x" asks for a "0x12AB" hexadecimal value */
    const char *pred;    /**< id of the predecessor row, "0" for none */
    const char *enable;  /**< predecessor value (any case) that enables the item */
} ItemRule;

/** The settings items, grouped by section in file order: rows 0..1309 (ids 1..1310)
 * are filled, rows 1310..1314 are null. The row of id n is at position n - 1. */
extern const ItemRule data_list[1315];
/** The 12 read-only device-information items that only the export writes. */
extern const ItemRule data_list_reserve[12];

/** 0-based position of the first data_list row with exactly this section and
 * key, or -1 (also for a null argument). */
int findItemIndex(const char *section, const char *item);
/** Whether an item whose rule carries pred/enable is enabled in the loaded chain
 * (any section of it), following predecessor chains: 1 enabled, 0 disabled,
 * -1 error (pred not a row id, predecessor item missing; logged). */
int chkItemEnable(Section *sect, const char *pred, const char *enable);
/** Checks a loaded chain against data_list and logs each failure. Returns null
 * when every check passed, else the last failing item of the chain; when an
 * item is missing, a new Item (key = the row's key, value "item not found")
 * that belongs to no chain: the caller releases it with free(). */
Item *verifyData(Section *sect);
/** Fills out[0..3] with the address of the dotted text, first number first.
 * Returns 1, or 0 (logged, out untouched) when the text is not exactly four
 * decimal numbers 0..255 joined by dots, without blanks or leading zeros. */
int str2inet(const char *text, unsigned char *out);
/** 1 when every character of text is a decimal digit (the empty text too), else 0. */
int isDigit(const char *text);
/** 1 when text is "0x" or "0X" followed only by hexadecimal digits, else 0. */
int isxDigit(const char *text);

/* ---- export and import of the whole configuration ----------------------
 * The file holds the device information (exported only), then every settings
 * section of data_list but ERPS and STP, each key rendered from its accessor.
 * The export reads the parameter image once, so the file is one snapshot; the
 * import writes it once. Failures are logged on standard error. */

/** Writes the whole configuration to path. The file is created readable by
 * its owner only (it holds passwords and communities), written beside path
 * and renamed over it once complete and flushed, so a failed export leaves
 * any earlier file at path as it was. A FIFO or a device at path is refused,
 * so is a link to anything but a regular file (a link to one replaces that
 * file, and stays), and so are the library's own files (the parameter image,
 * its lock and temporary, the time-zone files), however path reaches them;
 * the temporary file a killed export left beside path is removed by the next
 * export to it.
 * @param path the file to write
 * @return 1 when any step failed (a stored value without text, a store that
 *   could not be read, which vorn_store_status() then names, the file not
 *   written), else the byte length of the last line written (saveToFile). */
int eeprom_export(const char *path);
/** Renders the stored value of item key of section into out (at least 128
 * characters). Returns 1 (out unchanged for an item without a rule), or 0
 * when an enumerated value has no text, a delimiter record holds more than 2
 * characters, or an argument is null. */
int eeprom_export_data_read(const char *section, const char *key, char *out);
/** Exports to "/eeprom_dump". Returns 0 when the written file could be read
 * back and closed, else the result of reporting the failure (to standard
 * error and "/web/eeprom2file.log"). */
int eeprom_dump(void);
/** Does nothing. */
void eeprom_printf(void);
/** Loads the file at path, logs what validation finds and writes every enabled
 * item from the DNS section on, in one batch.
 * @param path a configuration file as eeprom_export writes it
 * @return 0, or 1 when the file cannot be loaded or an item stopped the
 *   import (the items before it stay written, the rest untouched);
 *   vorn_store_status() then names a store that failed. */
int eeprom_import(const char *path);
/** Writes every enabled item of a loaded chain (any section of it) from its
 * DNS section on, deciding enablement from the chain's own values. Where a
 * section name and key repeat (a section twice, a key twice in a section),
 * every copy is written in file order, so the last stays stored, and the
 * enable decisions read that same last copy of a predecessor from the DNS
 * section on: the sections of one name read as one. Returns 1
 * (also without a DNS section: nothing written), or 0 at the first item whose
 * predecessor is missing or whose value is rejected or could not be stored,
 * or when the parameter image could not be written; what was set before
 * stays written. vorn_store_status() afterwards names a store failure. */
int eeprom_import_write(Section *sect);
/** What vorn_import_walk calls for each item: non-zero to go on, 0 to stop. */
typedef int (*vorn_import_visit)(const char *section, Item *item, void *ctx);
/** The walk eeprom_import_write makes, for callers that compare a file with
 * the unit: calls visit(section name, item, ctx) for every item it would
 * write, in the order it writes them (from the DNS section on, each item its
 * rule enables by the chain's own values, a repeated predecessor by its last
 * copy, as eeprom_import_write decides). Each predecessor is looked up once,
 * in one pass over the sections, so the walk is linear in the chain. The parameter image and the
 * serial-module record read as one snapshot for the whole walk, and every
 * store wait of the walk (visit's getters included) shares one bound. visit
 * returns non-zero to go on, 0 to stop: returning is the way to leave the
 * walk. A visit that leaves by longjmp (or by a C++ exception, where one can
 * pass the library's frames) is tolerated: the snapshot and the shared bound
 * it leaves open are closed by the thread's next call that reaches the store
 * (a get or set, a batch, another walk), which then reads and waits afresh.
 * Returns 1
 * when every item was visited (also without a DNS section), 0 when visit
 * stopped the walk, a predecessor is missing (logged) or visit is null. */
int vorn_import_walk(Section *sect, vorn_import_visit visit, void *ctx);
/** Parses value (at most 127 characters) into the setter of item key of
 * section. Returns 1 when written or not an item the import writes, 0 when
 * the value is rejected or an argument is null (nothing written), or when its
 * store could not be written (vorn_store_status() says why; for
 * enable_daylight_saving_time, the time-zone files VORN_TZ_RULE_FILE and
 * VORN_TZ_TEXT_FILE are its store). */
int eeprom_import_write_data(const char *section, const char *key, char *value);

/* ---- time zone ----------------------------------------------------------- */

/** Standard-time offset of a time-zone city index (0..62), in minutes, positive
 * west of Greenwich as in a TZ text (index 46 gives -480, 36 gives -210);
 * 0 for an index of 63 or more. */
int parse_tz(unsigned int city_index);

/** @} */

#ifdef __cplusplus
}
#endif

#endif
