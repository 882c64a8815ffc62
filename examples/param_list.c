/* Lists the parameter catalogue: every stored parameter with its store, its
 * indexes, the text its value takes and its value at the first index, as a
 * settings page or a daemon reaches any of them by name.
 *   param_list [NAME...]   (default: all) */
#include <vorncfg/param.h>
#include <vorncfg/version.h>

#include <stdio.h>
#include <string.h>

static void takes(const vorn_param *p, const struct vorn_param_info *d)
{
    unsigned i;
    switch (d->kind) {
    case VORN_PARAM_WORD:
        for (i = 0; i < d->word_count; i++)
            printf("%s%s", i ? "|" : "", vorn_param_word(p, i));
        break;
    case VORN_PARAM_NUMBER: printf("%lu..%lu", (unsigned long)d->min, (unsigned long)d->max); break;
    case VORN_PARAM_HEX_BYTE: printf("0x00..0xff"); break;
    case VORN_PARAM_IPV4: printf("a.b.c.d"); break;
    case VORN_PARAM_MAC: printf("aa:bb:cc:dd:ee:ff"); break;
    case VORN_PARAM_TEXT: printf("text(%u)", d->width); break;
    default: printf("hex(%u)", d->width); break;
    }
}

static int show(const vorn_param *p)
{
    struct vorn_param_info d;
    char value[VORN_PARAM_TEXT_MAX];
    unsigned i;
    int rc;
    if (vorn_param_describe(p, &d) != 0)
        return -1;
    printf("%-20s %-6s", d.name, d.store == VORN_PARAM_STORE_EEPROM ? "eeprom" : "file");
    for (i = 0; i < d.index_count; i++)
        printf(" [%u..%u]", d.index_first[i], d.index_last[i]);
    printf("  ");
    takes(p, &d);
    rc = vorn_param_get_text(p, d.index_count ? 1 : 0, d.index_count > 1 ? 1 : 0, value, sizeof value);
    if (rc == 0)
        printf("  = %s", value);
    else
        printf("  (%s)", vorn_strerror(rc));
    printf("  %s\n", d.meaning);
    return rc > 0 ? rc : 0;
}

int main(int argc, char **argv)
{
    unsigned i, n = 0;
    int failed = 0;
    if (argc > 1) {
        for (i = 1; i < (unsigned)argc; i++) {
            const vorn_param *p = vorn_param_find(argv[i]);
            if (p == NULL) {
                fprintf(stderr, "param_list: %s: %s\n", argv[i], vorn_strerror(VORN_PARAM_EUNKNOWN));
                return 2;
            }
            failed |= show(p) != 0;
        }
        return failed;
    }
    for (i = 0; i < vorn_param_count(); i++, n++)
        failed |= show(vorn_param_at(i)) != 0;
    printf("%u parameters (library %u.%u.%u)\n", n, vorn_version() >> 16, (vorn_version() >> 8) & 0xFF,
           vorn_version() & 0xFF);
    return failed;
}
