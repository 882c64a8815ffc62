// Rule lookup, the enable decision along predecessor chains, and the
// validation pass over a loaded chain.
#include <vorncfg/config_text.h>

#include "abi/export.h"
#include "config_text/chain_values.h"
#include "config_text/rule_table.h"
#include "config_text/rule_value.h"
#include "config_text/text_copy.h"
#include "base/log.h"
#include "base/number_text.h"

#include <string.h>
#include <strings.h>

using vorn::config_text::ChainValues;
using vorn::config_text::copy_text;
using vorn::config_text::kRuleRows;
using vorn::config_text::kRuleRowsFilled;
using vorn::config_text::rule_failure;
using vorn::config_text::RuleFailure;
using vorn::config_text::verify_ip;
using vorn::base::kLogDebugToStderr;
using vorn::base::kLogError;
using vorn::base::kLogInfoToStderr;
using vorn::base::log_message;

namespace {

// Above every bound of the table, and far from overflow.
constexpr long long kSaturated = 1000000000000LL;

// Value of the leading decimal digits of text (0 for none), saturated so that
// an over-long number stays above every range instead of wrapping into one.
long long leading_number(const char *text)
{
    return static_cast<long long>(vorn::base::read_decimal(text, kSaturated - 1));
}

// The value of row's item in the chain, copied whole (as large as any stored
// value, so a long value is never cut to a prefix that might equal an
// enable text). False when the chain has no such item.
bool row_value(ChainValues &values, size_t row, char (&value)[sizeof(Item{}.value)])
{
    const Item *item = values.item(row);
    if (item == nullptr)
        return false;
    copy_text(value, sizeof value, item->value);
    return true;
}

} // namespace

namespace vorn::config_text {

// The rows around `row` of the same section (the table keeps a section's rows
// together and names each key of a section once), each given the first of
// s's items of its key, as findItemlist finds it. A row of no item here is
// left to be looked up, so that its lookup logs as it always has.
void ChainValues::index_section(size_t row, Section *s)
{
    if (s == indexed_)
        return;
    indexed_ = s;
    const char *name = data_list[row].section;
    size_t first = row, end = row + 1;
    while (first > 0 && strcmp(data_list[first - 1].section, name) == 0)
        first--;
    while (end < kRuleRowsFilled && strcmp(data_list[end].section, name) == 0)
        end++;
    bool claimed[kRuleRowsFilled] = {}; // rows given an item by this pass
    size_t next = first;                   // an exported file's items follow the rows
    for (Item *item = s->items; item != nullptr; item = item->next) {
        size_t at = next < end && strcmp(data_list[next].item, item->key) == 0 ? next : end;
        for (size_t r = first; at == end && r < end; r++)
            if (strcmp(data_list[r].item, item->key) == 0)
                at = r;
        if (at == end || claimed[at])
            continue;
        claimed[at] = true;
        next = at + 1;
        if (!looked_[at]) {
            looked_[at] = true;
            items_[at] = item;
        }
    }
}

Item *ChainValues::item(size_t row)
{
    if (row >= kRuleRowsFilled)
        return nullptr;
    if (!looked_[row]) {
        if (from_ != nullptr) {
            looked_[row] = true;
            const ItemRule &r = data_list[row];
            // One pass over the sections; only those of the row's name are
            // read item by item.
            bool found = false;
            for (Section *s = from_; s != nullptr; s = s->next) {
                if (strcmp(s->name, r.section) != 0)
                    continue;
                found = true;
                for (Item *i = s->items; i != nullptr; i = i->next)
                    if (strcmp(i->key, r.item) == 0)
                        items_[row] = i;
            }
            if (!found)
                vorn::base::log_message(vorn::base::kLogError, "findValue():: section[%s] not found.\n", r.section);
            return items_[row];
        }
        Section *s = findSection(rewindSection(chain_), data_list[row].section);
        if (s == nullptr)
            vorn::base::log_message(vorn::base::kLogError, "findValue():: section[%s] not found.\n", data_list[row].section);
        if (s != nullptr)
            index_section(row, s);
        if (!looked_[row]) {
            looked_[row] = true;
            items_[row] = s != nullptr ? findItemlist(s, data_list[row].item) : nullptr;
        }
    }
    return items_[row];
}

int check_enable(ChainValues &values, const char *pred, const char *enable)
{
    if (!isDigit(pred)) {
        vorn::base::log_message(vorn::base::kLogError, "chkItemEnable():: precedessor number[%s] is not digit!!\n",
                    pred != nullptr ? pred : "");
        return -1;
    }
    const long long n = leading_number(pred);
    if (n == 0)
        return 1;
    // Only a filled row can be a predecessor; a larger number would read
    // past them.
    if (n > static_cast<long long>(kRuleRowsFilled)) {
        vorn::base::log_message(vorn::base::kLogError, "chkItemEnable():: precedessor number[%s] is invalid!!\n", pred);
        return -1;
    }
    const ItemRule &row = data_list[n - 1];
    if (strcmp(row.id, pred) != 0) {
        vorn::base::log_message(vorn::base::kLogError, "chkItemEnable():: data id[%s] and precedessor[%s] are not match!!\n",
                    row.id, pred);
        return -1;
    }
    char value[sizeof(Item{}.value)] = {};
    if (!row_value(values, static_cast<size_t>(n - 1), value)) {
        vorn::base::log_message(vorn::base::kLogError, "chkItemEnable():: value not found [%s][%s]!!\n", row.section, row.item);
        return -1;
    }
    if (strcasecmp(value, enable != nullptr ? enable : "") != 0)
        return 0;
    if (leading_number(row.pred) != 0) {
        const int up = check_enable(values, row.pred, row.enable);
        if (up != 1)
            return up;
    }
    return 1;
}

} // namespace vorn::config_text

VORN_EXPORT int findItemIndex(const char *section, const char *item)
{
    vorn::config_text::ensure_rule_tables();
    if (section == nullptr || item == nullptr)
        return -1;
    for (size_t i = 0; i < kRuleRows && data_list[i].id != nullptr; ++i)
        if (strcmp(data_list[i].section, section) == 0 && strcmp(data_list[i].item, item) == 0)
            return static_cast<int>(i);
    return -1;
}

VORN_EXPORT int chkItemEnable(Section *sect, const char *pred, const char *enable)
{
    vorn::config_text::ensure_rule_tables();
    ChainValues values(sect);
    return vorn::config_text::check_enable(values, pred, enable);
}

VORN_EXPORT Item *verifyData(Section *sect)
{
    vorn::config_text::ensure_rule_tables();
    Item *result = nullptr;
    ChainValues values(sect);
    for (size_t i = 0; i < kRuleRows && data_list[i].id != nullptr; ++i) {
        const ItemRule &row = data_list[i];
        vorn::base::log_message(vorn::base::kLogDebugToStderr, "verifyData():: check [%s][%s]\n", row.section, row.item);
        char value[sizeof(Item{}.value)] = {};
        if (!row_value(values, i, value)) {
            result = createItem(row.item, "item not found", nullptr);
            break;
        }
        if (leading_number(row.pred) > 0) {
            const int enabled = vorn::config_text::check_enable(values, row.pred, row.enable);
            if (enabled == 0) {
                vorn::base::log_message(vorn::base::kLogDebugToStderr, "verifyData():: [%s][%s] is disabled.\n", row.section, row.item);
                continue;
            }
            if (enabled < 0) {
                result = values.item(i);
                break;
            }
        }
        // An address failure stops the pass; a form or range failure is noted
        // and the pass goes on.
        const RuleFailure failure = rule_failure(row, value);
        if (failure == RuleFailure::address) {
            verify_ip(value); // logs the address reader's refusal
            vorn::base::log_message(vorn::base::kLogError, "verifyData():: the IP(%s) is invalid.\n", value);
            result = values.item(i);
            break;
        }
        if (failure == RuleFailure::hex)
            vorn::base::log_message(vorn::base::kLogError, "verifyData():: the data must be 0x12AB format.\n");
        if (failure == RuleFailure::range)
            vorn::base::log_message(vorn::base::kLogError, "verifyData():: the data must be %s - %s\n", row.min, row.max);
        if (failure != RuleFailure::none)
            result = values.item(i);
    }
    vorn::base::log_message(vorn::base::kLogInfoToStderr, "verifyData():: Verified %s.\n", result == nullptr ? "OK" : "FAIL!!");
    return result;
}
