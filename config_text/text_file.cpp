// The configuration text file: the chain written as "[name]" blocks of
// "key=value" lines, and read back.
#include <vorncfg/config_text.h>

#include "abi/export.h"
#include "config_text/export_file.h"
#include "config_text/text_load.h"
#include "base/log.h"
#include "base/regular_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <errno.h>

using vorn::base::kLogError;
using vorn::base::Links;
using vorn::base::log_message;

namespace {

constexpr size_t kLineBuffer = 256;  // holds the longest item line: 63 + 1 + 127 + "\n"

bool write_line(FILE *f, const char *line, size_t len)
{
    return fwrite(line, 1, len, f) == len;
}

// Appends at most max bytes of text (less at its terminator) to line at
// *len: what "%.MAXs" prints, without a formatter's cost per line.
void put(char *line, size_t *len, const char *text, size_t max)
{
    size_t n = strnlen(text, max);
    memcpy(line + *len, text, n);
    *len += n;
}

void put_char(char *line, size_t *len, char c) { line[(*len)++] = c; }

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
        // The bounds keep to what is read from fields a caller filled in.
        size_t len = 0;
        put_char(line, &len, '[');
        put(line, &len, s->name, 63);
        put_char(line, &len, ']');
        put_char(line, &len, '\n');
        ok = write_line(f, line, len);
        last = static_cast<int>(len);
        for (Item *item = s->items; ok && item != nullptr; item = item->next) {
            len = 0;
            put(line, &len, item->key, 63);
            put_char(line, &len, '=');
            put(line, &len, item->value, 127);
            put_char(line, &len, '\n');
            ok = write_line(f, line, len);
            last = static_cast<int>(len);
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

VORN_EXPORT Section *loadFromFile(const char *path)
{
    return vorn::config_text::load_file(path, nullptr, nullptr);
}
