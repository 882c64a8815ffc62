// Every writer of a file on flash, and the order of the calls by which it puts
// the file there, as the simulator's flash journal records them. The only
// order a power cut cannot tear or empty: a new file created exclusively
// beside the target (whatever a cut left under a temporary's name removed
// first), written, fsynced, renamed over the target, and then the target's
// directory fsynced; the target itself is never truncated or written.
#include "tests/support/capture.h"
#include "tests/support/unit.h"

#include "board/control.h"
#include "board/paths.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>
#include <vorncfg/util.h>

#include <gtest/gtest.h>

#include <ctype.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace vorn::test;

namespace {

constexpr char kImage[] = "/jffs2/user_parameter.txt";
constexpr size_t kImageBytes = 7020;
constexpr char kRule[] = "/jffs2/tz_file.txt";
constexpr char kTz[] = "/jffs2/dst_file.txt";
constexpr char kSource[] = "/tmp/source.txt";
// Sets a parameter-image value and both time-zone files.
constexpr char kImport[] = "[DNS]\n[COM1]\ncom_link_mode=Server\ncom_baud_rate=9600\n"
                           "[Daylight Saving Setting]\nenable_daylight_saving_time=1 1 3 2 0 2 11 1 0 2\n";

// One journal line: "OP PATH [WORD...]", the last word "ok" or "failed ERRNO"
// for a call that can fail.
struct Call {
    std::string op, path, rest, line;

    std::string word(size_t i) const
    {
        std::istringstream in(rest);
        std::string w;
        for (size_t n = 0; n <= i; n++)
            if (!(in >> w))
                return "";
        return w;
    }
    bool ok() const { return rest.size() >= 2 && rest.compare(rest.size() - 2, 2, "ok") == 0; }
    bool has_flag(const char *flag) const
    {
        return ("|" + word(0) + "|").find(std::string("|") + flag + "|") != std::string::npos;
    }
    bool synced(const std::string &p, const char *kind) const
    {
        return (op == "fsync" || op == "fdatasync") && path == p && word(0) == kind && ok();
    }
};

std::vector<Call> calls_of(const std::string &journal)
{
    std::vector<Call> calls;
    std::istringstream in(journal);
    std::string line;
    while (std::getline(in, line)) {
        Call c;
        c.line = line;
        std::istringstream words(line);
        words >> c.op >> c.path;
        std::getline(words >> std::ws, c.rest);
        calls.push_back(c);
    }
    return calls;
}

std::string dir_of(const std::string &path) { return path.substr(0, path.rfind('/')); }

long size_of(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// What is wrong with how the calls put `target` on flash ("" nothing); the
// temporary renamed onto it last goes to *temp. A stale file planted at
// `stale` must be removed before the first temporary is created.
std::string order_fault(const std::vector<Call> &calls, const std::string &target, const std::string &stale,
                        std::string *temp)
{
    const std::string dir = dir_of(target);
    for (const Call &c : calls)
        if (c.path == target && (c.op == "write" || c.op == "truncate" || (c.op == "open" && c.has_flag("O_TRUNC"))))
            return "writes the target in place: " + c.line;
    temp->clear();
    size_t from = 0; // where the calls for the next rename onto the target begin
    for (size_t r = 0; r < calls.size(); r++) {
        const Call &mv = calls[r];
        if (mv.op != "rename" || mv.word(0) != target || !mv.ok())
            continue;
        const bool first = temp->empty();
        *temp = mv.path;
        if (mv.path == target || dir_of(mv.path) != dir)
            return "renames " + mv.path + ", which is not a new file beside the target";
        size_t made = r;
        for (size_t i = from; i < r; i++)
            if (calls[i].op == "open" && calls[i].path == *temp && calls[i].has_flag("O_CREAT") &&
                calls[i].has_flag("O_EXCL") && calls[i].ok())
                made = i;
        if (made == r)
            return "does not create the temporary " + *temp + " with O_EXCL before renaming it onto the target";
        if (first && !stale.empty()) {
            bool removed = false;
            for (size_t i = 0; i < made; i++)
                removed = removed || (calls[i].op == "unlink" && calls[i].path == stale && calls[i].ok());
            if (!removed)
                return "does not remove the stale temporary " + stale + " before creating " + *temp;
        }
        size_t sync = r;
        for (size_t i = made + 1; i < r; i++)
            if (calls[i].synced(*temp, "file"))
                sync = i;
        if (sync == r)
            return "does not fsync the temporary " + *temp + " before renaming it onto the target";
        const long bytes = std::stol(calls[sync].word(1));
        if (bytes <= 0)
            return "fsyncs the temporary " + *temp + " before writing it";
        for (size_t i = sync + 1; i < r; i++)
            if (calls[i].op == "write" && calls[i].path == *temp)
                return "writes the temporary " + *temp + " after its fsync";
        // The directory's fsync ends this replacement: another file's, which
        // may sync the same directory, does not stand in for it.
        size_t next = calls.size();
        for (size_t i = r + 1; i < calls.size() && next == calls.size(); i++)
            if (calls[i].op == "rename" || (calls[i].op == "open" && calls[i].has_flag("O_EXCL")))
                next = i;
        bool dir_synced = false;
        for (size_t i = r + 1; i < next; i++)
            dir_synced = dir_synced || calls[i].synced(dir, "dir");
        if (!dir_synced)
            return "does not fsync the directory " + dir + " after renaming " + *temp + " onto the target";
        bool last = true;
        for (size_t i = r + 1; i < calls.size(); i++)
            last = last && !(calls[i].op == "rename" && calls[i].word(0) == target);
        // A stream's writes are not seen: what reached the file by its fsync is.
        if (last && bytes != size_of(target))
            return "fsyncs the temporary " + *temp + " at " + std::to_string(bytes) + " bytes, but the target ends with " +
                   std::to_string(size_of(target)) + ": the rest was written after the fsync";
        from = r + 1;
    }
    if (temp->empty())
        return "renames nothing onto the target";
    return "";
}

struct Writer {
    const char *name;
    std::vector<std::string> targets;
    std::function<bool()> write; // true when the writer reports success
};

void PrintTo(const Writer &w, std::ostream *os) { *os << w.name; }

const Writer kWriters[] = {
    {"parameter set", {kImage}, [] {
         set_baud_rate(1, 7);
         return vorn_store_status() == 0;
     }},
    {"batch commit", {kImage}, [] {
         vorn_batch_begin();
         set_baud_rate(1, 5);
         set_parity(2, 1);
         return vorn_batch_commit() == 0;
     }},
    {"eeprom_export", {"/jffs2/export.txt"}, [] {
         int rc = -1;
         capture([&] { rc = eeprom_export("/jffs2/export.txt"); });
         return rc > 1; // the length of the last line saved
     }},
    {"eeprom_import", {kImage, kRule, kTz}, [] {
         write_file(kSource, Bytes(kImport, kImport + sizeof kImport - 1));
         int rc = -1;
         capture([&] { rc = eeprom_import(kSource); });
         return rc == 0;
     }},
    {"restore_default", {kImage}, [] { return restore_default() == 0; }},
    {"restore_default2", {kImage}, [] {
         int rc = -1;
         capture([&] { rc = restore_default2(); });
         return rc == 0;
     }},
    {"saveToFile", {"/jffs2/saved.txt"}, [] {
         const std::string text = "[DNS]\nserver=192.0.2.1\n";
         write_file(kSource, Bytes(text.begin(), text.end()));
         Section *chain = loadFromFile(kSource);
         int rc = chain != nullptr ? saveToFile(chain, "/jffs2/saved.txt") : 0;
         freeSectionChain(chain);
         return rc > 0;
     }},
    {"file_copy", {"/jffs2/copy.txt"}, [] {
         write_file(kSource, Bytes{'c', 'o', 'p', 'y', '\n'});
         return file_copy(kSource, "/jffs2/copy.txt") == 0;
     }},
};

class FlashWriteOrder : public UnitTest, public ::testing::WithParamInterface<Writer> {
protected:
    void TearDown() override { vorn_board_flash_journal(0, nullptr); }

    // The writer's calls, journalled.
    static std::vector<Call> run(const Writer &w)
    {
        ::unlink(VORN_BOARD_JOURNAL "/flash");
        vorn_board_flash_journal(1, nullptr);
        bool ok = w.write();
        vorn_board_flash_journal(0, nullptr);
        EXPECT_TRUE(ok) << w.name << " fails";
        return calls_of(journal("flash"));
    }
};

// Twice: over the unit's files, then over the same files again (a writer
// leaves a file that would not change alone) with a stale file (a cut's)
// under the name of each temporary the first run used.
TEST_P(FlashWriteOrder, replaces_each_target_whole_and_durably)
{
    const Writer &w = GetParam();
    set_city_index(46);
    // Bytes beyond the image, which an image writer copies after the image.
    set_param_file(Bytes(kImageBytes + 100, 0));
    std::vector<bool> existed;
    std::vector<std::string> before;
    for (const std::string &target : w.targets) {
        existed.push_back(::access(target.c_str(), F_OK) == 0);
        before.push_back(read_file(target));
    }
    std::vector<std::string> temps(w.targets.size());
    std::vector<Call> calls = run(w);
    for (size_t i = 0; i < w.targets.size(); i++) {
        std::string fault = order_fault(calls, w.targets[i], "", &temps[i]);
        EXPECT_EQ(fault, "") << w.name << " on " << w.targets[i] << " " << fault << "\njournal:\n" << journal("flash");
        if (!existed[i])
            ::unlink(w.targets[i].c_str());
        else
            write_file(w.targets[i], Bytes(before[i].begin(), before[i].end()));
    }
    for (const std::string &temp : temps)
        if (!temp.empty())
            write_file(temp, Bytes{'c', 'u', 't'});
    calls = run(w);
    for (size_t i = 0; i < w.targets.size(); i++) {
        if (temps[i].empty())
            continue;
        std::string temp;
        std::string fault = order_fault(calls, w.targets[i], temps[i], &temp);
        EXPECT_EQ(fault, "") << w.name << " over a stale temporary, on " << w.targets[i] << " " << fault
                             << "\njournal:\n" << journal("flash");
        EXPECT_NE(::access(temps[i].c_str(), F_OK), 0) << w.name << " leaves the stale temporary " << temps[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, FlashWriteOrder, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c != '\0'; c++)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
