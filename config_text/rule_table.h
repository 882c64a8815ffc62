// Shared facts of the item rule tables and the address test.
#ifndef VORN_CONFIG_TEXT_RULE_TABLE_H
#define VORN_CONFIG_TEXT_RULE_TABLE_H

#include <stddef.h>

namespace vorn::config_text {

constexpr size_t kRuleRows = 1315;      // room in data_list; walks never take more
constexpr size_t kRuleRowsFilled = 1310; // ids 1..1310; the rest are null rows

// Fills data_list and data_list_reserve (once; the library's constructor
// does it at load). Every exported function that reads them calls it first,
// so a caller that runs before the constructor finds them filled too.
void ensure_rule_tables();

// 1 when text is an IPv4 address as base/value_text.h reads one (its four
// bytes into out, first number first, when out is not null), else 0 and
// logged.
int verify_ip(const char *text, unsigned char out[4] = nullptr);

} // namespace vorn::config_text

#endif
