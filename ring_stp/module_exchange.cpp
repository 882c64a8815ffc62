#include "ring_stp/module_exchange.h"

#include <netinet/in.h>
#include <unistd.h>

namespace vorn::ring_stp {

uint32_t module_set(int option, void *record, socklen_t len)
{
    int fd = ::socket(AF_INET, SOCK_RAW, 255);
    if (fd < 0)
        return 10;
    int r = ::setsockopt(fd, 0, option, record, len);
    ::close(fd);
    return r != 0 ? 11 : 0;
}

uint32_t module_get(int option, void *record, socklen_t len)
{
    int fd = ::socket(AF_INET, SOCK_RAW, 255);
    if (fd < 0)
        return 10;
    socklen_t n = len;
    int r = ::getsockopt(fd, 0, option, record, &n);
    ::close(fd);
    return r != 0 ? 12 : 0;
}

} // namespace vorn::ring_stp
