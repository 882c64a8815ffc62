// The library's operations on a unit, each against a plain image rewrite and
// a textbook safe write of an image of the same 7,020 bytes, measured in the
// same run: time per operation (min/median/max over rounds, as a ratio), and
// flash program operations, bytes programmed and erases per operation where
// the flash module's counters are at hand (/sys/module/vornflash/parameters,
// on the virtual unit). Then 8 processes setting at once, against 8
// textbook writers under a blocking lock.
//   unit_ops table ROUNDS COUNT    the table (scripts/bench-unit runs it)
//   unit_ops one OP COUNT          OP COUNT times, nothing printed (for strace)
//   unit_ops writers COUNT ROUNDS  the 8 writers alone, ROUNDS times
#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <algorithm>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kImage = 7020;
constexpr const char *kPlain = "/jffs2/bench_plain.img";
constexpr const char *kSafe = "/jffs2/bench_safe.img";
constexpr const char *kSafeTemp = "/jffs2/bench_safe.img.new";
constexpr const char *kSafeLock = "/jffs2/bench_safe.lock";
constexpr const char *kExportA = "/tmp/bench_export_a.txt";
constexpr const char *kExportB = "/tmp/bench_export_b.txt";
constexpr const char *kExported = "/jffs2/bench_export.txt";
constexpr const char *kCounters = "/sys/module/vornflash/parameters";

uint64_t now_ns()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

struct Flash {
    long long programs = 0, bytes = 0, erases = 0;
};

long long counter(const char *name)
{
    std::string path = std::string(kCounters) + "/" + name;
    FILE *f = fopen(path.c_str(), "r");
    long long v = 0;
    if (f) {
        if (fscanf(f, "%lld", &v) != 1)
            v = 0;
        fclose(f);
    }
    return v;
}

bool have_counters() { return access(kCounters, F_OK) == 0; }

Flash flash_now()
{
    Flash f;
    if (have_counters()) {
        f.programs = counter("programs");
        f.bytes = counter("program_bytes");
        f.erases = counter("erases");
    }
    return f;
}

uint8_t g_image[kImage];

void next_image(unsigned seq)
{
    for (size_t i = 0; i < kImage; i++)
        g_image[i] = static_cast<uint8_t>(i * 13 + seq * 7);
}

void write_all(int fd, const void *p, size_t n)
{
    if (write(fd, p, n) != static_cast<ssize_t>(n)) {
        perror("bench write");
        exit(1);
    }
}

void plain_write(unsigned seq)
{
    next_image(seq);
    int fd = open(kPlain, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    write_all(fd, g_image, kImage);
    close(fd);
}

// The textbook safe write: a temporary written, fsynced, renamed over the
// file, the directory fsynced.
void safe_write(unsigned seq, const char *temp = kSafeTemp)
{
    next_image(seq);
    int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    write_all(fd, g_image, kImage);
    fsync(fd);
    close(fd);
    rename(temp, kSafe);
    int dir = open("/jffs2", O_RDONLY | O_DIRECTORY);
    fsync(dir);
    close(dir);
}

int g_quiet_out = -1;

// Library calls that print (the import and export report on stdout, the
// checks' complaints on stderr) print nowhere.
template <typename Fn> void quietly(Fn fn)
{
    fflush(stdout);
    int out = dup(1), err = dup(2);
    dup2(g_quiet_out, 1);
    dup2(g_quiet_out, 2);
    fn();
    fflush(stdout);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
}

void prepare_exports()
{
    int rc[3];
    set_baud_rate(1, 5);
    quietly([&] { rc[0] = eeprom_export(kExportA); });
    set_baud_rate(1, 7);
    quietly([&] { rc[1] = eeprom_export(kExportB); });
    quietly([&] { rc[2] = eeprom_import(kExportA); });
    if (rc[0] <= 1 || rc[1] <= 1 || rc[2] != 0 || get_baud_rate(1) != 5) {
        fprintf(stderr, "unit_ops: the export or the import of its file fails (%d %d %d)\n", rc[0], rc[1], rc[2]);
        exit(1);
    }
}

struct Op {
    const char *name;
    void (*untimed)(unsigned seq); // before each timed call: makes it change what is stored
    void (*timed)(unsigned seq);
};

void no_step(unsigned) {}
void change_baud(unsigned seq) { set_baud_rate(1, seq % 2 ? 7 : 8); }

const Op kOps[] = {
    {"plain image write", no_step, plain_write},
    {"safe image write", no_step, [](unsigned seq) { safe_write(seq); }},
    {"set_baud_rate", no_step, [](unsigned seq) { set_baud_rate(1, seq % 2 ? 5 : 6); }},
    {"set_baud_rate (value as stored)", no_step, [](unsigned) { set_baud_rate(1, 6); }},
    {"get_baud_rate", no_step, [](unsigned) { (void)get_baud_rate(1); }},
    {"vorn_batch_commit (16 sets)", no_step,
     [](unsigned seq) {
         vorn_batch_begin();
         for (unsigned port = 1; port <= 16; port++)
             set_baud_rate(port, (seq + port) % 2 ? 5 : 6);
         vorn_batch_commit();
     }},
    {"eeprom_import", no_step,
     [](unsigned seq) { quietly([&] { eeprom_import(seq % 2 ? kExportA : kExportB); }); }},
    {"eeprom_import (file as stored)", no_step, [](unsigned) { quietly([] { eeprom_import(kExportB); }); }},
    {"eeprom_export", no_step, [](unsigned) { quietly([] { eeprom_export(kExported); }); }},
    {"restore_default2", change_baud, [](unsigned) { quietly([] { restore_default2(); }); }},
};

const Op *find_op(const char *name)
{
    for (const Op &op : kOps)
        if (strcmp(op.name, name) == 0)
            return &op;
    return nullptr;
}

struct Result {
    std::vector<double> ns_per_op; // per round
    Flash flash;                   // summed over every round
    long ops = 0;
};

Result measure(const Op &op, unsigned rounds, unsigned count, unsigned &seq)
{
    Result r;
    for (unsigned round = 0; round < rounds; round++) {
        uint64_t spent = 0;
        for (unsigned i = 0; i < count; i++) {
            op.untimed(++seq);
            Flash before = flash_now();
            uint64_t t0 = now_ns();
            op.timed(seq);
            spent += now_ns() - t0;
            Flash after = flash_now();
            r.flash.programs += after.programs - before.programs;
            r.flash.bytes += after.bytes - before.bytes;
            r.flash.erases += after.erases - before.erases;
            r.ops++;
        }
        r.ns_per_op.push_back(static_cast<double>(spent) / count);
    }
    return r;
}

struct Spread {
    double lo, mid, hi;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

// 8 processes, each making `count` writes at once; per process its worst
// single write and its finish, from one common start.
struct Contest {
    double worst_ms, spread_ms, per_second;
};

Contest contest(unsigned writers, unsigned count, bool library)
{
    int pipes[2];
    if (pipe(pipes) != 0)
        exit(1);
    int go[2];
    if (pipe(go) != 0)
        exit(1);
    std::vector<pid_t> kids;
    for (unsigned w = 0; w < writers; w++) {
        pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            char c;
            (void)!read(go[0], &c, 1);
            uint64_t start = now_ns(), worst = 0;
            char temp[64];
            snprintf(temp, sizeof temp, "/jffs2/bench_safe.img.%u", w);
            for (unsigned i = 0; i < count; i++) {
                uint64_t t0 = now_ns();
                if (library) {
                    set_baud_rate(w + 1, (i % 2) ? 5 : 6);
                } else {
                    int lock = open(kSafeLock, O_RDWR | O_CREAT, 0600);
                    flock(lock, LOCK_EX);
                    safe_write(w * 1000 + i, temp);
                    close(lock);
                }
                worst = std::max(worst, now_ns() - t0);
            }
            uint64_t times[2] = {worst, now_ns() - start};
            (void)!write(pipes[1], times, sizeof times);
            _exit(0);
        }
        kids.push_back(pid);
    }
    close(go[0]);
    uint64_t t0 = now_ns();
    close(go[1]); // every writer starts now
    for (pid_t pid : kids)
        waitpid(pid, nullptr, 0);
    uint64_t total = now_ns() - t0;
    close(pipes[1]);
    uint64_t worst = 0, first = UINT64_MAX, last = 0, times[2];
    while (read(pipes[0], times, sizeof times) == sizeof times) {
        worst = std::max(worst, times[0]);
        first = std::min(first, times[1]);
        last = std::max(last, times[1]);
    }
    close(pipes[0]);
    return {worst / 1e6, (last - first) / 1e6, writers * count / (total / 1e9)};
}

void fill_flash(unsigned warm_up)
{
    // Each image written leaves its old nodes for the garbage collector:
    // past what the flash holds, every write pays for collecting.
    for (unsigned seq = 1; seq <= warm_up; seq++)
        safe_write(seq);
}

void print_contest(unsigned writers, unsigned each)
{
    Contest lib = contest(writers, each, true), book = contest(writers, each, false);
    printf("%u writers x %u sets: worst single set %.1f ms (%.2fx), finish spread %.1f ms (%.2fx), "
           "%.1f sets/s (%.2fx) against a textbook write under a blocking lock (%.1f ms, %.1f ms, %.1f/s)\n",
           writers, each, lib.worst_ms, lib.worst_ms / book.worst_ms, lib.spread_ms,
           book.spread_ms > 0 ? lib.spread_ms / book.spread_ms : 0.0, lib.per_second, lib.per_second / book.per_second,
           book.worst_ms, book.spread_ms, book.per_second);
}

int table(unsigned rounds, unsigned count)
{
    fill_flash(600);
    prepare_exports();
    unsigned seq = 0;
    std::vector<Result> results;
    for (const Op &op : kOps)
        results.push_back(measure(op, rounds, count, seq));
    const Result &plain = results[0], &safe = results[1];
    printf("%-34s %24s %24s %10s %10s %8s\n", "operation (per call)", "x plain (min/med/max)", "x safe (min/med/max)",
           "programs", "bytes", "erases");
    for (size_t i = 0; i < results.size(); i++) {
        const Result &r = results[i];
        std::vector<double> vs_plain, vs_safe;
        for (unsigned k = 0; k < rounds; k++) {
            vs_plain.push_back(r.ns_per_op[k] / plain.ns_per_op[k]);
            vs_safe.push_back(r.ns_per_op[k] / safe.ns_per_op[k]);
        }
        Spread p = spread(vs_plain), s = spread(vs_safe);
        char a[64], b[64];
        snprintf(a, sizeof a, "%.1fx/%.1fx/%.1fx", p.lo, p.mid, p.hi);
        snprintf(b, sizeof b, "%.1fx/%.1fx/%.1fx", s.lo, s.mid, s.hi);
        const double n = static_cast<double>(r.ops);
        printf("%-34s %24s %24s %10.1f %10.0f %8.2f\n", kOps[i].name, a, b, r.flash.programs / n, r.flash.bytes / n,
               r.flash.erases / n);
    }
    Spread ps = spread(plain.ns_per_op), ss = spread(safe.ns_per_op);
    printf("(plain image write %.2f ms, safe image write %.2f ms, medians; %u rounds of %u calls%s)\n", ps.mid / 1e6,
           ss.mid / 1e6, rounds, count, have_counters() ? "" : "; no flash counters here");
    print_contest(8, count);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    g_quiet_out = open("/dev/null", O_WRONLY);
    if (argc == 4 && strcmp(argv[1], "table") == 0)
        return table(static_cast<unsigned>(atoi(argv[2])), static_cast<unsigned>(atoi(argv[3])));
    if (argc == 4 && strcmp(argv[1], "writers") == 0) {
        fill_flash(600);
        for (int round = 0; round < atoi(argv[3]); round++)
            print_contest(8, static_cast<unsigned>(atoi(argv[2])));
        return 0;
    }
    if (argc == 4 && strcmp(argv[1], "one") == 0) {
        const Op *op = find_op(argv[2]);
        if (op == nullptr) {
            fprintf(stderr, "unit_ops: no operation %s\n", argv[2]);
            return 2;
        }
        prepare_exports();
        unsigned n = static_cast<unsigned>(atoi(argv[3]));
        for (unsigned seq = 1; seq <= n; seq++) {
            op->untimed(seq);
            op->timed(seq);
        }
        return 0;
    }
    fprintf(stderr, "usage: unit_ops table ROUNDS COUNT | unit_ops one OP COUNT\n");
    return 2;
}
