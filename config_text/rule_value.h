// How one value fares against the rule of its data_list row: the checks the
// validation pass makes and import --check makes, in one place. It logs
// nothing, so the tool links it as it is.
#ifndef VORN_CONFIG_TEXT_RULE_VALUE_H
#define VORN_CONFIG_TEXT_RULE_VALUE_H

#include <vorncfg/config_text.h>

#include <stdint.h>

namespace vorn::config_text {

enum class RuleFailure : uint8_t {
    none,
    address, // an address row whose value is no IPv4 address (empty included)
    hex,     // a "0x12AB" row whose value has another form
    range,   // a range row whose value is not a number within min..max
};

// The row's rule applied to value; an enabling predecessor is the caller's
// to decide. A range row passes the empty value.
RuleFailure rule_failure(const ItemRule &row, const char *value);

// The min..max of a range row; false when the row has no range (its max is
// not a number above 0).
bool rule_range(const ItemRule &row, uint32_t &min, uint32_t &max);

} // namespace vorn::config_text

#endif
