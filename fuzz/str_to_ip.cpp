/*
 * Checks that an address accepted by str_to_ip survives printing and parsing again.
 */
#include "fuzz/fuzz_text.h"
#include "vorncfg/util.h"

using vorn::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vorn::fuzz::Text text(data, size);
    uint32_t ip = 0xDEADBEEFu;
    int r = str_to_ip(&ip, text.get());
    check(r == 0 || r == 1);
    if (r == 1) {
        // The preset value shows that a rejected text left the result unwritten.
        check(ip == 0xDEADBEEFu);
        return 0;
    }
    // What is printed reads back as the same address.
    char buf[16];
    ip_to_str(buf, ip);
    uint32_t again = 0;
    check(str_to_ip(&again, buf) == 0 && again == ip);
    return 0;
}
