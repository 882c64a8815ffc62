/* A C caller that needs both the maths function log() and the library's
 * diagnostic writer: it includes <math.h> beside our header, which leaves the
 * name log to the maths library, and calls the writer as vorn_log. */
#include <math.h>
#include <vorncfg/vorncfg.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Runs one call with standard error sent to a file and returns what came. */
static const char *stderr_of_writer(void)
{
    static char text[256];
    FILE *tmp = tmpfile();
    int saved = dup(2);
    size_t n;
    fflush(stderr);
    dup2(fileno(tmp), 2);
    vorn_log(12u, "%s():: %d\n", "caller", 42);
    rewindSection(NULL); /* the library's own message, through its own writer */
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    rewind(tmp);
    n = fread(text, 1, sizeof text - 1, tmp);
    text[n] = 0;
    fclose(tmp);
    return text;
}

int main(int argc, char **argv)
{
    volatile double e = 2.718281828459045;
    const char *expected = "error: caller():: 42\nerror: rewindSection():: sect isn't allow to NULL.\n";
    const char *got = stderr_of_writer();
    double l = log(e);
    (void)argc;
    if (fabs(l - 1.0) > 1e-9) {
        fprintf(stderr, "%s: maths log(e) gave %f\n", argv[0], l);
        return 1;
    }
    if (strcmp(got, expected) != 0) {
        fprintf(stderr, "%s: writer gave [%s]\n", argv[0], got);
        return 1;
    }
    return 0;
}
