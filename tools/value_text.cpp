#include "tools/value_text.h"

#include "base/number_text.h"
#include "base/value_text.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vorn::tool {

using store::Encoding;
using store::Index;
using store::Param;
using vorn::base::hex_digit_value;

namespace {

// Exactly two hex digits at s.
bool hex_pair(const char *s, uint8_t &out)
{
    int hi = vorn::base::hex_digit_value(s[0]);
    int lo = hi < 0 ? -1 : vorn::base::hex_digit_value(s[1]);
    if (lo < 0)
        return false;
    out = static_cast<uint8_t>(hi * 16 + lo);
    return true;
}

bool parse_mac(const char *s, uint8_t *out)
{
    for (int part = 0; part < 6; part++) {
        if (!hex_pair(s, out[part]))
            return false;
        s += 2;
        if (part < 5 && *s++ != ':')
            return false;
    }
    return *s == '\0';
}

// 2 x width hex digits, optionally with ':' between the bytes.
bool parse_hex_bytes(const char *s, size_t width, uint8_t *out)
{
    for (size_t i = 0; i < width; i++) {
        if (i > 0 && *s == ':')
            s++;
        if (!hex_pair(s, out[i]))
            return false;
        s += 2;
    }
    return *s == '\0';
}

std::string hex_of(const uint8_t *b, size_t n, const char *sep)
{
    std::string out;
    char two[3];
    for (size_t i = 0; i < n; i++) {
        if (i > 0)
            out += sep;
        snprintf(two, sizeof two, "%02x", b[i]);
        out += two;
    }
    return out;
}

size_t text_length(const Param &p, const Value &v)
{
    const void *nul = memchr(v.bytes, 0, p.width);
    return nul ? static_cast<size_t>(static_cast<const uint8_t *>(nul) - v.bytes) : p.width;
}

} // namespace

bool is_number(Encoding e)
{
    return e == Encoding::byte || e == Encoding::byte_ptr || e == Encoding::word || e == Encoding::dword ||
           e == Encoding::flag;
}

bool parse_value(const Param &p, const char *text, Value &v, std::string &why)
{
    memset(&v, 0, sizeof v);
    char buf[96];
    switch (p.encoding) {
    case Encoding::byte:
    case Encoding::byte_ptr:
    case Encoding::word:
    case Encoding::dword:
    case Encoding::flag:
        if (!vorn::base::read_number(text, number_max(p.encoding), v.number)) {
            snprintf(buf, sizeof buf, "a %s takes a number 0..%u", encoding_name(p.encoding),
                     number_max(p.encoding));
            why = buf;
            return false;
        }
        return true;
    case Encoding::ipv4:
        if (!vorn::base::read_ipv4(text, v.bytes)) {
            why = "an IPv4 address is four numbers 0..255 joined by dots, like 192.0.2.10";
            return false;
        }
        return true;
    case Encoding::mac:
        if (!parse_mac(text, v.bytes)) {
            why = "a MAC address is six two-digit hexadecimal bytes joined by colons, like 00:00:5e:00:53:01";
            return false;
        }
        return true;
    case Encoding::text: {
        size_t n = strlen(text);
        if (n > p.width) {
            snprintf(buf, sizeof buf, "the text has %zu characters; the field holds at most %u", n, p.width);
            why = buf;
            return false;
        }
        memcpy(v.bytes, text, n); // the rest stays NUL
        return true;
    }
    case Encoding::bytes:
        if (!parse_hex_bytes(text, p.width, v.bytes)) {
            snprintf(buf, sizeof buf, "the field takes exactly %u bytes as %u hexadecimal digits", p.width,
                     2u * p.width);
            why = buf;
            return false;
        }
        return true;
    }
    why = "unknown encoding";
    return false;
}

std::string format_value(const Param &p, const Value &v)
{
    char buf[32];
    switch (p.encoding) {
    case Encoding::ipv4:
        snprintf(buf, sizeof buf, "%u.%u.%u.%u", v.bytes[0], v.bytes[1], v.bytes[2], v.bytes[3]);
        return buf;
    case Encoding::mac: return hex_of(v.bytes, 6, ":");
    case Encoding::bytes: return hex_of(v.bytes, p.width, "");
    case Encoding::text: return printable_text(v.bytes, text_length(p, v));
    default: snprintf(buf, sizeof buf, "%u", v.number); return buf;
    }
}

std::string json_string(const std::string &s)
{
    std::string out = "\"";
    char buf[8];
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string format_json(const Param &p, const Value &v)
{
    if (is_number(p.encoding))
        return format_value(p, v);
    if (p.encoding == Encoding::text)
        return json_string(std::string(reinterpret_cast<const char *>(v.bytes), text_length(p, v)));
    return json_string(format_value(p, v));
}

std::string json_hex(const Param &p, const Value &v)
{
    return p.encoding == Encoding::text ? hex_of(v.bytes, p.width, "") : std::string();
}

const char *encoding_name(Encoding e)
{
    switch (e) {
    case Encoding::byte: return "byte";
    case Encoding::byte_ptr: return "byte";
    case Encoding::word: return "word";
    case Encoding::dword: return "dword";
    case Encoding::flag: return "flag";
    case Encoding::ipv4: return "ipv4";
    case Encoding::mac: return "mac";
    case Encoding::text: return "text";
    case Encoding::bytes: return "bytes";
    }
    return "?";
}

const char *index_name(Index k)
{
    switch (k) {
    case Index::none: return "-";
    case Index::lan: return "lan";
    case Index::entry: return "entry";
    case Index::stp_port: return "stp_port";
    case Index::com_port: return "port";
    case Index::port_group: return "port,group";
    case Index::mail_event: return "event";
    case Index::trap_event: return "event";
    case Index::mail_index: return "index";
    }
    return "?";
}

std::string index_text(Index k)
{
    if (k == Index::none)
        return "";
    store::IndexRange r = shown_range(k);
    std::string out = std::to_string(r.first) + ".." + std::to_string(r.last);
    if (k == Index::port_group)
        out += ", " + std::to_string(store::kGroupRange.first) + ".." + std::to_string(store::kGroupRange.last);
    return out;
}

store::IndexRange shown_range(Index k)
{
    store::IndexRange r = store::index_range(k);
    if (k == Index::lan)
        return {r.first + 1, r.last + 1};
    return r;
}

unsigned shown_index(Index k, unsigned stored) { return k == Index::lan ? stored + 1 : stored; }

std::string printable_text(const uint8_t *bytes, size_t n)
{
    std::string out;
    char buf[8];
    for (size_t i = 0; i < n; i++) {
        uint8_t c = bytes[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace vorn::tool
