// Each stored parameter beside the item of the configuration text that
// carries it: its words or form and its rule, by the library's own tables.
#ifndef VORNCFG_TOOLS_PARAM_RULES_H
#define VORNCFG_TOOLS_PARAM_RULES_H

#include "config_text/item_access.h"
#include "store/param_table.h"

#include <vorncfg/config_text.h>

#include <stdint.h>

namespace vorn::tool {

struct ParamText {
    const char *name;    // the parameter's row name
    const char *section; // the file's section ("COM" and "+COM" take the port number), or null
    const char *key;     // the item's key; %u takes the STP port or the UDP group
    const char *meaning; // a few words for list
};

// nullptr for a name without a row.
const ParamText *param_text(const char *name);

// The file's item of one value of p: its data_list row (null when none) and
// its import form (null when the import has none), and how the file's
// number relates to the stored one (file = stored + offset).
struct ValueRule {
    const ItemRule *rule;
    const config_text::ItemAccess *item;
    unsigned offset;
};
ValueRule value_rule(const store::Param &p, unsigned index, unsigned group);

// The rule's min..max in stored numbers; false when the row has no range.
bool rule_range(const ValueRule &r, uint32_t &min, uint32_t &max);
// The words of the value, when the file writes it as one of them.
const config_text::Enumeration *value_words(const ValueRule &r);
// Whether the file writes the value as a hexadecimal byte, "0x11".
bool value_hex_byte(const ValueRule &r);

} // namespace vorn::tool

#endif
