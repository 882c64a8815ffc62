/* Runs programs in turn, N rounds, and prints the median time of one run of
 * each (spawn, load, exit, wait) and its ratio to the first program's, side
 * by side in one line of figures:
 *   start_exec_time N PROGRAM...  ->  "MS RATIO MS RATIO ..." */
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

static double run_ms(char *path)
{
    char *argv[] = {path, NULL};
    struct timespec from, to;
    pid_t pid;
    int status;
    clock_gettime(CLOCK_MONOTONIC, &from);
    if (posix_spawn(&pid, path, NULL, NULL, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "start_exec_time: %s did not run\n", path);
        exit(1);
    }
    clock_gettime(CLOCK_MONOTONIC, &to);
    return (to.tv_sec - from.tv_sec) * 1e3 + (to.tv_nsec - from.tv_nsec) / 1e6;
}

static int by_value(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

int main(int argc, char **argv)
{
    int n = argc > 2 ? atoi(argv[1]) : 0;
    int programs = argc - 2;
    double *times, first = 0;
    int i, p;
    if (n < 1) {
        fprintf(stderr, "usage: start_exec_time N PROGRAM...\n");
        return 2;
    }
    times = malloc((size_t)n * (size_t)programs * sizeof *times);
    if (times == NULL)
        return 1;
    for (p = 0; p < programs; p++)
        run_ms(argv[2 + p]); /* into the page cache first */
    for (i = 0; i < n; i++)
        for (p = 0; p < programs; p++)
            times[p * n + i] = run_ms(argv[2 + p]);
    for (p = 0; p < programs; p++) {
        double median;
        qsort(times + p * n, (size_t)n, sizeof *times, by_value);
        median = times[p * n + n / 2];
        if (p == 0)
            first = median;
        printf("%s%.3f %.2f", p ? " " : "", median, median / first);
    }
    printf("\n");
    free(times);
    return 0;
}
