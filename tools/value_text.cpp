#include "tools/value_text.h"

#include "base/value_text.h"

#include <stdio.h>
#include <string.h>

namespace vorn::tool {

namespace {

uint32_t number_max(const Param &p)
{
    switch (p.d.encoding) {
    case VORN_PARAM_ENC_BYTE: return 0xFF;
    case VORN_PARAM_ENC_WORD: return 0xFFFF;
    case VORN_PARAM_ENC_FLAG: return 1;
    default: return 0xFFFFFFFFu;
    }
}

std::string words_text(const Param &p)
{
    std::string out;
    for (unsigned i = 0; i < p.d.word_count; i++)
        out += (i ? ", " : "") + std::string(vorn_param_word(p.handle, i));
    return out + (p.d.word_or_number ? ", or a number" : "");
}

std::string range_text(uint32_t min, uint32_t max) { return std::to_string(min) + ".." + std::to_string(max); }

// A number parameter's range, with its step when it has one.
std::string number_text(const Param &p)
{
    return range_text(p.d.min, p.d.max) + (p.d.step > 1 ? " in steps of " + std::to_string(p.d.step) : "");
}

// Whether get and set go by the stored number rather than the text.
bool by_number(const Param &p, bool raw) { return raw && is_number(p); }

} // namespace

bool find_param(const char *name, Param &out)
{
    out.handle = vorn_param_find(name);
    return out.handle != nullptr && vorn_param_describe(out.handle, &out.d) == 0;
}

Param param_at(unsigned i)
{
    Param p{vorn_param_at(i), {}};
    vorn_param_describe(p.handle, &p.d);
    return p;
}

bool is_number(const Param &p)
{
    return p.d.encoding == VORN_PARAM_ENC_BYTE || p.d.encoding == VORN_PARAM_ENC_WORD ||
           p.d.encoding == VORN_PARAM_ENC_DWORD || p.d.encoding == VORN_PARAM_ENC_FLAG;
}

int read_setting(const Param &p, const Indexes &idx, bool raw, std::string &text, bool &no_word)
{
    no_word = false;
    if (by_number(p, raw)) {
        uint32_t n = 0;
        int rc = vorn_param_get_number(p.handle, idx.at[0], idx.at[1], &n);
        text = std::to_string(n);
        return rc;
    }
    char buf[VORN_PARAM_TEXT_MAX];
    int rc = vorn_param_get_text(p.handle, idx.at[0], idx.at[1], buf, sizeof buf);
    if (rc > 0)
        return rc;
    no_word = rc == VORN_PARAM_ESTORED && p.d.kind == VORN_PARAM_WORD;
    text = p.d.kind == VORN_PARAM_TEXT ? printable_text(reinterpret_cast<const uint8_t *>(buf), strlen(buf)) : buf;
    return 0;
}

int read_json(const Param &p, const Indexes &idx, bool raw, std::string &json)
{
    bool no_word = false;
    if (p.d.kind == VORN_PARAM_TEXT && !by_number(p, raw)) {
        char buf[VORN_PARAM_TEXT_MAX];
        int rc = vorn_param_get_text(p.handle, idx.at[0], idx.at[1], buf, sizeof buf);
        if (rc > 0)
            return rc;
        json = json_string(buf);
        return 0;
    }
    std::string text;
    if (int rc = read_setting(p, idx, raw, text, no_word))
        return rc;
    bool number = is_number(p) && (by_number(p, raw) || no_word || p.d.kind == VORN_PARAM_NUMBER);
    json = number ? text : json_string(text);
    return 0;
}

bool check_setting(const Param &p, const Indexes &idx, const char *text, bool raw, std::string &why)
{
    char buf[96];
    uint32_t n = 0;
    if (by_number(p, raw) ? base::read_number(text, number_max(p), n)
                          : vorn_param_check_text(p.handle, idx.at[0], idx.at[1], text) == 0)
        return true;
    if (by_number(p, raw)) {
        why = "a " + std::string(encoding_name(p)) + " takes a number " + range_text(0, number_max(p));
        return false;
    }
    switch (p.d.kind) {
    case VORN_PARAM_WORD: why = "one of " + words_text(p); break;
    case VORN_PARAM_HEX_BYTE: why = "a hexadecimal byte 0x00..0xff"; break;
    case VORN_PARAM_NUMBER:
        why = "a number " + number_text(p);
        if (p.d.min == 0 && p.d.max == number_max(p))
            why = "a " + std::string(encoding_name(p)) + " takes " + why;
        break;
    case VORN_PARAM_IPV4:
        why = p.d.address == VORN_PARAM_ADDRESS_NETMASK ? "a netmask is ones, then zeros, like 255.255.255.0"
              : p.d.address == VORN_PARAM_ADDRESS_HOST
                  ? "one host's IPv4 address, four numbers 0..255 joined by dots, like 192.0.2.10 (not 0.0.0.0 "
                    "or 255.255.255.255)"
                  : "an IPv4 address is four numbers 0..255 joined by dots, like 192.0.2.10";
        break;
    case VORN_PARAM_MAC:
        why = "a MAC address is six two-digit hexadecimal bytes joined by colons, like 00:00:5e:00:53:01";
        break;
    case VORN_PARAM_TEXT:
        if (strlen(text) > p.d.width)
            snprintf(buf, sizeof buf, "the text has %zu characters; the field holds at most %u", strlen(text),
                     p.d.width);
        else
            snprintf(buf, sizeof buf, "printable characters only (at most %u)", p.d.width);
        why = buf;
        break;
    default:
        snprintf(buf, sizeof buf, "the field takes exactly %u bytes as %u hexadecimal digits", p.d.width,
                 2u * p.d.width);
        why = buf;
        break;
    }
    return false;
}

int write_setting(const Param &p, const Indexes &idx, const char *text, bool raw)
{
    uint32_t n = 0;
    if (by_number(p, raw) && base::read_number(text, number_max(p), n))
        return vorn_param_set_number(p.handle, idx.at[0], idx.at[1], n);
    return vorn_param_set_text(p.handle, idx.at[0], idx.at[1], text);
}

std::string allowed_text(const Param &p, bool raw)
{
    switch (p.d.kind) {
    case VORN_PARAM_IPV4:
        return p.d.address == VORN_PARAM_ADDRESS_NETMASK ? "netmask (ones, then zeros)"
               : p.d.address == VORN_PARAM_ADDRESS_HOST  ? "host IPv4 address"
                                                         : "dotted IPv4 address";
    case VORN_PARAM_MAC: return "MAC aa:bb:cc:dd:ee:ff";
    case VORN_PARAM_TEXT: return "printable text, at most " + std::to_string(p.d.width) + " characters";
    case VORN_PARAM_BYTES: return std::to_string(p.d.width) + " bytes in hexadecimal";
    default: break;
    }
    if (raw)
        return range_text(0, number_max(p));
    if (p.d.kind == VORN_PARAM_WORD)
        return words_text(p);
    if (p.d.kind == VORN_PARAM_HEX_BYTE)
        return "0x00..0xff";
    return number_text(p);
}

std::string stored_problem(const Param &p, const Indexes &idx, uint32_t n)
{
    if (!is_number(p))
        return "";
    if ((p.d.encoding == VORN_PARAM_ENC_WORD && n == 0xFFFFu) ||
        (p.d.encoding == VORN_PARAM_ENC_DWORD && n == 0xFFFFFFFFu))
        return "erased (" + std::to_string(n) + ")";
    // A number off its step (a bridge priority of 4097) is the module's to
    // round, as it always has been: it is sent.
    if (p.d.kind == VORN_PARAM_NUMBER && (n < p.d.min || n > p.d.max))
        return std::to_string(n) + " is outside " + range_text(p.d.min, p.d.max);
    char text[VORN_PARAM_TEXT_MAX];
    if (p.d.kind == VORN_PARAM_WORD &&
        vorn_param_get_text(p.handle, idx.at[0], idx.at[1], text, sizeof text) == VORN_PARAM_ESTORED)
        return std::to_string(n) + " has no word";
    return "";
}

const char *store_name(const Param &p) { return p.d.store == VORN_PARAM_STORE_EEPROM ? "eeprom" : "file"; }

const char *encoding_name(const Param &p)
{
    static const char *const kNames[] = {"byte", "word", "dword", "flag", "ipv4", "mac", "text", "bytes"};
    return p.d.encoding >= 0 && p.d.encoding < 8 ? kNames[p.d.encoding] : "?";
}

const char *index_name(const Param &p)
{
    if (p.d.index_count == 0)
        return "-";
    if (p.d.index_count == 2)
        return "port,group";
    switch (p.d.index_kind[0]) {
    case VORN_PARAM_INDEX_LAN: return "lan";
    case VORN_PARAM_INDEX_ENTRY: return "entry";
    case VORN_PARAM_INDEX_SWITCH_PORT: return "stp_port";
    case VORN_PARAM_INDEX_SERIAL_PORT: return "port";
    case VORN_PARAM_INDEX_MAIL_EVENT:
    case VORN_PARAM_INDEX_TRAP_EVENT: return "event";
    case VORN_PARAM_INDEX_MAIL: return "index";
    default: return "?";
    }
}

std::string index_text(const Param &p)
{
    std::string out;
    for (unsigned i = 0; i < p.d.index_count; i++)
        out += (i ? ", " : "") + range_text(p.d.index_first[i], p.d.index_last[i]);
    return out;
}

std::string json_string(const std::string &s)
{
    std::string out = "\"";
    char buf[8];
    // Reading as unsigned char matters: a negative char would pass the c < 0x20 test and print as
    // more than four hex digits, overrunning the seven characters buf can hold.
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

std::string printable_text(const uint8_t *bytes, size_t n)
{
    std::string out;
    char buf[8];
    for (size_t i = 0; i < n; i++) {
        uint8_t c = bytes[i];
        // Doubling the backslash keeps the output unambiguous: a byte 0x01 prints as \x01, while
        // the four typed characters \x01 print as \\x01.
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
