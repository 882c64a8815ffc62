/* Repeats one parameter-file get or set, for counting what one costs:
 *   param_file_ops get|set|eeprom-get COUNT */
#include <vorncfg/vorncfg.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    unsigned char v[4] = {0, 0, 0, 5};
    char name[16];
    int i, n;
    if (argc != 3)
        return 2;
    n = atoi(argv[2]);
    for (i = 0; i < n; i++) {
        if (strcmp(argv[1], "get") == 0)
            read_from_flash(1000, v, 4);
        else if (strcmp(argv[1], "set") == 0)
            write_to_flash(1000, v, 4);
        else
            get_model_name0(name);
    }
    return 0;
}
