// Benchmark, not a test: the export and the import of the whole configuration
// on the simulated unit, each beside the per-parameter path (every value read
// or written through its accessor on its own, as without a batch), in one run.
// Prints figures and never fails on them.
//
//   board/run --no-preload -- build/release/bench/bench_config_file [ITERATIONS]
//   board/run --no-preload -- build/release/bench/bench_config_file once CASE
//
// "once" runs one case one time, for scripts/bench-config-file, which counts
// its system calls, image reads and writes, bytes written under /jffs2 and
// serial-module reads with strace.
#include "board/control.h"
#include "vorncfg/config_text.h"
#include "vorncfg/store.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr char kExported[] = "/tmp/bench_exported.cfg";
constexpr char kOut[] = "/tmp/bench_out.cfg";

// The per-parameter export: the same chain, each value through
// eeprom_export_data_read with no batch around it.
void export_per_parameter()
{
    Section *last = nullptr;
    auto add = [&](const ItemRule &r) {
        if (last == nullptr || strcmp(last->name, r.section) != 0)
            last = createSection(r.section, nullptr, last);
        Item *item = createItem(r.item, "", nullptr);
        eeprom_export_data_read(r.section, r.item, item->value);
        addItem(last, item);
    };
    for (const ItemRule &r : data_list_reserve)
        add(r);
    for (size_t i = 0; i < sizeof data_list / sizeof data_list[0] && data_list[i].id; i++)
        if (strcmp(data_list[i].section, "ERPS") != 0 && strcmp(data_list[i].section, "STP") != 0)
            add(data_list[i]);
    saveToFile(last, kOut);
    freeSectionChain(last);
}

// The per-parameter import: the same walk, each enabled item through
// eeprom_import_write_data with no batch around it.
void import_per_parameter()
{
    Section *chain = loadFromFile(kExported);
    for (Section *s = findSection(chain, "DNS"); s != nullptr; s = s->next)
        for (Item *i = s->items; i != nullptr; i = i->next) {
            int row = findItemIndex(s->name, i->key);
            if (row >= 0 && chkItemEnable(chain, data_list[row].pred, data_list[row].enable) != 1)
                continue;
            char value[128];
            memcpy(value, i->value, sizeof value);
            eeprom_import_write_data(s->name, i->key, value);
        }
    freeSectionChain(chain);
}

struct Case {
    const char *name;
    void (*run)();
};

const Case kCases[] = {
    {"export", [] { eeprom_export(kOut); }},
    {"export-per-parameter", export_per_parameter},
    {"import", [] { eeprom_import(kExported); }},
    {"import-per-parameter", import_per_parameter},
    {"none", [] {}},
};

double now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The import echoes values and logs validation findings: keep them out of
// the figures.
void quiet()
{
    if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr)
        exit(1);
}

const Case *find(const char *name)
{
    for (const Case &c : kCases)
        if (strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    set_baud_rate(1, 5); // a parameter image exists
    if (eeprom_export(kExported) <= 1) {
        fprintf(stderr, "bench_config_file: the first export failed\n");
        return 1;
    }
    if (argc == 3 && strcmp(argv[1], "once") == 0) {
        const Case *c = find(argv[2]);
        if (c == nullptr)
            return 2;
        FILE *out = fdopen(dup(1), "w");
        quiet();
        long seeks = vorn_board_eeprom_seeks();
        c->run();
        fprintf(out, "eeprom_transfers %ld\n", vorn_board_eeprom_seeks() - seeks);
        fclose(out);
        return 0;
    }
    int n = argc > 1 ? atoi(argv[1]) : 5;
    if (n < 1)
        n = 1;
    FILE *out = fdopen(dup(1), "w");
    quiet();
    fprintf(out, "%-22s %12s %18s\n", "case", "wall ms", "EEPROM transfers");
    for (const Case &c : kCases) {
        if (strcmp(c.name, "none") == 0)
            continue;
        long seeks = vorn_board_eeprom_seeks();
        double start = now_ms();
        for (int i = 0; i < n; i++)
            c.run();
        fprintf(out, "%-22s %12.1f %18ld\n", c.name, (now_ms() - start) / n, (vorn_board_eeprom_seeks() - seeks) / n);
    }
    fclose(out);
    return 0;
}
