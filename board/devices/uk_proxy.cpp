// The switch chip's SDK proxy device (/dev/linux-uk-proxy). It takes
// _IO('L', 4) (0x20004c04 in the MIPS encoding) with a record naming the
// service and the command text. Record layout, read here by offset rather
// than through the library's struct so that a layout fault on either side
// shows:
//   32-bit: service name [0, 68), command address u32 at 68, length u32 at 72
//   64-bit: service name [0, 68), 4 padding, command address u64 at 72,
//           length u32 at 80, 4 padding (88 bytes)
// Journal /run/board/journal/bcm, one line each:
//   "open flags=0x%x"     an open of the device, with the caller's flags
//   "record HEX"          the record's bytes, the address field as ".."
//   "cmd TEXT"            an accepted command
//   "rejected REASON"     a record the device refused (the ioctl fails EINVAL)
#include "board/core.h"
#include "board/paths.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>

namespace vorn::board {
namespace {

constexpr unsigned long kShellRequest = _IO('L', 4);
constexpr size_t kServiceBytes = 68;
#if UINTPTR_MAX == 0xffffffffu
constexpr size_t kAddressAt = 68, kAddressBytes = 4, kLengthAt = 72, kRecordBytes = 76;
#else
constexpr size_t kAddressAt = 72, kAddressBytes = 8, kLengthAt = 80, kRecordBytes = 88;
#endif
constexpr uint32_t kMaxCommand = 72;

int refuse_open(int) { return fault_on(Fault::uk_proxy_missing) ? ENOENT : 0; }

void opened(int, int flags)
{
    char line[32];
    snprintf(line, sizeof line, "open flags=0x%x", static_cast<unsigned>(flags));
    journal("bcm", line);
}

int serve_shell(const void *arg)
{
    const unsigned char *rec = static_cast<const unsigned char *>(arg);
    if (rec == nullptr) {
        journal("bcm", "rejected no record");
        errno = EFAULT;
        return -1;
    }
    std::string shown = hex(rec, kAddressAt) + std::string(2 * kAddressBytes, '.') +
                        hex(rec + kAddressAt + kAddressBytes, kRecordBytes - kAddressAt - kAddressBytes);
    journal("bcm", "record " + shown);

    const char *reason = nullptr;
    uintptr_t address = 0;
    memcpy(&address, rec + kAddressAt, kAddressBytes);
    uint32_t length;
    memcpy(&length, rec + kLengthAt, sizeof length);
    const char *text = reinterpret_cast<const char *>(address);
    if (memchr(rec, 0, kServiceBytes) == nullptr ||
        strcmp(reinterpret_cast<const char *>(rec), "BCM DIAG SHELL") != 0)
        reason = "service name";
    else if (text == nullptr)
        reason = "no command address";
    else if (length == 0 || length > kMaxCommand)
        reason = "length out of range";
    else if (strnlen(text, length) != length - 1)
        reason = "length does not match the command";
    if (reason != nullptr) {
        journal("bcm", std::string("rejected ") + reason);
        errno = EINVAL;
        return -1;
    }
    journal("bcm", std::string("cmd ") + text);
    return 0;
}

bool ioctl(int, unsigned long request, void *arg, int *rc)
{
    if (request != kShellRequest)
        return false;
    *rc = serve_shell(arg);
    return true;
}

const Device kProxy = {
    "uk_proxy", VORN_BOARD_UK_PROXY_AT, refuse_open, opened, nullptr, nullptr, ioctl, nullptr, nullptr, nullptr,
    nullptr,
};
VORN_BOARD_DEVICE(kProxy)

} // namespace
} // namespace vorn::board
