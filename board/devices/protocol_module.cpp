// The simulated protocol module as a device: it owns the raw sockets of
// protocol 255 and serves the module's socket options on them. What it does
// is documented in protocol_module.h; the options themselves are the rows of
// protocol_module_stp.cpp and protocol_module_rings.cpp.
#include "board/devices/protocol_module.h"

#include "board/core.h"
#include "board/state_file.h"

#include <errno.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>

#include <sstream>
#include <string>

namespace vorn::board::module {
namespace {

constexpr int kProtocol = 255;
constexpr int kLevel = 0;
constexpr uint32_t kMagic = 0x564d4f44; // "VMOD"
constexpr const char *kStateName = "protocol_module";
constexpr const char *kJournal = "module";

bool claimed(int option) { return (option >= 1218 && option <= 1230) || (option >= 1269 && option <= 1317); }

const OptionTable *const kTables[] = {&kStpOptions, &kRingOptions};

const Option *find(int option, Direction d)
{
    for (const OptionTable *t : kTables)
        for (size_t i = 0; i < t->count; i++)
            if (t->rows[i].number == option && t->rows[i].direction == d)
                return &t->rows[i];
    return nullptr;
}

void fresh(State &s)
{
    memset(&s, 0, sizeof s);
    s.magic = kMagic;
    s.size = sizeof s;
    fresh_stp(s);
    fresh_rings(s);
}

// A state file of another layout (another build's) starts the module afresh.
void settle(State &s)
{
    if (s.magic != kMagic || s.size != sizeof s)
        fresh(s);
}

const char *errno_name(int e)
{
    switch (e) {
    case EINVAL: return "EINVAL";
    case EPERM: return "EPERM";
    case ENOPROTOOPT: return "ENOPROTOOPT";
    case EFAULT: return "EFAULT";
    case EIO: return "EIO";
    default: return "errno";
    }
}

// "OPTION ..." lists of the fault switches: is `option` among them?
bool listed(const std::string &text, int option)
{
    std::istringstream in(text);
    int n;
    bool any = false;
    while (in >> n) {
        any = true;
        if (n == option)
            return true;
    }
    return !any && text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool refused_by_switch(Fault f, int option)
{
    bool on = false;
    std::string text = fault_text(f, &on);
    return on && listed(text, option);
}

// module_status: "set|get OPTION STATUS" lines.
bool forced_status(Direction d, int option, uint32_t *status)
{
    std::istringstream in(fault_text(Fault::module_status));
    std::string dir;
    long number;
    unsigned long value;
    while (in >> dir >> number >> value) {
        if (number == option && dir == (d == Direction::set ? "set" : "get")) {
            *status = static_cast<uint32_t>(value);
            return true;
        }
    }
    return false;
}

// module_value: "OPTION HEX" lines; the bytes replace the record after its key.
void forced_value(const Option &row, unsigned char *record)
{
    std::istringstream in(fault_text(Fault::module_value));
    long number;
    std::string digits;
    while (in >> number >> digits) {
        if (number != row.number)
            continue;
        size_t at = row.key_bytes;
        for (size_t i = 0; i + 1 < digits.size() && at < row.length; i += 2, at++)
            record[at] = static_cast<unsigned char>(strtoul(digits.substr(i, 2).c_str(), nullptr, 16));
    }
}

struct Exchange {
    const Option *row;
    unsigned char *record;
    int error;
};

bool apply_set(void *state, void *context)
{
    State &s = *static_cast<State *>(state);
    Exchange &x = *static_cast<Exchange *>(context);
    settle(s);
    if (x.row->serve == nullptr)
        return false;
    x.error = x.row->serve(s, x.record);
    return x.error == 0;
}

int serve(Direction d, int option, unsigned char *record, socklen_t len)
{
    if (fault_on(Fault::module_absent))
        return ENOPROTOOPT;
    const Option *row = find(option, d);
    if (row == nullptr)
        return ENOPROTOOPT;
    if (record == nullptr)
        return EFAULT;
    if (len != row->length)
        return EINVAL;
    if (refused_by_switch(d == Direction::set ? Fault::module_refuse_set : Fault::module_refuse_get, option))
        return EPERM;

    uint32_t status = 0;
    bool forced = forced_status(d, option, &status);
    if (d == Direction::set) {
        if (!forced || status == 0) {
            State s;
            fresh(s);
            Exchange x{row, record, 0};
            if (!state_update(kStateName, &s, sizeof s, apply_set, &x))
                return EIO;
            if (x.error != 0)
                return x.error;
        }
    } else {
        State s;
        fresh(s);
        if (!state_read(kStateName, &s, sizeof s))
            return EIO;
        settle(s);
        if (row->serve != nullptr) {
            if (int e = row->serve(s, record))
                return e;
        } else {
            memset(record + row->key_bytes, 0, row->length - row->key_bytes);
        }
        forced_value(*row, record);
    }
    // A row that models the option writes its own status; a forced one wins.
    if (row->status_at >= 0 && (forced || row->serve == nullptr))
        memcpy(record + row->status_at, &status, sizeof status);
    return 0;
}

// The journal shows the bytes as handed in; a wrong length shows what the
// caller gave, bounded so that a wild length cannot read far past a record.
std::string shown(const void *record, socklen_t len)
{
    constexpr socklen_t kShownMax = 4096;
    return record == nullptr ? "-" : hex(record, len < kShownMax ? len : kShownMax);
}

std::string line(const char *dir, int option, const std::string &in)
{
    return std::string(dir) + " " + std::to_string(option) + " " + in;
}

// ---- the device

bool owns_socket(int domain, int type, int protocol)
{
    return domain == AF_INET && (type & ~(SOCK_CLOEXEC | SOCK_NONBLOCK)) == SOCK_RAW && protocol == kProtocol;
}

int refuse_socket()
{
    if (!fault_on(Fault::raw_socket_fails))
        return 0;
    journal(kJournal, "socket refused EPERM");
    return EPERM;
}

void opened(int, int) { journal(kJournal, "socket"); }
void closed(int) { journal(kJournal, "close"); }

bool do_setsockopt(int, int level, int option, const void *value, socklen_t len, int *rc)
{
    if (level != kLevel || !claimed(option))
        return false;
    std::string in = shown(value, len);
    const Option *row = find(option, Direction::set);
    // The record is the caller's; a status travels back in it as the kernel's
    // copy_to_user would write it.
    unsigned char *record = static_cast<unsigned char *>(const_cast<void *>(value));
    int e = serve(Direction::set, option, record, len);
    std::string l = line("set", option, in);
    if (e != 0)
        l += std::string(" refused ") + errno_name(e);
    else if (row != nullptr && row->status_at >= 0)
        l += " -> " + hex(record, len);
    journal(kJournal, l);
    errno = e;
    *rc = e == 0 ? 0 : -1;
    return true;
}

bool do_getsockopt(int, int level, int option, void *value, socklen_t *len, int *rc)
{
    if (level != kLevel || !claimed(option))
        return false;
    socklen_t n = len != nullptr ? *len : 0;
    std::string in = shown(value, n);
    int e = len == nullptr ? EFAULT : serve(Direction::get, option, static_cast<unsigned char *>(value), n);
    std::string l = line("get", option, in);
    if (e != 0)
        l += std::string(" refused ") + errno_name(e);
    else
        l += " -> " + hex(value, n);
    journal(kJournal, l);
    errno = e;
    *rc = e == 0 ? 0 : -1;
    return true;
}

const Device kModule = {
    "protocol_module", nullptr, nullptr, opened, owns_socket, refuse_socket, nullptr, do_setsockopt,
    do_getsockopt,     closed,  nullptr,
};
VORN_BOARD_DEVICE(kModule)

} // namespace
} // namespace vorn::board::module
