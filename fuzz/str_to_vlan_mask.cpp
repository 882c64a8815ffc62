/*
 * Checks the count from str_to_vlan_mask against the bits set across 128 words.
 */
#include "fuzz/fuzz_text.h"
#include "vorncfg/util.h"

using vorn::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vorn::fuzz::Text text(data, size);
    uint32_t mask[128];
    // The nonzero fill makes any word left unwritten show up as stray bits.
    memset(mask, 0xA5, sizeof mask);
    int n = str_to_vlan_mask(text.get(), mask);
    check(n >= 0);
    int bits = 0;
    for (uint32_t w : mask)
        bits += __builtin_popcount(w);
    check(n == 0 ? bits == 0 : n >= bits && bits > 0);
    return 0;
}
