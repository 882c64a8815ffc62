// A pause inside a parameter-image write, so that a test can put a second
// writer exactly between a first writer's read of the image and its write.
// The interposer's write() asks flash_pause_wanted first (one atomic load
// when nothing is armed), then calls flash_pause for a write to /jffs2.
#ifndef VORN_BOARD_FLASH_PAUSE_H
#define VORN_BOARD_FLASH_PAUSE_H

#include <stddef.h>

namespace vorn::board {

// True when a pause is armed and a write of n bytes is large enough to be it.
bool flash_pause_wanted(size_t n);
// Signals the test and waits for its release; disarms first, so it happens once.
void flash_pause();

} // namespace vorn::board

#endif
