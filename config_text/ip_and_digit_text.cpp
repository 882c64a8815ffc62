// The address test and the dotted-address parser (verifyIP, str2inet) and the
// digit tests (isDigit, isxDigit), used by the validation and the import.
#include <vorncfg/config_text.h>

#include "abi/export.h"
#include "config_text/rule_table.h"
#include "base/log.h"
#include "base/number_text.h"
#include "base/value_text.h"

#include <string.h>

using vorn::base::kLogDebugToStderr;
using vorn::base::kLogError;
using vorn::base::log_message;

namespace vorn::config_text {

// The address reader of every path: what passes here is what the import
// stores and what the tool's set takes.
int verify_ip(const char *text, unsigned char out[4])
{
    if (text == nullptr)
        text = "";
    uint8_t address[4] = {};
    if (vorn::base::read_ipv4(text, address)) {
        if (out != nullptr)
            memcpy(out, address, 4);
        return 1;
    }
    vorn::base::log_message(vorn::base::kLogError, "verifyIP():: IP[%s] is invalid.\n", text);
    return 0;
}

} // namespace vorn::config_text

VORN_EXPORT int str2inet(const char *text, unsigned char *out)
{
    // A text that is no address fails as one of no address shape does: it
    // never becomes the all-ones address.
    if (!vorn::config_text::verify_ip(text, out) || out == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "str2inet():: convert IP string to inet_addr FAILED!!\n");
        return 0;
    }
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
