#include "config_text/report.h"

#include <stdio.h>

namespace vorn::config_text {

int print_error(const char *message)
{
    fprintf(stderr, "%s\n", message);
    FILE *f = fopen(kReportFile, "a");
    if (f == nullptr)
        return 1;
    int written = fprintf(f, "%s\n", message);
    int closed = fclose(f);
    return written < 0 || closed != 0 ? 1 : 0;
}

} // namespace vorn::config_text
