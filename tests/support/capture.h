// Captures what a call writes to standard output and standard error, at the
// descriptor level (so output of the library's own stdio streams is seen).
#ifndef VORN_TESTS_SUPPORT_CAPTURE_H
#define VORN_TESTS_SUPPORT_CAPTURE_H

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace vorn::test {

struct Captured {
    std::string out;
    std::string err;
};

namespace detail {
inline std::string drain(FILE *f)
{
    std::string text;
    rewind(f);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    fclose(f);
    return text;
}
} // namespace detail

template <typename Fn> Captured capture(Fn &&fn)
{
    fflush(stdout);
    fflush(stderr);
    FILE *out = tmpfile();
    FILE *err = tmpfile();
    if (out == nullptr || err == nullptr)
        abort();
    int saved_out = dup(1), saved_err = dup(2);
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    fn();
    fflush(stdout);
    fflush(stderr);
    dup2(saved_out, 1);
    dup2(saved_err, 2);
    close(saved_out);
    close(saved_err);
    return {detail::drain(out), detail::drain(err)};
}

// Standard error of one call.
template <typename Fn> std::string stderr_of(Fn &&fn) { return capture(fn).err; }

} // namespace vorn::test

#endif
