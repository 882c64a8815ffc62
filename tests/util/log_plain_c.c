/* A C caller that uses only our header calls the writer as log(), by opt-in. */
#define VORNCFG_LOG_AS_LOG
#include <vorncfg/util.h>

int main(void)
{
    log(12u, "%s():: plain C caller %d\n", "main", 1);
    log(1u, "dropped\n");
    return 0;
}
