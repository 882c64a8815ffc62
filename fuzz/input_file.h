// The fuzz input as a file, for the functions that read a path: one file per
// fuzzer process, rewritten with each input and removed at exit. The
// library's messages go to /dev/null unless VORN_FUZZ_VERBOSE is set (the
// sanitizers report on descriptor 2 directly and are not affected).
#ifndef VORN_FUZZ_INPUT_FILE_H
#define VORN_FUZZ_INPUT_FILE_H

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace vorn::fuzz {

inline char g_input_path[] = "/tmp/vorn_fuzz_input.XXXXXX";

inline void remove_input_file() { unlink(g_input_path); }

// From LLVMFuzzerInitialize. quiet_stdout also silences standard output.
inline void make_input_file(bool quiet_stdout = false)
{
    const int fd = mkstemp(g_input_path);
    if (fd < 0) {
        perror("mkstemp");
        abort();
    }
    close(fd);
    atexit(remove_input_file);
    if (getenv("VORN_FUZZ_VERBOSE") == nullptr) {
        FILE *sink = fopen("/dev/null", "w");
        if (sink != nullptr) {
            stderr = sink;
            if (quiet_stdout)
                stdout = sink;
        }
    }
}

// The path of the file, now holding exactly the input.
inline const char *input_file(const uint8_t *data, size_t size)
{
    const int fd = open(g_input_path, O_WRONLY | O_TRUNC);
    if (fd < 0)
        abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            abort();
        done += static_cast<size_t>(n);
    }
    close(fd);
    return g_input_path;
}

} // namespace vorn::fuzz

#endif
