/*
 * Checks the count from str_to_mask against the two low bits it may set.
 */
#include "fuzz/fuzz_text.h"
#include "vorncfg/util.h"

using vorn::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vorn::fuzz::Text text(data, size);
    uint32_t word = 0xFFFFFFFFu;
    int n = str_to_mask(text.get(), &word);
    check(n >= 0);
    check(n == 0 ? word == 0 : word != 0 && (word & ~3u) == 0);
    // The count may exceed the set bits.
    if (n > 0)
        check(n >= __builtin_popcount(word));
    return 0;
}
