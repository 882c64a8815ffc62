// vorncfg: reads and writes the unit's stored settings by name, through the
// library's own accessors. See `vorncfg help`.
#include "tools/accessor_calls.h"
#include "tools/commands.h"
#include "tools/value_text.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

using vorn::store::Index;
using vorn::store::Param;
using vorn::store::Store;
using namespace vorn::tool;

constexpr int kOk = 0;
constexpr int kRefused = 1; // unknown name, refused index, value that does not fit
constexpr int kUsage = 2;   // unknown command or wrong number of arguments
constexpr int kStore = 3;   // the store could not be read or written

const char kHelp[] =
    "usage: vorncfg [--json] [--] COMMAND [ARGS]\n"
    "\n"
    "Reads and writes the unit's stored settings (EEPROM and parameter file)\n"
    "through the configuration library.\n"
    "\n"
    "commands:\n"
    "  list                      every parameter: name, store, offset, width,\n"
    "                            encoding, index kind and range, stride\n"
    "  get NAME [INDEX...]       print a parameter's value; with its indexes\n"
    "                            left out, print the value at every index\n"
    "  set NAME [INDEX...] VALUE [NAME [INDEX...] VALUE]...\n"
    "                            store values, all checked before any is\n"
    "                            written and the parameter-file ones in one\n"
    "                            write; prints nothing\n"
    "  net                       the address, netmask and gateway in force on each\n"
    "                            LAN (one line for bridged LANs), then the name\n"
    "                            servers in use\n"
    "  defaults [--full]         restore the factory defaults (restore_default;\n"
    "                            --full: restore_default2, which also resets the\n"
    "                            clock and removes the time-zone file); progress\n"
    "                            on standard error\n"
    "  tz                        the stored time-zone city index, its standard\n"
    "                            offset in minutes, the daylight-saving rule and\n"
    "                            the TZ text\n"
    "  stp show                  the spanning tree: bridge, root and each port's\n"
    "                            state, role, path cost, designated bridge and\n"
    "                            BPDU counters (--json: one object)\n"
    "  stp set NAME [PORT] VALUE set a spanning-tree value in the protocol module:\n"
    "                            enable, debug, force_version, forward_delay,\n"
    "                            hello_time, max_age, priority; per port (0..1)\n"
    "                            path_cost, port_priority, mcheck, edge, non_stp, p2p\n"
    "  stp apply [DEBUG]         re-apply the stored spanning-tree settings\n"
    "  erps SUBCOMMAND [ARGS]    ERPS rings in the protocol module: show, create,\n"
    "                            delete, change, write, protocol, value, init,\n"
    "                            dip (see 'vorncfg erps help')\n"
    "  export FILE               the whole configuration to a text file, readable\n"
    "                            by its owner only; FILE is replaced only once\n"
    "                            the new file is complete\n"
    "  import FILE               a configuration file into the unit; it stops at\n"
    "                            the first value refused, keeping those before it\n"
    "  diff FILE                 the items of FILE whose value on the unit differs,\n"
    "                            one line each with both values; writes nothing\n"
    "                            (DNS: the name servers in use)\n"
    "  help                      this text\n"
    "\n"
    "options (only before the command; every word after it is an argument, so\n"
    "a value may itself start with '-'):\n"
    "  --json                    output for scripts: list gives an array of\n"
    "                            objects, get an object {\"name\", \"index\",\n"
    "                            \"value\"} (an array of them for every index);\n"
    "                            text values also carry \"hex\", all field bytes;\n"
    "                            net an object {\"lan_mode\", \"lans\", \"dns\"};\n"
    "                            tz {\"city_index\", \"offset_minutes\",\n"
    "                            \"daylight_rule\", \"tz\"} (null when off/none)\n"
    "  --help, -h                this text\n"
    "  --                        ends the options\n"
    "\n"
    "indexes (decimal digits only), in this order:\n"
    "  lan 0..1 (0 = LAN1), entry 0..3, stp_port 1..2, port 1..16,\n"
    "  port,group 1..16 then UDP group 1..8, event 1..7 (mail) or 1..3 (trap),\n"
    "  index 1..5 (e-mail address)\n"
    "\n"
    "values, by encoding:\n"
    "  byte, word, dword  decimal or 0x-hexadecimal, 0..255, 0..65535, 0..4294967295\n"
    "  flag               0 or 1 (one bit of a shared word)\n"
    "  ipv4               dotted address, 192.0.2.10\n"
    "  mac                six hexadecimal bytes joined by colons, 00:00:5e:00:53:01\n"
    "  text               the text itself, at most the field's width; it is stored\n"
    "                     NUL-padded. get shows it up to its first NUL, other\n"
    "                     unprintable bytes as \\xHH and a backslash as \\\\\n"
    "  bytes              2 x width hexadecimal digits, bytes optionally joined by ':'\n"
    "\n"
    "exit status: 0 done (for set: the value is stored); 1 unknown name, refused\n"
    "index or a value that does not fit (nothing is written), a failed step of\n"
    "defaults, or a protocol-module operation that failed (its result text on\n"
    "standard error); 2 usage error; 3 the store could not be read or written\n"
    "(the message says why).\n"
    "export: 1 a stored value has no text (named; nothing written), 3 FILE\n"
    "could not be written or a store read (FILE is as it was). import: 1 a\n"
    "value of FILE was refused (the items before it are written), 3 FILE\n"
    "cannot be read or a store could not be written. diff: 0 no difference,\n"
    "1 differences listed, 3 FILE or a store cannot be read.\n"
    "\n"
    "examples:\n"
    "  vorncfg get ip 0\n"
    "  vorncfg set baud_rate 2 5\n"
    "  vorncfg set baud_rate 1 5 parity 1 0\n"
    "  vorncfg defaults --full\n"
    "  vorncfg set udp_des_port 16 8 5000\n"
    "  vorncfg --json get hostname\n"
    "  vorncfg net\n"
    "  vorncfg export /tmp/unit.cfg && vorncfg diff /tmp/unit.cfg\n";

int usage(const char *why)
{
    fprintf(stderr, "vorncfg: %s\nTry 'vorncfg help'.\n", why);
    return kUsage;
}

int refuse(const Param *p, const std::string &why)
{
    if (p)
        fprintf(stderr, "vorncfg: %s: %s; nothing written\n", p->name, why.c_str());
    else
        fprintf(stderr, "vorncfg: %s\n", why.c_str());
    return kRefused;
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
// says, with the reason on standard error when the access failed.
int store_result(const Param &p, const char *what)
{
    int code = vorn_store_status();
    if (code == 0)
        return kOk;
    fprintf(stderr, "vorncfg: %s: %s: %s\n", p.name, what, store_failure(p, code).c_str());
    return kStore;
}

// Indexes are decimal digits only, as the help says.
bool parse_index(const char *text, uint32_t &out)
{
    if (*text == '\0' || strspn(text, "0123456789") != strlen(text))
        return false;
    return parse_unsigned(text, out);
}

const Accessor *lookup(const char *name)
{
    const Accessor *a = find_accessor(name);
    if (a == nullptr)
        fprintf(stderr, "vorncfg: unknown parameter '%s' (see 'vorncfg list')\n", name);
    return a;
}

// Parses and checks the indexes; prints why and returns false when refused.
bool parse_indexes(const Param &p, char **args, unsigned out[2])
{
    out[0] = out[1] = 0;
    for (unsigned i = 0; i < vorn::store::index_count(p.index); i++) {
        uint32_t v;
        bool group = i == 1;
        vorn::store::IndexRange r = group ? vorn::store::kGroupRange : vorn::store::index_range(p.index);
        const char *kind = group ? "group" : index_name(p.index);
        if (p.index == Index::port_group && !group)
            kind = "port";
        if (!parse_index(args[i], v) || !vorn::store::in_range(r, v)) {
            fprintf(stderr, "vorncfg: %s: %s index '%s' is out of range %u..%u\n", p.name, kind, args[i], r.first,
                    r.last);
            return false;
        }
        out[i] = v;
    }
    return true;
}

void print_list(bool json)
{
    if (json)
        fputs("[", stdout);
    else
        printf("%-20s %-6s %6s %5s %-8s %-11s %-12s %s\n", "NAME", "STORE", "OFFSET", "WIDTH", "ENCODING",
               "INDEX", "RANGE", "STRIDE");
    for (size_t i = 0; i < kAccessorCount; i++) {
        const Param &p = *kAccessors[i].param;
        const char *store = p.store == Store::eeprom ? "eeprom" : "file";
        if (json) {
            printf("%s\n {\"name\":\"%s\",\"store\":\"%s\",\"offset\":%u,\"width\":%u,\"encoding\":\"%s\","
                   "\"index\":\"%s\",\"range\":\"%s\",\"stride\":%u}",
                   i ? "," : "", p.name, store, p.offset, p.width, encoding_name(p.encoding), index_name(p.index),
                   index_text(p.index).c_str(), p.stride);
        } else {
            printf("%-20s %-6s %6u %5u %-8s %-11s %-12s %u\n", p.name, store, p.offset, p.width,
                   encoding_name(p.encoding), index_name(p.index),
                   p.index == Index::none ? "-" : index_text(p.index).c_str(), p.stride);
        }
    }
    if (json)
        fputs("\n]\n", stdout);
}

std::string json_record(const Param &p, const unsigned idx[2], const Value &v)
{
    std::string out = "{\"name\":\"" + std::string(p.name) + "\",\"index\":[";
    for (unsigned i = 0; i < vorn::store::index_count(p.index); i++)
        out += (i ? "," : "") + std::to_string(idx[i]);
    out += "],\"value\":" + format_json(p, v);
    std::string hex = json_hex(p, v);
    if (!hex.empty())
        out += ",\"hex\":\"" + hex + "\"";
    return out + "}";
}

// Reads one value; kOk, or kStore with the reason printed.
int read_one(const Accessor &a, const unsigned idx[2], Value &v)
{
    memset(&v, 0, sizeof v);
    a.get(idx[0], idx[1], v);
    return store_result(*a.param, "not read");
}

void print_one(const Accessor &a, const unsigned idx[2], const Value &v, bool json, bool with_index)
{
    const Param &p = *a.param;
    if (json) {
        fputs(json_record(p, idx, v).c_str(), stdout);
        return;
    }
    if (with_index) {
        for (unsigned i = 0; i < vorn::store::index_count(p.index); i++)
            printf("%u ", idx[i]);
    }
    printf("%s\n", format_value(p, v).c_str());
}

// Every index of the row, first index outermost. Nothing is printed unless
// every value was read.
int print_all(const Accessor &a, bool json)
{
    const Param &p = *a.param;
    vorn::store::IndexRange r = vorn::store::index_range(p.index);
    vorn::store::IndexRange g = p.index == Index::port_group ? vorn::store::kGroupRange
                                                             : vorn::store::IndexRange{0, 0};
    struct Read {
        unsigned idx[2];
        Value v;
    };
    std::vector<Read> reads;
    for (unsigned i = r.first; i <= r.last; i++) {
        for (unsigned j = g.first; j <= g.last; j++) {
            Read one{{i, j}, {}};
            if (int rc = read_one(a, one.idx, one.v))
                return rc;
            reads.push_back(one);
        }
    }
    if (json)
        fputs("[", stdout);
    bool first = true;
    for (const Read &one : reads) {
        if (json)
            fputs(first ? "\n " : ",\n ", stdout);
        print_one(a, one.idx, one.v, json, true);
        first = false;
    }
    if (json)
        fputs("\n]\n", stdout);
    return kOk;
}

int cmd_get(int argc, char **argv, bool json)
{
    if (argc < 1)
        return usage("get needs a parameter name");
    const Accessor *a = lookup(argv[0]);
    if (a == nullptr)
        return kRefused;
    const Param &p = *a->param;
    unsigned want = vorn::store::index_count(p.index);
    unsigned given = static_cast<unsigned>(argc - 1);
    if (given == 0 && want > 0)
        return print_all(*a, json);
    if (given != want) {
        fprintf(stderr, "vorncfg: %s takes %u index%s (%s %s)\n", p.name, want, want == 1 ? "" : "es",
                index_name(p.index), index_text(p.index).c_str());
        return kUsage;
    }
    unsigned idx[2];
    if (!parse_indexes(p, argv + 1, idx))
        return kRefused;
    Value v;
    if (int rc = read_one(*a, idx, v))
        return rc;
    print_one(*a, idx, v, json, false);
    if (json)
        fputs("\n", stdout);
    return kOk;
}

// Several NAME [INDEX...] VALUE groups: every group is checked before any is
// written, and the parameter-file values go to flash in one image write.
int cmd_set(int argc, char **argv)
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
        unsigned want = vorn::store::index_count(p.index);
        if (static_cast<unsigned>(argc - at) < want + 2) {
            fprintf(stderr, "vorncfg: set %s takes %u index%s%s%s and a value\n", p.name, want,
                    want == 1 ? "" : "es", want ? " " : "", want ? index_text(p.index).c_str() : "");
            return kUsage;
        }
        Pending one;
        memset(&one, 0, sizeof one);
        one.a = a;
        if (!parse_indexes(p, argv + at + 1, one.idx))
            return kRefused;
        std::string why;
        const char *text = argv[at + 1 + want];
        if (!parse_value(p, text, one.v, why))
            return refuse(&p, "'" + std::string(text) + "' does not fit: " + why);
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
            fprintf(stderr, "vorncfg: %s: not stored: %s%s%s\n", one.a->param->name,
                    store_failure(*one.a->param, code).c_str(), held.empty() ? "" : "; not written either: ",
                    held.c_str());
            return kStore;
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
        fprintf(stderr, "vorncfg: %s: not stored: %s%s\n", names.c_str(),
                code ? store_failure(*file, code).c_str() : "the parameter file could not be written",
                eeprom ? "; the EEPROM values were stored" : "");
        return kStore;
    }
    return kOk;
}

} // namespace

int main(int argc, char **argv)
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
        if (strcmp(argv[i], "--json") == 0)
            json = true;
        else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0)
            return fputs(kHelp, stdout) < 0 ? kUsage : kOk;
        else
            return usage(("unknown option '" + std::string(argv[i]) + "'").c_str());
    }
    if (i >= argc)
        return usage("no command given");
    const char *cmd = argv[i];
    int rest = argc - i - 1;
    char **rargs = argv + i + 1;
    if (strcmp(cmd, "help") == 0) {
        fputs(kHelp, stdout);
        return kOk;
    }
    if (strcmp(cmd, "list") == 0) {
        if (rest != 0)
            return usage("list takes no arguments");
        print_list(json);
        return kOk;
    }
    if (strcmp(cmd, "get") == 0)
        return cmd_get(rest, rargs, json);
    if (strcmp(cmd, "set") == 0)
        return cmd_set(rest, rargs);
    if (strcmp(cmd, "net") == 0) return run_net(rest, rargs, json);
    if (strcmp(cmd, "tz") == 0) return run_tz(rest, rargs, json);
    if (strcmp(cmd, "defaults") == 0) return run_defaults(rest, rargs, json);
    if (strcmp(cmd, "stp") == 0) return run_stp(rest, rargs, json);
    if (strcmp(cmd, "erps") == 0) return run_erps(rest, rargs, json);
    if (strcmp(cmd, "export") == 0) return run_export(rest, rargs, json);
    if (strcmp(cmd, "import") == 0) return run_import(rest, rargs, json);
    if (strcmp(cmd, "diff") == 0) return run_diff(rest, rargs, json);
    return usage(("unknown command '" + std::string(cmd) + "'").c_str());
}
