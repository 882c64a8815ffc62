// IPv4, IPv6 and MAC addresses: text to bytes and back.
//
// The parsers are lenient about what a field holds (atoi / strtol style) and
// strict only about the separators and, for IPv4, the octet range. Fields
// longer than the field buffer are refused.
#include "abi/export.h"
#include "util/text_field.h"
#include "vorncfg/util.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace vorn::util {
namespace {

// The low 8 bits of a base-16 strtol conversion; strtol saturates rather
// than overflowing, so a long field is still a defined value.
unsigned char hex_byte(const char *text)
{
    return static_cast<unsigned char>(static_cast<unsigned long>(strtol(text, nullptr, 16)) & 0xFFu);
}

bool octet_ok(int value) { return value >= 0 && value <= 255; }

// One group of an IPv6 text, split by its length: the last two of its first
// four characters are the low byte, what comes before them the high byte.
void store_group(unsigned char *result, int group, const char *field, size_t length)
{
    char high[3] = {};
    char low[3] = {};
    if (length > 4)
        length = 4;
    size_t high_len = length > 2 ? length - 2 : 0;
    memcpy(high, field, high_len);
    memcpy(low, field + high_len, length - high_len);
    result[2 * group] = hex_byte(high);
    result[2 * group + 1] = hex_byte(low);
}

} // namespace
} // namespace vorn::util

using namespace vorn::util;

// "1.2.3.4.5" reads as 1.2.3.4: the last octet is read like atoi from the
// rest of the text and stops at its '.'.
VORN_EXPORT int str_to_ip(uint32_t *result, const char *text)
{
    if (!result || !text)
        return 1;
    uint32_t ip = 0;
    const char *pos = text;
    for (int i = 0; i < 3; i++) {
        FieldBuffer field;
        size_t length = 0;
        if (split_field(pos, '.', field, &length) != Split::kSeparated)
            return 1;
        int octet = lenient_decimal(field);
        if (!octet_ok(octet))
            return 1;
        ip = ip << 8 | static_cast<uint32_t>(octet);
        pos += length + 1;
    }
    int octet = lenient_decimal(pos);
    if (!octet_ok(octet))
        return 1;
    *result = ip << 8 | static_cast<uint32_t>(octet);
    return 0;
}

VORN_EXPORT void ip_to_str(char *buf, uint32_t ip)
{
    if (!buf)
        return;
    snprintf(buf, 16, "%u.%u.%u.%u", static_cast<unsigned>(ip >> 24), static_cast<unsigned>(ip >> 16 & 0xFFu),
             static_cast<unsigned>(ip >> 8 & 0xFFu), static_cast<unsigned>(ip & 0xFFu));
}

// Eight groups, no "::" shorthand. The result is not cleared first: groups
// stored before a missing ':' stay stored.
VORN_EXPORT int str_to_ipv6(unsigned char *result, const char *text)
{
    if (!result || !text)
        return 1;
    const char *pos = text;
    for (int group = 0; group < 7; group++) {
        FieldBuffer field;
        size_t length = 0;
        if (split_field(pos, ':', field, &length) != Split::kSeparated)
            return 1;
        store_group(result, group, field, length);
        pos += length + 1;
    }
    store_group(result, 7, pos, strnlen(pos, 4));
    return 0;
}

VORN_EXPORT void ipv6_to_str(char *buf, const unsigned char *a)
{
    if (!buf || !a)
        return;
    snprintf(buf, 40, "%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X", a[0], a[1], a[2],
             a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15]);
}

// Digits are not validated ("0G" is 0, "1FF" stores 0xFF); only ':' separates.
VORN_EXPORT int str_to_mac(unsigned char *result, const char *text)
{
    if (!result || !text)
        return 1;
    const char *pos = text;
    for (int i = 0; i < 5; i++) {
        FieldBuffer field;
        size_t length = 0;
        if (split_field(pos, ':', field, &length) != Split::kSeparated)
            return 1;
        result[i] = hex_byte(field);
        pos += length + 1;
    }
    result[5] = hex_byte(pos);
    return 0;
}

VORN_EXPORT void mac_to_str(char *buf, const unsigned char *m)
{
    if (!buf || !m)
        return;
    snprintf(buf, 18, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
}

VORN_EXPORT int is_multicast_addr(const unsigned char *mac)
{
    return mac && mac[0] == 0x01 && mac[1] == 0x00 && mac[2] == 0x5E ? 1 : 0;
}
