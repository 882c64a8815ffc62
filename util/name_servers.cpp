// The name servers in use: the stored DNS entries while LAN1 is static,
// else the resolver file that the DHCP client writes.
#include <vorncfg/store.h>
#include <vorncfg/util.h>

#include "abi/export.h"
#include "base/regular_file.h"
#include "util/resolver_file.h"

#include <fcntl.h>

#include <stdio.h>

namespace {

constexpr int kServers = 5; // indexes 0..4

} // namespace

VORN_EXPORT void get_dev_dns_ip(int index, void *dns)
{
    if (dns == nullptr || index < 0 || index >= kServers)
        return;
    if (get_ipmode(0) != 0) {
        get_dns_ip(static_cast<unsigned>(index), dns); // entries 0..3: index 4 writes nothing
        return;
    }
    FILE *f = vorn::base::fopen_regular("/etc/resolv.conf", O_RDONLY, 0, "r", vorn::base::Links::follow);
    if (f == nullptr)
        return;
    vorn::util::find_name_server(f, index, static_cast<uint8_t *>(dns));
    fclose(f);
}
