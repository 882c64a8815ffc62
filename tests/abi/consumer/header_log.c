/* A C caller that calls the library's writer as log() through the header,
 * in a program whose maths library is linked ahead of ours. */
#define VORNCFG_LOG_AS_LOG
#include <vorncfg/util.h>

int main(void)
{
    log(12u, "%s():: header log %d\n", "main", 2);
    return 0;
}
