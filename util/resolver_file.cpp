// Name servers of a resolver file ("nameserver a.b.c.d" lines).
#include "util/resolver_file.h"

#include <ctype.h>
#include <string.h>

namespace vorn::util {

namespace {

constexpr int kLinesRead = 11;   // only the head of the resolver file counts
constexpr size_t kValueMax = 15; // "255.255.255.255"

// Reads one line (a longer one whole, keeping its head) into line.
bool read_line(FILE *f, char (&line)[256])
{
    if (fgets(line, sizeof line, f) == nullptr)
        return false;
    if (strchr(line, '\n') == nullptr) {
        int c;
        while ((c = fgetc(f)) != EOF && c != '\n') {
        }
    }
    return true;
}

// The next blank-separated word of *text, at most max characters; a longer
// word gives false.
bool next_word(const char **text, char *word, size_t max)
{
    const char *p = *text;
    while (isspace(static_cast<unsigned char>(*p)))
        p++;
    size_t n = 0;
    while (p[n] != '\0' && !isspace(static_cast<unsigned char>(p[n])))
        n++;
    if (n == 0 || n > max)
        return false;
    memcpy(word, p, n);
    word[n] = '\0';
    *text = p + n;
    return true;
}

// Four decimal parts of one to three digits, each at most 255. Anything else
// (an IPv6 server, more parts, a host name) is no dotted IPv4 address.
bool dotted_ipv4(const char *text, uint8_t out[4])
{
    for (int part = 0; part < 4; part++) {
        unsigned value = 0;
        int digits = 0;
        while (text[digits] >= '0' && text[digits] <= '9' && digits < 4)
            value = value * 10 + static_cast<unsigned>(text[digits++] - '0');
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        out[part] = static_cast<uint8_t>(value);
        text += digits;
        if (part < 3 && *text++ != '.')
            return false;
    }
    return *text == '\0';
}

} // namespace

bool find_name_server(FILE *resolver, int index, uint8_t out[4])
{
    char line[256];
    int count = 0;
    for (int n = 0; n < kLinesRead && read_line(resolver, line); n++) {
        const char *p = line;
        char keyword[12], value[kValueMax + 1];
        uint8_t addr[4];
        if (!next_word(&p, keyword, 11) || strcmp(keyword, "nameserver") != 0)
            continue;
        // A server that is not IPv4 is passed over: it takes no index.
        if (!next_word(&p, value, kValueMax) || !dotted_ipv4(value, addr))
            continue;
        if (count++ == index) {
            memcpy(out, addr, 4);
            return true;
        }
    }
    return false;
}

} // namespace vorn::util
