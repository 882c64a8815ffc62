// The simulated unit's state: one row per file or directory of its state
// directory, which board/run binds at VORN_BOARD_STATE, and for those the unit
// sees at a path of its own, that path (NAME_AT). The interposer and the test
// fixtures include it; board/lib/paths.sh reads the same rows for board/run,
// the state's layout and tests/powercut/on-unit, so a row is one
// "#define VORN_BOARD_NAME VORN_BOARD_STATE "/FILE"" or
// "#define VORN_BOARD_NAME_AT "/PATH"" line.
#ifndef VORN_BOARD_PATHS_H
#define VORN_BOARD_PATHS_H

#define VORN_BOARD_STATE "/run/board"

#define VORN_BOARD_EEPROM        VORN_BOARD_STATE "/eeprom.bin"
#define VORN_BOARD_EEPROM_AT     "/dev/vorn_eeprom"
#define VORN_BOARD_UART_MODE     VORN_BOARD_STATE "/uart_mode.bin"
#define VORN_BOARD_UART_MODE_AT  "/dev/vorn_uart_mode"
#define VORN_BOARD_DRIVER        VORN_BOARD_STATE "/driver_type.bin"
#define VORN_BOARD_DRIVER_AT     "/dev/vorn_driver_type"
#define VORN_BOARD_UK_PROXY      VORN_BOARD_STATE "/uk_proxy"
#define VORN_BOARD_UK_PROXY_AT   "/dev/linux-uk-proxy"
#define VORN_BOARD_JFFS2         VORN_BOARD_STATE "/jffs2"
#define VORN_BOARD_JFFS2_AT      "/jffs2"
#define VORN_BOARD_WEB           VORN_BOARD_STATE "/web"
#define VORN_BOARD_WEB_AT        "/web"
#define VORN_BOARD_TMP           VORN_BOARD_STATE "/tmp"
#define VORN_BOARD_TMP_AT        "/tmp"
#define VORN_BOARD_ETC           VORN_BOARD_STATE "/etc"
#define VORN_BOARD_RESOLV        VORN_BOARD_STATE "/etc/resolv.conf"
#define VORN_BOARD_RESOLV_AT     "/etc/resolv.conf"
#define VORN_BOARD_LINK          VORN_BOARD_STATE "/link"            /* each switch port's speed in Mb/s */
#define VORN_BOARD_LINK0         VORN_BOARD_STATE "/link/eth0.speed"
#define VORN_BOARD_LINK0_AT      "/sys/class/net/eth0/speed"
#define VORN_BOARD_LINK1         VORN_BOARD_STATE "/link/eth1.speed"
#define VORN_BOARD_LINK1_AT      "/sys/class/net/eth1/speed"
#define VORN_BOARD_FACTORY       VORN_BOARD_STATE "/factory"         /* the profile's fresh unit */
#define VORN_BOARD_FAULT         VORN_BOARD_STATE "/fault"           /* fault switches, one file each */
#define VORN_BOARD_JOURNAL       VORN_BOARD_STATE "/journal"         /* what the unit was asked to do */
#define VORN_BOARD_SHARED        VORN_BOARD_STATE "/shared"          /* devices' state shared by processes */
#define VORN_BOARD_NET           VORN_BOARD_STATE "/net.conf"        /* the interfaces board/lib/unit-init brings up */
#define VORN_BOARD_PROFILE       VORN_BOARD_STATE "/profile"         /* the profile file the unit was made from */

#define VORN_BOARD_EEPROM_SIZE 8192

#endif
