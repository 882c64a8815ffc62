// The protocol-module exchange. Every ring and spanning-tree operation goes
// through these two functions, so the socket convention and the mapping of
// transport failures to result codes are written once.
#include "ring_stp/module_exchange.h"

#include "vorncfg/ring_stp.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vorn::ring_stp {
namespace {

constexpr int kModuleProtocol = 255;
constexpr int kModuleLevel = 0;

int open_module_socket() { return ::socket(AF_INET, SOCK_RAW, kModuleProtocol); }

} // namespace

uint32_t module_set(int option, void *record, socklen_t len)
{
    int fd = open_module_socket();
    if (fd < 0)
        return U_ERR_SOCKET;
    int rc = ::setsockopt(fd, kModuleLevel, option, record, len);
    ::close(fd);
    return rc == 0 ? U_ERR_NONE : U_ERR_SET_REFUSED;
}

uint32_t module_get(int option, void *record, socklen_t len)
{
    int fd = open_module_socket();
    if (fd < 0)
        return U_ERR_SOCKET;
    socklen_t got = len;
    int rc = ::getsockopt(fd, kModuleLevel, option, record, &got);
    ::close(fd);
    return rc == 0 ? U_ERR_NONE : U_ERR_GET_REFUSED;
}

} // namespace vorn::ring_stp
