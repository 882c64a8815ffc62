// Shared facts of the item rule tables and the address shape test.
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

// 1 when text has the shape of a dotted IPv4 address (7..15 characters, three
// dots), else 0 and logged.
int verify_ip(const char *text);

} // namespace vorn::config_text

#endif
