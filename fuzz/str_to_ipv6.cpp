/*
 * Checks that an accepted IPv6 address survives printing and parsing again.
 */
#include "fuzz/fuzz_text.h"
#include "vorncfg/util.h"

using vorn::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vorn::fuzz::Text text(data, size);
    unsigned char addr[16] = {};
    int r = str_to_ipv6(addr, text.get());
    check(r == 0 || r == 1);
    if (r == 1)
        return 0;
    char buf[40];
    ipv6_to_str(buf, addr);
    // Eight groups of four digits and seven colons make 39 characters.
    check(strlen(buf) == 39);
    unsigned char again[16];
    check(str_to_ipv6(again, buf) == 0 && memcmp(again, addr, 16) == 0);
    return 0;
}
