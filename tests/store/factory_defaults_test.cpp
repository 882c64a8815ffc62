// The factory defaults. Each routine, run in its batch, must leave exactly the
// bytes that the plain sequence of setter calls leaves, one image write per
// set, on units that differ (modules, identity, every byte of both stores).
#include "tests/support/capture.h"
#include "tests/support/unit.h"

#include "bench/factory_sequence.h"
#include "board/control.h"
#include "board/paths.h"
#include "store/factory_settings.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace vorn::test;

namespace {

// The parameter image proper; the file may be longer, and the bytes behind it form a tail that
// must survive too.
constexpr size_t kImage = 7020;

// A new kind of unit needs a case in name_of and prepare, and an entry in the list that the
// batched test walks.
enum class Unit { profile, one_module, codes_1_and_5, patterned, short_module_record };

const char *name_of(Unit u)
{
    switch (u) {
    case Unit::profile: return "default profile";
    case Unit::one_module: return "module 2 missing";
    case Unit::codes_1_and_5: return "modules of codes 1 and 5";
    case Unit::patterned: return "every byte patterned";
    case Unit::short_module_record: return "serial-module record cut short";
    }
    return "";
}

void prepare(Unit u)
{
    // Everything starts from a fresh unit, so two calls with the same kind give the same starting
    // state. The batched test depends on this when it compares two runs.
    reset_unit();
    set_param_file(Bytes(kImage, 0x5A));
    switch (u) {
    case Unit::profile: break;
    case Unit::one_module: set_module(2, -1); break;
    case Unit::codes_1_and_5:
        set_module(1, 1);
        set_module(2, 5);
        break;
    case Unit::patterned: {
        // The file gets 40 bytes beyond the image. Both patterns use odd factors, so neighbouring
        // bytes differ and values repeat only after 256 bytes; data moved by a few bytes is
        // noticed.
        Bytes e = eeprom_image(), f(kImage + 40);
        for (size_t i = 0; i < e.size(); i++)
            e[i] = static_cast<uint8_t>(i * 31 + 7);
        for (size_t i = 0; i < f.size(); i++)
            f[i] = static_cast<uint8_t>(i * 17 + 1);
        set_eeprom(0, e);
        set_param_file(f);
        break;
    }
    case Unit::short_module_record: // the fitted modules are unknown: no mode is stored
        write_file(VORN_BOARD_UART_MODE, Bytes(16, 0));
        break;
    }
    // Put there beforehand so that a routine which deletes it can be told from one which leaves
    // it.
    write_file("/jffs2/tz_file.txt", Bytes{'x'});
}

// All that a reset routine may change in storage, captured so that two runs can be compared.
struct Stores {
    Bytes eeprom, file;
    bool tz_file;
};

Stores stores()
{
    struct stat st;
    return {eeprom_image(), param_file(), ::stat("/jffs2/tz_file.txt", &st) == 0};
}

class FactoryDefaultsTest : public UnitTest {
protected:
    // Also runs after a failed ASSERT has left a test early, so an armed flash fault cannot spill
    // over into the next test.
    void TearDown() override { vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0); }
};

TEST_F(FactoryDefaultsTest, batched_routines_leave_the_bytes_of_one_set_at_a_time)
{
    for (bool full : {false, true}) {
        for (Unit u : {Unit::profile, Unit::one_module, Unit::codes_1_and_5, Unit::patterned,
                       Unit::short_module_record}) {
            SCOPED_TRACE(std::string(full ? "restore_default2, " : "restore_default, ") + name_of(u));
            prepare(u);
            // The reference run: its result is recorded first, then the unit is prepared again
            // from scratch for the batched routine.
            one_set_at_a_time(full);
            const Stores expected = stores();
            prepare(u);
            // One image write of the image and its tail is all the flash
            // allows: any further write under /jffs2 would fail the routine.
            vorn_board_flash_fault(VORN_BOARD_FLASH_FAIL, static_cast<long>(param_file().size()));
            EXPECT_EQ(full ? restore_default2() : restore_default(), 0);
            // The fault must be lifted before the next prepare, which writes under /jffs2 itself.
            vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0);
            const Stores got = stores();
            EXPECT_EQ(got.eeprom, expected.eeprom);
            // Equal sizes are required first, as the loop below indexes both images by the size of
            // one.
            ASSERT_EQ(got.file.size(), expected.file.size());
            for (size_t i = 0; i < got.file.size(); i++)
                ASSERT_EQ(got.file[i], expected.file[i]) << "image byte " << i;
            EXPECT_EQ(got.tz_file, expected.tz_file);
        }
    }
}

TEST_F(FactoryDefaultsTest, per_port_values_of_both_routines)
{
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "restore_default2" : "restore_default");
        prepare(Unit::profile);
        // Both events start at 1 because the routines differ here: restore_default leaves them
        // alone, restore_default2 clears them.
        set_alert_mail(6, 1);
        set_alert_mail(7, 1);
        full ? restore_default2() : restore_default();
        // Local ports count up with the port number: port 16 gets 4660 + 15 = 4675.
        EXPECT_EQ(get_local_port(1), 4660u);
        EXPECT_EQ(get_local_port(16), 4675u);
        for (unsigned p = 1; p <= 16; p++) {
            EXPECT_EQ(get_baud_rate(p), 5u) << "port " << p;
            EXPECT_EQ(get_udp_group_enable(p, 1), full ? 1u : 0u) << "port " << p;
            for (unsigned g = 2; g <= 8; g++)
                EXPECT_EQ(get_udp_group_enable(p, g), 0u) << "port " << p << " group " << g;
        }
        EXPECT_EQ(get_alert_mail(6), full ? 0u : 1u);
        EXPECT_EQ(get_alert_mail(7), full ? 0u : 1u);
        uint8_t password[8];
        // A fill other than zero proves that the zeros come from the stored password and not from
        // the buffer.
        memset(password, 0xEE, sizeof password);
        get_password(password);
        EXPECT_EQ(Bytes(password, password + 8), Bytes(8, 0));
        EXPECT_EQ(get_uart_deli_timer(1), full ? 32770u : 2u);
        EXPECT_EQ(get_ntp_enable(), full ? 0u : 1u);
    }
    // Runs on the state left by the last pass of the loop, the restore_default2 one.
    uint8_t command[9];
    get_alert_command(3, command);
    EXPECT_EQ(Bytes(command, command + 9), (Bytes{2, 3, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(get_alert_tcp_port(3), 4652u);
}

TEST_F(FactoryDefaultsTest, interface_mode_follows_the_fitted_module)
{
    prepare(Unit::codes_1_and_5); // neither code offers RS-232
    restore_default2();
    EXPECT_EQ(get_uart_mode(1), 1u) << "code 1: RS-422";
    EXPECT_EQ(get_uart_mode(9), 2u) << "code 5: RS-485 two-wire";
    prepare(Unit::one_module);
    restore_default();
    EXPECT_EQ(get_uart_mode(8), 0u);
    // Port 12 is the twelfth word of uart_mode, at 1188 + 2 * 11 = 1210. The raw bytes are read
    // here to check what was stored, not what a getter makes of it.
    EXPECT_EQ(param_file()[1188 + 2 * 11], 0xFF) << "a port without module stores 65535";
    EXPECT_EQ(param_file()[1188 + 2 * 11 + 1], 0xFF);
}

TEST_F(FactoryDefaultsTest, system_name_is_lan1_mac_and_addresses_come_from_the_factory_copies)
{
    prepare(Unit::profile);
    set_eeprom(108, {0x02, 0x00, 0x00, 0x01, 0xa2, 0xb3});
    set_eeprom(114, {10, 0, 0, 1});         // live IP of LAN1, not the factory one
    // The second LAN block lies 130 bytes further on, so its factory IP is at 306 and its live IP
    // at 244.
    set_eeprom(176 + 130, {172, 16, 0, 9}); // factory IP of LAN2
    restore_default();
    char name[32];
    get_snmp_sysname(name);
    // Six MAC bytes become upper-case hex with a dash in the middle, 13 characters; the other 19
    // of the 32 must be zero.
    EXPECT_EQ(std::string(name, 32), std::string("020000-01A2B3") + std::string(19, '\0'));
    EXPECT_EQ(eeprom(114, 4), eeprom(176, 4));
    EXPECT_EQ(eeprom(244, 4), (Bytes{172, 16, 0, 9}));
    // The reset also replaces the profile's TK3316-DS, and the bytes of the old suffix must be
    // cleared.
    EXPECT_EQ(eeprom(16, 16), (Bytes{'T', 'K', '3', '2', '1', '6', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(FactoryDefaultsTest, unreadable_factory_copies_leave_the_live_addresses_and_fail)
{
    // The chip ends where LAN1's factory copies begin: every copy reads
    // short. Zeros copied from them would leave LAN1 on 0.0.0.0 and DHCP.
    const Bytes lan1 = {10, 0, 0, 7, 255, 255, 255, 0, 10, 0, 0, 1, 0, 0, 'u', 'n', 'i', 't', '-', '7'};
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "restore_default2" : "restore_default");
        prepare(Unit::profile);
        set_eeprom(114, lan1);
        set_eeprom(68, Bytes(8, 'x')); // the login name, which the routines write from their text
        set_fault("eeprom_short", "176");
        full ? restore_default2() : restore_default();
        EXPECT_EQ(vorn_store_status(), EIO);
        clear_fault("eeprom_short");
        EXPECT_EQ(eeprom(114, lan1.size()), lan1);
        Bytes login(8, 0);
        memcpy(login.data(), VORN_FACTORY_USERNAME, strlen(VORN_FACTORY_USERNAME));
        EXPECT_EQ(eeprom(68, 8), login) << "the rest is restored";
        EXPECT_EQ(get_local_port(16), 4675u);
    }
}

TEST_F(FactoryDefaultsTest, full_reset_runs_its_commands_after_writing_the_image)
{
    prepare(Unit::profile);
    EXPECT_EQ(restore_default2(), 0);
    // The whole journal is compared, so an extra command, another order or the missing blank after
    // systime2rtc would fail.
    EXPECT_EQ(journal("commands"), "date -s 2000.01.01-00:00:00\nsystime2rtc \n");
    struct stat st;
    EXPECT_NE(::stat("/jffs2/tz_file.txt", &st), 0);
    char server[48];
    get_ntp_server(server);
    EXPECT_EQ(std::string(server), VORN_FACTORY_NTP_SERVER);
    EXPECT_EQ(get_lan_mode_select(), 0u);
}

// Stand-ins for the board commands, put first on PATH: each notes whether a
// shell ran it (a shell exports PWD, which the test takes out of the
// environment), prints on both outputs, runs the board's own stand-in and
// exits with the given status. Perl, not a shell, reads the script.
class BoardCommands {
public:
    explicit BoardCommands(int systime2rtc_status)
    {
        const std::string path = getenv("PATH");
        for (const char *name : {"date", "systime2rtc"}) {
            std::string board;
            for (size_t at = 0; board.empty() && at <= path.size();) {
                size_t end = path.find(':', at);
                end = end == std::string::npos ? path.size() : end;
                const std::string candidate = path.substr(at, end - at) + "/" + name;
                if (::access(candidate.c_str(), X_OK) == 0)
                    board = candidate;
                at = end + 1;
            }
            EXPECT_FALSE(board.empty()) << "no board stand-in for " << name;
            const int status = std::string(name) == "systime2rtc" ? systime2rtc_status : 0;
            const std::string script =
                "#!/usr/bin/perl\nopen(my $seen, '>>', '" + std::string(kSeen) + "');\n"
                "print $seen join(' ', '" + name + "', @ARGV) . (exists $ENV{PWD} ? ' by a shell' : '') . \"\\n\";\n"
                "close($seen);\nprint \"out\\n\";\nprint STDERR \"err\\n\";\n"
                "system('" + board + "', @ARGV);\nexit " + std::to_string(status) + ";\n";
            const std::string file = std::string(kDir) + "/" + name;
            ::mkdir(kDir, 0755);
            write_file(file, Bytes(script.begin(), script.end()));
            ::chmod(file.c_str(), 0755);
        }
        path_ = path;
        setenv("PATH", (std::string(kDir) + ":" + path).c_str(), 1);
        const char *pwd = getenv("PWD");
        pwd_ = pwd != nullptr ? pwd : "";
        unsetenv("PWD");
    }
    ~BoardCommands()
    {
        setenv("PATH", path_.c_str(), 1);
        if (!pwd_.empty())
            setenv("PWD", pwd_.c_str(), 1);
        ::unlink((std::string(kDir) + "/date").c_str());
        ::unlink((std::string(kDir) + "/systime2rtc").c_str());
        ::rmdir(kDir);
    }
    static std::string seen() { return read_file(kSeen); }

    static constexpr const char *kDir = "/tmp/board-commands";
    static constexpr const char *kSeen = "/tmp/board-commands.seen";

private:
    std::string path_, pwd_;
};

// The routine runs each command itself, with its words as before, its output
// thrown away; a command that fails is the routine's result (the status as
// system() gives it), after the image was written.
TEST_F(FactoryDefaultsTest, full_reset_runs_its_commands_without_a_shell)
{
    if (::access("/usr/bin/perl", X_OK) != 0)
        GTEST_SKIP() << "no perl for the stand-ins (the virtual unit has only busybox)";
    for (int status : {0, 3}) {
        SCOPED_TRACE(status);
        prepare(Unit::profile);
        ::unlink(BoardCommands::kSeen);
        int rc = -1;
        Captured out;
        {
            BoardCommands commands(status);
            out = capture([&] { rc = restore_default2(); });
        }
        EXPECT_EQ(rc, status << 8);
        EXPECT_EQ(BoardCommands::seen(), "date -s 2000.01.01-00:00:00\nsystime2rtc\n");
        EXPECT_EQ(journal("commands"), "date -s 2000.01.01-00:00:00\nsystime2rtc \n");
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(out.err, "");
        EXPECT_EQ(get_local_port(16), 4675u) << "the image was written first";
    }
}

// Neighbouring EEPROM fields of the routine share one transfer of up to 16
// bytes: 8 writes (the login name, the password, each LAN's five fields in 2,
// the four DNS servers in 1, the LAN mode) instead of 17, and the 15 reads of
// the factory copies and the MAC address.
TEST_F(FactoryDefaultsTest, neighbouring_eeprom_fields_share_a_transfer)
{
    prepare(Unit::profile);
    const long before = vorn_board_eeprom_seeks();
    restore_default2();
    const long writes_and_reads = vorn_board_eeprom_seeks() - before;
    EXPECT_EQ(writes_and_reads, 8 + 15);
}

TEST_F(FactoryDefaultsTest, a_failed_image_write_is_reported_and_leaves_the_old_image)
{
    for (bool full : {false, true}) {
        prepare(Unit::profile);
        const Bytes before = param_file();
        // The flash gives out after 100 bytes, far short of the image, so the write breaks off
        // midway and the old file must still be whole.
        vorn_board_flash_fault(VORN_BOARD_FLASH_FAIL, 100);
        EXPECT_EQ(full ? restore_default2() : restore_default(), -1);
        vorn_board_flash_fault(VORN_BOARD_FLASH_OK, 0);
        EXPECT_EQ(param_file(), before);
    }
}

TEST_F(FactoryDefaultsTest, an_eeprom_that_cannot_be_written_is_reported_through_the_status)
{
    for (bool full : {false, true}) {
        prepare(Unit::profile);
        // A value other than the default, so that reading 5 later proves the image really was
        // written.
        set_baud_rate(1, 0);
        ASSERT_EQ(chmod("/dev/vorn_eeprom", 0400), 0);
        EXPECT_EQ(full ? restore_default2() : restore_default(), 0) << "the parameter image was written";
        // The return value speaks for the image alone; a caller that also cares about the EEPROM
        // has to ask for the store status.
        EXPECT_EQ(vorn_store_status(), EACCES);
        chmod("/dev/vorn_eeprom", 0644);
        EXPECT_EQ(get_baud_rate(1), 5u);
        // With the device writable again, a successful run brings the status back to 0, so an old
        // error does not stick.
        restore_default();
        EXPECT_EQ(vorn_store_status(), 0);
    }
}

} // namespace
