// Every public header, as a C++ caller includes them.
#include <vorncfg/vorncfg.h>

#include <cstdio>

int main()
{
    char type[8];
    std::printf("%s %s\n", get_model_type(type), baud_rate[14]);
    return gsm_uart_key == 1000 ? 0 : 1;
}
