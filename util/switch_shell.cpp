// Hands one command to the switch chip's diagnostic shell through the switch
// SDK's user/kernel proxy device.
#include <vorncfg/util.h>

#include "abi/export.h"

#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr const char *kProxyDevice = "/dev/linux-uk-proxy";
constexpr const char *kShellService = "BCM DIAG SHELL";
constexpr size_t kCommandBuffer = 72;  // 71 characters and the NUL

// The proxy's request is _IO('L', 4) as the build's own kernel encodes it:
// 0x20004c04 on MIPS (the direction "none" is bit 29 there), 0x4c04 on a PC.
constexpr unsigned long kShellRequest = _IO('L', 4);
// Read-write with synchronous writes.
constexpr int kOpenFlags = O_RDWR | O_DSYNC;
#if defined(__mips__)
static_assert(kShellRequest == 0x20004c04, "MIPS request encoding");
static_assert(kOpenFlags == 0x12, "MIPS open flags");
#endif

// The proxy's record. On the 32-bit target it is exactly: service name (68),
// command address (4) at 68, command length with its NUL (4) at 72. A 64-bit
// host cannot put an address in 4 bytes; there the record is what a C compiler
// makes of { char[68]; pointer; uint32 } under LP64: 4 padding bytes, the
// 8-byte address at 72, the length at 80 and 4 padding bytes, 88 in all.
#if UINTPTR_MAX == 0xffffffffu
struct ShellRecord {
    char service[68];
    uint32_t command;
    uint32_t length;
};
static_assert(sizeof(ShellRecord) == 76);
static_assert(offsetof(ShellRecord, command) == 68);
static_assert(offsetof(ShellRecord, length) == 72);
#else
struct ShellRecord {
    char service[68];
    uint32_t pad0;
    uint64_t command;
    uint32_t length;
    uint32_t pad1;
};
static_assert(sizeof(ShellRecord) == 88);
static_assert(offsetof(ShellRecord, command) == 72);
static_assert(offsetof(ShellRecord, length) == 80);
#endif

} // namespace

VORN_EXPORT int bcm_cli_command(const char *cmd)
{
    // A command cut to fit the buffer could be a different command: refuse it.
    if (cmd == nullptr)
        return 1;
    size_t len = strnlen(cmd, kCommandBuffer);
    if (len >= kCommandBuffer)
        return 1;
    int fd = open(kProxyDevice, kOpenFlags);
    if (fd < 0) {
        perror("open /dev/linux-uk-proxy");
        return 1;
    }
    char command[kCommandBuffer] = {};
    memcpy(command, cmd, len);
    ShellRecord record = {};
    memcpy(record.service, kShellService, strlen(kShellService) + 1);
    record.command = static_cast<decltype(record.command)>(reinterpret_cast<uintptr_t>(command));
    record.length = static_cast<uint32_t>(len + 1);
    // The shell has no way to report on the command: the result says nothing.
    (void)ioctl(fd, kShellRequest, &record);
    close(fd);
    return 0;
}
