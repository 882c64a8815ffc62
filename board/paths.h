// Where the simulated unit keeps its state inside the sandbox that board/run
// builds. Shared by the interposer and the test fixtures.
#ifndef VORN_BOARD_PATHS_H
#define VORN_BOARD_PATHS_H

#define VORN_BOARD_STATE      "/run/board"
#define VORN_BOARD_EEPROM     VORN_BOARD_STATE "/eeprom.bin"      /* bound at /dev/vorn_eeprom */
#define VORN_BOARD_UART_MODE  VORN_BOARD_STATE "/uart_mode.bin"   /* bound at /dev/vorn_uart_mode */
#define VORN_BOARD_DRIVER     VORN_BOARD_STATE "/driver_type.bin" /* bound at /dev/vorn_driver_type */
#define VORN_BOARD_JFFS2      VORN_BOARD_STATE "/jffs2"           /* bound at /jffs2 */
#define VORN_BOARD_WEB        VORN_BOARD_STATE "/web"             /* bound at /web */
#define VORN_BOARD_TMP        VORN_BOARD_STATE "/tmp"             /* bound at /tmp */
#define VORN_BOARD_FACTORY    VORN_BOARD_STATE "/factory"         /* the profile's fresh unit */
#define VORN_BOARD_FAULT      VORN_BOARD_STATE "/fault"           /* fault switches, one file each */
#define VORN_BOARD_JOURNAL    VORN_BOARD_STATE "/journal"         /* what the unit was asked to do */
#define VORN_BOARD_SHARED     VORN_BOARD_STATE "/shared"          /* devices' state shared by processes */
#define VORN_BOARD_LINK       VORN_BOARD_STATE "/link"            /* ethN.speed bound at /sys/class/net/ethN/speed */

#define VORN_BOARD_EEPROM_SIZE 8192

#endif
