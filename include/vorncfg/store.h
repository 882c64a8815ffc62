/* Parameter store: the EEPROM and the 7020-byte parameter image on flash,
 * device identity and the fitted serial modules.
 *
 * Encodings: word = 16 bits and dword = 32 bits, stored most significant byte
 * first; ipv4 = 4 octets, mac = 6 octets, first octet first; text(N) and
 * bytes(N) = exactly N bytes, no terminator added or looked for.
 * Index ranges: COM port 1..16, LAN 0 (LAN1) or 1 (LAN2), DNS and routing
 * entry 0..3, UDP group 1..8, STP port 1..2. An accessor given an index
 * outside its range opens no store: a setter writes nothing, a getter with a
 * destination buffer leaves it untouched.
 * Failures are not reported: an open that fails is retried every 10 ms until
 * the device or file opens (set_username alone tries once). */
#ifndef VORNCFG_STORE_H
#define VORNCFG_STORE_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- exported data ---------------------------------------------------- */

/* 7020 bytes for the device's programs; zero at load, never used by the library. */
extern unsigned char vorn_eeprom_buffer[7020];
/* 16 bytes for the device's programs; zero at load, never used by the library. */
extern unsigned char plen_vorn_model_name[16];
/* The 15 baud-rate texts "300".."921600", indexed by the stored baud-rate index. */
extern const char *const baud_rate[15];
/* System V key of the GSM serial-line semaphore (1000); read on every init. */
extern int gsm_uart_key;

/* ---- parameter-image primitives --------------------------------------- */

/* Copies length bytes at offset of the image into buffer (missing file bytes
 * read as zero; a missing file is created empty). Returns buffer. A range
 * beyond the 7020-byte image copies nothing. */
void *read_from_flash(unsigned int offset, void *buffer, unsigned int length);

/* Stores length bytes at offset of the image; every other byte, and any tail
 * beyond 7020 bytes, is kept. Atomic: readers and other writers see either
 * the old or the new image, and concurrent writers lose no update. Returns 0,
 * or -1 when the range lies beyond the image or the new image could not be
 * written (the file then still holds the old one). */
int write_to_flash(unsigned int offset, const void *buffer, unsigned int length);

/* ---- device identity and serial modules -------------------------------- */

/* Fills 16 bytes: the stored model name, 0xFF bytes as 0, with the serial
 * port count as two digits ("%02d") over bytes 4 and 5. No terminator. */
void get_model_name(char *buffer);
/* Fills 16 bytes: the raw model-name field, EEPROM offset 16. */
void get_model_name0(char *buffer);
/* Copies "tk3316" with its terminator into buffer; returns buffer. */
char *get_model_type(char *buffer);
/* Number of serial ports: 8 with one module fitted, else 16. */
int get_com_number(void);
/* 1 when serial module 1 (COM1..8) is fitted, else 0. */
int get_com_module1(void);
/* 1 when serial module 2 (COM9..16) is fitted, else 0. */
int get_com_module2(void);
/* Module 1's code 0..7 (7 when none is fitted). */
int get_com_module_type1(void);
/* Module 2's code 0..7 (7 when none is fitted). */
int get_com_module_type2(void);
/* The interface mode the fitted module allows for COM port `port` when `mode`
 * is asked: 0 RS-232, 1 RS-422, 2 RS-485 two-wire, 3 RS-485 four-wire,
 * 65535 none allowed. */
int check_uart_mode_exist(int port, int mode);
/* 1 when COM port `port` can run RS-232, else 0. */
int get_rs232_exist(int port);
/* 1 when COM port `port` can run RS-422, else 0. */
int get_rs422_exist(int port);
/* 1 when COM port `port` can run RS-485, else 0. */
int get_rs485_exist(int port);
/* The board's driver-type byte, 0..255 (0 when it cannot be read). */
int get_driver_type(void);

/* ---- GSM serial-line lock and shared memory ----------------------------
 * One System V semaphore (key gsm_uart_key, permissions 0666) serialises the
 * device's programs on the GSM modem's serial line: 1 free, 0 held. */

/* Finds the semaphore set, or creates it free (value 1); only the program
 * that creates the set gives it its value, and a program that finds a set
 * still being created waits for it (at most about 2 s). Returns the set's
 * identifier, or -1. */
int gsm_uart_semaphore_init(void);
/* Takes the semaphore, waiting while another program holds it; released by
 * the system if the holder ends without unlocking. Not re-entrant. Returns
 * 1 when taken, 0 on failure (bad identifier, wait interrupted by a signal). */
int semaphore_lock(int semid);
/* Releases the semaphore taken with semaphore_lock. Returns 1, or 0 on failure. */
int semaphore_unlock(int semid);
/* Attaches the system's shared-memory segment (key 1000, created by another
 * program). Returns its address, or a null pointer when there is none. */
void *system_share_memory_attach(void);
/* Detaches the segment at addr. Returns 0, or -1 on failure. */
int system_share_memory_detach(const void *addr);

/* ---- end of GSM serial-line lock and shared memory --------------------- */

#ifdef __cplusplus
}
#endif

#endif
