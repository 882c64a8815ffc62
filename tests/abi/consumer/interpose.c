/* A program that defines functions under names the library exports. Linked
 * with --export-dynamic, its definitions come first in the process's lookup,
 * as a preload's would. The library's own calls must still reach its own
 * isDigit, getnext, file_exist and writer; only close_fs, one of the two
 * documented hooks, is replaced on purpose, and the library's calls of it
 * must reach the program's. */
#include <vorncfg/vorncfg.h>

#include <stdint.h>
#include <stdio.h>

static int mine;   /* calls of the program's look-alikes */
static int closes; /* calls of the program's close_fs */

int isDigit(const char *text)
{
    (void)text;
    ++mine;
    return 1;
}

int getnext(const char *text, int sep, char *out)
{
    (void)text, (void)sep, (void)out;
    ++mine;
    return -1;
}

int file_exist(const char *path)
{
    (void)path;
    ++mine;
    return 1;
}

double log(double x)
{
    ++mine;
    return x;
}

void close_fs(void) { ++closes; }

int main(void)
{
    uint32_t ports = 0;
    /* The library's isDigit refuses "x" and its writer reports it. */
    int enable = chkItemEnable(NULL, "x", "1");
    int count = str_to_mask("1,2", &ports);
    int closed = safe_fclose(NULL);
    printf("chkItemEnable %d, str_to_mask %d 0x%x, safe_fclose %d; "
           "look-alikes called %d times, close_fs %d\n",
           enable, count, (unsigned)ports, closed, mine, closes);
    return 0;
}
