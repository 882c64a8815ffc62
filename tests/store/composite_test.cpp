// Composite operations against a store that fails: each reports within one
// wait however many accesses it makes, and a wait that ends on a passing
// error other than absence names that error.
#include "tests/support/unit.h"

#include <vorncfg/config_text.h>
#include <vorncfg/ring_stp.h>
#include <vorncfg/store.h>
#include <vorncfg/util.h>

#include <errno.h>
#include <setjmp.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

using namespace vorn::test;

namespace {

constexpr double kWaitMs = VORN_STORE_WAIT_MS;

double now_ms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Operation {
    const char *name;
    // Runs the operation; returns what it says about itself ("" when it
    // reports the failure as it should).
    std::function<std::string()> run;
};

std::string expect_status(int want)
{
    int got = vorn_store_status();
    return got == want ? "" : std::string("store status ") + strerror(got) + ", not " + strerror(want);
}

int read_every_value(const char *section, Item *item, void *)
{
    char out[128] = {};
    eeprom_export_data_read(section, item->key, out);
    return 1;
}

class CompositeTest : public UnitTest {};

// The fault seen: with the EEPROM missing, each of some 30 accesses waited its
// own bound (factory defaults 310 s, the spanning-tree restart 130 s).
TEST_F(CompositeTest, each_operation_reports_a_missing_eeprom_within_one_wait)
{
    const std::string file = "[DNS]\nDNS1=192.0.2.53\nDNS2=192.0.2.54\n[SNMP]\nSysName=x\n";
    write_file("/tmp/cfg.txt", Bytes(file.begin(), file.end()));
    Section *chain = loadFromFile("/tmp/cfg.txt");
    ASSERT_NE(chain, nullptr);
    const std::vector<Operation> operations = {
        {"restore_default", [] { restore_default(); return expect_status(ETIMEDOUT); }},
        // Its first access is the user name, which opens the EEPROM only once.
        {"restore_default2", [] { restore_default2(); return expect_status(ENOENT); }},
        {"eeprom_export",
         [] { return eeprom_export("/tmp/out.txt") == 1 ? expect_status(ETIMEDOUT) : "exported"; }},
        {"eeprom_import", [] { return eeprom_import("/tmp/cfg.txt") == 1 ? expect_status(ETIMEDOUT) : "imported"; }},
        {"vorn_import_walk",
         [chain] {
             vorn_import_walk(chain, read_every_value, nullptr);
             return std::string();
         }},
        {"U_StpRestart",
         [] {
             U_StpRestart(0);
             return module_exchanges().empty() ? expect_status(ETIMEDOUT) : "sent " + module_exchanges();
         }},
        {"U_StpInitFromFlash",
         [] { return U_StpInitFromFlash() == U_ERR_SOCKET ? expect_status(ETIMEDOUT) : "not 10"; }},
        {"U_ErpsInitFromFlash",
         [] { return U_ErpsInitFromFlash() == U_ERR_SOCKET ? expect_status(ETIMEDOUT) : "not 10"; }},
        {"get_network_conf",
         [] {
             char conf[80];
             get_network_conf(conf, 0);
             return std::string();
         }},
    };
    set_fault("eeprom_missing");
    // Side by side, each in a process of its own: the suite waits one bound.
    std::vector<pid_t> children;
    for (const Operation &op : operations) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            double start = now_ms();
            std::string said = op.run();
            double took = now_ms() - start;
            if (took > kWaitMs + 2000)
                said += " took " + std::to_string(static_cast<long>(took)) + " ms";
            if (!said.empty())
                fprintf(stderr, "%s: %s\n", op.name, said.c_str());
            _exit(said.empty() ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (size_t i = 0; i < children.size(); i++)
        EXPECT_EQ(wait_child(children[i], static_cast<int>(kWaitMs / 1000) + 20), 0) << operations[i].name;
    freeSectionChain(chain);
}

// A wait that ended on "too many open files" says so, not ETIMEDOUT: the
// caller learns the cure.
TEST_F(CompositeTest, a_wait_ended_by_a_passing_error_names_it)
{
    set_baud_rate(1, 5); // the parameter file exists
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        struct rlimit few = {32, 32};
        setrlimit(RLIMIT_NOFILE, &few);
        while (open("/dev/null", O_RDONLY) >= 0) {
        }
        double start = now_ms();
        get_baud_rate(1);
        int status = vorn_store_status();
        double took = now_ms() - start;
        _exit(status == EMFILE && took >= kWaitMs - 100 ? 0 : status == ETIMEDOUT ? 2 : 1);
    }
    EXPECT_EQ(wait_child(pid, static_cast<int>(kWaitMs / 1000) + 20), 0)
        << "exit 2: ETIMEDOUT, exit 1: another status or no wait";
}

// A visitor that reads, then leaves the walk by longjmp: the walk's snapshot
// and shared bound are never ended by the walk itself.
jmp_buf g_left_walk;
int read_then_leave(const char *, Item *, void *)
{
    (void)get_city_index();
    longjmp(g_left_walk, 1);
}

TEST_F(CompositeTest, a_walk_left_by_longjmp_leaves_no_snapshot_or_bound_open)
{
    const std::string file = "[DNS]\nDNS1=192.0.2.53\n";
    write_file("/tmp/cfg.txt", Bytes(file.begin(), file.end()));
    Section *chain = loadFromFile("/tmp/cfg.txt");
    ASSERT_NE(chain, nullptr);
    set_city_index(3);
    double walked = now_ms();
    if (setjmp(g_left_walk) == 0) {
        vorn_import_walk(chain, read_then_leave, nullptr);
        FAIL() << "the visitor was not called";
    }
    freeSectionChain(chain);

    set_city_index(7);
    EXPECT_EQ(get_city_index(), 7u) << "a get after the walk reads its snapshot";

    // Long enough after the walk that its bound would end a wait early.
    usleep(2000000);
    set_fault("eeprom_missing");
    double start = now_ms();
    char version[2];
    get_kernel_version(version);
    double took = now_ms() - start;
    EXPECT_EQ(vorn_store_status(), ETIMEDOUT);
    EXPECT_GE(took, kWaitMs - 1000) << "the wait ended " << (start + took - walked) << " ms after the walk";
}

} // namespace

