// vorncfg tz: the unit's time zone as the import left it: the stored city
// index, its standard-time offset, the daylight-saving rule and the TZ text.
#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include "tools/commands.h"
#include "tools/outcome.h"
#include "tools/value_text.h"

#include <stdio.h>
#include <string.h>

#include <string>

namespace vorn::tool {

namespace {

// The first line of a file without its line feed; false when it cannot be read.
bool first_line(const char *path, std::string &line)
{
    FILE *f = fopen(path, "r");
    if (f == nullptr)
        return false;
    line.clear();
    int c;
    while ((c = fgetc(f)) != EOF && c != '\n')
        line += static_cast<char>(c);
    fclose(f);
    return true;
}

} // namespace

int run_tz(int argc, char **argv, bool json)
{
    (void)argv;
    if (argc != 0)
        return usage("tz takes no arguments");
    unsigned city = get_city_index();
    if (int code = vorn_store_status())
        return fail(kStore, "city_index: not read: %s", store_error_text(code));
    int offset = parse_tz(city);
    std::string rule, tz;
    bool has_rule = first_line(VORN_TZ_RULE_FILE, rule);
    bool has_tz = first_line(VORN_TZ_TEXT_FILE, tz);
    std::string out;
    if (json) {
        out = "{\"city_index\":" + std::to_string(city) + ",\"offset_minutes\":" + std::to_string(offset) +
              ",\"daylight_rule\":" + (has_rule ? json_string(rule) : "null") +
              ",\"tz\":" + (has_tz ? json_string(tz) : "null") + "}\n";
    } else {
        out = "city index: " + std::to_string(city) + "\n" +
              "standard offset: " + std::to_string(offset) + " min (positive west of Greenwich)\n" +
              "daylight saving: " + (has_rule ? printable_text(reinterpret_cast<const uint8_t *>(rule.data()), rule.size()) : "off") + "\n" +
              "TZ: " + (has_tz ? printable_text(reinterpret_cast<const uint8_t *>(tz.data()), tz.size()) : "(none)") + "\n";
    }
    fputs(out.c_str(), stdout);
    return kOk;
}

} // namespace vorn::tool
