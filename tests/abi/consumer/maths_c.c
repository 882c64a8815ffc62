/* A C99 caller that uses the maths library beside ours, our headers before or
 * after <math.h> (VORN_OURS_FIRST): log() is the maths function, and the
 * library's writer is reached by its own name. */
#ifdef VORN_OURS_FIRST
#include <vorncfg/vorncfg.h>
#include <math.h>
#else
#include <math.h>
#include <vorncfg/vorncfg.h>
#endif

#include <stdio.h>

int main(void)
{
    volatile double e = 2.718281828459045; /* not folded at compile time */
    double got = log(e);
    printf("log(e) = %.6f\n", got);
    vorn_log(12u, "%s():: reached the writer\n", "main");
    return fabs(got - 1.0) < 1e-9 ? 0 : 1;
}
