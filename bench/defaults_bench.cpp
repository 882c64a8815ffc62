// Benchmark, not a test: what the factory defaults and a form of 50 settings
// cost in one batch against every set on its own, on the simulated unit.
// Prints figures and never fails on them.
//
//   board/run -- build/release/bench/bench_defaults [ROUNDS]
//   board/run -- build/release/bench/bench_defaults once CASE
//
// For each case a child runs it once under strace (-f -y: with the paths of
// descriptors), and the trace gives image reads (opens of the parameter
// file), image writes (renames onto it), bytes written under /jffs2, EEPROM
// transfers (opens of the device), serial-module reads (opens of its device)
// and all system calls, less those of a run of no case. Wall time is the mean
// of ROUNDS runs in this process, without strace.
#include "bench/factory_sequence.h"
#include "vorncfg/store.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace {

constexpr unsigned kFormPorts = 5; // 10 settings each: 50 sets

// A page that saves the serial settings of five ports.
void form_of_50_sets()
{
    for (unsigned p = 1; p <= kFormPorts; p++) {
        set_baud_rate(p, 7);
        set_parity(p, 2);
        set_data_bit(p, 1);
        set_stop_bit(p, 0);
        set_flow_control(p, 1);
        set_link_mode(p, 1);
        set_local_port(p, 5000 + p);
        set_des_port(p, 6000 + p);
        set_connect_timeout(p, 600);
        set_permit_control(p, 1);
    }
}

struct Case {
    const char *name;
    const char *what;
    void (*run)();
};

const Case kCases[] = {
    {"none", "nothing (the baseline of the counts)", [] {}},
    {"basic-batch", "restore_default, one batch", [] { restore_default(); }},
    {"basic-single", "restore_default, every set alone", [] { vorn::test::one_set_at_a_time(false); }},
    {"full-batch", "restore_default2, one batch", [] { restore_default2(); }},
    {"full-single", "restore_default2, every set alone", [] { vorn::test::one_set_at_a_time(true); }},
    {"form-batch", "50 sets in a caller's batch",
     [] {
         vorn_batch_begin();
         form_of_50_sets();
         vorn_batch_commit();
     }},
    {"form-single", "50 sets alone", [] { form_of_50_sets(); }},
};

const Case *find(const char *name)
{
    for (const Case &c : kCases)
        if (strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

struct Counts {
    long image_reads, image_writes, jffs2_bytes, eeprom, modules, syscalls;
};

bool has(const char *line, const char *s) { return strstr(line, s) != nullptr; }

// The return value of a traced call: the number after the last " = ".
long result_of(const char *line)
{
    const char *eq = strstr(line, ") = ");
    const char *last = nullptr;
    while (eq) {
        last = eq;
        eq = strstr(eq + 1, ") = ");
    }
    return last ? strtol(last + 4, nullptr, 10) : -1;
}

bool trace(const char *self, const char *name, Counts &c)
{
    const char *log = "/tmp/bench_defaults.trace";
    pid_t pid = fork();
    if (pid == 0) {
        execlp("strace", "strace", "-f", "-qq", "-y", "-s", "0", "-o", log, self, "once", name, (char *)nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    FILE *f = fopen(log, "r");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || f == nullptr) {
        if (f)
            fclose(f);
        return false;
    }
    c = {};
    char line[4096];
    while (fgets(line, sizeof line, f)) {
        if (has(line, "+++") || has(line, "---") || has(line, "resumed>"))
            continue;
        c.syscalls++;
        const bool ok = result_of(line) >= 0 || has(line, "<unfinished");
        if (!ok)
            continue;
        // The store names the file by its full path, or relative to its
        // open /jffs2 descriptor (strace -y shows that as "</jffs2>").
        if (has(line, "open") &&
            (has(line, "\"/jffs2/user_parameter.txt\"") || has(line, "</jffs2>, \"user_parameter.txt\"")))
            c.image_reads++;
        if (has(line, "rename") &&
            (has(line, ", \"/jffs2/user_parameter.txt\")") || has(line, "</jffs2>, \"user_parameter.txt\")")))
            c.image_writes++;
        if (const char *w = strstr(line, "write(")) {
            const char *fd_path = strchr(w, '<');
            if (fd_path && strncmp(fd_path, "</jffs2/", 8) == 0)
                c.jffs2_bytes += result_of(line);
        }
        if (has(line, "open") && has(line, "\"/dev/vorn_eeprom\""))
            c.eeprom++;
        if (has(line, "open") && has(line, "\"/dev/vorn_uart_mode\""))
            c.modules++;
    }
    fclose(f);
    unlink(log);
    return true;
}

double now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "once") == 0) {
        const Case *c = find(argv[2]);
        if (c == nullptr)
            return 2;
        c->run();
        return 0;
    }
    const int rounds = argc > 1 ? atoi(argv[1]) : 3;
    char self[512];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0 || rounds < 1)
        return 2;
    self[n] = 0;

    Counts base{};
    const bool traced = trace(self, "none", base);
    if (!traced)
        printf("(strace not available: counts left out)\n");
    printf("%-36s %7s %7s %9s %7s %7s %9s %9s\n", "case", "img-rd", "img-wr", "jffs2-B", "eeprom", "module",
           "syscalls", "wall-ms");
    for (const Case &c : kCases) {
        if (strcmp(c.name, "none") == 0)
            continue;
        Counts k{};
        if (traced && !trace(self, c.name, k))
            printf("(%s: trace failed)\n", c.name);
        double start = now_ms();
        for (int i = 0; i < rounds; i++)
            c.run();
        double ms = (now_ms() - start) / rounds;
        printf("%-36s %7ld %7ld %9ld %7ld %7ld %9ld %9.1f\n", c.what, k.image_reads, k.image_writes,
               k.jffs2_bytes, k.eeprom, k.modules, k.syscalls - base.syscalls, ms);
    }
    return 0;
}
