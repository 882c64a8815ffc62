// The import as a whole on a scratch simulated unit: an arbitrary file is
// loaded, validated and written into the stores (and the time-zone files), as
// eeprom_import does; the stores carry over from one input to the next.
// Linked with the board interposer: scripts/fuzz runs it under board/run.
// Set VORN_FUZZ_VERBOSE to see the library's messages.
#include <vorncfg/config_text.h>

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

char g_path[] = "/tmp/vorn_fuzz_import.XXXXXX";

void remove_input() { unlink(g_path); }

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
    // The import logs on stderr and echoes some values on stdout; the
    // sanitizers report on descriptor 2 directly.
    if (getenv("VORN_FUZZ_VERBOSE") == nullptr) {
        FILE *sink = fopen("/dev/null", "w");
        if (sink != nullptr) {
            stderr = sink;
            stdout = sink;
        }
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
    (void)eeprom_import(g_path);
    return 0;
}
