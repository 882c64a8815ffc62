/* Prints the unit's identity through the library: a caller's view, built
 * against the installed headers. */
#include <vorncfg/vorncfg.h>

#include <stdio.h>
#include <string.h>

/* Each mode name carries its own leading space, so the pieces join without separators;
   print_module also compares these texts to group ports. */
static void modes_text(int port, char *out, size_t size)
{
    snprintf(out, size, "%s%s%s", get_rs232_exist(port) ? " RS-232" : "",
             get_rs422_exist(port) ? " RS-422" : "", get_rs485_exist(port) ? " RS-485" : "");
    if (out[0] == 0)
        snprintf(out, size, " none");
}

/* Ports of one module grouped by the interface modes they allow. */
static void print_module(int module, int fitted, int code)
{
    /* Module 1 covers COM1 to COM8 and module 2 COM9 to COM16. */
    int first = module == 1 ? 1 : 9, port;
    printf("module %d:      ", module);
    if (!fitted) {
        printf("not fitted\n");
        return;
    }
    printf("code %d,", code);
    for (port = first; port < first + 8;) {
        char modes[64], next[64];
        int last = port;
        modes_text(port, modes, sizeof modes);
        /* Extends the run while the next port has the same text, stopping at the module's last
           port. If COM1 to COM4 differ from COM5 to COM8, two groups are printed, and the next
           pass starts at last + 1. */
        while (last + 1 < first + 8) {
            modes_text(last + 1, next, sizeof next);
            if (strcmp(next, modes) != 0)
                break;
            last++;
        }
        printf(" COM%d-COM%d:%s%s", port, last, modes, last + 1 < first + 8 ? ";" : "");
        port = last + 1;
    }
    printf("\n");
}

int main(void)
{
    char name[17];
    get_model_name(name);
    /* Ends the text at index 16, so printf stays inside the 17-byte buffer even when all 16
       characters are used. */
    name[16] = 0;
    printf("model name:    %s\n", name);
    printf("serial ports:  %d\n", get_com_number());
    print_module(1, get_com_module1(), get_com_module_type1());
    print_module(2, get_com_module2(), get_com_module_type2());
    printf("driver type:   %d\n", get_driver_type());
    return 0;
}
