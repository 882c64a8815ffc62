// Benchmark, not a test: wall time of one get and one set per encoding, for
// each store, on the simulated unit. Prints figures and never fails on them.
//
//   board/run -- build/release/bench/bench_map_accessors [ITERATIONS]
//   board/run -- build/release/bench/bench_map_accessors once CASE get|set
//
// "once" makes exactly one call, so that a syscall count of the process
// (strace -f -c) minus that of "once none get" is the cost of one call.
#include "vorncfg/store.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

namespace {

uint8_t g_buf[64];
uint8_t g_src[64] = "benchmark value, sixty-four bytes wide.........................";
unsigned g_sink;

struct Case {
    const char *name;
    const char *store;
    const char *encoding;
    void (*get)();
    void (*set)();
};

const Case kCases[] = {
    {"dl_port", "eeprom", "word", [] { g_sink += get_dl_port(); }, [] { set_dl_port(0x1234); }},
    {"ErpsWtr", "eeprom", "dword", [] { g_sink += get_ErpsWtr(); }, [] { set_ErpsWtr(720000); }},
    {"ip", "eeprom", "ipv4", [] { get_ip(0, g_buf); }, [] { set_ip(0, g_src); }},
    {"mac", "eeprom", "mac", [] { get_mac(0, g_buf); }, [] { set_mac(0, g_src); }},
    {"hostname", "eeprom", "text(16)", [] { get_hostname(0, g_buf); }, [] { set_hostname(0, g_src); }},
    {"kernel_test", "eeprom", "bytes(6)", [] { get_kernel_test(g_buf); }, [] { set_kernel_test(g_src); }},
    {"transaction_enable", "file", "byte", [] { g_sink += get_transaction_enable(1); },
     [] { set_transaction_enable(1, 1); }},
    {"link_mode", "file", "word", [] { g_sink += get_link_mode(1); }, [] { set_link_mode(1, 2); }},
    {"baud_rate", "file", "dword", [] { g_sink += get_baud_rate(1); }, [] { set_baud_rate(1, 5); }},
    {"des_ip", "file", "ipv4", [] { get_des_ip(1, g_buf); }, [] { set_des_ip(1, g_src); }},
    {"ntp_server", "file", "text(48)", [] { get_ntp_server(g_buf); }, [] { set_ntp_server(g_src); }},
    {"alert_command", "file", "bytes(9)", [] { get_alert_command(1, g_buf); }, [] { set_alert_command(1, g_src); }},
};

double now_us()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double per_call_us(void (*fn)(), int n)
{
    double start = now_us();
    for (int i = 0; i < n; i++)
        fn();
    return (now_us() - start) / n;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && strcmp(argv[1], "once") == 0) {
        for (const Case &c : kCases) {
            if (strcmp(c.name, argv[2]) == 0)
                (strcmp(argv[3], "set") == 0 ? c.set : c.get)();
        }
        return 0;
    }
    int n = argc > 1 ? atoi(argv[1]) : 200;
    if (n < 1)
        n = 1;
    // The first file access creates the parameter file; keep that out of the figures.
    set_link_mode(1, 0);
    printf("%-20s %-6s %-9s %12s %12s   (%d calls each)\n", "parameter", "store", "encoding", "get us/call",
           "set us/call", n);
    for (const Case &c : kCases)
        printf("%-20s %-6s %-9s %12.1f %12.1f\n", c.name, c.store, c.encoding, per_call_us(c.get, n),
               per_call_us(c.set, n));
    return g_sink == 0xFFFFFFFFu;
}
