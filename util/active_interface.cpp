// The Ethernet interface that another program of the unit marks as active.
#include <vorncfg/util.h>

#include "abi/export.h"
#include "base/regular_file.h"

#include <fcntl.h>

#include <stdio.h>

VORN_EXPORT int get_active_interface(void)
{
    FILE *f = vorn::base::fopen_regular("/tmp/a_eth", O_RDONLY, 0, "r", vorn::base::Links::follow);
    if (f == nullptr)
        return 0;
    int c = fgetc(f);
    fclose(f);
    // Only the first character counts; an empty file means interface 0.
    return c >= '0' && c <= '9' ? c - '0' : 0;
}
