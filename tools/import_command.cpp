// vorncfg import [--check|--force] FILE: a configuration text file into the
// unit. The whole file is checked first (config_check.h) and a file that
// fails is refused with nothing written; --force hands it to eeprom_import
// as it is.
#include "tools/commands.h"
#include "tools/config_check.h"
#include "tools/outcome.h"
#include "tools/progress.h"
#include "tools/value_text.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace vorn::tool {
namespace {

// The import echoes some values on standard output; with --json only the
// result object goes there.
class QuietStdout {
public:
    // saved_ stays -1 while nothing is redirected, and the destructor takes that as nothing to
    // undo.
    explicit QuietStdout(bool on) : saved_(-1)
    {
        if (!on)
            return;
        // Text already buffered has to leave through the real standard output first; after the
        // swap below the same buffer would be flushed to standard error.
        fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        // Writes to descriptor 1 lead to standard error from here on, while saved_ keeps the real
        // output open for the way back.
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    ~QuietStdout()
    {
        if (saved_ < 0)
            return;
        // The library's echoes may still sit in stdio's buffer. They must go out before descriptor
        // 1 is put back, or they would land on standard output ahead of the result object.
        fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

// The library's own import, as it always was: it stops at the first value
// refused and keeps what it wrote before.
int import_as_library(const char *path, bool json)
{
    if (access(path, R_OK) != 0)
        return fail(kStore, "cannot read %s: %s; nothing written", path, strerror(errno));
    progress("importing %s as it is...\n", path);
    int result, store;
    {
        QuietStdout quiet(json);
        result = eeprom_import(path);
        store = vorn_store_status();
    }
    if (result != 0 && store != 0)
        return fail(kStore, "%s was not imported whole: the unit's store failed: %s; the items the import "
                            "reached before the failure are written, the rest are not",
                    path, store_error_text(store));
    if (result != 0) {
        FileCheck c; // what the library could load of it
        check_file(path, c);
        if (!c.unreadable.empty())
            return fail(kStore, "cannot read %s: %s; nothing written", path, c.unreadable.c_str());
        if (c.chain == nullptr)
            return fail(kRefused, "%s could not be loaded: %s; nothing written", path,
                        c.refused.empty() ? "not a configuration file" : part_text(c.refused.front()).c_str());
        return fail(kRefused, "%s was not imported whole: the library stopped at an item (its log, above, "
                              "says which and why); the items before it are written, the rest are not",
                    path);
    }
    if (json)
        printf("{\"file\":%s,\"imported\":true}\n", json_string(path).c_str());
    return kOk;
}

// Sections and their item counts, in file order.
std::string write_summary(const FileCheck &c, bool json)
{
    std::string out;
    for (size_t i = 0; i < c.writes.size();) {
        size_t j = i;
        while (j < c.writes.size() && strcmp(c.writes[j].section, c.writes[i].section) == 0)
            j++;
        std::string n = std::to_string(j - i);
        if (json)
            out += std::string(out.empty() ? "" : ",") + "{\"section\":" + json_string(c.writes[i].section) +
                   ",\"items\":" + n + "}";
        else
            out += "write [" + quoted(c.writes[i].section) + "]: " + n + (j - i == 1 ? " item\n" : " items\n");
        i = j;
    }
    return out;
}

// The status is the one the import itself would give for refused parts, but it is returned without
// fail(): the report already names them, so no error message is added to it.
int report_check(const char *path, const FileCheck &c, bool json)
{
    bool ok = c.refused.empty();
    if (json) {
        printf("{\"file\":%s,\"importable\":%s,\"write\":[%s],\"ignored\":%s,\"refused\":%s}\n",
               json_string(path).c_str(), ok ? "true" : "false", write_summary(c, true).c_str(),
               parts_json(c.ignored).c_str(), parts_json(c.refused).c_str());
    } else {
        fputs(write_summary(c, false).c_str(), stdout);
        for (const FilePart &p : c.ignored)
            printf("ignore %s\n", part_text(p).c_str());
        for (const FilePart &p : c.refused)
            printf("refuse %s\n", part_text(p).c_str());
        printf("%s: %s\n", path, ok ? "the import would write the items above and nothing else"
                                    : "the import would be refused; nothing would be written");
    }
    return ok ? kOk : kRefused;
}

} // namespace

int run_import(int argc, char **argv, bool json)
{
    bool check = argc == 2 && strcmp(argv[0], "--check") == 0;
    bool force = argc == 2 && strcmp(argv[0], "--force") == 0;
    if (argc != 1 && !check && !force)
        return usage("import takes [--check|--force] FILE");
    const char *path = argv[argc - 1];
    if (force)
        return import_as_library(path, json);

    FileCheck c;
    check_file(path, c);
    if (!c.unreadable.empty())
        return fail(kStore, "cannot read %s: %s; nothing written", path, c.unreadable.c_str());
    if (check)
        return report_check(path, c, json);
    if (!c.refused.empty()) {
        constexpr size_t kShown = 10; // import --check lists them all
        for (size_t i = 0; i < c.refused.size() && i < kShown; i++)
            complain("%s: %s", path, part_text(c.refused[i]).c_str());
        if (c.refused.size() > kShown)
            complain("%s: %zu more refused", path, c.refused.size() - kShown);
        return fail(kRefused, "%s is refused; nothing written (import --check FILE lists what it holds, "
                              "--force imports it as it is)",
                    path);
    }
    progress("importing %s...\n", path);
    int written, store;
    {
        QuietStdout quiet(json);
        written = eeprom_import_write(c.chain);
        store = vorn_store_status();
    }
    // The check passed every value, so what stops the write is a store, or
    // the library refusing what the check took (its log names the item).
    if (written == 0 && store != 0)
        return fail(kStore, "%s was not imported whole: the unit's store failed: %s; the items the import "
                            "reached before the failure are written, the rest are not",
                    path, store_error_text(store));
    if (written == 0)
        return fail(kRefused, "%s was not imported whole: the library refused an item the check took (its log, "
                              "above, names it); the items before it are written, the rest are not",
                    path);
    if (json)
        printf("{\"file\":%s,\"imported\":true,\"ignored\":%zu}\n", json_string(path).c_str(), c.ignored.size());
    progress("imported (%zu parts of the file ignored: import --check lists them)\n", c.ignored.size());
    return kOk;
}

} // namespace vorn::tool
