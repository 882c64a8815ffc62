// vorncfg: reads and writes the unit's stored settings by name, through the
// library's own accessors. See `vorncfg help`.
#include "tools/commands.h"
#include "tools/outcome.h"
#include "tools/value_text.h"
#include "base/value_text.h"
#include "vorncfg/store.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <algorithm>
#include <string>
#include <vector>

namespace vorn::tool {
namespace {

// run() sets it while reading the options, before any handler starts. It is shared here because
// the handlers' common signature carries json but not raw.
bool g_raw = false; // --raw: stored numbers, no words or rules

// Declared ahead because kCommands needs their addresses, while cmd_help() reaches kCommands
// through help_text().
int cmd_list(int argc, char **argv, bool json);
int cmd_get(int argc, char **argv, bool json);
int cmd_set(int argc, char **argv, bool json);
int cmd_show(int argc, char **argv, bool json);
int cmd_help(int argc, char **argv, bool json);

// Every command: its synopsis and help text, and its handler. The help, the
// manual's command list and the bash completion come from these rows.
struct Command {
    // run() compares it whole, so an abbreviation is an unknown command.
    const char *name;
    const char *synopsis;
    // Lines are separated by a newline with none needed at the end; help_text() adds the indent,
    // so the rows hold none.
    const char *text;
    // argc and argv cover only the words after the command's name: argv[0] is the first argument,
    // not the name. The result becomes the exit status unless main() finds that output was lost.
    int (*run)(int argc, char **argv, bool json);
};

// The order of the rows is the order in the help and in the completion's command list. What is
// completed after a command is written out separately in print_completion().
const Command kCommands[] = {
    {"list", "list", "every parameter: name, store, offset, width, encoding, index,\n"
                     "the values set takes and its meaning", cmd_list},
    {"get", "get NAME [INDEX...]", "print a value (its word where the configuration file has one);\n"
                                   "without indexes, the value at every index", cmd_get},
    {"set", "set NAME [INDEX...] VALUE [NAME [INDEX...] VALUE]...",
     "store values, all checked against their rule before any is written,\n"
     "the parameter-file ones in one write", cmd_set},
    {"show", "show [NAME...]", "every parameter (or those named), one name[INDEX]=VALUE a line", cmd_show},
    {"net", "net", "the address, netmask and gateway in force on each LAN, then the\n"
                   "name servers in use", run_net},
    {"defaults", "defaults [--full]", "restore the factory defaults (--full also resets the clock and\n"
                                      "removes the time-zone file)", run_defaults},
    {"tz", "tz", "the time-zone city, its offset, the daylight-saving rule and TZ", run_tz},
    {"stp", "stp show|set|apply|help ...", "the spanning tree in the protocol module ('vorncfg stp help')",
     run_stp},
    {"erps", "erps show|create|delete|change|write|protocol|value|init|dip|help ...",
     "ERPS rings in the protocol module ('vorncfg erps help')", run_erps},
    {"export", "export FILE", "the whole configuration to a text file readable by its owner only;\n"
                              "FILE is replaced only once the new file is complete", run_export},
    {"import", "import [--check|--force] FILE",
     "a configuration file into the unit: the whole file is checked first\n"
     "(loads to its end, holds [DNS], passes the rule table) and a damaged\n"
     "file is refused with nothing written; --check writes nothing and says\n"
     "what would be written, ignored and refused; --force imports as the\n"
     "library does (it stops at the first value refused)", run_import},
    {"diff", "diff FILE", "the items the import of FILE would write whose value on the unit\n"
                          "differs, and the parts of FILE the import ignores; writes nothing", run_diff},
    {"help", "help", "this text", cmd_help},
};

// run() knows the options through its own chain of comparisons, so a new one has to be added there
// and here, and in print_completion() if it is to be completed.
const char kOptionsHelp[] =
    "options (only before the command; every word after it is an argument):\n"
    "  --json        output for scripts, one JSON value; a failure is an object\n"
    "                {\"error\": TEXT, \"code\": EXIT} on standard output too\n"
    "  --raw         get, set and show take and print the stored numbers\n"
    "  --version     the tool's version\n"
    "  --completion  the bash completion script (installed with the tool)\n"
    "  --help, -h    this text\n"
    "  --            ends the options\n";

// Fixed text, whereas parse_indexes() takes its bounds from the catalogue: a changed index range
// has to be carried over here by hand.
const char kIndexHelp[] =
    "indexes (decimal), in this order:\n"
    "  lan 1..2 (LAN1, LAN2), entry 1..4, stp_port 1..2 (LAN1, LAN2),\n"
    "  port 1..16, port,group 1..16 then UDP group 1..8, event 1..7 (mail)\n"
    "  or 1..3 (trap), index 1..5 (e-mail address)\n"
    "\n"
    "words: numbers are decimal everywhere; where the configuration file has\n"
    "words or a hexadecimal byte, get prints and set takes them (baud_rate\n"
    "9600, parity EVEN, link_mode Server, uart_mode RS232, ixon 0x11); 'vorncfg\n"
    "list' shows what each parameter takes\n";

// Backslashes are doubled once more for C: the reader sees \xHH and \\, the forms that get prints.
const char kValuesHelp[] =
    "values, by encoding (--raw, and parameters without words):\n"
    "  byte, word, dword  a decimal number, 0..255, 0..65535, 0..4294967295, held\n"
    "                     to the rule table's min..max where it has one\n"
    "  flag               0 or 1 (one bit of a shared word)\n"
    "  ipv4               dotted address, 192.0.2.10\n"
    "  mac                six hexadecimal bytes joined by colons, 00:00:5e:00:53:01\n"
    "  text               the text itself, at most the field's width, stored\n"
    "                     NUL-padded; get shows unprintable bytes as \\xHH and a\n"
    "                     backslash as \\\\\n"
    "  bytes              2 x width hexadecimal digits, bytes optionally joined by ':'\n";

const char kExamples[] =
    "examples:\n"
    "  vorncfg get ip 1\n"
    "  vorncfg set baud_rate 2 9600 parity 2 EVEN\n"
    "  vorncfg --json show baud_rate\n"
    "  vorncfg export /tmp/unit.cfg && vorncfg diff /tmp/unit.cfg\n"
    "  vorncfg import --check /tmp/unit.cfg\n"
    "  vorncfg stp set path_cost 1 20000\n";

std::string help_text()
{
    std::string out = "usage: vorncfg [--json] [--raw] [--] COMMAND [ARGS]\n\n"
                      "Reads and writes the unit's stored settings (EEPROM and parameter file)\n"
                      "through the configuration library.\n\ncommands:\n";
    for (const Command &c : kCommands) {
        out += "  " + std::string(c.synopsis) + "\n";
        std::string text = c.text;
        // Each pass indents one line. For "ab\ncd" the first cut is at 2 and the second at 5, the
        // end of the text; at then becomes 6, past the size, and the loop stops without an empty
        // last line.
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            out += "      " + text.substr(at, end - at) + "\n";
            at = end + 1;
        }
    }
    return out + "\n" + kOptionsHelp + "\n" + kIndexHelp + "\n" + kValuesHelp + "\n" + kExitHelp + "\n" + kExamples;
}

// The help, with --json as one object that holds its text.
void print_help(bool json)
{
    // The text holds newlines and backslashes, so it has to pass through json_string() to stay one
    // valid JSON string.
    if (json)
        printf("{\"help\":%s}\n", json_string(help_text()).c_str());
    else
        fputs(help_text().c_str(), stdout);
}

int cmd_help(int argc, char **, bool json)
{
    if (argc != 0)
        return usage("help takes no arguments");
    print_help(json);
    return kOk;
}

// The bash completion: commands, options, parameter names, the words each
// parameter's set takes, and the words of the stp and erps commands, from
// the same rows the tool runs on (the library's catalogue for parameters).
void print_completion()
{
    // The pieces have different forms: one_index and two_indexes are joined by | to serve as shell
    // case patterns, commands and names by blanks for compgen, and words holds one complete case
    // branch for each parameter that has words.
    std::string commands, names, one_index, two_indexes, words;
    for (const Command &c : kCommands)
        commands += std::string(commands.empty() ? "" : " ") + c.name;
    for (unsigned i = 0; i < vorn_param_count(); i++) {
        Param p = param_at(i);
        names += std::string(i ? " " : "") + p.d.name;
        // An unindexed parameter also binds to two_indexes here, but the count test below keeps it
        // out; the script's default branch answers 0 for it.
        std::string &indexed = p.d.index_count == 1 ? one_index : two_indexes;
        if (p.d.index_count > 0)
            indexed += std::string(indexed.empty() ? "" : "|") + p.d.name;
        if (p.d.kind != VORN_PARAM_WORD)
            continue;
        words += std::string("    ") + p.d.name + ") printf '%s\\n'"; // one word a line: words may hold blanks
        for (unsigned w = 0; w < p.d.word_count; w++)
            words += std::string(" '") + vorn_param_word(p.handle, w) + "'";
        words += " ;;\n";
    }
    // The pieces are arguments, so the %s inside words is printed as it stands; their order must
    // follow the %s of the format. For set, the script walks the groups: k is a name, n its index
    // count, k + n + 1 its value. After 'vorncfg set baud_rate 2 9600 ' the cursor is on word 5, k
    // is 2 and n is 1: the value was word 4, so k moves to 5, the loop ends and names are offered.
    // While values are completed IFS is a newline, so a word with a blank stays one candidate.
    printf("# bash completion for vorncfg (generated by vorncfg --completion)\n"
           "_vorncfg_indexes() {\n"
           "  case $1 in %s) echo 1 ;; %s) echo 2 ;; *) echo 0 ;; esac\n"
           "}\n"
           "_vorncfg_words() {\n"
           "  case $1 in\n%s  esac\n"
           "}\n"
           "_vorncfg() {\n"
           "  local cur=${COMP_WORDS[COMP_CWORD]} i cmd=\"\" at=0 k n\n"
           "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "    case ${COMP_WORDS[i]} in --) ;; -*) ;; *) cmd=${COMP_WORDS[i]}; at=$i; break ;; esac\n"
           "  done\n"
           "  case $cmd in\n"
           "  \"\") COMPREPLY=($(compgen -W \"%s --json --raw --version --help --\" -- \"$cur\")) ;;\n"
           "  get|show) COMPREPLY=($(compgen -W \"%s\" -- \"$cur\")) ;;\n"
           "  set) for ((k = at + 1; k < COMP_CWORD; k += n + 2)); do\n"
           "         n=$(_vorncfg_indexes \"${COMP_WORDS[k]}\")\n"
           "         ((COMP_CWORD <= k + n)) && return\n"
           "         if ((COMP_CWORD == k + n + 1)); then\n"
           "           local IFS=$'\\n'\n"
           "           COMPREPLY=($(compgen -W \"$(_vorncfg_words \"${COMP_WORDS[k]}\")\" -- \"$cur\"))\n"
           "           return\n"
           "         fi\n"
           "       done\n"
           "       COMPREPLY=($(compgen -W \"%s\" -- \"$cur\")) ;;\n"
           "  export|diff) COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
           "  import) COMPREPLY=($(compgen -W \"--check --force\" -- \"$cur\") $(compgen -f -- \"$cur\")) ;;\n"
           "  defaults) COMPREPLY=($(compgen -W \"--full\" -- \"$cur\")) ;;\n"
           "  stp) if ((COMP_CWORD == at + 1)); then COMPREPLY=($(compgen -W \"%s\" -- \"$cur\"));\n"
           "       elif [[ ${COMP_WORDS[at + 1]} == set ]] && ((COMP_CWORD == at + 2)); then\n"
           "         COMPREPLY=($(compgen -W \"%s\" -- \"$cur\")); fi ;;\n"
           "  erps) if ((COMP_CWORD == at + 1)); then COMPREPLY=($(compgen -W \"%s\" -- \"$cur\")); fi ;;\n"
           "  esac\n"
           "}\n"
           "complete -o default -F _vorncfg vorncfg\n",
           one_index.c_str(), two_indexes.c_str(), words.c_str(), commands.c_str(), names.c_str(), names.c_str(),
           kStpCommandWords, stp_setting_names().c_str(), kErpsCommandWords);
}

// The parameter file's path that a failure of kind code (a link, a file of
// another kind, a directory) is about: the image, its lock or its temporary,
// whichever is of that kind now; the image when none is.
std::string file_store_path(int code)
{
    static const char *const kPaths[][2] = {{"parameter file", "/jffs2/user_parameter.txt"},
                                            {"lock file", "/jffs2/user_parameter.txt.lock"},
                                            {"temporary file", "/jffs2/user_parameter.txt.new"}};
    // The image is looked at first, so it is the one named when several of the three are of the
    // kind in question.
    for (const auto &path : kPaths) {
        struct stat st;
        // lstat() describes a link itself; stat() would look through it and S_ISLNK would never
        // hold. A path that cannot be examined, such as a lock that does not exist, is passed
        // over.
        if (lstat(path[1], &st) != 0)
            continue;
        const bool link = S_ISLNK(st.st_mode), dir = S_ISDIR(st.st_mode);
        if ((code == ELOOP && link) || (code == EISDIR && dir) ||
            (code == EINVAL && !link && !dir && !S_ISREG(st.st_mode)))
            return std::string(path[0]) + " " + path[1];
    }
    // Reached for codes that say nothing about a file's kind, such as ETIMEDOUT, and when the file
    // that caused the failure has gone or changed since.
    return std::string(kPaths[0][0]) + " " + kPaths[0][1];
}

// Why the store access of p's accessor failed, in the words of its store.
std::string store_failure(const Param &p, int code)
{
    bool file = p.d.store == VORN_PARAM_STORE_FILE;
    std::string where = file ? file_store_path(code) : "EEPROM /dev/vorn_eeprom";
    // EINVAL and ELOOP tell about the kind of a file only for the parameter file; for the EEPROM
    // they leave the switch and get the system's own text, as other codes do.
    switch (code) {
    case ETIMEDOUT: return where + ": still unavailable when the bounded wait ended";
    case EINVAL:
        if (file)
            return where + " is not a regular file";
        break;
    case ELOOP:
        if (file)
            return where + " is a symbolic link, which is never followed";
        break;
    default: break;
    }
    return where + ": " + strerror(code);
}

// The tool's exit status after a store access: kOk, or kStore with the
// reason said.
int store_result(const Param &p, int code, const char *what)
{
    if (code == 0)
        return kOk;
    // The message reads from the name inwards, for example "ip: not read: ", then the store and
    // the reason.
    return fail(kStore, "%s: %s: %s", p.d.name, what, store_failure(p, code).c_str());
}

// Edit distance, ignoring case, for the names an unknown one is near.
size_t distance(const std::string &a, const std::string &b)
{
    // One row of the edit-distance table is enough: row[j] is the cost of turning the part of a
    // read so far into the first j characters of b. Before any of a is read that is j insertions.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); j++)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        // diag keeps the previous row's value at j - 1, which the loop has already overwritten in
        // row. It has to be saved before row[0] changes, and up does the same for the next column.
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); j++) {
            size_t up = row[j];
            bool same = tolower(static_cast<unsigned char>(a[i - 1])) == tolower(static_cast<unsigned char>(b[j - 1]));
            // The cheapest of dropping a's character, inserting b's, and keeping or replacing it.
            // "mak" against "mask" ends at 1, for the inserted s.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// Returns up to four catalogue names close to name, the closest first and joined by commas, or an
// empty string when none is close enough. lookup() uses it to word its refusal.
std::string nearest_names(const char *name)
{
    std::vector<std::pair<size_t, const char *>> near;
    std::string want = name;
    std::transform(want.begin(), want.end(), want.begin(), ::tolower);
    for (unsigned i = 0; i < vorn_param_count(); i++) {
        const char *n = param_at(i).d.name;
        std::string low = n;
        std::transform(low.begin(), low.end(), low.begin(), ::tolower);
        size_t d = distance(want, low);
        // A part of a longer name would cost an insertion for each missing letter: "baud" is 5
        // away from "baud_rate". Counting it as 1 keeps it within the limit below. Under three
        // letters too many names would contain it.
        if (want.size() >= 3 && low.find(want) != std::string::npos)
            d = std::min<size_t>(d, 1);
        // The limit grows with the length typed: one edit up to five letters, two from six, three
        // from nine.
        if (d <= std::max<size_t>(1, want.size() / 3))
            near.push_back({d, n});
    }
    // Stable, so that names at the same distance stay in catalogue order.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    std::string out;
    for (size_t i = 0; i < near.size() && i < 4; i++)
        out += std::string(i ? ", " : "") + near[i].second;
    return out;
}

// Fills p and returns true, or reports the unknown name and returns false. The callers in this
// file then return kRefused with no message of their own, and must not use p.
bool lookup(const char *name, Param &p)
{
    if (find_param(name, p))
        return true;
    std::string near = nearest_names(name);
    if (near.empty())
        complain("unknown parameter '%s' (see 'vorncfg list')", name);
    else
        complain("unknown parameter '%s'; did you mean %s? (see 'vorncfg list')", name, near.c_str());
    return false;
}

// Parses and checks the indexes; says why and returns false when refused.
bool parse_indexes(const Param &p, char **args, Indexes &out)
{
    // Places the parameter does not take stay 0, which is how Indexes marks them. The caller must
    // have made sure that args holds index_count words; get and set compare the counts first.
    out = Indexes{{0, 0}};
    for (unsigned i = 0; i < p.d.index_count; i++) {
        uint32_t v;
        // With two indexes the message calls them port and group one by one, because index_name()
        // describes the parameter as a whole.
        const char *kind = i == 1 ? "group" : p.d.index_count == 2 ? "port" : index_name(p);
        unsigned first = p.d.index_first[i], last = p.d.index_last[i];
        // read_number() refuses anything but decimal digits and anything above last; the lower
        // bound is left to be tested here. With 1..16, both "0" and "17" are refused.
        if (!base::read_number(args[i], last, v) || v < first) {
            complain("%s: %s index '%s' is out of range %u..%u", p.d.name, kind, args[i], first, last);
            return false;
        }
        out.at[i] = v;
    }
    return true;
}

// The indexes as printed in name[INDEX] and used as JSON keys, "3" or "3,2"; empty for an
// unindexed parameter. json_values() also compares labels to tell whether two reads are of the
// same value.
std::string index_label(const Param &p, const Indexes &idx)
{
    std::string out;
    for (unsigned i = 0; i < p.d.index_count; i++)
        out += (i ? "," : "") + std::to_string(idx.at[i]);
    return out;
}

int cmd_list(int argc, char **, bool json)
{
    if (argc != 0)
        return usage("list takes no arguments");
    if (json)
        fputs("[", stdout);
    else
        printf("%-20s %-6s %6s %5s %-8s %-11s %-12s %6s  %-30s %s\n", "NAME", "STORE", "OFFSET", "WIDTH",
               "ENCODING", "INDEX", "RANGE", "STRIDE", "VALUES", "MEANING");
    for (unsigned i = 0; i < vorn_param_count(); i++) {
        Param p = param_at(i);
        std::string values = allowed_text(p, g_raw);
        // An empty unit adds nothing, rather than a pair of empty brackets.
        std::string meaning = p.d.meaning + std::string(*p.d.unit ? " (" + std::string(p.d.unit) + ")" : "");
        if (json) {
            printf("%s\n {\"name\":\"%s\",\"store\":\"%s\",\"offset\":%u,\"width\":%u,\"encoding\":\"%s\","
                   "\"index\":\"%s\",\"range\":\"%s\",\"stride\":%u,\"values\":%s,\"meaning\":%s}",
                   i ? "," : "", p.d.name, store_name(p), p.d.offset, p.d.width, encoding_name(p), index_name(p),
                   index_text(p).c_str(), p.d.stride, json_string(values).c_str(), json_string(meaning).c_str());
        } else {
            printf("%-20s %-6s %6u %5u %-8s %-11s %-12s %6u  %-30s %s\n", p.d.name, store_name(p), p.d.offset,
                   p.d.width, encoding_name(p), index_name(p), p.d.index_count == 0 ? "-" : index_text(p).c_str(),
                   p.d.stride, values.c_str(), meaning.c_str());
        }
    }
    if (json)
        fputs("\n]\n", stdout);
    return kOk;
}

// One value read, as get and show print it.
struct Read {
    Param p;
    // Zero in each place that the parameter does not take.
    Indexes idx;
    std::string text; // with --json, the JSON value
};

// Reads one value; kOk, or kStore with the reason said.
int read_one(Read &r, bool json)
{
    bool no_word = false;
    int code = json ? read_json(r.p, r.idx, g_raw, r.text) : read_setting(r.p, r.idx, g_raw, r.text, no_word);
    // Only read_setting() sets the flag, so the note is never appended to a JSON value, which it
    // would make invalid.
    if (no_word)
        r.text += " (a stored number without a word)";
    // The text counts only when this is kOk; callers drop the Read otherwise.
    return store_result(r.p, code, "not read");
}

// Every index of the parameter, first index outermost.
int read_all(const Param &p, bool json, std::vector<Read> &out)
{
    // An index the parameter does not take runs from 0 to 0, so its loop makes one pass with the 0
    // that Indexes expects. Ranges 1..16 and 1..8 give 128 reads, in the order 1,1 then 1,2; an
    // unindexed parameter gives one.
    unsigned last = p.d.index_count >= 1 ? p.d.index_last[0] : 0, last2 = p.d.index_count >= 2 ? p.d.index_last[1] : 0;
    for (unsigned i = p.d.index_count >= 1 ? 1 : 0; i <= last; i++)
        for (unsigned j = p.d.index_count >= 2 ? 1 : 0; j <= last2; j++) {
            Read one{p, {{i, j}}, ""};
            // The first failure ends the walk with its message already given. out may then hold
            // part of the values, and the callers return without printing them.
            if (int rc = read_one(one, json))
                return rc;
            out.push_back(one);
        }
    return kOk;
}

// The one JSON shape of the values get, set and show print: an object keyed
// by name, an indexed parameter's values in an object keyed by the index as
// name[i] shows it. A value read twice (set twice) is shown once.
std::string json_values(const std::vector<Read> &reads)
{
    std::string out = "{";
    // Parameters already written, known by handle. Each is written at its first read together with
    // all its later ones, so reads of baud_rate 1, parity 2 and baud_rate 2 give baud_rate with
    // the keys "1" and "2", then parity. A key is thus never repeated in the outer object.
    std::vector<const vorn_param *> done;
    for (size_t i = 0; i < reads.size(); i++) {
        const Param &p = reads[i].p;
        if (std::find(done.begin(), done.end(), p.handle) != done.end())
            continue;
        done.push_back(p.handle);
        bool indexed = p.d.index_count > 0;
        out += std::string(done.size() > 1 ? ",\n " : "\n ") + json_string(p.d.name) + ":" + (indexed ? "{" : "");
        bool first = true;
        // Starting at i loses nothing, since the first read of this parameter is at i.
        for (size_t j = i; j < reads.size(); j++) {
            const Read &r = reads[j];
            if (r.p.handle != p.handle)
                continue;
            std::string label = index_label(p, r.idx);
            bool seen = false;
            // A JSON object should not hold a key twice, so a value whose label has come up before
            // is skipped and the first text stands. For an unindexed parameter every label is
            // empty, which leaves one value.
            for (size_t k = i; k < j && !seen; k++)
                seen = reads[k].p.handle == p.handle && index_label(p, reads[k].idx) == label;
            if (seen)
                continue;
            if (!first)
                out += ",";
            first = false;
            if (indexed)
                out += json_string(label) + ":";
            out += r.text;
        }
        if (indexed)
            out += "}";
    }
    return out + "\n}\n";
}

int cmd_get(int argc, char **argv, bool json)
{
    if (argc < 1)
        return usage("get needs a parameter name");
    Param p;
    if (!lookup(argv[0], p))
        return kRefused;
    unsigned want = p.d.index_count;
    unsigned given = static_cast<unsigned>(argc - 1);
    std::vector<Read> reads;
    // An unindexed parameter without arguments does not come here: its counts agree, and it takes
    // the single read below.
    if (given == 0 && want > 0) {
        if (int rc = read_all(p, json, reads))
            return rc;
    } else if (given != want) {
        return usage("%s takes %u index%s (%s %s)", p.d.name, want, want == 1 ? "" : "es", index_name(p),
                     index_text(p).c_str());
    } else {
        Read one{p, {{0, 0}}, ""};
        if (!parse_indexes(p, argv + 1, one.idx))
            return kRefused;
        if (int rc = read_one(one, json))
            return rc;
        // One value is printed bare, without its index, so that a script can use it directly. With
        // --json it goes through json_values() and has the same shape as a whole list.
        if (!json) {
            printf("%s\n", one.text.c_str());
            return kOk;
        }
        reads.push_back(one);
    }
    if (json) {
        fputs(json_values(reads).c_str(), stdout);
        return kOk;
    }
    for (const Read &r : reads)
        printf("%s %s\n", index_label(p, r.idx).c_str(), r.text.c_str());
    return kOk;
}

int cmd_show(int argc, char **argv, bool json)
{
    // All names are looked up before anything is read, so one unknown name refuses the command
    // without printing a value.
    std::vector<Param> which;
    for (int i = 0; i < argc; i++) {
        Param p;
        if (!lookup(argv[i], p))
            return kRefused;
        which.push_back(p);
    }
    if (which.empty())
        for (unsigned i = 0; i < vorn_param_count(); i++)
            which.push_back(param_at(i));
    vorn_batch_begin(); // one snapshot of the parameter image
    std::vector<Read> reads;
    for (const Param &p : which)
        if (int rc = read_all(p, json, reads)) {
            vorn_batch_abort();
            return rc;
        }
    // Showing changes nothing, so the batch is ended by an abort and not by a commit. The failure
    // path above has to end it as well.
    vorn_batch_abort();
    if (json) {
        fputs(json_values(reads).c_str(), stdout);
        return kOk;
    }
    // Printing starts only after all reads have succeeded; a failed read leaves no partial listing
    // on standard output.
    std::string out;
    for (const Read &r : reads) {
        bool indexed = r.p.d.index_count > 0;
        out += r.p.d.name + (indexed ? "[" + index_label(r.p, r.idx) + "]" : "") + "=" + r.text + "\n";
    }
    fputs(out.c_str(), stdout);
    return kOk;
}

// Several NAME [INDEX...] VALUE groups: every group is checked before any is
// written, and the parameter-file values go to flash in one image write.
int cmd_set(int argc, char **argv, bool json)
{
    if (argc < 1)
        return usage("set needs a parameter name and a value");
    // One group that passed its checks. text points into argv, which lasts as long as the program,
    // so it is not copied.
    struct Pending {
        Param p;
        Indexes idx;
        const char *text;
    };
    std::vector<Pending> todo;
    bool eeprom = false;
    // at stands on a parameter name and moves by the name, its indexes and the value. For
    // "baud_rate 2 9600 parity 2 EVEN" each group takes 3 words, so at goes 0, 3, 6. The split
    // relies on the index counts alone; a value that looks like a name is still a value.
    for (int at = 0; at < argc;) {
        Pending one{};
        if (!lookup(argv[at], one.p))
            return kRefused;
        const Param &p = one.p;
        unsigned want = p.d.index_count;
        // Has to come before parse_indexes() and the reading of the value, which take their words
        // from argv without looking at argc.
        if (static_cast<unsigned>(argc - at) < want + 2)
            return usage("set %s takes %u index%s%s%s and a value", p.d.name, want, want == 1 ? "" : "es",
                         want ? " " : "", want ? index_text(p).c_str() : "");
        if (!parse_indexes(p, argv + at + 1, one.idx))
            return kRefused;
        std::string why;
        one.text = argv[at + 1 + want];
        // Still in the checking pass: a misfit in the last group refuses the command before the
        // first write, as its message says.
        if (!check_setting(p, one.idx, one.text, g_raw, why))
            return fail(kRefused, "%s: '%s' does not fit: %s; nothing written", p.d.name, one.text, why.c_str());
        eeprom = eeprom || p.d.store == VORN_PARAM_STORE_EEPROM;
        todo.push_back(one);
        at += static_cast<int>(want) + 2;
    }
    // From here to the commit, parameter-file values are only recorded, while EEPROM values are
    // written by write_setting() itself. Each way out has to abort or commit the batch.
    vorn_batch_begin();
    std::string held; // the parameter-file values recorded so far
    for (const Pending &one : todo) {
        // A refused EEPROM write is seen at once; the batch then writes nothing.
        if (int code = write_setting(one.p, one.idx, one.text, g_raw)) {
            vorn_batch_abort();
            // The abort drops the recorded parameter-file values, so the message lists them in
            // held as not written either.
            return fail(kStore, "%s: not stored: %s%s%s", one.p.d.name, store_failure(one.p, code).c_str(),
                        held.empty() ? "" : "; not written either: ", held.c_str());
        }
        if (one.p.d.store == VORN_PARAM_STORE_FILE)
            held += (held.empty() ? "" : ", ") + std::string(one.p.d.name);
    }
    // This is where the parameter-file values reach flash, in one write; a failure therefore
    // concerns all of them, and the message names them all.
    if (vorn_batch_commit() != 0) {
        int code = vorn_store_status();
        std::string names;
        const Param *file = nullptr;
        for (const Pending &one : todo) {
            if (one.p.d.store != VORN_PARAM_STORE_FILE)
                continue;
            names += (file ? ", " : "") + std::string(one.p.d.name);
            // Any of the file parameters will do for store_failure(), which looks only at the
            // store. A non-null pointer also tells that a name has been added and a comma is due.
            file = &one.p;
        }
        return fail(kStore, "%s: not stored: %s%s", names.c_str(),
                    code ? store_failure(*file, code).c_str() : "the parameter file could not be written",
                    eeprom ? "; the EEPROM values were stored" : "");
    }
    if (!json)
        return kOk;
    // What was stored, read back as get shows it.
    std::vector<Read> reads;
    // Read after the commit, so a parameter set twice in one command gives its final value both
    // times and json_values() may keep either. The reads follow --raw as get does.
    for (const Pending &one : todo) {
        Read r{one.p, one.idx, ""};
        if (int rc = read_one(r, true))
            return rc;
        reads.push_back(r);
    }
    fputs(json_values(reads).c_str(), stdout);
    return kOk;
}

// Reads the options, then hands the remaining words to the command's handler and returns its
// status. Options act in the order given: "--json --help" prints JSON, while "--help --json"
// prints plain text, because --help returns at once.
int run(int argc, char **argv)
{
    // Options come only before the command: after it every word is an
    // argument, so a value such as "--help" is stored, never taken as one.
    bool json = false;
    int i = 1;
    // The first word that does not begin with '-' ends the options; an empty word does too and is
    // then looked up as a command.
    for (; i < argc && argv[i][0] == '-'; i++) {
        if (strcmp(argv[i], "--") == 0) {
            // Steps over the "--" itself, so that i stands on the command as it does after the
            // loop's normal end.
            i++;
            break;
        }
        if (strcmp(argv[i], "--json") == 0) {
            json = true;
            set_json_output(true);
        } else if (strcmp(argv[i], "--raw") == 0) {
            g_raw = true;
        } else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            print_help(json);
            return kOk;
        } else if (strcmp(argv[i], "--version") == 0) {
            if (json)
                printf("{\"version\":\"%s\"}\n", VORNCFG_VERSION);
            else
                printf("vorncfg %s\n", VORNCFG_VERSION);
            return kOk;
        } else if (strcmp(argv[i], "--completion") == 0) {
            print_completion();
            return kOk;
        } else {
            return usage("unknown option '%s'", argv[i]);
        }
    }
    // Also reached when only options were given, such as "--raw" alone; argv[i] must not be read
    // as a command below.
    if (i >= argc)
        return usage("no command given");
    // Skips the command's name: for "vorncfg get ip 1", i is 1 and the handler gets argc 2 with
    // argv[0] "ip".
    for (const Command &c : kCommands)
        if (strcmp(c.name, argv[i]) == 0)
            return c.run(argc - i - 1, argv + i + 1, json);
    return usage("unknown command '%s'", argv[i]);
}

} // namespace
} // namespace vorn::tool

int main(int argc, char **argv)
{
    int status = vorn::tool::run(argc, argv);
    // Comes before the flush, so that the failure object for --json is covered by the check for
    // lost output too.
    vorn::tool::print_json_failure(status);
    // Output that did not reach its reader (a full disk, a closed pipe or
    // standard output) is a failure of the command, as coreutils treat it:
    // a script must not take a cut listing for the whole one.
    const int lost = fflush(stdout) != 0 ? errno : ferror(stdout) ? EIO : 0;
    // Replaces the command's own status, even a success. ferror() remembers that an earlier write
    // failed but not why, hence the general EIO in that case; a failing fflush() leaves its reason
    // in errno. The message goes to standard error because standard output is what failed.
    if (lost != 0) {
        fprintf(stderr, "vorncfg: the output could not be written: %s\n", strerror(lost));
        return vorn::tool::kStore;
    }
    return status;
}
