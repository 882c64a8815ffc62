/*
 * Parses a port list into a logical mask and checks both the mask and the changes made to the
 * text.
 */
#include "fuzz/fuzz_text.h"
#include "vorncfg/ring_stp.h"
#include "vorncfg/util.h"

using vorn::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vorn::fuzz::Text text(data, size);
    size_t len = strlen(text.get());
    LPortMask mask;
    // Starting with all bits set exposes a failed parse that does not clear the mask.
    uint32_t all = 0xFFFFFFFFu;
    U_LPortMaskCopyUL(&mask, &all);
    int ok = str_to_logic_mask(text.get(), &mask);
    uint32_t word;
    U_LPortMask2UL(&word, &mask);
    check(ok == 0 || ok == 1);
    check((word & ~3u) == 0);
    if (!ok)
        check(word == 0);
    // Only commas are cut; nothing beyond the text is touched.
    for (size_t i = 0; i < len; i++)
        check(text.get()[i] != '\0' || data[i] == ',');
    return 0;
}
