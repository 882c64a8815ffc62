/* Saves a serial port's form the way a settings page does: every value in
 * one batch, so the flash is written once, then checks that the image holds
 * them before saying so. A batch that fails leaves the old image whole, and
 * vorn_store_status() says why (EACCES, ENOSPC, ETIMEDOUT, ...).
 *   form_save [PORT]   (default 1) */
#include <vorncfg/store.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    unsigned port = argc > 1 ? (unsigned)strtoul(argv[1], NULL, 10) : 1;
    const unsigned char destination[4] = {192, 0, 2, 50};
    if (port < 1 || port > 16) {
        fprintf(stderr, "form_save: port 1..16\n");
        return 2;
    }

    vorn_batch_begin();
    set_baud_rate(port, 9);       /* index into baud_rate[]: "115200" */
    set_parity(port, 0);          /* none */
    set_data_bit(port, 1);        /* 8 bits */
    set_stop_bit(port, 0);        /* 1 stop bit */
    set_flow_control(port, 2);    /* RTS/CTS */
    set_link_mode(port, 1);       /* TCP client */
    set_des_ip(port, destination);
    set_des_port(port, 4001);
    if (vorn_batch_commit() != 0) {
        fprintf(stderr, "form_save: COM%u not saved: %s\n", port, strerror(vorn_store_status()));
        return 1;
    }

    unsigned char ip[4];
    get_des_ip(port, ip);
    printf("COM%u: %s baud, destination %u.%u.%u.%u:%u, link mode %u\n", port,
           baud_rate[get_baud_rate(port)], ip[0], ip[1], ip[2], ip[3], get_des_port(port),
           get_link_mode(port));
    return 0;
}
