#include "util/text_field.h"

#include "abi/export.h"
#include "base/number_text.h"

#include <string.h>

namespace vorn::util {

namespace {

// Above every bound a caller checks (ports 2, octets 255), with room for one
// more digit without overflow.
constexpr int kSaturated = 100000;

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

Split split_field(const char *text, int sep, FieldBuffer &out, size_t *length)
{
    const char *end = strchr(text, sep);
    size_t n = end ? static_cast<size_t>(end - text) : strlen(text);
    if (n > VORN_FIELD_MAX) {
        out[0] = '\0';
        *length = 0;
        return Split::kTooLong;
    }
    memcpy(out, text, n);
    out[n] = '\0';
    *length = n;
    return end ? Split::kSeparated : Split::kLast;
}

int lenient_decimal(const char *text)
{
    while (is_blank(*text))
        text++;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int value = static_cast<int>(vorn::base::read_decimal(text, kSaturated));
    return negative ? -value : value;
}

} // namespace vorn::util

// The copy is bounded by the parsers' field buffer: a longer field is refused
// (empty out, -1) rather than written past the caller's buffer.
VORN_EXPORT int getnext(const char *text, int sep, char *out)
{
    if (!text || !out)
        return -1;
    vorn::util::FieldBuffer field;
    size_t n = 0;
    vorn::util::Split kind = vorn::util::split_field(text, sep, field, &n);
    memcpy(out, field, n + 1);
    return kind == vorn::util::Split::kSeparated ? static_cast<int>(n) + 1 : -1;
}
