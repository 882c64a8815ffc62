/* Configuration text file: the section/item chain that holds a sectioned
 * key=value text in memory, its writer and its reader.
 *
 * A chain of sections has no head object: any of its sections is a handle to
 * the whole chain, and operations that need the start rewind to the first
 * section. Every record is allocated by createSection or createItem and
 * belongs to the caller once linked into a chain; freeSectionChain releases a
 * whole chain. Section names and keys are compared exactly. Failures are
 * logged on standard error ("error: " prefix) and returned as null or 0. */
#ifndef VORNCFG_CONFIG_TEXT_H
#define VORNCFG_CONFIG_TEXT_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Item Item;
typedef struct Section Section;

/* One key=value line of a section. */
struct Item {
    char key[64];    /* NUL-terminated, at most 63 characters */
    char value[128]; /* NUL-terminated, at most 127 characters */
    Item *prev;      /* preceding item of the section, null for the first */
    Item *next;      /* following item, null for the last */
};

/* One [name] block of the file. */
struct Section {
    char name[64]; /* NUL-terminated, at most 63 characters */
    Item *items;   /* first item of the section, null when it has none */
    Section *prev; /* preceding section, null for the first */
    Section *next; /* following section, null for the last */
};

/* ---- building ----------------------------------------------------------- */

/* New section named name (cut to 63 characters) holding the item chain of
 * items (any item of it, or null), linked behind prev (the last section of its
 * chain, or null). Returns the section, or null when memory is exhausted. */
Section *createSection(const char *name, Item *items, Section *prev);
/* New item key=value (key cut to 63, value to 127 characters; null value gives
 * an empty value) linked behind prev (or null). Null when memory is exhausted. */
Item *createItem(const char *key, const char *value, Item *prev);
/* Appends item behind the last item of sect. Returns 1, or 0 for a null sect. */
int addItem(Section *sect, Item *item);
/* Links the chain of b behind the last section of the chain of a. Returns the
 * first section of the joined chain (null when both are null). */
Section *mergeSection(Section *a, Section *b);
/* Releases every section of the chain that sect belongs to (any section of it)
 * and every item of those sections. Null does nothing. */
void freeSectionChain(Section *sect);

/* ---- searching ---------------------------------------------------------- */

/* First section of the chain of sect; null (logged) for null. */
Section *rewindSection(Section *sect);
/* First item of the chain of item; null (logged) for null. */
Item *rewindItem(Item *item);
/* sect itself when it carries name, else the first section of its chain that
 * does; null (logged) when there is none. */
Section *findSection(Section *sect, const char *name);
/* First item of sect with the key; null (logged) when there is none. */
Item *findItemlist(Section *sect, const char *key);
/* Copies the value of the first item with the key in the chain of items into
 * out (at least 128 characters). Returns 1, or 0 (out untouched). */
int findValueByItemList(Item *items, const char *key, char *out);
/* Clears out, then copies the value of sect's first item with the key into it
 * (at least 128 characters). Returns 1, or 0 (out left empty). */
int findValueBySect(Section *sect, const char *key, char *out);
/* Clears out, then copies the value of key in the first section named section
 * (at least 128 characters). Returns 1, or 0 (logged when no such section). */
int findValue(Section *sect, const char *section, const char *key, char *out);
/* Logs the whole chain as text at info/debug level (nothing is shown by the
 * library's fixed log filter); logs an error for a null chain. */
void showAllValue(Section *sect);

/* ---- the text file ------------------------------------------------------ */

/* Writes the chain as "[name]" lines, "key=value" lines and one empty line
 * after each section, creating or truncating path. Returns the byte length of
 * the last section or item line written, or 0 on failure (logged). */
int saveToFile(Section *sect, const char *path);
/* Reads path into a new chain. Returns the last section read (a handle to the
 * chain), or null when none was read or the file cannot be opened (logged). A
 * malformed line, or a section name, key or value too long for its field, stops
 * the reading (logged): what was read before it is returned. */
Section *loadFromFile(const char *path);

#ifdef __cplusplus
}
#endif

#endif
