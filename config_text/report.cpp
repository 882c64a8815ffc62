#include "config_text/report.h"

#include "base/regular_file.h"

#include <fcntl.h>
#include <stdio.h>

namespace vorn::config_text {

int print_error(const char *message)
{
    fprintf(stderr, "%s\n", message);
    FILE *f = vorn::base::fopen_regular(kReportFile, O_WRONLY | O_CREAT | O_APPEND, 0666, "a",
                                        vorn::base::Links::follow);
    if (f == nullptr)
        return 1;
    int written = fprintf(f, "%s\n", message);
    int closed = fclose(f);
    return written < 0 || closed != 0 ? 1 : 0;
}

} // namespace vorn::config_text
