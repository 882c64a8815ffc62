// A C++ caller that uses the standard library's maths beside ours, our headers
// before or after them (VORN_OURS_FIRST): std::log, ::log, the complex log and
// a random distribution built on log are the maths library's, and the
// library's writer is reached by its own name.
#ifdef VORN_OURS_FIRST
#include <vorncfg/vorncfg.h>
#endif
#include <cmath>
#include <complex>
#include <math.h>
#include <random>
#ifndef VORN_OURS_FIRST
#include <vorncfg/vorncfg.h>
#endif

#include <cstdio>

int main()
{
    volatile double two = 2.0; // not folded at compile time
    double got = std::log(two);
    std::complex<double> z = std::log(std::complex<double>(two, 0.0));
    std::mt19937 engine(1);
    std::exponential_distribution<double> wait(1.0);
    double drawn = wait(engine);
    std::printf("std::log(2) = %.6f\n", got);
    vorn_log(12, "%s():: reached the writer\n", "main");
    bool same = got == ::log(two) && std::fabs(z.real() - got) < 1e-12;
    return std::fabs(got - 0.693147) < 1e-6 && same && drawn >= 0.0 ? 0 : 1;
}
