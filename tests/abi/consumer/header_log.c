/* A C caller that calls the library's writer as log() through the header,
 * linked with --as-needed and without the maths library. */
#define VORNCFG_LOG_AS_LOG
#include <vorncfg/util.h>

int main(void)
{
    log(12u, "%s():: header log %d\n", "main", 2);
    return 0;
}
