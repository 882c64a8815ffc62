// Benchmark, not a test: wall time of loadFromFile for one section of N items
// (default 160,000, about 1.3 MB) and for a quarter of that, so that a load
// whose cost grows faster than the file shows in the ratio. Prints figures
// and never fails on them. Needs only a writable directory:
//
//   build/release/bench/bench_load_items [ITEMS] [DIR]
#include "vorncfg/config_text.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

namespace {

double now_s()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool write_file(const char *path, long items)
{
    FILE *f = fopen(path, "w");
    if (f == nullptr)
        return false;
    fputs("[COM1]\n", f);
    for (long i = 0; i < items; ++i)
        fprintf(f, "item_%ld=%ld\n", i, i);
    return fclose(f) == 0;
}

// Seconds for one load of a file of items items, or a negative figure when
// the file could not be made or loaded.
double load_seconds(const char *path, long items, long *bytes)
{
    if (!write_file(path, items))
        return -1;
    FILE *f = fopen(path, "r");
    fseek(f, 0, SEEK_END);
    *bytes = ftell(f);
    fclose(f);
    double start = now_s();
    Section *chain = loadFromFile(path);
    double took = now_s() - start;
    if (chain == nullptr)
        return -1;
    freeSectionChain(chain);
    return took;
}

} // namespace

int main(int argc, char **argv)
{
    long items = argc > 1 ? strtol(argv[1], nullptr, 10) : 160000;
    const char *dir = argc > 2 ? argv[2] : "/tmp";
    char path[4096];
    snprintf(path, sizeof path, "%s/bench_load_items.txt", dir);
    const long sizes[] = {items / 4, items};
    double seconds[2] = {};
    for (int i = 0; i < 2; ++i) {
        long bytes = 0;
        seconds[i] = load_seconds(path, sizes[i], &bytes);
        if (seconds[i] < 0) {
            fprintf(stderr, "bench_load_items: cannot write or load %s\n", path);
            remove(path);
            return 1;
        }
        printf("loadFromFile: %ld items in one section (%ld bytes): %.3f s\n", sizes[i], bytes, seconds[i]);
    }
    remove(path);
    if (seconds[0] > 0)
        printf("4x the items took %.1fx the time (linear: about 4x)\n", seconds[1] / seconds[0]);
    return 0;
}
