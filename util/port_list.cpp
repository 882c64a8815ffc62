// Port lists and VLAN lists: text to masks and back.
#include "abi/export.h"
#include "base/number_text.h"
#include "util/text_field.h"
#include "vorncfg/ring_stp.h"
#include "vorncfg/util.h"

#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace vorn::util {
namespace {

constexpr unsigned kPortLimit = 2;
constexpr unsigned kVlanLimit = 4096;
constexpr size_t kVlanWords = 128;
static_assert(kVlanWords * 32 == kVlanLimit, "");

// The value of the digits [begin, end), saturated at cap + 1 (cap is a port
// or VLAN limit, so the value fits).
unsigned digits_value(const char *begin, const char *end, unsigned cap)
{
    return static_cast<unsigned>(vorn::base::decimal_value(begin, end, cap));
}

// The scanner behind str_to_mask and str_to_vlan_mask. set_bit(i) sets bit
// i of the caller's mask. Returns the count of bits set (repeats counted,
// saturated at INT_MAX), or -1 on any error.
template <typename SetBit>
long long scan_list(const char *text, unsigned limit, SetBit set_bit)
{
    char prev_sep = 0;
    unsigned prev_index = 0;
    unsigned number = 0;
    long long count = 0;
    auto add = [&](unsigned index) {
        set_bit(index);
        if (count < INT_MAX)
            count++;
    };
    for (const char *p = text;; ++p) {
        char c = *p;
        if (vorn::base::is_decimal_digit(c)) {
            number = static_cast<unsigned>(vorn::base::add_digit(number, static_cast<unsigned>(c - '0'), 10, limit));
            continue;
        }
        if (c != ',' && c != '-' && c != '\0')
            return -1;
        if (c == '-' && prev_sep == '-')
            return -1;
        // An empty number (empty item, missing range end) is 0: index -1.
        if (number == 0 || number > limit)
            return -1;
        unsigned index = number - 1;
        if (c != '-' && prev_sep == '-') {
            // A descending range runs zero times: only its start is set.
            for (unsigned i = prev_index + 1; i <= index; i++)
                add(i);
        } else {
            add(index);
        }
        if (c == '\0')
            return count;
        prev_sep = c;
        prev_index = index;
        number = 0;
    }
}

// One token of str_to_logic_mask, already cut at its comma and not empty.
bool logic_token(const char *token, LPortMask *mask)
{
    const char *end = token + strlen(token);
    if (vorn::base::is_decimal_digit(token[0])) {
        const char *dash = strchr(token, '-');
        if (!dash) {
            if (!vorn::base::all_decimal_digits(token, end))
                return false;
            unsigned n = digits_value(token, end, kPortLimit);
            if (n > kPortLimit)
                return false;
            if (n > 0)
                U_LPortMaskSetPort(mask, static_cast<uint8_t>(n - 1));
            return true;
        }
        if (!vorn::base::all_decimal_digits(token, dash) || dash + 1 == end || !vorn::base::all_decimal_digits(dash + 1, end))
            return false;
        unsigned a = digits_value(token, dash, kPortLimit);
        unsigned b = digits_value(dash + 1, end, kPortLimit);
        if (a > kPortLimit || b > kPortLimit)
            return false;
        if (a == 0 || b == 0)
            return true;
        unsigned lo = a < b ? a : b, hi = a < b ? b : a;
        for (unsigned n = lo; n <= hi; n++)
            U_LPortMaskSetPort(mask, static_cast<uint8_t>(n - 1));
        return true;
    }
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (end - token < 3 || lower(token[0]) != 't' || lower(token[1]) != 'r' || lower(token[2]) != 'k')
        return false;
    // This switch has no trunks: a single trunk never exists, and only the
    // empty range 0-0 is accepted (it names nothing).
    const char *num = token + 3;
    const char *dash = strchr(num, '-');
    if (!dash || dash == num || dash + 1 == end || !vorn::base::all_decimal_digits(num, dash) || !vorn::base::all_decimal_digits(dash + 1, end))
        return false;
    return digits_value(num, dash, 0) == 0 && digits_value(dash + 1, end, 0) == 0;
}

// Appends "n" or ",n" plus a mark to the text being built.
class ListWriter {
public:
    explicit ListWriter(char *buf) : pos_(buf) { *pos_ = '\0'; }
    void add(unsigned number, const char *mark = "")
    {
        if (!first_)
            *pos_++ = ',';
        first_ = false;
        char digits[10];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number);
        while (n)
            *pos_++ = digits[--n];
        while (*mark)
            *pos_++ = *mark++;
        *pos_ = '\0';
    }

private:
    char *pos_;
    bool first_ = true;
};

} // namespace
} // namespace vorn::util

using namespace vorn::util;

VORN_EXPORT int str_to_mask(const char *text, uint32_t *word)
{
    if (!word)
        return 0;
    *word = 0;
    if (!text)
        return 0;
    long long count = scan_list(text, kPortLimit, [word](unsigned i) { *word |= 1u << i; });
    if (count <= 0) {
        *word = 0;
        return 0;
    }
    return static_cast<int>(count);
}

VORN_EXPORT int str_to_vlan_mask(const char *text, uint32_t mask[128])
{
    if (!mask)
        return 0;
    memset(mask, 0, kVlanWords * sizeof mask[0]);
    if (!text)
        return 0;
    long long count = scan_list(text, kVlanLimit, [mask](unsigned i) { mask[i / 32] |= 1u << (i % 32); });
    if (count <= 0) {
        memset(mask, 0, kVlanWords * sizeof mask[0]);
        return 0;
    }
    return static_cast<int>(count);
}

// Each field is read like atoi ("2x" is port 2, an empty field is 0 and so
// refused); a trailing comma ends the list.
VORN_EXPORT int comma_to_mask(const char *text, uint32_t *word)
{
    if (!word)
        return 0;
    *word = 0;
    if (!text)
        return 0;
    int count = 0;
    const char *pos = text;
    for (;;) {
        FieldBuffer field;
        size_t length = 0;
        Split kind = split_field(pos, ',', field, &length);
        if (kind == Split::kTooLong)
            break;
        if (kind == Split::kLast && length == 0)
            return count;
        int index = lenient_decimal(field) - 1;
        if (index < 0 || index >= static_cast<int>(kPortLimit))
            break;
        *word |= 1u << index;
        count++;
        if (kind == Split::kLast)
            return count;
        pos += length + 1;
    }
    *word = 0;
    return 0;
}

VORN_EXPORT int str_to_logic_mask(char *text, LPortMask *mask)
{
    if (!mask)
        return 0;
    U_LPortMaskClrAll(mask);
    if (!text)
        return 0;
    for (char *token = text;;) {
        char *comma = strchr(token, ',');
        if (comma)
            *comma = '\0';
        if (*token && !logic_token(token, mask)) {
            U_LPortMaskClrAll(mask);
            return 0;
        }
        if (!comma)
            return 1;
        token = comma + 1;
    }
}

VORN_EXPORT void mask_to_comma(char *buf, uint32_t word)
{
    if (!buf)
        return;
    ListWriter out(buf);
    for (unsigned i = 0; i < kPortLimit; i++)
        if (word >> i & 1u)
            out.add(i + 1);
}

VORN_EXPORT void lmask_to_comma(char *buf, const LPortMask *mask)
{
    if (!buf)
        return;
    ListWriter out(buf);
    for (unsigned i = 0; i < kPortLimit; i++)
        if (U_LPortMaskGetPort(mask, static_cast<uint8_t>(i)))
            out.add(i + 1);
}

VORN_EXPORT void pmask_to_comma(char *buf, const PPortMask *mask)
{
    if (!buf)
        return;
    ListWriter out(buf);
    for (unsigned i = 0; i < kPortLimit; i++)
        if (U_PPortMaskGetPort(mask, static_cast<uint8_t>(i)))
            out.add(i + 1);
}

// A port in both masks is shown once, as static.
VORN_EXPORT void stmask_dymask_to_comma(char *buf, const LPortMask *st, const LPortMask *dy)
{
    if (!buf)
        return;
    LPortMask dynamic_only;
    U_LPortMaskXor(&dynamic_only, st, dy);
    ListWriter out(buf);
    for (unsigned i = 0; i < kPortLimit; i++) {
        if (U_LPortMaskGetPort(st, static_cast<uint8_t>(i)))
            out.add(i + 1, "(S)");
        else if (U_LPortMaskGetPort(&dynamic_only, static_cast<uint8_t>(i)))
            out.add(i + 1, "(D)");
    }
}
