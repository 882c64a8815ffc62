/* What the library costs every thread of a program that links it, batch or
 * not: its thread-local block (the MemSiz of its TLS program header, as
 * loaded), and the stack a thread of 256 KiB has left to use. The C library
 * carves every loaded object's thread-local block out of the top of each
 * thread's stack, so the usable stack is measured in a thread, and the same
 * source built without the library (bench_thread_stack_bare) measures it
 * without:
 *   build/release/bench/bench_thread_stack; build/release/bench/bench_thread_stack_bare
 *   qemu-mipsel -L /usr/mipsel-linux-gnu build/mipsel/bench/bench_thread_stack */
#define _GNU_SOURCE
#include <link.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#ifdef VORN_BENCH_LINKED
#include <vorncfg/store.h>
#endif

enum { kStack = 256 * 1024 };

struct Tls {
    size_t library, library_align, all;
};

static int add_tls(struct dl_phdr_info *info, size_t size, void *data)
{
    struct Tls *tls = data;
    int i;
    (void)size;
    for (i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr) *ph = &info->dlpi_phdr[i];
        if (ph->p_type != PT_TLS)
            continue;
        tls->all += ph->p_memsz;
        if (strstr(info->dlpi_name, "libvorncfg.so")) {
            tls->library = ph->p_memsz;
            tls->library_align = ph->p_align;
        }
    }
    return 0;
}

/* From a local of the thread's first frame down to the lowest byte of its
 * stack: what its calls may use. */
static void *usable_stack(void *out)
{
    pthread_attr_t attr;
    void *low;
    size_t size;
    char here;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return NULL;
    pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    *(size_t *)out = (size_t)((uintptr_t)&here - (uintptr_t)low);
    return NULL;
}

int main(void)
{
    struct Tls tls = {0, 0, 0};
    pthread_attr_t attr;
    pthread_t thread;
    size_t usable = 0;

#ifdef VORN_BENCH_LINKED
    (void)vorn_store_status(); /* the library is a needed object of this program */
#endif
    dl_iterate_phdr(add_tls, &tls);
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kStack);
    if (pthread_create(&thread, &attr, usable_stack, &usable) == 0)
        pthread_join(thread, NULL);
    pthread_attr_destroy(&attr);

    if (tls.library_align)
        printf("libvorncfg thread-local block: %zu bytes (aligned to %zu)\n", tls.library, tls.library_align);
    else
        printf("libvorncfg: not loaded\n");
    printf("thread-local blocks of all loaded objects: %zu bytes\n", tls.all);
    printf("usable stack of a %d-byte thread: %zu bytes (%zu taken)\n", kStack, usable, (size_t)kStack - usable);
    return 0;
}
