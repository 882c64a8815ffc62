// The unit's live network state for tests: addresses per interface, the
// default route, and the files other programs of the unit keep (/tmp/a_eth,
// /tmp/route, /etc/resolv.conf). The interfaces are the kernel's own, in the
// unit's network namespace, changed with `ip`.
#ifndef VORN_TESTS_SUPPORT_NETWORK_H
#define VORN_TESTS_SUPPORT_NETWORK_H

#include "tests/support/unit.h"

#include <string>
#include <vector>

namespace vorn::test {

// Runs `ip ARGS...` inside the unit; a failure fails the test.
void run_ip(const std::vector<std::string> &args);

// Gives an interface exactly this IPv4 address ("192.0.2.10/24"), or none
// for an empty text.
void set_interface_address(const std::string &ifname, const std::string &cidr);

// The unit's one default route: through gateway on ifname, or none for an
// empty gateway.
void set_default_route(const std::string &gateway, const std::string &ifname);
// One more default route, behind the first by its metric.
void add_default_route(const std::string &gateway, const std::string &ifname, int metric);

// A file of the unit (/tmp/a_eth, /tmp/route, /etc/resolv.conf) with this
// text, or removed (emptied for the bound /etc/resolv.conf) with remove_file.
void set_file(const std::string &path, const std::string &text);
void remove_file(const std::string &path);

// Interfaces, default route and the three files as the profile set them.
void reset_network();

class NetworkTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        reset_network();
    }
};

} // namespace vorn::test

#endif
