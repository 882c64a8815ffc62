/* A program that is not position-independent reads the exported rule tables
 * directly: the linker gives it its own copies (copy relocations, made from
 * the library's tables before the library's constructor fills them), and
 * those copies must be the filled tables, the ones the library reads too. */
#define _GNU_SOURCE
#include <vorncfg/config_text.h>

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static int same(const char *got, const char *want)
{
    return got != NULL && strcmp(got, want) == 0;
}

int main(void)
{
    Dl_info where;
    const char *holder = dladdr(data_list, &where) != 0 ? where.dli_fname : "";
    int filled = same(data_list[0].section, "DNS") && same(data_list[98].id, "99") &&
                 same(data_list[98].section, "COM2") && same(data_list[98].item, "com_baud_rate") &&
                 same(data_list[1309].id, "1310") && data_list[1310].id == NULL &&
                 same(data_list_reserve[11].item, "Default Gateway");
    printf("copy in the program: %s, filled: %s, library finds row %d\n",
           strstr(holder, "libvorncfg") == NULL ? "yes" : "no", filled ? "yes" : "no",
           findItemIndex("COM2", "com_baud_rate"));
    return 0;
}
