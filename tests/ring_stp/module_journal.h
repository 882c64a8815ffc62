// What the simulated protocol module was asked, exchange by exchange, and a
// few ring helpers for the ERPS tests.
#ifndef VORN_TESTS_RING_STP_MODULE_JOURNAL_H
#define VORN_TESTS_RING_STP_MODULE_JOURNAL_H

#include "tests/support/unit.h"
#include "vorncfg/ring_stp.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sstream>
#include <string>
#include <vector>

namespace vorn::test {

struct Exchange {
    std::string dir; // "set" or "get"
    int option;
    std::string hex; // the record as the library handed it over
};

inline std::vector<Exchange> exchanges()
{
    std::vector<Exchange> out;
    std::istringstream in(module_exchanges());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Exchange e{};
        f >> e.dir >> e.option >> e.hex;
        if (e.dir == "set" || e.dir == "get") // not "socket refused ..."
            out.push_back(e);
    }
    return out;
}

// "set 1219", "get 1225", ... in order.
inline std::vector<std::string> exchange_names()
{
    std::vector<std::string> out;
    for (const Exchange &e : exchanges())
        out.push_back(e.dir + " " + std::to_string(e.option));
    return out;
}

// Hex digits with spaces for readability removed.
inline std::string hex(const char *spaced)
{
    std::string out;
    for (const char *p = spaced; *p; ++p)
        if (*p != ' ')
            out += *p;
    return out;
}

inline void clear_journal() { ::unlink("/run/board/journal/module"); }

// A valid ring on ports 1 (west) and 2 (east), disabled.
inline ErpsRingRecord plain_ring(uint16_t id)
{
    ErpsRingRecord r;
    memset(&r, 0, sizeof r);
    r.ring_id = id;
    r.west_port = 1;
    r.east_port = 2;
    r.owner = 1;
    r.rpl_port = 2;
    r.guard_timer = 50;
    r.holdoff_timer = 0;
    r.wtr_timer = 500;
    r.mel = 7;
    return r;
}

} // namespace vorn::test

#endif
