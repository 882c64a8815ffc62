/*
 * Takes the first input byte as the separator and the rest as the text, then checks the count and
 * field from getnext against strchr.
 */
#include "fuzz/fuzz_text.h"
#include "vorncfg/util.h"

using vorn::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    int sep = data[0];
    vorn::fuzz::Text text(data + 1, size - 1);
    // Exactly the documented field buffer: a longer copy is a heap overflow.
    char *out = static_cast<char *>(malloc(VORN_FIELD_MAX + 1));
    int n = getnext(text.get(), sep, out);
    size_t len = strlen(text.get());
    const char *hit = strchr(text.get(), sep);
    // A positive result counts the field and its separator: "ab,c" split at a comma gives 3 and
    // "ab".
    if (n > 0) {
        check(hit && size_t(hit - text.get()) + 1 == size_t(n));
        check(strlen(out) == size_t(n - 1) && memcmp(out, text.get(), n - 1) == 0);
    } else {
        check(n == -1);
        // With -1, an overlong field must leave out empty; otherwise there was no separator and
        // out holds the whole text.
        size_t field = hit ? size_t(hit - text.get()) : len;
        check(field > VORN_FIELD_MAX ? out[0] == '\0' : !hit && strcmp(out, text.get()) == 0);
    }
    free(out);
    return 0;
}
