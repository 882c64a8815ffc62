/* In-process fault switches of the board interposer, for tests. Switches that
 * must reach other processes are files under /run/board/fault (see board/run).
 * Only test programs linked with the interposer call these. */
#ifndef VORN_BOARD_CONTROL_H
#define VORN_BOARD_CONTROL_H

#ifdef __cplusplus
extern "C" {
#endif

enum vorn_board_flash_fault {
    VORN_BOARD_FLASH_OK = 0,   /* writes to /jffs2 behave */
    VORN_BOARD_FLASH_FAIL = 1, /* after the byte budget, write() fails with EIO */
    VORN_BOARD_FLASH_KILL = 2, /* after the byte budget, the process dies by SIGKILL */
};

/* Arms a fault on writes to files under /jffs2: the next `budget` bytes are
 * written, then the fault strikes (a write straddling the budget is cut short
 * at it). VORN_BOARD_FLASH_OK disarms. */
void vorn_board_flash_fault(enum vorn_board_flash_fault kind, long budget);

/* Arms one pause inside this process's next write of at least min_bytes to a
 * file under /jffs2 (a whole parameter image: 7020 bytes): the write first
 * sends one byte to reached_fd, then waits (at most 60 s) for one byte on
 * release_fd. Used once, then disarmed; min_bytes 0 disarms. */
void vorn_board_flash_pause(long min_bytes, int reached_fd, int release_fd);

/* Turns the flash journal on (on != 0) or off: while on, each open, write,
 * fsync, fdatasync, ftruncate, rename, unlink and close of this process that
 * touches a path under /jffs2, or under `also` (a path; NULL: none), appends
 * one line to /run/board/journal/flash (docs/board-simulator.md). */
void vorn_board_flash_journal(int on, const char *also);

/* Number of EEPROM positioning ioctls the interposer served in this process. */
long vorn_board_eeprom_seeks(void);

#ifdef __cplusplus
}
#endif

#endif
