// The configuration text file: the chain written as "[name]" blocks of
// "key=value" lines, and read back.
#include <vorncfg/config_text.h>

#include "abi/export.h"
#include "config_text/export_file.h"
#include "base/log.h"
#include "base/regular_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

using vorn::base::kLogError;
using vorn::base::Links;
using vorn::base::log_message;

#ifndef VORN_CONFIG_FILE_MAX
#error "VORN_CONFIG_FILE_MAX comes from the build (config_text/CMakeLists.txt)"
#endif

namespace {

constexpr size_t kLineBuffer = 256;  // holds the longest item line: 63 + 1 + 127 + "\n"
constexpr size_t kPieceMax = 1022;   // a longer line arrives in pieces of this many characters
constexpr size_t kNameMax = sizeof(Section{}.name) - 1;
constexpr size_t kKeyMax = sizeof(Item{}.key) - 1;
constexpr size_t kValueMax = sizeof(Item{}.value) - 1;

// What one load may cost. A file beyond the build's bound (about thirty times
// an export) is refused unread; and since every line may become a record of
// some two hundred bytes, so is a chain of more records than such a file
// holds at an export's average of 24 bytes a line.
constexpr long long kFileMax = VORN_CONFIG_FILE_MAX;
constexpr size_t kRecordMax = static_cast<size_t>(kFileMax / 24);
static_assert(kFileMax > 0 && kRecordMax > 0, "VORN_CONFIG_FILE_MAX must allow a file");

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
        vorn::base::log_message(vorn::base::kLogError, "saveToFile(): Section is invalid\n");
        return 0;
    }
    // Replaced whole, so that a failed or interrupted save leaves the earlier
    // file; a FIFO or a device at the path is refused, never waited on or fed.
    return vorn::config_text::save_whole_file(sect, path, vorn::config_text::SaveKind::saved);
}

int vorn::config_text::save_to_stream(Section *sect, FILE *f)
{
    Section *s = rewindSection(sect);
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
    if (fflush(f) != 0)
        ok = false;
    if (!ok) {
        vorn::base::log_message(vorn::base::kLogError, "saveToFile():: fwrite() error!!\n");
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
    size_t records = 0;
    bool failed = false; // no chain at all: out of memory, or over a bound
};

// False, failing the whole load, once the chain would hold more records than
// a file within the bound can need.
bool room_for_record(Load &load)
{
    if (++load.records <= kRecordMax)
        return true;
    vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: more than %zu sections and items.\n", kRecordMax);
    load.failed = true;
    return false;
}

// "[name]..." opens a section. False stops the load.
bool take_section_line(Load &load, char *line)
{
    char *name = line + 1;
    if (char *close = strchr(name, ']'))
        *close = '\0';
    if (strlen(name) > kNameMax) {
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: section name [%s] is too long.\n", name);
        return false;
    }
    if (!room_for_record(load))
        return false;
    Section *s = createSection(name, nullptr, load.current);
    if (s == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: can't create section [%s]\n", name);
        load.failed = true;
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
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: file format is missing!!\n");
        return false;
    }
    *equals = '\0';
    const char *key = line;
    const char *value = equals + 1;
    // A value cut short would be imported as a different value.
    if (strlen(key) > kKeyMax) {
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: item key [%s] is too long.\n", key);
        return false;
    }
    if (strlen(value) > kValueMax) {
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: value of item [%s] is too long.\n", key);
        return false;
    }
    if (!room_for_record(load))
        return false;
    Item *item = createItem(key, value, load.last_item);
    if (item == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: can't create item [%s]\n", key);
        load.failed = true;
        return false;
    }
    if (load.current == nullptr) {
        // No section line yet: the chain operations report it as they always have.
        addItem(findSection(load.current, load.section_name), item);
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: can't add item [%s] to section [%s]\n", key,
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
    // A FIFO or a device (a pipe, /dev/zero) is refused, never waited on or
    // read without end.
    FILE *f = path != nullptr ? vorn::base::fopen_regular(path, O_RDONLY, 0, "r", vorn::base::Links::follow) : nullptr;
    if (f == nullptr) {
        if (path != nullptr && errno == EINVAL)
            vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: file[%s] is not a regular file.\n", path);
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: cannot open file[%s].\n", path != nullptr ? path : "");
        return nullptr;
    }
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || st.st_size > kFileMax) {
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: file[%s] is larger than %lld bytes.\n", path, kFileMax);
        fclose(f);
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
    // A file that grew past the bound while it was read is refused as well.
    if (!load.failed && ftell(f) > kFileMax) {
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: file[%s] is larger than %lld bytes.\n", path, kFileMax);
        load.failed = true;
    }
    fclose(f);
    if (load.failed) {
        freeSectionChain(load.current);
        return nullptr;
    }
    return load.current;
}
