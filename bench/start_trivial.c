/* The trivial program of scripts/bench-start, built once without the library
 * and once with it (VORN_WITH_LIBRARY), linked the way a caller links it. */
#ifdef VORN_WITH_LIBRARY
#include <vorncfg/store.h>
#endif

int main(void)
{
#ifdef VORN_WITH_LIBRARY
    char type[8];
    get_model_type(type); /* one call, so that the library is really used */
#endif
    return 0;
}
