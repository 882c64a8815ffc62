// The one place that asks the kernel for an interface's address or netmask.
#include "util/interface_query.h"

#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vorn::util {

void ethernet_name(InterfaceName &name, int n)
{
    snprintf(name, sizeof name, "eth%d", n);
}

bool interface_address(const char *name, unsigned long request, uint8_t out[4])
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    struct ifreq req;
    memset(&req, 0, sizeof req);
    strncpy(req.ifr_name, name, sizeof req.ifr_name - 1);
    req.ifr_addr.sa_family = AF_INET;
    bool ok = ::ioctl(fd, request, &req) == 0;
    if (ok) {
        // ifr_addr and ifr_netmask share one union member's place.
        struct sockaddr_in sin;
        memcpy(&sin, &req.ifr_addr, sizeof sin);
        memcpy(out, &sin.sin_addr.s_addr, 4);
    }
    ::close(fd);
    return ok;
}

} // namespace vorn::util
