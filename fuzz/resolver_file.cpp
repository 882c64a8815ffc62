// The resolver-file reader over any text: no read outside its buffers, the
// result is written only when a server was found, and a server found at some
// index was found at every lower index too.
#include "fuzz/fuzz_text.h"
#include "util/resolver_file.h"

#include <stdio.h>

using vorn::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    bool previous = true;
    for (int index = 0; index < 5; index++) {
        FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "r");
        if (f == nullptr)
            return 0;
        uint8_t dns[4] = {0xA5, 0xA5, 0xA5, 0xA5};
        bool found = vorn::util::find_name_server(f, index, dns);
        fclose(f);
        if (!found)
            check(dns[0] == 0xA5 && dns[1] == 0xA5 && dns[2] == 0xA5 && dns[3] == 0xA5);
        check(previous || !found);
        previous = found;
    }
    return 0;
}
