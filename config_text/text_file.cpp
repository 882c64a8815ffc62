// The configuration text file: the chain written as "[name]" blocks of
// "key=value" lines, and read back.
#include <vorncfg/config_text.h>

#include "abi/export.h"
#include "util/log.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

using vorn::util::kLogError;
using vorn::util::log_message;

namespace {

constexpr size_t kLineBuffer = 256;  // holds the longest item line: 63 + 1 + 127 + "\n"
constexpr int kReadPiece = 1023;     // fgets size: at most 1022 characters a read
constexpr size_t kNameMax = sizeof(Section{}.name) - 1;
constexpr size_t kKeyMax = sizeof(Item{}.key) - 1;
constexpr size_t kValueMax = sizeof(Item{}.value) - 1;

bool write_line(FILE *f, const char *line, size_t len)
{
    return fwrite(line, 1, len, f) == len;
}

// Workstation editors may begin a file with a UTF-8 byte-order mark; it is
// no part of the first line.
void skip_byte_order_mark(FILE *f)
{
    char head[3];
    if (fread(head, 1, sizeof head, f) != sizeof head || memcmp(head, "\xEF\xBB\xBF", sizeof head) != 0)
        rewind(f);
}

bool ends_line(const char *piece)
{
    size_t n = strlen(piece);
    return n > 0 && piece[n - 1] == '\n';
}

} // namespace

VORN_EXPORT int saveToFile(Section *sect, const char *path)
{
    if (sect == nullptr) {
        log_message(kLogError, "saveToFile(): Section is invalid\n");
        return 0;
    }
    Section *s = rewindSection(sect);
    FILE *f = path != nullptr ? fopen(path, "wb") : nullptr;
    if (f == nullptr) {
        log_message(kLogError, "saveToFile():: cannot open file!!\n");
        return 0;
    }
    char line[kLineBuffer];
    int last = 0;
    bool ok = true;
    for (; ok && s != nullptr; s = s->next) {
        // The precisions bound what is read from fields a caller filled in.
        int len = snprintf(line, sizeof line, "[%.63s]\n", s->name);
        ok = write_line(f, line, static_cast<size_t>(len));
        last = len;
        for (Item *item = s->items; ok && item != nullptr; item = item->next) {
            len = snprintf(line, sizeof line, "%.63s=%.127s\n", item->key, item->value);
            ok = write_line(f, line, static_cast<size_t>(len));
            last = len;
        }
        ok = ok && write_line(f, "\n", 1);
    }
    // A write buffered in the stream fails only when it is flushed: a failed
    // close is a failed save, not a success.
    if (fclose(f) != 0)
        ok = false;
    if (!ok) {
        log_message(kLogError, "saveToFile():: fwrite() error!!\n");
        return 0;
    }
    return last;
}

VORN_EXPORT Section *loadFromFile(const char *path)
{
    FILE *f = path != nullptr ? fopen(path, "r") : nullptr;
    if (f == nullptr) {
        log_message(kLogError, "loadFromFile():: cannot open file[%s].\n", path != nullptr ? path : "");
        return nullptr;
    }
    skip_byte_order_mark(f);
    char piece[kReadPiece + 1];
    char section_name[sizeof(Section{}.name)] = "";
    Section *current = nullptr;
    bool continuation = false;
    while (fgets(piece, kReadPiece, f) != nullptr) {
        // The rest of a line longer than one read belongs to the line that
        // began it (a long comment, text after a section's "]"); read as a
        // line of its own it could become an item nobody wrote.
        bool skip = continuation;
        continuation = !ends_line(piece);
        if (skip)
            continue;
        char first = piece[0];
        if (first == '\r' || first == '\n' || first == '#')
            continue;
        if (first == '[') {
            char *name = piece + 1;
            if (char *close = strchr(name, ']'))
                *close = '\0';
            if (strlen(name) > kNameMax) {
                log_message(kLogError, "loadFromFile():: section name [%s] is too long.\n", name);
                break;
            }
            Section *s = createSection(name, nullptr, current);
            if (s == nullptr) {
                log_message(kLogError, "loadFromFile():: can't create section [%s]\n", name);
                freeSectionChain(current);
                current = nullptr;
                break;
            }
            current = s;
            strcpy(section_name, name);
            continue;
        }
        if (char *cr = strchr(piece, '\r'))
            *cr = '\0';
        if (char *lf = strchr(piece, '\n'))
            *lf = '\0';
        char *equals = strchr(piece, '=');
        if (equals == nullptr) {
            log_message(kLogError, "loadFromFile():: file format is missing!!\n");
            break;
        }
        *equals = '\0';
        const char *key = piece;
        const char *value = equals + 1;
        // A value cut short would be imported as a different value.
        if (strlen(key) > kKeyMax) {
            log_message(kLogError, "loadFromFile():: item key [%s] is too long.\n", key);
            break;
        }
        if (strlen(value) > kValueMax) {
            log_message(kLogError, "loadFromFile():: value of item [%s] is too long.\n", key);
            break;
        }
        Item *item = createItem(key, value, nullptr);
        if (item == nullptr) {
            log_message(kLogError, "loadFromFile():: can't create item [%s]\n", key);
            break;
        }
        if (!addItem(findSection(current, section_name), item)) {
            log_message(kLogError, "loadFromFile():: can't add item [%s] to section [%s]\n", key,
                        section_name);
            free(item);
            break;
        }
    }
    fclose(f);
    return current;
}
