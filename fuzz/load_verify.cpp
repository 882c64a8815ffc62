// Loads an arbitrary configuration text file, validates it against the rule
// table and decides every loaded item's enable state, as an import does, then
// releases everything. Set VORN_FUZZ_VERBOSE to see the library's messages.
#include <vorncfg/config_text.h>

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

char g_path[] = "/tmp/vorn_fuzz_load_verify.XXXXXX";

void remove_input() { unlink(g_path); }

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
    const int fd = mkstemp(g_path);
    if (fd < 0) {
        perror("mkstemp");
        abort();
    }
    close(fd);
    atexit(remove_input);
    // The library logs every failure on stderr; the sanitizers report on
    // descriptor 2 directly and are not affected by this.
    if (getenv("VORN_FUZZ_VERBOSE") == nullptr) {
        FILE *sink = fopen("/dev/null", "w");
        if (sink != nullptr)
            stderr = sink;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int fd = open(g_path, O_WRONLY | O_TRUNC);
    if (fd < 0)
        abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            abort();
        done += static_cast<size_t>(n);
    }
    close(fd);

    Section *chain = loadFromFile(g_path);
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
