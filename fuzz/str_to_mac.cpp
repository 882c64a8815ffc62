/*
 * Checks that an accepted MAC address survives printing and parsing again.
 */
#include "fuzz/fuzz_text.h"
#include "vorncfg/util.h"

using vorn::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vorn::fuzz::Text text(data, size);
    unsigned char mac[6] = {};
    int r = str_to_mac(mac, text.get());
    check(r == 0 || r == 1);
    if (r == 1)
        return 0;
    char buf[18];
    mac_to_str(buf, mac);
    // Six pairs of digits and five separators make 17 characters, plus the terminator in buf.
    check(strlen(buf) == 17);
    unsigned char again[6];
    check(str_to_mac(again, buf) == 0 && memcmp(again, mac, 6) == 0);
    (void)is_multicast_addr(mac);
    return 0;
}
