/* Every public header, as a C99 caller includes them. */
#include <vorncfg/vorncfg.h>

#include <stdio.h>

int main(void)
{
    char type[8];
    printf("%s %s\n", get_model_type(type), baud_rate[5]);
    return gsm_uart_key == 1000 ? 0 : 1;
}
