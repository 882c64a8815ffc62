// Loads an arbitrary configuration text file, validates it against the rule
// table and decides every loaded item's enable state, as an import does, then
// releases everything. Set VORN_FUZZ_VERBOSE to see the library's messages.
#include "fuzz/input_file.h"

#include <vorncfg/config_text.h>

#include <stdint.h>
#include <stdlib.h>

namespace {

bool in_chain(Section *chain, const Item *item)
{
    for (Section *s = rewindSection(chain); s != nullptr; s = s->next)
        for (Item *i = s->items; i != nullptr; i = i->next)
            if (i == item)
                return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    vorn::fuzz::make_input_file();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Section *chain = loadFromFile(vorn::fuzz::input_file(data, size));
    Item *bad = verifyData(chain);
    if (bad != nullptr && (chain == nullptr || !in_chain(chain, bad)))
        free(bad);
    // The import's per-item decision. findItemIndex scans the whole table, so
    // only the first items are taken: enough for the small inputs that
    // mutations explore, and a large file keeps a usable rate.
    if (chain != nullptr) {
        int budget = 32;
        for (Section *s = rewindSection(chain); s != nullptr && budget > 0; s = s->next)
            for (Item *i = s->items; i != nullptr && budget > 0; i = i->next, --budget) {
                const int row = findItemIndex(s->name, i->key);
                if (row >= 0)
                    chkItemEnable(chain, data_list[row].pred, data_list[row].enable);
            }
    }
    freeSectionChain(chain);
    return 0;
}
