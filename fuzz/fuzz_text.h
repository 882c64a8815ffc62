// The fuzz input as a terminated text in a heap block of exactly its size,
// so that any read past the terminator is caught by the address sanitizer.
#ifndef VORN_FUZZ_FUZZ_TEXT_H
#define VORN_FUZZ_FUZZ_TEXT_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace vorn::fuzz {

class Text {
public:
    Text(const uint8_t *data, size_t size) : p_(static_cast<char *>(malloc(size + 1)))
    {
        memcpy(p_, data, size);
        p_[size] = '\0';
    }
    ~Text() { free(p_); }
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
    char *get() { return p_; }

private:
    char *p_;
};

// Aborts with the fuzzer's crash report when an invariant does not hold.
inline void check(bool ok)
{
    if (!ok)
        abort();
}

} // namespace vorn::fuzz

#endif
