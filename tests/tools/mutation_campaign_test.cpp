// Mutants of an exported file against the tool's import, import --check and
// diff, in one process on a simulated unit: whatever a mutant holds, --check's
// verdict is the import's, and a mutant the import takes leaves the unit
// holding what diff then finds no difference with. The mutations are what a
// file suffers on its way: bytes flipped, lines dropped or doubled, sections
// renamed or repeated, values edited or spelt another way, the file cut short. The seed is fixed; the count
// comes from VORN_MUTANTS (default 1500), and VORN_MUTANT_SHARD=K/N runs the
// K-th of N shares of them (mutant n where n % N == K), so that shares run at
// once on units of their own.
#include "tests/support/unit.h"
#include "tools/commands.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <gtest/gtest.h>

#include <ctype.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char kExported[] = "/tmp/exported.cfg";
constexpr char kMutant[] = "/tmp/mutant.cfg";

struct Random {
    uint64_t state;
    uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }
};

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    return lines;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &l : lines)
        out += l;
    return out;
}

// Indexes of the lines that begin with c ('[' sections) or hold '=' (0).
std::vector<size_t> lines_like(const std::vector<std::string> &lines, char c)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < lines.size(); i++)
        if (c != 0 ? lines[i][0] == c : lines[i].find('=') != std::string::npos && lines[i][0] != '[')
            out.push_back(i);
    return out;
}

// One mutation of the exported text, and what it was.
std::string mutate(const std::string &text, Random &r, std::string &what)
{
    static const char *const kNames[] = {"COM01", "COM17", "COM0", "+COM001", "COM1", "COM2", "+COM2", "SNMP",
                                         "DNS", "TIME", "Log COM", "com1", "COMX", "STP"};
    static const char *const kValues[] = {"", "0", "1", "2", "-1", "65535", "65536", "99999", "4294967296",
                                          "abc", "1.2.3.4", "010.1.2.3", "0x13", "13", "EVEN", "even", "Client",
                                          "server", "UDP", "9600", "0x0d0a", "zzzz", "123456789", " 1", "1 ",
                                          "0x", "SERVER", "Yes", "RS485-2WIRE", "7"};
    std::vector<std::string> lines = lines_of(text);
    std::string out = text;
    switch (r.below(8)) {
    case 0: { // a bit flipped
        size_t at = r.below(out.size());
        out[at] = static_cast<char>(out[at] ^ (1 << r.below(8)));
        what = "bit flip at byte " + std::to_string(at);
        return out;
    }
    case 1: { // a line dropped
        size_t at = r.below(lines.size());
        what = "line " + std::to_string(at + 1) + " dropped";
        lines.erase(lines.begin() + static_cast<long>(at));
        return joined(lines);
    }
    case 2: { // a line doubled, in place or at the end
        size_t at = r.below(lines.size());
        bool end = r.below(2) == 0;
        what = "line " + std::to_string(at + 1) + (end ? " copied to the end" : " doubled");
        lines.insert(end ? lines.end() : lines.begin() + static_cast<long>(at), lines[at]);
        return joined(lines);
    }
    case 3: { // a section renamed
        std::vector<size_t> sections = lines_like(lines, '[');
        size_t at = sections[r.below(sections.size())];
        const char *name = kNames[r.below(sizeof kNames / sizeof kNames[0])];
        what = "line " + std::to_string(at + 1) + " renamed [" + name + "]";
        lines[at] = std::string("[") + name + "]\n";
        return joined(lines);
    }
    case 4: { // a value changed
        std::vector<size_t> items = lines_like(lines, 0);
        size_t at = items[r.below(items.size())];
        const char *value = kValues[r.below(sizeof kValues / sizeof kValues[0])];
        what = "line " + std::to_string(at + 1) + " value '" + value + "'";
        lines[at] = lines[at].substr(0, lines[at].find('=') + 1) + value + "\n";
        return joined(lines);
    }
    case 5: { // a section repeated at the end with one value changed
        std::vector<size_t> sections = lines_like(lines, '[');
        size_t s = r.below(sections.size());
        size_t first = sections[s], last = s + 1 < sections.size() ? sections[s + 1] : lines.size();
        std::vector<std::string> copy(lines.begin() + static_cast<long>(first), lines.begin() + static_cast<long>(last));
        size_t at = 1 + r.below(copy.size() > 1 ? copy.size() - 1 : 1);
        const char *value = kValues[r.below(sizeof kValues / sizeof kValues[0])];
        if (at < copy.size() && copy[at].find('=') != std::string::npos)
            copy[at] = copy[at].substr(0, copy[at].find('=') + 1) + value + "\n";
        what = "section of line " + std::to_string(first + 1) + " repeated, its line " + std::to_string(at + 1) +
               " value '" + value + "'";
        return text + joined(copy);
    }
    case 6: { // a value spelt another way: its letters' case turned, a number with a leading zero
        std::vector<size_t> items = lines_like(lines, 0);
        size_t at = items[r.below(items.size())];
        std::string &line = lines[at];
        size_t value = line.find('=') + 1;
        if (r.below(2) == 0) {
            for (size_t i = value; i < line.size(); i++)
                if (isalpha(static_cast<unsigned char>(line[i])))
                    line[i] = static_cast<char>(line[i] ^ 0x20);
            what = "line " + std::to_string(at + 1) + " value's case turned";
        } else {
            line.insert(value, "0");
            what = "line " + std::to_string(at + 1) + " value with a leading zero";
        }
        return joined(lines);
    }
    default: { // cut short
        size_t at = r.below(out.size());
        what = "cut at byte " + std::to_string(at);
        return out.substr(0, at);
    }
    }
}

// A tool command with its output gone: the campaign reads exit statuses only.
int quietly(int (*command)(int, char **, bool), std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    fflush(stdout);
    fflush(stderr);
    int saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    int status = command(static_cast<int>(args.size()), argv.data(), false);
    fflush(stdout);
    fflush(stderr);
    dup2(saved_out, STDOUT_FILENO);
    dup2(saved_err, STDERR_FILENO);
    close(null);
    close(saved_out);
    close(saved_err);
    return status;
}

void put(const char *path, const std::string &text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class MutationCampaign : public vorn::test::UnitTest {};

TEST_F(MutationCampaign, check_import_and_diff_agree_on_every_mutant)
{
    using vorn::tool::run_diff;
    using vorn::tool::run_import;
    restore_default();
    ASSERT_GT(eeprom_export(kExported), 1) << "exported";
    std::ifstream in(kExported, std::ios::binary);
    const std::string exported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(exported.empty());
    ASSERT_EQ(quietly(run_import, {kExported}), 0);
    ASSERT_EQ(quietly(run_diff, {kExported}), 0) << "an exported file, just imported, differs in nothing";

    const char *count_text = getenv("VORN_MUTANTS");
    const unsigned count = count_text != nullptr ? static_cast<unsigned>(atoi(count_text)) : 1500;
    unsigned shard = 0, shards = 1;
    if (const char *share = getenv("VORN_MUTANT_SHARD")) {
        ASSERT_TRUE(sscanf(share, "%u/%u", &shard, &shards) == 2 && shard < shards) << share;
    }
    Random r{0x5eed5eed5eedULL};
    unsigned taken = 0, refused = 0, failures = 0;
    timespec begin{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &begin);
    for (unsigned n = 0; n < count && failures < 5; n++) {
        std::string what;
        const std::string mutant = mutate(exported, r, what);
        if (n % shards != shard)
            continue;
        put(kMutant, mutant);
        const int check = quietly(run_import, {"--check", kMutant});
        const int import = quietly(run_import, {kMutant});
        bool ok = (check == 0) == (import == 0) && (import == 0 || import == 1);
        int diff = -1;
        if (ok && import == 0) {
            diff = quietly(run_diff, {kMutant});
            ok = diff == 0;
        }
        (import == 0 ? taken : refused)++;
        if (!ok) {
            failures++;
            std::string kept = "/tmp/mutant" + std::to_string(n) + ".cfg";
            put(kept.c_str(), mutant);
            ADD_FAILURE() << "mutant " << n << " (" << what << "): import --check " << check << ", import " << import
                          << ", diff " << diff << " (kept as " << kept << ")";
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    printf("mutants %u/%u of %u: %u imported, %u refused, %.1f s\n", shard, shards, count, taken, refused,
           static_cast<double>(end.tv_sec - begin.tv_sec) + (end.tv_nsec - begin.tv_nsec) / 1e9);
    EXPECT_GT(taken, count / shards / 10) << "the campaign reaches the import's writes";
    EXPECT_GT(refused, count / shards / 10) << "the campaign reaches the check's refusals";
}

} // namespace
