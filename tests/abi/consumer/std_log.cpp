// A C++ caller of the library that also uses the maths log: std::log must be
// the maths function, never the library's writer of the same exported name.
#include <cmath>
#include <cstdio>

#define VORNCFG_NO_LOG_DECL
#include <vorncfg/vorncfg.h>

int main()
{
    volatile double two = 2.0; // not folded at compile time
    double got = std::log(two);
    std::printf("std::log(2) = %.6f\n", got);
    vorn_log(12, "%s():: reached the writer\n", "main");
    return std::fabs(got - 0.693147) < 1e-6 ? 0 : 1;
}
