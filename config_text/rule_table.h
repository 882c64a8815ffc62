// Shared facts of the item rule tables and the address shape test.
#ifndef VORN_CONFIG_TEXT_RULE_TABLE_H
#define VORN_CONFIG_TEXT_RULE_TABLE_H

#include <stddef.h>

namespace vorn::config_text {

constexpr size_t kRuleRows = 1315;      // room in data_list; walks never take more
constexpr size_t kRuleRowsFilled = 1310; // ids 1..1310; the rest are null rows

// 1 when text has the shape of a dotted IPv4 address (7..15 characters, three
// dots), else 0 and logged.
int verify_ip(const char *text);

} // namespace vorn::config_text

#endif
