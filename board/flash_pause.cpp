#include "board/flash_pause.h"

#include "board/control.h"

#include <atomic>
#include <errno.h>
#include <poll.h>
#include <unistd.h>

namespace vorn::board {

namespace {

std::atomic<long> g_min_bytes{0}; // 0: nothing armed
std::atomic<int> g_reached_fd{-1};
std::atomic<int> g_release_fd{-1};

} // namespace

bool flash_pause_wanted(size_t n)
{
    long min = g_min_bytes.load();
    return min > 0 && n >= static_cast<size_t>(min);
}

void flash_pause()
{
    if (g_min_bytes.exchange(0) == 0)
        return;
    char byte = 'p';
    // Through the interposer's write() again, harmlessly: the pause is
    // disarmed and the descriptor is no flash file.
    (void)write(g_reached_fd.load(), &byte, 1);
    // Bounded: a test that never releases fails on its own wait, not here.
    pollfd release{g_release_fd.load(), POLLIN, 0};
    while (poll(&release, 1, 60000) < 0 && errno == EINTR) {
    }
    if (release.revents & (POLLIN | POLLHUP))
        (void)read(release.fd, &byte, 1);
}

} // namespace vorn::board

extern "C" __attribute__((visibility("default"))) void vorn_board_flash_pause(long min_bytes, int reached_fd,
                                                                               int release_fd)
{
    vorn::board::g_reached_fd = reached_fd;
    vorn::board::g_release_fd = release_fd;
    vorn::board::g_min_bytes = min_bytes;
}
