// The import as a whole on a scratch simulated unit: an arbitrary file is
// loaded, validated and written into the stores (and the time-zone files), as
// eeprom_import does; the stores carry over from one input to the next.
// Linked with the board interposer: scripts/fuzz runs it under board/run.
// Set VORN_FUZZ_VERBOSE to see the library's messages.
#include "fuzz/input_file.h"

#include <vorncfg/config_text.h>

#include <stdint.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    vorn::fuzz::make_input_file(true); // the import also echoes values on stdout
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)eeprom_import(vorn::fuzz::input_file(data, size));
    return 0;
}
