// A C++ caller: exports the unit's configuration, loads it back as a chain
// and prints one line per section with its item count. The chain is owned by
// a unique_ptr whose deleter is freeSectionChain, so every path releases it.
//   unit_summary [FILE]   (default /tmp/unit.cfg)
#include <vorncfg/vorncfg.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct ChainDeleter {
    void operator()(Section *s) const { freeSectionChain(s); }
};
using Chain = std::unique_ptr<Section, ChainDeleter>;

} // namespace

int main(int argc, char **argv)
{
    const char *path = argc > 1 ? argv[1] : "/tmp/unit.cfg";
    if (eeprom_export(path) == 1) {
        int why = vorn_store_status();
        std::fprintf(stderr, "unit_summary: export failed%s%s\n", why != 0 ? ": " : "",
                     why != 0 ? std::strerror(why) : "");
        return 1;
    }
    Chain chain(loadFromFile(path));
    if (!chain) {
        std::fprintf(stderr, "unit_summary: %s does not load\n", path);
        return 1;
    }
    int sections = 0;
    for (const Section *s = rewindSection(chain.get()); s != nullptr; s = s->next, sections++) {
        int items = 0;
        for (const Item *i = s->items; i != nullptr; i = i->next)
            items++;
        std::printf("%-24s %3d items\n", s->name, items);
    }
    std::printf("%d sections\n", sections);
    return 0;
}
