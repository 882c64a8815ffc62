/* The two ways an older caller reaches the writer by the name `log`: a
 * program linked while log@@VORNCFG_1 was the default version (its reference
 * names log@VORNCFG_1) and a program that looks the name up with dlsym. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

void linked_log(unsigned int flags, const char *format, ...);
__asm__(".symver linked_log, log@VORNCFG_1");

int main(void)
{
    void (*looked_up)(unsigned int, const char *, ...);
    void *ours = dlopen("libvorncfg.so.1", RTLD_NOW | RTLD_NOLOAD);
    *(void **)&looked_up = ours != NULL ? dlsym(ours, "log") : NULL;
    if (looked_up == NULL) {
        printf("dlsym of log: %s\n", dlerror());
        return 1;
    }
    linked_log(12u, "%s():: linked as log@VORNCFG_1\n", "main");
    looked_up(12u, "%s():: looked up as log\n", "main");
    return 0;
}
