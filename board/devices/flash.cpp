// Faults of the flash file system under /jffs2, armed in-process by a test
// (board/control.h): writes go through until a byte budget is spent, then
// fail with EIO or kill the process, as a power cut or a worn block would.
#include "board/control.h"
#include "board/core.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

namespace vorn::board {
namespace {

std::atomic<int> g_fault{VORN_BOARD_FLASH_OK};
std::atomic<long> g_budget{0};

bool is_flash_file(int fd)
{
    char link[64], target[256];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = 0;
    return strncmp(target, "/jffs2/", 7) == 0;
}

void strike(int kind)
{
    if (kind == VORN_BOARD_FLASH_KILL)
        raise(SIGKILL);
    errno = EIO;
}

bool write(int fd, const void *buf, size_t n, ssize_t *rc)
{
    int kind = g_fault.load();
    if (kind == VORN_BOARD_FLASH_OK || !is_flash_file(fd))
        return false;
    static auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    long budget = g_budget.load();
    if (budget <= 0) {
        strike(kind);
        *rc = -1;
        return true;
    }
    size_t allowed = n > static_cast<size_t>(budget) ? static_cast<size_t>(budget) : n;
    ssize_t r = next(fd, buf, allowed);
    if (r > 0)
        g_budget -= r;
    if (kind == VORN_BOARD_FLASH_KILL && g_budget.load() <= 0)
        raise(SIGKILL);
    *rc = r;
    return true;
}

const Device kFlash = {
    "flash", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, write,
};
VORN_BOARD_DEVICE(kFlash)

} // namespace
} // namespace vorn::board

extern "C" __attribute__((visibility("default"))) void vorn_board_flash_fault(enum vorn_board_flash_fault kind,
                                                                               long budget)
{
    vorn::board::g_budget = budget;
    vorn::board::g_fault = kind;
}
