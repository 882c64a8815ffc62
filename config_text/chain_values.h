// The values of a loaded chain by rule row, each looked up at most once: the
// predecessor checks of an import, a comparison or a validation pass ask the
// same few rows for every item, and a lookup walks a whole section. The first
// row asked of a section has the section's items indexed in one pass, so each
// section is looked up and walked once, not once per row.
#ifndef VORN_CONFIG_TEXT_CHAIN_VALUES_H
#define VORN_CONFIG_TEXT_CHAIN_VALUES_H

#include <vorncfg/config_text.h>

#include "config_text/rule_table.h"

#include <stddef.h>

namespace vorn::config_text {

class ChainValues {
public:
    // The values as findValue finds them: the first section of a row's name,
    // its first item of the row's key.
    explicit ChainValues(Section *chain) : chain_(chain) {}
    // The values as the import reads them, from the section `from` on: where
    // a section name and key repeat, the last in the file, which is also the
    // one the import's writes leave stored.
    ChainValues(Section *chain, Section *from) : chain_(chain), from_(from) {}
    // The item of data_list row `row`, or null when the chain has none; the
    // lookup logs as findValue does, the first time only.
    Item *item(size_t row);

private:
    // Answers every row of the section that the section's items name.
    void index_section(size_t row, Section *s);

    Section *chain_;
    Section *from_ = nullptr; // not null: the last from here on
    Section *indexed_ = nullptr; // the section indexed last
    bool looked_[kRuleRowsFilled] = {};
    Item *items_[kRuleRowsFilled] = {};
};

// chkItemEnable against the chain behind `values`.
int check_enable(ChainValues &values, const char *pred, const char *enable);

} // namespace vorn::config_text

#endif
