// The reading of the configuration text file into a chain, line by line,
// telling a caller that names lines where each record came from.
#include "config_text/text_load.h"

#include "base/log.h"
#include "base/regular_file.h"

#include <fcntl.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#ifndef VORN_CONFIG_FILE_MAX
#error "VORN_CONFIG_FILE_MAX comes from the build (config_text/CMakeLists.txt)"
#endif

namespace {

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

// Reads the next piece of a line into piece: up to kPieceMax characters, or
// through the line end when that comes first; size is how many, NUL bytes
// included. ends_line tells whether the piece closed its line. False at the
// end of the file.
bool read_piece(FILE *f, char (&piece)[kPieceMax + 1], size_t &size, bool &ends_line)
{
    size_t n = 0;
    int c = EOF;
    while (n < kPieceMax && (c = getc(f)) != EOF) {
        piece[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    piece[n] = '\0';
    size = n;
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
    // No chain at all: out of memory, or over a bound.
    vorn::config_text::LoadFailure failed = vorn::config_text::LoadFailure::none;
};

// False, failing the whole load, once the chain would hold more records than
// a file within the bound can need.
bool room_for_record(Load &load)
{
    if (++load.records <= kRecordMax)
        return true;
    vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: more than %zu sections and items.\n", kRecordMax);
    load.failed = vorn::config_text::LoadFailure::too_many;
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
        load.failed = vorn::config_text::LoadFailure::memory;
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
        load.failed = vorn::config_text::LoadFailure::memory;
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

Section *vorn::config_text::load_file(const char *path, LoadVisit visit, void *ctx, LoadOutcome *outcome)
{
    LoadOutcome ignored;
    if (outcome == nullptr)
        outcome = &ignored;
    *outcome = LoadOutcome{};
    // A FIFO or a device (a pipe, /dev/zero) is refused, never waited on or
    // read without end.
    // One open that cannot block and its one fstat: the size is bounded
    // before a byte is read.
    struct stat st;
    FILE *f = path != nullptr ? vorn::base::fopen_regular(path, O_RDONLY, 0, "r", vorn::base::Links::follow, &st)
                              : nullptr;
    if (f == nullptr) {
        outcome->failure = path != nullptr && errno == EINVAL ? LoadFailure::not_regular : LoadFailure::open;
        outcome->error = errno;
        if (outcome->failure == LoadFailure::not_regular)
            vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: file[%s] is not a regular file.\n", path);
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: cannot open file[%s].\n", path != nullptr ? path : "");
        return nullptr;
    }
    if (st.st_size > kFileMax) {
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: file[%s] is larger than %lld bytes.\n", path, kFileMax);
        outcome->failure = LoadFailure::too_large;
        outcome->bound = kFileMax;
        fclose(f);
        return nullptr;
    }
    skip_byte_order_mark(f);
    char piece[kPieceMax + 1];
    char shown[kPieceMax + 1]; // the line as read, for the visit of a line refused
    Load load;
    bool ends_line = true;
    bool go_on = true;
    unsigned line = 0;
    while (go_on) {
        // The rest of a line longer than one read belongs to the line that
        // began it (a long comment, text after a section's "]"); read as a
        // line of its own it could become an item nobody wrote.
        bool continuation = !ends_line;
        size_t size = 0;
        if (!read_piece(f, piece, size, ends_line))
            break;
        if (continuation)
            continue;
        line++;
        char first = piece[0];
        if (first == '\r' || first == '\n' || first == '#')
            continue;
        if (visit != nullptr)
            memcpy(shown, piece, sizeof shown);
        size_t records = load.records;
        // A NUL byte would end the text there and the rest of the line
        // would be lost: a value cut short is a different value.
        if (memchr(piece, '\0', size) != nullptr) {
            vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: line %u holds a NUL byte.\n", line);
            go_on = false;
        } else {
            go_on = first == '[' ? take_section_line(load, piece) : take_item_line(load, piece);
        }
        if (visit == nullptr || load.failed != LoadFailure::none)
            continue;
        if (!go_on) {
            size_t shown_size = size;
            while (shown_size > 0 && (shown[shown_size - 1] == '\n' || shown[shown_size - 1] == '\r'))
                shown_size--;
            visit(line, nullptr, shown, shown_size, ctx);
        } else if (load.records != records) {
            visit(line, first == '[' ? static_cast<const void *>(load.current) : load.last_item, nullptr, 0, ctx);
        }
    }
    // A file that grew past the bound while it was read is refused as well.
    if (load.failed == LoadFailure::none && ftell(f) > kFileMax) {
        vorn::base::log_message(vorn::base::kLogError, "loadFromFile():: file[%s] is larger than %lld bytes.\n", path, kFileMax);
        load.failed = LoadFailure::too_large;
    }
    fclose(f);
    outcome->failure = load.failed;
    outcome->bound = load.failed == LoadFailure::too_many ? kRecordMax : load.failed == LoadFailure::too_large ? kFileMax : 0;
    if (load.failed != LoadFailure::none) {
        freeSectionChain(load.current);
        return nullptr;
    }
    return load.current;
}
