// vorncfg: reads and writes the unit's stored settings by name, through the
// library's own accessors. See `vorncfg help`.
#include "tools/accessor_calls.h"
#include "tools/commands.h"
#include "tools/outcome.h"
#include "tools/param_rules.h"
#include "tools/value_text.h"
#include "tools/value_words.h"
#include "vorncfg/store.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorn::tool {
namespace {

using store::Index;
using store::Param;
using store::Store;

bool g_raw = false; // --raw: stored numbers, no words or rules

int cmd_list(int argc, char **argv, bool json);
int cmd_get(int argc, char **argv, bool json);
int cmd_set(int argc, char **argv, bool json);
int cmd_show(int argc, char **argv, bool json);
int cmd_help(int argc, char **argv, bool json);

// Every command: its synopsis and help text, and its handler. The help, the
// manual's command list and the bash completion come from these rows.
struct Command {
    const char *name;
    const char *synopsis;
    const char *text;
    int (*run)(int argc, char **argv, bool json);
};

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

const char kOptionsHelp[] =
    "options (only before the command; every word after it is an argument):\n"
    "  --json        output for scripts, one JSON value; a failure is an object\n"
    "                {\"error\": TEXT, \"code\": EXIT} on standard output too\n"
    "  --raw         get, set and show take and print the stored numbers\n"
    "  --version     the tool's version\n"
    "  --completion  the bash completion script (installed with the tool)\n"
    "  --help, -h    this text\n"
    "  --            ends the options\n";

const char kIndexHelp[] =
    "indexes (decimal), in this order:\n"
    "  lan 1..2 (LAN1, LAN2), entry 0..3, stp_port 1..2 (LAN1, LAN2),\n"
    "  port 1..16, port,group 1..16 then UDP group 1..8, event 1..7 (mail)\n"
    "  or 1..3 (trap), index 1..5 (e-mail address)\n"
    "\n"
    "words: numbers are decimal everywhere; where the configuration file has\n"
    "words or a hexadecimal byte, get prints and set takes them (baud_rate\n"
    "9600, parity EVEN, link_mode Server, uart_mode RS232, ixon 0x11); 'vorncfg\n"
    "list' shows what each parameter takes\n";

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

void print_help()
{
    printf("usage: vorncfg [--json] [--raw] [--] COMMAND [ARGS]\n\n"
           "Reads and writes the unit's stored settings (EEPROM and parameter file)\n"
           "through the configuration library.\n\ncommands:\n");
    for (const Command &c : kCommands) {
        printf("  %s\n", c.synopsis);
        std::string text = c.text;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            printf("      %s\n", text.substr(at, end - at).c_str());
            at = end + 1;
        }
    }
    printf("\n%s\n%s\n%s\n%s\n%s", kOptionsHelp, kIndexHelp, kValuesHelp, kExitHelp, kExamples);
}

int cmd_help(int argc, char **, bool)
{
    if (argc != 0)
        return usage("help takes no arguments");
    print_help();
    return kOk;
}

// The bash completion: commands, options, parameter names and the words of
// the stp and erps commands, from the same rows the tool runs on.
void print_completion()
{
    std::string commands, names;
    for (const Command &c : kCommands)
        commands += std::string(commands.empty() ? "" : " ") + c.name;
    for (size_t i = 0; i < kAccessorCount; i++)
        names += std::string(i ? " " : "") + kAccessors[i].param->name;
    printf("# bash completion for vorncfg (generated by vorncfg --completion)\n"
           "_vorncfg() {\n"
           "  local cur=${COMP_WORDS[COMP_CWORD]} i cmd=\"\" at=0\n"
           "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "    case ${COMP_WORDS[i]} in --) ;; -*) ;; *) cmd=${COMP_WORDS[i]}; at=$i; break ;; esac\n"
           "  done\n"
           "  case $cmd in\n"
           "  \"\") COMPREPLY=($(compgen -W \"%s --json --raw --version --help --\" -- \"$cur\")) ;;\n"
           "  get|set|show) COMPREPLY=($(compgen -W \"%s\" -- \"$cur\")) ;;\n"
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
           commands.c_str(), names.c_str(), kStpCommandWords, stp_setting_names().c_str(), kErpsCommandWords);
}

// Why the store access of p's accessor failed, in the words of its store.
std::string store_failure(const Param &p, int code)
{
    bool file = p.store == Store::file;
    std::string where = file ? "parameter file /jffs2/user_parameter.txt" : "EEPROM /dev/vorn_eeprom";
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

// The tool's exit status after an accessor call: what vorn_store_status()
// says, with the reason when the access failed.
int store_result(const Param &p, const char *what)
{
    int code = vorn_store_status();
    if (code == 0)
        return kOk;
    return fail(kStore, "%s: %s: %s", p.name, what, store_failure(p, code).c_str());
}

// Edit distance, ignoring case, for the names an unknown one is near.
size_t distance(const std::string &a, const std::string &b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); j++)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); j++) {
            size_t up = row[j];
            bool same = tolower(static_cast<unsigned char>(a[i - 1])) == tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

std::string nearest_names(const char *name)
{
    std::vector<std::pair<size_t, const char *>> near;
    std::string want = name;
    std::transform(want.begin(), want.end(), want.begin(), ::tolower);
    for (size_t i = 0; i < kAccessorCount; i++) {
        std::string n = kAccessors[i].param->name, low = n;
        std::transform(low.begin(), low.end(), low.begin(), ::tolower);
        size_t d = distance(want, low);
        if (want.size() >= 3 && low.find(want) != std::string::npos)
            d = std::min<size_t>(d, 1);
        if (d <= std::max<size_t>(1, want.size() / 3))
            near.push_back({d, kAccessors[i].param->name});
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    std::string out;
    for (size_t i = 0; i < near.size() && i < 4; i++)
        out += std::string(i ? ", " : "") + near[i].second;
    return out;
}

const Accessor *lookup(const char *name)
{
    const Accessor *a = find_accessor(name);
    if (a == nullptr) {
        std::string near = nearest_names(name);
        if (near.empty())
            complain("unknown parameter '%s' (see 'vorncfg list')", name);
        else
            complain("unknown parameter '%s'; did you mean %s? (see 'vorncfg list')", name, near.c_str());
    }
    return a;
}

// Parses and checks the indexes into stored ones; says why and returns
// false when refused.
bool parse_indexes(const Param &p, char **args, unsigned out[2])
{
    out[0] = out[1] = 0;
    for (unsigned i = 0; i < store::index_count(p.index); i++) {
        uint32_t v;
        bool group = i == 1;
        store::IndexRange r = group ? store::kGroupRange : shown_range(p.index);
        const char *kind = group ? "group" : index_name(p.index);
        if (p.index == Index::port_group && !group)
            kind = "port";
        if (!read_number(args[i], r.last, v) || v < r.first) {
            complain("%s: %s index '%s' is out of range %u..%u", p.name, kind, args[i], r.first,
                     r.last);
            return false;
        }
        out[i] = group ? v : v - (shown_index(p.index, 0));
    }
    return true;
}

std::string index_label(const Param &p, const unsigned idx[2])
{
    std::string out;
    for (unsigned i = 0; i < store::index_count(p.index); i++)
        out += (i ? "," : "") + std::to_string(i == 0 ? shown_index(p.index, idx[0]) : idx[1]);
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
    for (size_t i = 0; i < kAccessorCount; i++) {
        const Param &p = *kAccessors[i].param;
        const char *st = p.store == Store::eeprom ? "eeprom" : "file";
        const ParamText *t = param_text(p.name);
        std::string values = allowed_text(p, g_raw);
        if (json) {
            printf("%s\n {\"name\":\"%s\",\"store\":\"%s\",\"offset\":%u,\"width\":%u,\"encoding\":\"%s\","
                   "\"index\":\"%s\",\"range\":\"%s\",\"stride\":%u,\"values\":%s,\"meaning\":%s}",
                   i ? "," : "", p.name, st, p.offset, p.width, encoding_name(p.encoding), index_name(p.index),
                   index_text(p.index).c_str(), p.stride, json_string(values).c_str(),
                   json_string(t ? t->meaning : "").c_str());
        } else {
            printf("%-20s %-6s %6u %5u %-8s %-11s %-12s %6u  %-30s %s\n", p.name, st, p.offset, p.width,
                   encoding_name(p.encoding), index_name(p.index),
                   p.index == Index::none ? "-" : index_text(p.index).c_str(), p.stride, values.c_str(),
                   t ? t->meaning : "");
        }
    }
    if (json)
        fputs("\n]\n", stdout);
    return kOk;
}

struct Read {
    const Accessor *a;
    unsigned idx[2];
    Value v;
};

// Reads one value; kOk, or kStore with the reason said.
int read_one(Read &r)
{
    memset(&r.v, 0, sizeof r.v);
    r.a->get(r.idx[0], r.idx[1], r.v);
    return store_result(*r.a->param, "not read");
}

// Every index of the row, first index outermost.
int read_all(const Accessor &a, std::vector<Read> &out)
{
    const Param &p = *a.param;
    store::IndexRange r = store::index_range(p.index);
    store::IndexRange g = p.index == Index::port_group ? store::kGroupRange : store::IndexRange{0, 0};
    for (unsigned i = r.first; i <= r.last; i++)
        for (unsigned j = g.first; j <= g.last; j++) {
            Read one{&a, {i, j}, {}};
            if (int rc = read_one(one))
                return rc;
            out.push_back(one);
        }
    return kOk;
}

std::string json_record(const Read &r)
{
    const Param &p = *r.a->param;
    std::string out = "{\"name\":\"" + std::string(p.name) + "\",\"index\":[" + index_label(p, r.idx) +
                      "],\"value\":" + json_setting(p, r.idx, r.v, g_raw);
    std::string hex = json_hex(p, r.v);
    if (!hex.empty())
        out += ",\"hex\":\"" + hex + "\"";
    return out + "}";
}

int cmd_get(int argc, char **argv, bool json)
{
    if (argc < 1)
        return usage("get needs a parameter name");
    const Accessor *a = lookup(argv[0]);
    if (a == nullptr)
        return kRefused;
    const Param &p = *a->param;
    unsigned want = store::index_count(p.index);
    unsigned given = static_cast<unsigned>(argc - 1);
    std::vector<Read> reads;
    if (given == 0 && want > 0) {
        if (int rc = read_all(*a, reads))
            return rc;
    } else if (given != want) {
        return usage("%s takes %u index%s (%s %s)", p.name, want, want == 1 ? "" : "es", index_name(p.index),
                     index_text(p.index).c_str());
    } else {
        Read one{a, {0, 0}, {}};
        if (!parse_indexes(p, argv + 1, one.idx))
            return kRefused;
        if (int rc = read_one(one))
            return rc;
        if (json)
            printf("%s\n", json_record(one).c_str());
        else
            printf("%s\n", format_setting(p, one.idx, one.v, g_raw).c_str());
        return kOk;
    }
    if (json)
        fputs("[", stdout);
    for (size_t i = 0; i < reads.size(); i++) {
        const Read &r = reads[i];
        if (json)
            printf("%s\n %s", i ? "," : "", json_record(r).c_str());
        else
            printf("%s %s\n", index_label(p, r.idx).c_str() /* indexes joined by ',' */,
                   format_setting(p, r.idx, r.v, g_raw).c_str());
    }
    if (json)
        fputs("\n]\n", stdout);
    return kOk;
}

int cmd_show(int argc, char **argv, bool json)
{
    std::vector<const Accessor *> which;
    for (int i = 0; i < argc; i++) {
        const Accessor *a = lookup(argv[i]);
        if (a == nullptr)
            return kRefused;
        which.push_back(a);
    }
    if (which.empty())
        for (size_t i = 0; i < kAccessorCount; i++)
            which.push_back(&kAccessors[i]);
    vorn_batch_begin(); // one snapshot of the parameter image
    std::vector<Read> reads;
    for (const Accessor *a : which)
        if (int rc = read_all(*a, reads)) {
            vorn_batch_abort();
            return rc;
        }
    vorn_batch_abort();
    std::string out = json ? "{" : "";
    const Accessor *open = nullptr;
    for (const Read &r : reads) {
        const Param &p = *r.a->param;
        bool indexed = p.index != Index::none;
        if (json) {
            if (r.a != open) {
                if (open != nullptr && open->param->index != Index::none)
                    out += "}";
                out += std::string(open ? ",\n " : "\n ") + json_string(p.name) + ":" + (indexed ? "{" : "");
            } else {
                out += ",";
            }
            if (indexed)
                out += json_string(index_label(p, r.idx)) + ":";
            out += json_setting(p, r.idx, r.v, g_raw);
            open = r.a;
        } else {
            out += p.name + (indexed ? "[" + index_label(p, r.idx) + "]" : "") + "=" +
                   format_setting(p, r.idx, r.v, g_raw) + "\n";
        }
    }
    if (json)
        out += std::string(open != nullptr && open->param->index != Index::none ? "}" : "") + "\n}\n";
    fputs(out.c_str(), stdout);
    return kOk;
}

// Several NAME [INDEX...] VALUE groups: every group is checked before any is
// written, and the parameter-file values go to flash in one image write.
int cmd_set(int argc, char **argv, bool)
{
    if (argc < 1)
        return usage("set needs a parameter name and a value");
    struct Pending {
        const Accessor *a;
        unsigned idx[2];
        Value v;
    };
    std::vector<Pending> todo;
    bool eeprom = false;
    for (int at = 0; at < argc;) {
        const Accessor *a = lookup(argv[at]);
        if (a == nullptr)
            return kRefused;
        const Param &p = *a->param;
        unsigned want = store::index_count(p.index);
        if (static_cast<unsigned>(argc - at) < want + 2)
            return usage("set %s takes %u index%s%s%s and a value", p.name, want, want == 1 ? "" : "es",
                         want ? " " : "", want ? index_text(p.index).c_str() : "");
        Pending one;
        memset(&one, 0, sizeof one);
        one.a = a;
        if (!parse_indexes(p, argv + at + 1, one.idx))
            return kRefused;
        std::string why;
        const char *text = argv[at + 1 + want];
        if (!parse_setting(p, one.idx, text, g_raw, one.v, why))
            return fail(kRefused, "%s: '%s' does not fit: %s; nothing written", p.name, text, why.c_str());
        eeprom = eeprom || p.store == Store::eeprom;
        todo.push_back(one);
        at += static_cast<int>(want) + 2;
    }
    vorn_batch_begin();
    std::string held; // the parameter-file values recorded so far
    for (const Pending &one : todo) {
        one.a->set(one.idx[0], one.idx[1], one.v);
        // A refused EEPROM write is seen at once; the batch then writes nothing.
        if (vorn_store_status() != 0) {
            int code = vorn_store_status();
            vorn_batch_abort();
            return fail(kStore, "%s: not stored: %s%s%s", one.a->param->name,
                        store_failure(*one.a->param, code).c_str(), held.empty() ? "" : "; not written either: ",
                        held.c_str());
        }
        if (one.a->param->store == Store::file)
            held += (held.empty() ? "" : ", ") + std::string(one.a->param->name);
    }
    if (vorn_batch_commit() != 0) {
        int code = vorn_store_status();
        std::string names;
        const Param *file = nullptr;
        for (const Pending &one : todo) {
            if (one.a->param->store != Store::file)
                continue;
            names += (file ? ", " : "") + std::string(one.a->param->name);
            file = one.a->param;
        }
        return fail(kStore, "%s: not stored: %s%s", names.c_str(),
                    code ? store_failure(*file, code).c_str() : "the parameter file could not be written",
                    eeprom ? "; the EEPROM values were stored" : "");
    }
    return kOk;
}

int run(int argc, char **argv)
{
    // Options come only before the command: after it every word is an
    // argument, so a value such as "--help" is stored, never taken as one.
    bool json = false;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; i++) {
        if (strcmp(argv[i], "--") == 0) {
            i++;
            break;
        }
        if (strcmp(argv[i], "--json") == 0) {
            json = true;
            set_json_output(true);
        } else if (strcmp(argv[i], "--raw") == 0) {
            g_raw = true;
        } else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            print_help();
            return kOk;
        } else if (strcmp(argv[i], "--version") == 0) {
            printf("vorncfg %s\n", VORNCFG_VERSION);
            return kOk;
        } else if (strcmp(argv[i], "--completion") == 0) {
            print_completion();
            return kOk;
        } else {
            return usage("unknown option '%s'", argv[i]);
        }
    }
    if (i >= argc)
        return usage("no command given");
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
    vorn::tool::print_json_failure(status);
    // Output that did not reach its reader (a full disk, a closed pipe or
    // standard output) is a failure of the command, as coreutils treat it:
    // a script must not take a cut listing for the whole one.
    const int lost = fflush(stdout) != 0 ? errno : ferror(stdout) ? EIO : 0;
    if (lost != 0) {
        fprintf(stderr, "vorncfg: the output could not be written: %s\n", strerror(lost));
        return vorn::tool::kStore;
    }
    return status;
}
