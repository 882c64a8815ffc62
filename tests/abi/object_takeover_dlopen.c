/* A program that exports an object named as one of the library's tables
 * (linked with --export-dynamic) and loads the library privately: the
 * library's constructor must leave the program's object alone, and the
 * library must read its own table. */
#include <dlfcn.h>
#include <stdio.h>

char data_list[64];

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    void *lib = dlopen(argv[1], RTLD_LAZY | RTLD_LOCAL);
    if (lib == NULL) {
        printf("dlopen: %s\n", dlerror());
        return 1;
    }
    int (*find)(const char *, const char *) = (int (*)(const char *, const char *))dlsym(lib, "findItemIndex");
    int untouched = 1;
    for (unsigned i = 0; i < sizeof data_list; i++)
        untouched = untouched && data_list[i] == 0;
    printf("library finds row %d; own object %s\n", find != NULL ? find("COM2", "com_baud_rate") : -1,
           untouched ? "untouched" : "written");
    return 0;
}
