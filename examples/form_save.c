/* Saves a serial port's form the way a settings page does: each field as the
 * page shows it (the words and numbers of the configuration file), every one
 * checked against its rule before anything is written, then all of them in
 * one batch, so the flash is written once. A batch that fails leaves the old
 * image whole, and vorn_store_status() says why (EACCES, ENOSPC, ETIMEDOUT,
 * ...).
 *   form_save [PORT]   (default 1) */
#include <vorncfg/param.h>
#include <vorncfg/store.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The form as the page posts it. */
static const struct {
    const char *name, *text;
} kForm[] = {
    {"baud_rate", "115200"}, {"parity", "NONE"},      {"data_bit", "8"},        {"stop_bit", "1"},
    {"flow_control", "RTC/CTS"}, {"link_mode", "Client"}, {"des_ip", "192.0.2.50"}, {"des_port", "4001"},
};
#define FORM_FIELDS (sizeof kForm / sizeof kForm[0])

int main(int argc, char **argv)
{
    unsigned port = argc > 1 ? (unsigned)strtoul(argv[1], NULL, 10) : 1;
    const vorn_param *field[FORM_FIELDS];
    size_t i;
    if (port < 1 || port > 16) {
        fprintf(stderr, "form_save: port 1..16\n");
        return 2;
    }
    for (i = 0; i < FORM_FIELDS; i++) {
        int rc;
        field[i] = vorn_param_find(kForm[i].name);
        rc = vorn_param_check_text(field[i], port, 0, kForm[i].text);
        if (rc != 0) {
            fprintf(stderr, "form_save: %s '%s': %s\n", kForm[i].name, kForm[i].text, vorn_strerror(rc));
            return 2;
        }
    }

    vorn_batch_begin();
    for (i = 0; i < FORM_FIELDS; i++) {
        int rc = vorn_param_set_text(field[i], port, 0, kForm[i].text);
        if (rc != 0) {
            vorn_batch_abort();
            fprintf(stderr, "form_save: COM%u not saved: %s: %s\n", port, kForm[i].name, vorn_strerror(rc));
            return 1;
        }
    }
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
