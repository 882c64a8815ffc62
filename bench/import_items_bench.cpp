// Benchmark, not a test: wall time of the import's walk over a file of items
// that all depend on one predecessor standing after them (the case that cost
// quadratic time), at 10k, 40k and 160k items, so that a walk whose cost grows
// faster than the file shows in the ratios. Three figures per size: the
// import of the chain (eeprom_import_write, one batch), the comparison walk of
// vorncfg diff (vorn_import_walk reading every unit value), and the whole
// import of the same file (eeprom_import), which the load bounds refuse above
// VORN_CONFIG_FILE_MAX. The first two are the best of five rounds. Prints
// figures and never fails on them. Runs on the
// simulated unit:
//
//   board/run -- build/release/bench/bench_import_items [DIR]
#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

namespace {

double now_s()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

const char kDependent[] = "Username=user\n";

bool write_file(const char *path, long items)
{
    FILE *f = fopen(path, "w");
    if (f == nullptr)
        return false;
    fputs("[DNS]\nDNS1=192.0.2.53\n[MAIL]\n", f);
    for (long i = 0; i < items; ++i)
        fputs(kDependent, f);
    fputs("Authenticate=1\n", f);
    return fclose(f) == 0;
}

int read_value(const char *section, Item *item, void *)
{
    char out[128];
    eeprom_export_data_read(section, item->key, out);
    return 1;
}

// The chain as the loader would build it, without the load's bounds.
Section *dependent_chain(long items)
{
    Section *dns = createSection("DNS", createItem("DNS1", "192.0.2.53", nullptr), nullptr);
    Section *mail = createSection("MAIL", nullptr, dns);
    Item *last = nullptr;
    for (long i = 0; i < items; ++i) {
        Item *item = createItem("Username", "user", last);
        if (last == nullptr)
            mail->items = item;
        last = item;
    }
    createItem("Authenticate", "1", last);
    return dns;
}

struct Figures {
    double import_chain, walk, import_file; // import_file < 0: refused
};

// The best of a few rounds: a figure of milliseconds is otherwise mostly noise.
constexpr int kRounds = 5;

Figures measure(const char *path, long items)
{
    Figures f{1e9, 1e9, -1};
    Section *chain = dependent_chain(items);
    for (int round = 0; round < kRounds; round++) {
        double start = now_s();
        eeprom_import_write(chain);
        double import_chain = now_s() - start;
        start = now_s();
        vorn_import_walk(chain, read_value, nullptr);
        double walk = now_s() - start;
        f.import_chain = import_chain < f.import_chain ? import_chain : f.import_chain;
        f.walk = walk < f.walk ? walk : f.walk;
    }
    freeSectionChain(chain);
    if (write_file(path, items)) {
        // The import logs what it refuses on standard error: keep it quiet.
        fflush(stderr);
        int saved = dup(STDERR_FILENO), null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        double start = now_s();
        int result = eeprom_import(path);
        double took = now_s() - start;
        fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        close(null);
        if (result == 0)
            f.import_file = took;
    }
    remove(path);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    const char *dir = argc > 1 ? argv[1] : "/tmp";
    char path[4096];
    snprintf(path, sizeof path, "%s/bench_import_items.txt", dir);
    const long sizes[] = {10000, 40000, 160000};
    Figures f[3];
    for (int i = 0; i < 3; i++) {
        f[i] = measure(path, sizes[i]);
        printf("%6ld dependent items: import of the chain %.3f s, diff walk %.3f s, import of the file ", sizes[i],
               f[i].import_chain, f[i].walk);
        if (f[i].import_file < 0)
            printf("refused (beyond the load bounds)\n");
        else
            printf("%.3f s\n", f[i].import_file);
    }
    for (int i = 1; i < 3; i++)
        printf("%ldk -> %ldk (4x the items): import %.1fx, diff walk %.1fx the time (linear: about 4x)\n",
               sizes[i - 1] / 1000, sizes[i] / 1000, f[i].import_chain / f[i - 1].import_chain,
               f[i].walk / f[i - 1].walk);
    if (f[0].import_file > 0 && f[1].import_file > 0)
        printf("import of the file, 10k -> 40k: %.1fx the time\n", f[1].import_file / f[0].import_file);
    return 0;
}
