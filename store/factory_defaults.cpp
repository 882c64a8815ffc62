// The two factory-default routines as data: a table of rows per loop body, in
// the order the device's programs expect the settings to be written, run in
// one batch so that each routine reads and writes the parameter image once
// instead of some 1,300 times. EEPROM rows are gathered: fields that follow
// one another go to the device in one transfer of up to 16 bytes. The
// serial-module record is read once per routine: every port's interface mode
// is decided from that one reading. The board commands run without a shell.
#include "abi/export.h"
#include "store/codec.h"
#include "store/eeprom.h"
#include "store/composite.h"
#include "store/factory_value.h"
#include "store/factory_settings.h"
#include "store/param_access.h"
#include "store/param_table.h"
#include "store/params.h"
#include "store/store_status.h"
#include "store/uart_record.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using namespace vorn::store;

enum Routine : uint8_t { kBasic = 1, kFull = 2, kBoth = 3 }; // restore_default, restore_default2

enum class Value : uint8_t {
    number,        // the row's number
    port_number,   // the row's number plus the port number
    zeros,         // a field of zero bytes: 0.0.0.0, an empty text
    text,          // the row's text, zero-padded to the field
    login_name,    // text, through the setter that opens the EEPROM only once
    factory,       // copied from the factory copy at `from`, same index
    system_name,   // LAN1's MAC address as "%02X%02X%02X-%02X%02X%02X"
    uart_mode,     // RS-232 where the port's module offers it, else RS-422, as allowed
    alert_command, // 2, the port number, 1, then zeros
    clear_flag,    // the XON/XOFF flag whose bit is the row's number, cleared
    write_image,   // the batch so far goes to flash
    command,       // the board command of the row's text
    remove_zone,   // the daylight-saving rule file goes
};

// Where a row writes: its map row without the name, so the table holds no
// pointers the loader has to relocate.
struct Target {
    uint16_t offset;
    uint8_t width;
    uint8_t stride;
    Store store;
    Encoding encoding;
    Index index;
};

constexpr Target target(const Param &p)
{
    return {p.offset, p.width, static_cast<uint8_t>(p.stride), p.store, p.encoding, p.index};
}

// The texts of the rows, by number, so the rows themselves hold no pointer
// and stay in read-only memory shared by every process.
enum Text : uint8_t {
    kNoText, kModel, kLogin, kPassword, kReadCommunity, kWriteCommunity, kLocation, kContact,
    kCrLf, kXon, kXoff, kNtpServer, kSetClock, kClockToRtc,
};
constexpr const char *const kTexts[] = {
    "",
    "TK3216",
    VORN_FACTORY_USERNAME,
    VORN_FACTORY_PASSWORD,
    VORN_FACTORY_READ_COMMUNITY,
    VORN_FACTORY_WRITE_COMMUNITY,
    "location",
    "contact",
    "\x02\r\n", // the delimiter record: two characters, CR and LF
    "\x11",      // DC1
    "\x13",      // DC3
    VORN_FACTORY_NTP_SERVER,
    "date\0-s\0" "2000.01.01-00:00:00\0", // the command's words, each ended by a zero
    "systime2rtc\0",
};
static_assert(sizeof kTexts / sizeof kTexts[0] == kClockToRtc + 1, "one text per name");

struct Row {
    Value kind;
    uint8_t routines;
    uint8_t last_basic, last_full; // the row's last index in an event loop
    Target to;
    uint16_t from;                 // factory copy: offset of its first index
    uint16_t basic, full;          // the number of each routine
    Text text;
};

constexpr Row num(uint8_t in, const Param &p, uint16_t basic, uint16_t full)
{
    return {Value::number, in, 0, 0, target(p), 0, basic, full, kNoText};
}
constexpr Row num(uint8_t in, const Param &p, uint16_t both) { return num(in, p, both, both); }
constexpr Row plus_port(uint8_t in, const Param &p, uint16_t base)
{
    return {Value::port_number, in, 0, 0, target(p), 0, base, base, kNoText};
}
constexpr Row zeros(uint8_t in, const Param &p) { return {Value::zeros, in, 0, 0, target(p), 0, 0, 0, kNoText}; }
constexpr Row text(uint8_t in, const Param &p, Text t, Value kind = Value::text)
{
    return {kind, in, 0, 0, target(p), 0, 0, 0, t};
}
constexpr Row factory(uint8_t in, const Param &p, const Param &copy)
{
    return {Value::factory, in, 0, 0, target(p), copy.offset, 0, 0, kNoText};
}
constexpr Row special(Value kind, uint8_t in, const Param &p, uint16_t n = 0)
{
    return {kind, in, 0, 0, target(p), 0, n, n, kNoText};
}
constexpr Row events(const Param &p, uint8_t last_basic, uint8_t last_full)
{
    return {Value::number, kBoth, last_basic, last_full, target(p), 0, 0, 0, kNoText};
}
constexpr Row step(Value kind, uint8_t in, uint16_t n, Text t = kNoText)
{
    return {kind, in, 0, 0, {}, 0, n, n, t};
}

constexpr uint16_t kPortBase = 4659;  // port p: 4659 + p, 4660..4675
constexpr uint16_t kAlertBase = 4649; // port p: 4649 + p, 4650..4665
constexpr uint16_t kSpecialBit = 0x0001, kPermitBit = 0x0002; // of the XON/XOFF control word

static_assert(sizeof VORN_FACTORY_USERNAME - 1 <= row::username.width, "VORN_FACTORY_USERNAME too long");
static_assert(sizeof VORN_FACTORY_PASSWORD - 1 <= row::password.width, "VORN_FACTORY_PASSWORD too long");
static_assert(sizeof VORN_FACTORY_READ_COMMUNITY - 1 <= row::read_community.width, "VORN_FACTORY_READ_COMMUNITY too long");
static_assert(sizeof VORN_FACTORY_WRITE_COMMUNITY - 1 <= row::write_community.width, "VORN_FACTORY_WRITE_COMMUNITY too long");
static_assert(sizeof VORN_FACTORY_NTP_SERVER - 1 <= row::ntp_server.width, "VORN_FACTORY_NTP_SERVER too long");

//                 routines  parameter                    value
constexpr Row kAccount[] = {
    text(kBasic, row::model_name, kModel),
    text(kBoth,  row::username,   kLogin, Value::login_name),
    text(kBoth,  row::password,   kPassword),
};

constexpr Row kLan[] = { // for LAN 0, then 1
    factory(kBoth, row::ip,       row::def_ip),
    factory(kBoth, row::netmask,  row::def_netmask),
    factory(kBoth, row::gateway,  row::def_gateway),
    factory(kBoth, row::ipmode,   row::def_ipmode),
    factory(kBoth, row::hostname, row::def_hostname),
    num(kFull,     row::arp_interval, 10),
};

constexpr Row kDns[] = { // for entry 0..3
    factory(kBoth, row::dns_ip, row::def_dns_ip),
};

constexpr Row kSnmp[] = {
    num(kBoth,   row::snmp_enable, 0),
    zeros(kBoth, row::snmp_trap),
    text(kBoth,  row::read_community,  kReadCommunity),
    text(kBoth,  row::write_community, kWriteCommunity),
    special(Value::system_name, kBoth, row::snmp_sysname),
    text(kBoth,  row::snmp_syslocation, kLocation),
    text(kBoth,  row::snmp_syscontact,  kContact),
};

constexpr Row kPort[] = { // for port 1..16
    num(kBoth,       row::connect_limit, 1),
    num(kBoth,       row::link_mode, 0),
    num(kBoth,       row::vcom_use, 0),
    plus_port(kBoth, row::local_port, kPortBase),
    zeros(kBoth,     row::des_ip),
    plus_port(kBoth, row::des_port, kPortBase),
    num(kBoth,       row::duplex_enable, 0),
    zeros(kBoth,     row::des2_ip),
    plus_port(kBoth, row::des2_port, kPortBase),
    num(kBoth,       row::baud_rate, 5),
    num(kBoth,       row::parity, 0),
    num(kBoth,       row::data_bit, 1),
    num(kBoth,       row::stop_bit, 0),
    num(kBoth,       row::flow_control, 0),
    special(Value::uart_mode, kBoth, row::uart_mode),
    num(kBoth,       row::ip_filter, 0),
    zeros(kBoth,     row::source_ip),
    num(kBoth,       row::uart_deli, 1),
    num(kBoth,       row::uart_deli_timer, 2, 0x8002),
    text(kBoth,      row::uart_deli_char, kCrLf),
    num(kBoth,       row::tcp_deli, 0),
    num(kBoth,       row::tcp_deli_timer, 10, 0),
    text(kBoth,      row::tcp_deli_char, kCrLf),
    num(kBoth,       row::connect_timeout, 3600),
    num(kBoth,       row::send_interval, 0),
    num(kFull,       row::transaction_enable, 0),
    num(kFull,       row::replyall_enable, 1),
    num(kBoth,       row::transaction_timeout, 0, 1000),
    num(kBoth,       row::com_always_open, 0),
    special(Value::clear_flag, kBoth, row::permit_control, kPermitBit),
    special(Value::clear_flag, kBoth, row::special_control, kSpecialBit),
    num(kFull,       row::uart_deli_maxbyte, 1452),
    num(kFull,       row::tcp_deli_maxbyte, 1452),
    num(kFull,       row::disable_fifo_flag, 0),
    num(kFull,       row::discard_type, 0),
    num(kFull,       row::discard_length, 0),
    num(kFull,       row::serial_timeout, 3600),
    zeros(kFull,     row::alert_tcp_ip),
    plus_port(kFull, row::alert_tcp_port, kAlertBase),
    special(Value::alert_command, kFull, row::alert_command),
    text(kBoth,      row::ixon, kXon),
    text(kBoth,      row::ixoff, kXoff),
    plus_port(kBoth, row::udp_local_port, kPortBase),
};

constexpr Row kGroup[] = { // for group 1..8 of the port
    zeros(kBoth,     row::udp_des_be_ip),
    zeros(kBoth,     row::udp_des_ed_ip),
    plus_port(kBoth, row::udp_des_port, kPortBase),
    num(kBoth,       row::udp_group_enable, 0),
};

constexpr Row kAfterGroups[] = { // for the port, group 1
    num(kFull, row::udp_group_enable, 1),
};

constexpr Row kMail[] = {
    zeros(kBoth, row::sender_name),
};

constexpr Row kMailAddress[] = { // for address 1..5
    zeros(kBoth, row::email_address),
};

constexpr Row kEvent[] = { // for event 1..7, each row up to its last event
    events(row::alert_mail, 5, 7),
    events(row::alert_trap, 3, 3),
};

constexpr Row kServices[] = {
    num(kBoth,   row::web_console, 1),
    num(kBoth,   row::tel_console, 1),
    num(kBoth,   row::lcm_chck, 0),
    num(kBoth,   row::reset_chck, 0),
    zeros(kBoth, row::mail_serv),
    num(kBoth,   row::mail_auth, 0),
    zeros(kBoth, row::mail_user),
    zeros(kBoth, row::mail_pass),
    num(kBoth,   row::ntp_enable, 1, 0),
    num(kBoth,   row::city_index, 22),
    num(kBoth,   row::timezone, 0),
    zeros(kBasic, row::ntp_server),
    text(kFull,  row::ntp_server, kNtpServer),
    num(kFull,   row::log_flag, 0),
    num(kFull,   row::log_type, 0),
    num(kFull,   row::comlog_to_server, 0),
    zeros(kFull, row::comlog_ip),
    num(kFull,   row::comlog_server_port, 514),
    num(kFull,   row::syslog_to_flash, 0),
    num(kFull,   row::syslog_level, 3),
    num(kFull,   row::syslog_to_server, 0),
    zeros(kFull, row::syslog_ip),
    num(kFull,   row::syslog_server_port, 514),
    num(kFull,   row::lan_mode_select, 0),
    step(Value::write_image, kBoth, 0),
    step(Value::command, kFull, 0, kSetClock),
    step(Value::command, kFull, 0, kClockToRtc),
    step(Value::remove_zone, kFull, 0),
};

constexpr int kMaxWords = 4;

// Runs the board command `words` (its words one after another, each ended by
// a zero), found on PATH, without a shell, with its output and errors thrown
// away. Returns the status as system() gives it: 0 when it exited with 0, 127
// as the exit status when it could not be started.
int run_command(const char *words)
{
    char *argv[kMaxWords + 1] = {};
    const char *w = words;
    for (int i = 0; i < kMaxWords && *w != '\0'; i++, w += strlen(w) + 1)
        argv[i] = const_cast<char *>(w);
    // As system() does, SIGCHLD waits until the command is reaped here, so a
    // caller's handler cannot take its status; the command starts with the
    // caller's own mask.
    sigset_t child, before;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    if (pthread_sigmask(SIG_BLOCK, &child, &before) != 0)
        return 127 << 8;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    int err = posix_spawn_file_actions_init(&actions);
    if (err == 0 && (err = posix_spawnattr_init(&attr)) != 0)
        posix_spawn_file_actions_destroy(&actions);
    int status = 127 << 8;
    if (err == 0) {
        (void)posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        (void)posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        (void)posix_spawnattr_setsigmask(&attr, &before);
        (void)posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        pid_t pid;
        if (posix_spawnp(&pid, argv[0], &actions, &attr, argv, environ) == 0)
            while (::waitpid(pid, &status, 0) < 0)
                if (errno != EINTR) {
                    status = -1;
                    break;
                }
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    (void)pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return status;
}

// Factory copies are read into a zeroed buffer of the width the device's
// programs use.
constexpr size_t kCopyBuffer = 32;

class Run {
public:
    explicit Run(Routine r) : routine_(r) {}

    template <size_t N>
    void rows(const Row (&table)[N], unsigned index = 0, unsigned group = 0)
    {
        for (const Row &row : table)
            if (row.routines & routine_)
                one(row, index, group);
    }

    int result() const { return failed_ ? -1 : command_result_; }

private:
    // A setter's bytes: the EEPROM's gathered, the parameter file's to the batch.
    void put_field(const Param &p, const void *src, unsigned index = 0, unsigned group = 0,
                   EepromOpen open = EepromOpen::retry)
    {
        if (p.store != Store::eeprom)
            return set_field(p, src, index, group, open);
        if (!refuse_index(p, index, group))
            eeprom_.write(offset_of(p, index, group), static_cast<const uint8_t *>(src), p.width, open);
    }

    void put_number(const Param &p, uint32_t value, unsigned index = 0, unsigned group = 0)
    {
        if (p.store != Store::eeprom)
            return set_number(p, value, index, group);
        uint8_t buf[4];
        switch (p.width) {
        case 1: buf[0] = static_cast<uint8_t>(value); break;
        case 2: put_word(buf, value); break;
        default: put_dword(buf, value); break;
        }
        put_field(p, buf, index, group);
    }

    void one(const Row &r, unsigned index, unsigned group)
    {
        const Param p{nullptr, r.to.store, r.to.offset, r.to.width, r.to.encoding, r.to.index, r.to.stride,
                      Accessors::gen};
        const unsigned number = routine_ == kBasic ? r.basic : r.full;
        uint8_t field[kFieldMax] = {};
        switch (r.kind) {
        case Value::number:
            if (r.last_full == 0 || index <= (routine_ == kBasic ? r.last_basic : r.last_full))
                put_number(p, number, index, group);
            break;
        case Value::port_number: put_number(p, number + index, index, group); break;
        case Value::zeros: put_field(p, field, index, group); break;
        case Value::text:
        case Value::login_name:
            memcpy(field, kTexts[r.text], strnlen(kTexts[r.text], p.width));
            put_field(p, field, index, group, r.kind == Value::login_name ? EepromOpen::once : EepromOpen::retry);
            break;
        case Value::factory: {
            // A factory copy that cannot be read is not copied: its zeros
            // would take the unit's address away. The setting keeps its
            // value, and the failed read is the routine's failure.
            Param copy = p;
            copy.offset = r.from;
            if (p.encoding == Encoding::word) {
                const uint32_t value = get_number(copy, index);
                if (failure_.note() == 0)
                    put_number(p, value, index);
            } else {
                uint8_t buffer[kCopyBuffer] = {};
                get_field(copy, buffer, index);
                if (failure_.note() == 0)
                    put_field(p, buffer, index);
            }
            break;
        }
        case Value::system_name: {
            uint8_t mac[6] = {};
            get_mac(0, mac);
            char name[kFieldMax] = {};
            snprintf(name, sizeof name, "%02X%02X%02X-%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
            memcpy(field, name, sizeof name);
            put_field(p, field);
            break;
        }
        case Value::uart_mode: {
            // As set_uart_mode: with the fitted modules unknown, no mode is
            // the right one to store, so the port keeps its own.
            if (!modules_known_)
                break;
            const int port = static_cast<int>(index);
            const int mode = allowed_mode(modules_, port, rs232_exists(modules_, port) ? 0 : 1);
            put_number(p, static_cast<unsigned>(mode), index);
            break;
        }
        case Value::alert_command:
            field[0] = 2;
            field[1] = static_cast<uint8_t>(index);
            field[2] = 1;
            put_field(p, field, index);
            break;
        case Value::clear_flag:
            // Clearing either flag also clears the word's high byte.
            if (number == kPermitBit)
                set_permit_control(index, 0);
            else
                set_special_control(index, 0);
            break;
        case Value::write_image:
            eeprom_.flush();
            failure_.note();
            failed_ = batch_.commit() != 0;
            break;
        case Value::command: keep_first(run_command(kTexts[r.text])); break;
        case Value::remove_zone:
            // Removed as rm -rf would: a rule file that is not there is gone.
            keep_first(::unlink(VORN_TZ_RULE_FILE) == 0 || errno == ENOENT ? 0 : 1 << 8);
            break;
        }
        // An EEPROM setting not written is seen only here: the batch's commit
        // speaks for the parameter file alone.
        if (r.kind != Value::command && r.kind != Value::remove_zone)
            failure_.note();
    }

    const Routine routine_;
    // Left in the store status when the routine ends: the first access that
    // failed. Made first, so that it outlives the batch's end.
    FirstFailure failure_;
    // A missing EEPROM costs the routine one wait, not one per row.
    SharedDeadline deadline_;
    EepromGather eeprom_;
    WriteBatch batch_;
    const UartRecord modules_ = read_uart_record();
    const bool modules_known_ = status() == 0;
    bool failed_ = false;
    int command_result_ = 0;

    // The first command that failed speaks for the routine.
    void keep_first(int status)
    {
        if (command_result_ == 0)
            command_result_ = status;
    }
};

// The routines' order: every table, with the index (and group) of each pass.
template <class Walk>
void walk(Walk &run)
{
    run.rows(kAccount);
    for (unsigned lan = 0; lan <= 1; lan++)
        run.rows(kLan, lan);
    for (unsigned entry = 0; entry <= 3; entry++)
        run.rows(kDns, entry);
    run.rows(kSnmp);
    for (unsigned port = 1; port <= kComPorts; port++) {
        run.rows(kPort, port);
        for (unsigned group = 1; group <= kUdpGroups; group++)
            run.rows(kGroup, port, group);
        run.rows(kAfterGroups, port, 1);
    }
    run.rows(kMail);
    for (unsigned n = 1; n <= 5; n++)
        run.rows(kMailAddress, n);
    for (unsigned event = 1; event <= 7; event++)
        run.rows(kEvent, event);
    run.rows(kServices);
}

int restore(Routine routine)
{
    Run run(routine);
    walk(run);
    return run.result();
}

// The value the full routine's last row for the parameter at `to` gives it
// at index and group, walked in the routine's order: a later row (the first
// UDP group's enable after the groups) overrides an earlier one.
class FactoryLookup {
public:
    FactoryLookup(Store store, uint16_t offset, unsigned index, unsigned group)
        : store_(store), offset_(offset), index_(index), group_(group)
    {
    }

    template <size_t N>
    void rows(const Row (&table)[N], unsigned index = 0, unsigned group = 0)
    {
        if (index != index_ || group != group_)
            return;
        for (const Row &row : table)
            if ((row.routines & kFull) && row.to.store == store_ && row.to.offset == offset_ && row.to.width != 0)
                one(row, index);
    }

    FactoryValue value{};

private:
    void one(const Row &r, unsigned index)
    {
        value = FactoryValue{};
        switch (r.kind) {
        case Value::number:
            if (r.last_full != 0 && index > r.last_full)
                break;
            value.kind = FactoryKind::number;
            value.number = r.full;
            break;
        case Value::port_number:
            value.kind = FactoryKind::number;
            value.number = r.full + index;
            break;
        case Value::clear_flag: value.kind = FactoryKind::number; break;
        case Value::zeros: value.kind = FactoryKind::field; break;
        case Value::text:
        case Value::login_name:
            value.kind = FactoryKind::field;
            memcpy(value.field, kTexts[r.text], strnlen(kTexts[r.text], r.to.width));
            break;
        case Value::alert_command:
            value.kind = FactoryKind::field;
            value.field[0] = 2;
            value.field[1] = static_cast<uint8_t>(index);
            value.field[2] = 1;
            break;
        case Value::factory:
            value.kind = FactoryKind::copy;
            value.copy_offset = r.from;
            break;
        case Value::system_name:
        case Value::uart_mode: value.kind = FactoryKind::decided; break;
        case Value::write_image:
        case Value::command:
        case Value::remove_zone: break;
        }
    }

    const Store store_;
    const uint16_t offset_;
    const unsigned index_, group_;
};

} // namespace

namespace vorn::store {

FactoryValue factory_value(Store store, uint16_t offset, unsigned index, unsigned group)
{
    FactoryLookup run(store, offset, index, group);
    walk(run);
    return run.value;
}

} // namespace vorn::store

VORN_EXPORT int restore_default(void) { return restore(kBasic); }

VORN_EXPORT int restore_default2(void) { return restore(kFull); }
