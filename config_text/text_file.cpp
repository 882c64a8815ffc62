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
constexpr size_t kPieceMax = 1022;   // a longer line arrives in pieces of this many characters
constexpr size_t kNameMax = sizeof(Section{}.name) - 1;
constexpr size_t kKeyMax = sizeof(Item{}.key) - 1;
constexpr size_t kValueMax = sizeof(Item{}.value) - 1;

bool write_line(FILE *f, const char *line, size_t len)
{
    return fwrite(line, 1, len, f) == len;
}

// Workstation editors may begin a file with a UTF-8 byte-order mark; it is
// no part of the first line. Only a first byte that may begin the mark is
// taken from the stream, and it is put back, so that a file arriving through
// a pipe, which cannot be rewound, keeps its first line.
void skip_byte_order_mark(FILE *f)
{
    int c = getc(f);
    if (c != 0xEF) {
        if (c != EOF)
            ungetc(c, f);
        return;
    }
    if (getc(f) != 0xBB || getc(f) != 0xBF)
        rewind(f);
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

namespace {

// Reads the next piece of a line into piece: up to kPieceMax characters, or
// through the line end when that comes first. The piece's text ends at its
// first NUL byte, so whatever follows a NUL up to the line end is dropped
// with it and never reaches the next line. ends_line tells whether the piece
// closed its line. False at the end of the file.
bool read_piece(FILE *f, char (&piece)[kPieceMax + 1], bool &ends_line)
{
    size_t n = 0;
    int c = EOF;
    while (n < kPieceMax && (c = getc(f)) != EOF) {
        piece[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    piece[n] = '\0';
    ends_line = n > 0 && piece[n - 1] == '\n';
    return n > 0;
}

// What the loader has built so far. The last item of the current section is
// kept so that appending costs the same however long the section is.
struct Load {
    Section *current = nullptr;
    Item *last_item = nullptr;
    char section_name[sizeof(Section{}.name)] = "";
};

// "[name]..." opens a section. False stops the load.
bool take_section_line(Load &load, char *line)
{
    char *name = line + 1;
    if (char *close = strchr(name, ']'))
        *close = '\0';
    if (strlen(name) > kNameMax) {
        log_message(kLogError, "loadFromFile():: section name [%s] is too long.\n", name);
        return false;
    }
    Section *s = createSection(name, nullptr, load.current);
    if (s == nullptr) {
        log_message(kLogError, "loadFromFile():: can't create section [%s]\n", name);
        freeSectionChain(load.current);
        load.current = nullptr;
        return false;
    }
    load.current = s;
    load.last_item = nullptr;
    strcpy(load.section_name, name);
    return true;
}

// "key=value" becomes an item of the current section. False stops the load.
bool take_item_line(Load &load, char *line)
{
    if (char *cr = strchr(line, '\r'))
        *cr = '\0';
    if (char *lf = strchr(line, '\n'))
        *lf = '\0';
    char *equals = strchr(line, '=');
    if (equals == nullptr) {
        log_message(kLogError, "loadFromFile():: file format is missing!!\n");
        return false;
    }
    *equals = '\0';
    const char *key = line;
    const char *value = equals + 1;
    // A value cut short would be imported as a different value.
    if (strlen(key) > kKeyMax) {
        log_message(kLogError, "loadFromFile():: item key [%s] is too long.\n", key);
        return false;
    }
    if (strlen(value) > kValueMax) {
        log_message(kLogError, "loadFromFile():: value of item [%s] is too long.\n", key);
        return false;
    }
    Item *item = createItem(key, value, load.last_item);
    if (item == nullptr) {
        log_message(kLogError, "loadFromFile():: can't create item [%s]\n", key);
        return false;
    }
    if (load.current == nullptr) {
        // No section line yet: the chain operations report it as they always have.
        addItem(findSection(load.current, load.section_name), item);
        log_message(kLogError, "loadFromFile():: can't add item [%s] to section [%s]\n", key,
                    load.section_name);
        free(item);
        return false;
    }
    if (load.last_item == nullptr)
        load.current->items = item;
    load.last_item = item;
    return true;
}

} // namespace

VORN_EXPORT Section *loadFromFile(const char *path)
{
    FILE *f = path != nullptr ? fopen(path, "r") : nullptr;
    if (f == nullptr) {
        log_message(kLogError, "loadFromFile():: cannot open file[%s].\n", path != nullptr ? path : "");
        return nullptr;
    }
    skip_byte_order_mark(f);
    char piece[kPieceMax + 1];
    Load load;
    bool ends_line = true;
    bool go_on = true;
    while (go_on) {
        // The rest of a line longer than one read belongs to the line that
        // began it (a long comment, text after a section's "]"); read as a
        // line of its own it could become an item nobody wrote.
        bool continuation = !ends_line;
        if (!read_piece(f, piece, ends_line))
            break;
        if (continuation)
            continue;
        char first = piece[0];
        if (first == '\r' || first == '\n' || first == '#')
            continue;
        go_on = first == '[' ? take_section_line(load, piece) : take_item_line(load, piece);
    }
    fclose(f);
    return load.current;
}
