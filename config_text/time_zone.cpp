// The time-zone files: the offset of each city index, and the rule that the
// import of enable_daylight_saving_time turns into the TZ text on flash.
#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include "abi/export.h"
#include "config_text/time_zone.h"
#include "base/fd.h"
#include "base/regular_file.h"
#include "base/replace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::config_text {

namespace {

// Standard-time offsets in minutes, positive west of Greenwich as TZ writes
// them; the minutes carry the sign of the hours.
struct OffsetRow {
    unsigned first, last;
    int minutes;
};

constexpr OffsetRow kOffsets[] = {
    { 0,  0,  720}, { 1,  1,  660}, { 2,  2,  600}, { 3,  3,  540},
    { 4,  4,  480}, { 5,  6,  420}, { 7,  9,  360}, {10, 12,  300},
    {13, 15,  240}, {16, 16,  210}, {17, 18,  180}, {19, 19,  120},
    {20, 20,   60}, {21, 22,    0}, {23, 26,  -60}, {27, 32, -120},
    {33, 35, -180}, {36, 36, -210}, {37, 38, -240}, {39, 39, -270},
    {40, 41, -300}, {42, 42, -330}, {43, 44, -360}, {45, 45, -420},
    {46, 49, -480}, {50, 52, -540}, {53, 54, -570}, {55, 59, -600},
    {60, 60, -660}, {61, 62, -720},
};

// The rule: position 1 is not used here, 2 the shift in hours, 3..6 the
// start (month, week, weekday, hour), 7..10 the end.
struct Rule {
    int unused, shift;
    int start[4];
    int end[4];
};

// A TZ rule's month, week, weekday and hour, each within its range; a
// number outside makes a text that no TZ reader takes as meant.
bool in_range(const int (&when)[4])
{
    return when[0] >= 1 && when[0] <= 12 && when[1] >= 1 && when[1] <= 5 && when[2] >= 0 && when[2] <= 6 &&
           when[3] >= 0 && when[3] <= 24;
}

// True for ten numbers whose start and end are both in range; anything else
// is taken as a rule of too few numbers.
bool read_rule(const char *value, Rule &r)
{
    return sscanf(value, "%d %d %d %d %d %d %d %d %d %d", &r.unused, &r.shift, &r.start[0],
                  &r.start[1], &r.start[2], &r.start[3], &r.end[0], &r.end[1], &r.end[2],
                  &r.end[3]) == 10 &&
           in_range(r.start) && in_range(r.end);
}

struct Line {
    const char *text;
    size_t len;
};

// Replaces the file at path with one line (and its line end), whole
// (base/replace_file.h): rewritten in place, the file would be truncated on
// flash before its new text is written, and a power cut between the two would
// leave it empty. Each write has a temporary of its own, so two imports at
// once never write into one. An existing file's permissions are kept;
// anything but a regular file at path (a link, a FIFO, a directory) is
// refused and left alone. Returns 0 or why the file was not replaced.
// True when path is a regular file (no link) holding exactly the text.
bool holds(const char *path, const Line &l)
{
    vorn::base::Fd fd(vorn::base::open_regular(path, O_RDONLY, 0, vorn::base::Links::refuse));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_size != static_cast<off_t>(l.len))
        return false;
    char now[300];
    size_t got;
    return vorn::base::read_full(fd.get(), now, l.len, got) == 0 && got == l.len && memcmp(now, l.text, l.len) == 0;
}

int replace_with_line(const char *path, const char *line)
{
    static constexpr vorn::base::ReplaceWay kWay{vorn::base::TargetLink::refuse, 0666, true, nullptr, "new"};
    char text[300];
    int len = snprintf(text, sizeof text, "%s\n", line);
    if (len < 0 || static_cast<size_t>(len) >= sizeof text)
        return ENAMETOOLONG;
    Line next{text, static_cast<size_t>(len)};
    // A file that holds the line already is left as it is: nothing to program.
    if (holds(path, next))
        return 0;
    auto fill = [](int fd, void *ctx) {
        const Line &l = *static_cast<const Line *>(ctx);
        return vorn::base::write_full(fd, l.text, l.len);
    };
    return vorn::base::replace_file(path, kWay, fill, &next).err;
}

// Only when there is a rule to remove, so that turning daylight saving off
// twice puts no complaint of rm on standard error. A rule left in place would
// come back with the next export.
int remove_rule(const char *, const char *)
{
    if (access(VORN_TZ_RULE_FILE, F_OK) == 0 && system("rm " VORN_TZ_RULE_FILE) != 0 &&
        access(VORN_TZ_RULE_FILE, F_OK) == 0)
        return EIO;
    return 0;
}

int at_once(FileWrite write, const char *path, const char *text) { return write(path, text); }

// The TZ text, the bytes the device's "echo TEXT > /jffs2/dst_file.txt" wrote.
// Every argument is a number; the widest text (all numbers at their extremes)
// fits.
int write_tz(FilePut put, bool half_hour, int hours, const Rule *rule)
{
    char text[256];
    if (rule == nullptr) {
        snprintf(text, sizeof text, half_hour ? "CST%d:30" : "CST%d", hours);
    } else {
        // h - s in 64 bits: a shift read from the file may be any int.
        long long daylight = static_cast<long long>(hours) - rule->shift;
        snprintf(text, sizeof text,
                 half_hour ? "CST%d:30CDT%lld:30,M%d.%d.%d/%d,M%d.%d.%d/%d" : "CST%dCDT%lld,M%d.%d.%d/%d,M%d.%d.%d/%d",
                 hours, daylight, rule->start[0], rule->start[1], rule->start[2], rule->start[3],
                 rule->end[0], rule->end[1], rule->end[2], rule->end[3]);
    }
    return put(replace_with_line, VORN_TZ_TEXT_FILE, text);
}

} // namespace

int import_daylight_saving(const char *value, FilePut put)
{
    if (put == nullptr)
        put = at_once;
    int minutes = parse_tz(get_city_index());
    int hours = minutes / 60;
    bool half_hour = minutes % 60 != 0;

    if (value == nullptr || value[0] == '\0') {
        int err = write_tz(put, half_hour, hours, nullptr);
        int rm_err = put(remove_rule, VORN_TZ_RULE_FILE, "");
        return err != 0 ? err : rm_err;
    }

    // A rule that could not be stored gives the standard time alone, and is
    // what the caller learns first.
    Rule rule;
    int rule_err = put(replace_with_line, VORN_TZ_RULE_FILE, value);
    bool complete = rule_err == 0 && read_rule(value, rule);
    int tz_err = write_tz(put, half_hour, hours, complete ? &rule : nullptr);
    return rule_err != 0 ? rule_err : tz_err;
}

} // namespace vorn::config_text

VORN_EXPORT int parse_tz(unsigned int city_index)
{
    for (const auto &row : vorn::config_text::kOffsets)
        if (city_index >= row.first && city_index <= row.last)
            return row.minutes;
    return 0;
}
