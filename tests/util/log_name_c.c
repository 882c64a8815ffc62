#define _GNU_SOURCE
/* A C caller of the writer by its historical name log(), with the maths
 * library loaded before ours (linked first, so its log comes first in the
 * process's symbol lookup). The library's own messages must still reach
 * standard error through its own writer, and the library still exports its
 * writer as `log` for a program that looks the name up in it. */
#include <vorncfg/config_text.h>
#include <vorncfg/util.h>

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    char text[512];
    FILE *tmp = tmpfile();
    int saved = dup(2);
    size_t n;
    Dl_info info;
    void *first = dlsym(RTLD_DEFAULT, "log");
    const char *expected = "error: findSection():: sect isn't allow to NULL.\n"
                           "error: addItem():: sect isn't allow to NULL\n";
    (void)argc;
    if (first == NULL || dladdr(first, &info) == 0 || strstr(info.dli_fname, "libm") == NULL) {
        fprintf(stderr, "%s: the maths library's log is not first in lookup order\n", argv[0]);
        return 1;
    }
    {
        void *ours = dlopen("libvorncfg.so.1", RTLD_NOW | RTLD_NOLOAD);
        void *by_name = ours != NULL ? dlsym(ours, "log") : NULL;
        if (by_name == NULL || by_name != dlsym(ours, "vorn_log")) {
            fprintf(stderr, "%s: dlsym of log in the library does not give its writer\n", argv[0]);
            return 1;
        }
    }
    fflush(stderr);
    dup2(fileno(tmp), 2);
    addItem(findSection(NULL, "COM1"), NULL);
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    rewind(tmp);
    n = fread(text, 1, sizeof text - 1, tmp);
    text[n] = 0;
    fclose(tmp);
    if (strcmp(text, expected) != 0) {
        fprintf(stderr, "%s: library messages gave [%s]\n", argv[0], text);
        return 1;
    }
    return 0;
}
