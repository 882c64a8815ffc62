#include "config_text/rule_value.h"

#include "base/number_text.h"
#include "base/value_text.h"

namespace vorn::config_text {
namespace {

// A bound of the table: its digits, saturated above every 32-bit number so
// that an over-long bound never wraps into range.
uint64_t bound(const char *text)
{
    return vorn::base::read_decimal(text, UINT32_MAX);
}

} // namespace

bool rule_range(const ItemRule &row, uint32_t &min, uint32_t &max)
{
    if (!vorn::base::all_decimal_digits(row.max))
        return false;
    uint64_t hi = bound(row.max);
    if (hi == 0 || hi > UINT32_MAX)
        return false;
    uint64_t lo = vorn::base::all_decimal_digits(row.min) ? bound(row.min) : 0;
    min = lo > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(lo);
    max = static_cast<uint32_t>(hi);
    return true;
}

RuleFailure rule_failure(const ItemRule &row, const char *value)
{
    if (value == nullptr)
        value = "";
    if (row.isip[0] == '1') {
        uint8_t address[4];
        return vorn::base::read_ipv4(value, address) ? RuleFailure::none : RuleFailure::address;
    }
    if (row.max[0] == 'x')
        return isxDigit(value) ? RuleFailure::none : RuleFailure::hex;
    uint32_t min = 0, max = 0;
    if (!rule_range(row, min, max) || value[0] == '\0')
        return RuleFailure::none;
    uint32_t v = 0;
    return vorn::base::read_number(value, max, v) && v >= min ? RuleFailure::none : RuleFailure::range;
}

} // namespace vorn::config_text
