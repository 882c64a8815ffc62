// The address-shape test and the dotted-address parser (verifyIP, str2inet)
// and the digit tests (isDigit, isxDigit), used by the validation and the import.
#include <vorncfg/config_text.h>

#include "abi/export.h"
#include "config_text/rule_table.h"
#include "base/log.h"
#include "base/number_text.h"

#include <arpa/inet.h>
#include <string.h>

using vorn::base::kLogDebugToStderr;
using vorn::base::kLogError;
using vorn::base::log_message;

namespace vorn::config_text {

// Only the shape: a text like "a.b.c.d" passes; the import's parsers decide
// what the numbers are.
int verify_ip(const char *text)
{
    if (text == nullptr)
        text = "";
    const size_t len = strlen(text);
    size_t dots = 0;
    for (const char *p = text; *p != '\0'; ++p)
        dots += *p == '.';
    if (len >= 7 && len <= 15 && dots == 3)
        return 1;
    vorn::base::log_message(vorn::base::kLogError, "verifyIP():: IP[%s] is invalid.\n", text);
    return 0;
}

} // namespace vorn::config_text

VORN_EXPORT int str2inet(const char *text, unsigned char *out)
{
    if (!vorn::config_text::verify_ip(text) || out == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "str2inet():: convert IP string to inet_addr FAILED!!\n");
        return 0;
    }
    // inet_addr's result is already in network order in memory: first octet first.
    const in_addr_t address = inet_addr(text);
    memcpy(out, &address, 4);
    vorn::base::log_message(vorn::base::kLogDebugToStderr, "str2inet():: %s = %u.%u.%u.%u\n", text, out[0], out[1], out[2], out[3]);
    return 1;
}

VORN_EXPORT int isDigit(const char *text)
{
    return text != nullptr && vorn::base::all_decimal_digits(text) ? 1 : 0;
}

VORN_EXPORT int isxDigit(const char *text)
{
    if (text == nullptr || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return 0;
    for (const char *p = text + 2; *p != '\0'; ++p)
        if (vorn::base::hex_digit_value(*p) < 0)
            return 0;
    return 1;
}
