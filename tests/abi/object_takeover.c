/* A program whose own objects carry the names of the library's data objects:
 * the library must neither write into them nor read them as its tables. It
 * also asks for a rule row before any constructor ran (from .preinit_array),
 * which must find the tables filled. The library's header is not included:
 * it declares those names with the library's types. */
#include <stdio.h>

int findItemIndex(const char *section, const char *item);
int eeprom_export_data_read(const char *section, const char *key, char *out);

char data_list[64];     /* not the library's rule table */
int baud_rate = 115200; /* not the library's baud-rate texts */

static int early = -2;

static void before_constructors(int argc, char **argv, char **envp)
{
    (void)argc, (void)argv, (void)envp;
    early = findItemIndex("COM2", "com_baud_rate");
}
__attribute__((section(".preinit_array"), used)) static void (*const preinit)(int, char **, char **) =
    before_constructors;

int main(void)
{
    char rate[128] = "";
    int read = eeprom_export_data_read("COM1", "com_baud_rate", rate);
    int untouched = baud_rate == 115200;
    for (unsigned i = 0; i < sizeof data_list; i++)
        untouched = untouched && data_list[i] == 0;
    printf("row before constructors %d, after %d; com_baud_rate %s (%d); own objects %s\n", early,
           findItemIndex("COM2", "com_baud_rate"), rate, read, untouched ? "untouched" : "written");
    return 0;
}
