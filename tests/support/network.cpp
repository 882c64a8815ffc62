/*
 * Changes the unit's live network by running `ip` in child processes and by rewriting a few files.
 * Address and route changes all go through run_ip, which waits for the command to end before it
 * returns. reset_network reads the profile's settings and replays them through the same helpers
 * the tests call: addresses first, then the default route, then the files.
 */
#include "tests/support/network.h"

#include "board/paths.h"

#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

namespace vorn::test {

namespace {

constexpr const char *kUnitFiles[] = {"/tmp/a_eth", "/tmp/route", "/etc/resolv.conf"};
constexpr const char *kInterfaces[] = {"eth0", "eth1", "br0"};

// KEY=VALUE lines that board/run wrote for unit-init.
std::map<std::string, std::string> net_conf()
{
    // A line is split at its first '=', so a value may itself hold one; a line without '=' is
    // skipped, and a repeated key keeps its last value. A missing file gives an empty map.
    std::map<std::string, std::string> conf;
    std::string text = read_file(VORN_BOARD_NET);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            conf[line.substr(0, eq)] = line.substr(eq + 1);
        pos = end + 1;
    }
    return conf;
}

bool exists(const std::string &path) { return ::access(path.c_str(), F_OK) == 0; }

} // namespace

void run_ip(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>("ip"));
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    fflush(nullptr);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execvp("ip", argv.data());
        // Reached only when exec fails: status 127 then fails the parent's assertion, and _exit
        // skips the exit handlers inherited from the test program.
        _exit(127);
    }
    int status = wait_child(pid, 20);
    std::string cmd;
    for (const auto &a : args)
        cmd += " " + a;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ip" << cmd << " failed";
}

void set_interface_address(const std::string &ifname, const std::string &cidr)
{
    run_ip({"-4", "addr", "flush", "dev", ifname});
    if (!cidr.empty())
        run_ip({"addr", "add", cidr, "dev", ifname});
}

void set_default_route(const std::string &gateway, const std::string &ifname)
{
    // Flushing an empty table is no error; deleting a missing route would be.
    run_ip({"-4", "route", "flush", "exact", "0.0.0.0/0"});
    if (!gateway.empty())
        run_ip({"route", "add", "default", "via", gateway, "dev", ifname, "onlink"});
}

void add_default_route(const std::string &gateway, const std::string &ifname, int metric)
{
    // An IPv4 route added without a metric gets 0, and the lowest metric wins, so a positive one
    // stands behind the route of set_default_route.
    run_ip({"route", "add", "default", "via", gateway, "dev", ifname, "metric", std::to_string(metric),
            "onlink"});
}

void set_file(const std::string &path, const std::string &text)
{
    write_file(path, Bytes(text.begin(), text.end()));
}

void remove_file(const std::string &path)
{
    // /etc/resolv.conf is bound into the unit: it can only be emptied.
    if (path == "/etc/resolv.conf")
        set_file(path, "");
    else
        ::unlink(path.c_str());
}

void reset_network()
{
    auto conf = net_conf();
    const char *keys[] = {"NET_ETH0", "NET_ETH1", "NET_BR0"};
    for (size_t i = 0; i < 3; i++) {
        // A key absent from the file reads as empty text here, which has the same effect as
        // "none": no address.
        std::string cidr = conf[keys[i]];
        set_interface_address(kInterfaces[i], cidr == "none" ? "" : cidr);
    }
    std::string gw = conf["NET_GATEWAY"];
    std::string dev = conf.count("NET_GATEWAY_DEV") ? conf["NET_GATEWAY_DEV"] : "eth0";
    // Linux drops an interface's IPv4 routes once its last address is gone, so the route has to
    // come after the address flushes above.
    set_default_route(gw == "none" ? "" : gw, dev);
    for (const char *path : kUnitFiles) {
        std::string factory = std::string(VORN_BOARD_FACTORY) + path;
        if (exists(factory))
            set_file(path, read_file(factory));
        else
            remove_file(path);
    }
}

} // namespace vorn::test
