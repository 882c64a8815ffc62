// The import: what each kind of value stores, where it stops and what stays
// written, one image write, and hostile or workstation-edited files.
#include "tests/support/capture.h"
#include "tests/support/fs_events.h"
#include "tests/support/unit.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>
#include <vorncfg/util.h>

#include <gtest/gtest.h>

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <algorithm>
#include <string>

using namespace vorn::test;

namespace {

constexpr char kPath[] = "/tmp/in.txt";

class Import : public BlankUnitTest {};

void put(const std::string &text) { write_file(kPath, Bytes(text.begin(), text.end())); }

int import_text(const std::string &text, std::string *err = nullptr)
{
    put(text);
    int rc = -1;
    std::string e = capture([&] { rc = eeprom_import(kPath); }).err;
    if (err)
        *err = e;
    return rc;
}

// A COM1 section in server mode, with the items the case adds.
std::string com1(const std::string &items) { return "[DNS]\n[COM1]\ncom_link_mode=Server\n" + items; }

struct Case {
    const char *name;
    std::string file;
    std::function<unsigned()> stored;
    unsigned want;
};

TEST_F(Import, each_value_is_stored_as_its_setter_takes_it)
{
    const Case cases[] = {
        {"parity_any_case", com1("com_parity=even\n"), [] { return get_parity(1); }, 2},
        {"baud_rate_text_to_index", com1("com_baud_rate=9600\n"), [] { return get_baud_rate(1); }, 5},
        {"data_bits", com1("com_data_bit=6\n"), [] { return get_data_bit(1); }, 3},
        {"flow_any_case", com1("com_flow_control=rtc/cts\n"), [] { return get_flow_control(1); }, 2},
        {"uart_mode_text", com1("com_uart_mode=rs485-2wire\n"), [] { return get_uart_mode(1); }, 2},
        {"uart_mode_number", com1("com_uart_mode=3\n"), [] { return get_uart_mode(1); }, 3},
        {"ixon_hex_with_prefix", "[DNS]\n[+COM2]\ncom_ixon=0x13\n", [] { return get_ixon(2); }, 19},
        {"ixon_hex_without_prefix", "[DNS]\n[+COM2]\ncom_ixon=13\n", [] { return get_ixon(2); }, 19},
        {"lan_mode_other_number", "[DNS]\n[SELECTLANMODE]\nselectlanmode_status=5\n",
         [] { return get_lan_mode_select(); }, 0},
        {"lan_mode_two", "[DNS]\n[SELECTLANMODE]\nselectlanmode_status=2\n", [] { return get_lan_mode_select(); }, 2},
        {"timezone_counts_from_one", "[DNS]\n[TIME]\nTimezone=1\n", [] { return get_city_index(); }, 0},
        {"alert_in_order", "[DNS]\n[ALERT]\nlan2_link_down=1\n", [] { return get_alert_mail(7); }, 1},
        {"com_log_bit_keeps_the_others", "[DNS]\n[Log COM]\ncomlog_datatype=1\ncomlog_enable=0\n",
         [] { return get_log_type(); }, 0x8000 | 0x0100},
        {"udp_group_from_the_key", "[DNS]\n[COM4]\ncom_link_mode=UDP\ncom_udp7_enable=1\ncom_udp7_des_port=4001\n",
         [] { return get_udp_des_port(4, 7); }, 4001},
        {"uart_mode_number_up_to_its_field", com1("com_uart_mode=65535\n"), [] { return get_uart_mode(1); }, 65535},
        {"timezone_largest_city", "[DNS]\n[TIME]\nTimezone=65536\n", [] { return get_city_index(); }, 65535},
    };
    for (const Case &c : cases) {
        reset_unit(Stores::blank);
        set_log_type(0x0101);
        EXPECT_EQ(import_text(c.file), 0) << c.name;
        EXPECT_EQ(c.stored(), c.want) << c.name;
    }
}

// A value is read whole or refused, never cut to fit its field: the import
// stops at it, names it, and the field keeps what it held.
TEST_F(Import, a_value_its_field_cannot_hold_is_refused)
{
    const struct {
        const char *name;
        std::string file;
        std::function<unsigned()> stored;
    } cases[] = {
        {"word_above_its_width", com1("com_uart_deli_timer=70000\n"), [] { return get_uart_deli_timer(1); }},
        {"word_negative", com1("com_tcp_deli=-1\n"), [] { return get_tcp_deli(1); }},
        {"word_of_words", com1("com_uart_deli=yes please\n"), [] { return get_uart_deli(1); }},
        {"blanks_and_trailing_text", "[DNS]\n[+COM16]\nconnect_limit= 12abc\n", [] { return get_connect_limit(16); }},
        {"empty_number", "[DNS]\n[SNMP]\nEnable SNMP=\n", [] { return get_snmp_enable(); }},
        {"byte_above_its_width", "[DNS]\n[+COM2]\ntransaction_enable=256\n", [] { return get_transaction_enable(2); }},
        {"hex_byte_above_a_byte", "[DNS]\n[+COM2]\ncom_ixon=0x1FF\n", [] { return get_ixon(2); }},
        {"hex_byte_far_below_zero", "[DNS]\n[+COM2]\ncom_ixon=-10000000000000000\n", [] { return get_ixon(2); }},
        {"uart_mode_number_above_its_field", com1("com_uart_mode=65536\n"), [] { return get_uart_mode(1); }},
        {"timezone_zero_has_no_city", "[DNS]\n[TIME]\nTimezone=0\n", [] { return get_city_index(); }},
        {"udp_port_above_its_width", "[DNS]\n[COM4]\ncom_link_mode=UDP\ncom_udp7_enable=1\ncom_udp7_des_port=65536\n",
         [] { return get_udp_des_port(4, 7); }},
    };
    for (const auto &c : cases) {
        reset_unit();
        unsigned before = c.stored();
        std::string err;
        EXPECT_EQ(import_text(c.file, &err), 1) << c.name;
        EXPECT_NE(err.find("eeprom_import_write():: error writing data on ["), std::string::npos) << c.name << err;
        EXPECT_EQ(c.stored(), before) << c.name;
    }
}

TEST_F(Import, delimiter_characters_by_the_length_of_the_value)
{
    struct Row {
        const char *value;
        Bytes record;
    };
    for (const Row &r : {Row{"0x0d", {1, 13, 0, 0}}, Row{"0x0d0a", {2, 13, 10, 0}}, Row{"0x0d0", {0, 0, 0, 0}},
                         Row{"", {0, 0, 0, 0}}}) {
        EXPECT_EQ(import_text(com1(std::string("com_uart_deli_char=") + r.value + "\n")), 0);
        Bytes got(4);
        get_uart_deli_char(1, got.data());
        EXPECT_EQ(got, r.record) << r.value;
    }
}

TEST_F(Import, a_rejected_value_stops_the_import_keeping_what_came_before)
{
    set_stop_bit(1, 0);
    std::string err;
    EXPECT_EQ(import_text(com1("com_baud_rate=9600\ncom_parity=7\ncom_stop_bit=2\n"), &err), 1);
    EXPECT_NE(err.find("error: eeprom_import_write():: error writing data on [COM1][com_parity][7].\n"
                       "error: eeprom_import():: error occuring when write data to eeprom!!\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(get_baud_rate(1), 5u) << "written before the error";
    EXPECT_EQ(get_stop_bit(1), 0u) << "after the error: untouched";

    for (const char *line : {"com_baud_rate=9601\n", "com_stop_bit=3\n", "com_des1_ip=1.2.3\n"}) {
        std::string file = com1(line);
        if (strstr(line, "des1"))
            file = "[DNS]\n[COM1]\ncom_link_mode=client\n" + std::string(line);
        EXPECT_EQ(import_text(file), 1) << line;
    }
}

// A store that cannot be written stops the import as a rejected value does,
// and the status says why; the file is not reported imported.
TEST_F(Import, a_store_that_cannot_be_written_stops_the_import)
{
    const std::string file = "[DNS]\nDNS1=192.0.2.9\n[COM1]\ncom_link_mode=Server\ncom_baud_rate=9600\n";
    set_baud_rate(1, 0);
    ASSERT_EQ(chmod("/dev/vorn_eeprom", 0400), 0);
    std::string err;
    EXPECT_EQ(import_text(file, &err), 1);
    EXPECT_EQ(vorn_store_status(), EACCES);
    EXPECT_NE(err.find("error writing data on [DNS][DNS1][192.0.2.9]"), std::string::npos) << err;
    chmod("/dev/vorn_eeprom", 0644);
    EXPECT_EQ(get_baud_rate(1), 0u) << "after the failed item: untouched";

    unlink("/jffs2/user_parameter.txt");
    ASSERT_EQ(mkfifo("/jffs2/user_parameter.txt", 0600), 0);
    EXPECT_EQ(import_text(file), 1);
    EXPECT_EQ(vorn_store_status(), EINVAL) << "the commit's failure";
}

TEST_F(Import, items_behind_another_link_mode_are_skipped)
{
    EXPECT_EQ(import_text("[DNS]\n[COM1]\ncom_link_mode=Client\ncom_vcom_use=1\ncom_pair_connection=4\n"
                          "com_local_port=4001\ncom_ip_filter=1\ncom_source_ip=1.2.3.4\ncom_des1_port=5000\n"),
              0);
    EXPECT_EQ(get_link_mode(1), 1u);
    EXPECT_EQ(get_vcom_use(1), 0u);
    EXPECT_EQ(get_max_connection(1), 0u);
    EXPECT_EQ(get_local_port(1), 0u);
    EXPECT_EQ(get_ip_filter(1), 0u);
    Bytes ip(4);
    get_source_ip(1, ip.data());
    EXPECT_EQ(ip, (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(get_des_port(1), 5000u);
}

// Where a section or a key repeats, the last in the file counts for the
// enable decisions as for the stored value: the sections of one name read as
// one section.
TEST_F(Import, a_repeated_section_is_read_as_one_the_last_value_counting)
{
    const struct {
        const char *name;
        std::string file;
        unsigned mode, local_port, des_port;
    } cases[] = {
        {"client, then server with a port", "[DNS]\n[COM1]\ncom_link_mode=Client\ncom_local_port=4001\ncom_des1_port=5000\n"
                                            "[COM1]\ncom_link_mode=Server\ncom_local_port=4002\n",
         0, 4002, 0},
        {"server with a port, then client", "[DNS]\n[COM1]\ncom_link_mode=Server\ncom_local_port=4001\ncom_des1_port=5000\n"
                                            "[COM1]\ncom_link_mode=Client\n",
         1, 0, 5000},
        {"a key twice in one section", "[DNS]\n[COM1]\ncom_link_mode=Client\ncom_local_port=4001\ncom_link_mode=Server\n",
         0, 4001, 0},
    };
    for (const auto &c : cases) {
        set_link_mode(1, 2);
        set_local_port(1, 0);
        set_des_port(1, 0);
        EXPECT_EQ(import_text(c.file), 0) << c.name;
        EXPECT_EQ(get_link_mode(1), c.mode) << c.name;
        EXPECT_EQ(get_local_port(1), c.local_port) << c.name;
        EXPECT_EQ(get_des_port(1), c.des_port) << c.name;
    }
}

// The caller's standard output is its own: the values go to the log.
TEST_F(Import, local_port_and_source_address_are_debug_messages)
{
    put(com1("com_local_port=4001\ncom_ip_filter=1\ncom_source_ip=192.0.2.9\n"));
    Captured c = capture([] { EXPECT_EQ(eeprom_import(kPath), 0); });
    EXPECT_EQ(c.out, "");
    std::string debug;
    vorn_log_set_sink(
        [](unsigned flags, const char *message, void *context) {
            if (flags == 2)
                *static_cast<std::string *>(context) += message;
        },
        &debug);
    c = capture([] { EXPECT_EQ(eeprom_import(kPath), 0); });
    vorn_log_set_sink(nullptr, nullptr);
    EXPECT_EQ(c.out, "");
    EXPECT_NE(debug.find("port_value=4001\nip_value=192.0.2.9\n"), std::string::npos) << debug;
}

TEST_F(Import, a_missing_predecessor_stops_the_import)
{
    std::string err;
    EXPECT_EQ(import_text("[DNS]\n[SNMP]\nRead Community=public\n", &err), 1);
    EXPECT_NE(err.find("error: chkItemEnable():: value not found [SNMP][Enable SNMP]!!\n"
                       "error: eeprom_import_write():: chkItemEnable has an error!!\n"),
              std::string::npos)
        << err;
}

TEST_F(Import, nothing_is_written_without_a_dns_section_or_for_a_file_that_does_not_load)
{
    EXPECT_EQ(import_text("[COM1]\ncom_baud_rate=9600\n"), 0);
    EXPECT_EQ(get_baud_rate(1), 0u);
    std::string err;
    EXPECT_EQ(import_text("# only a comment\n", &err), 1);
    EXPECT_EQ(err, "error: eeprom_import():: cannot load configuration file!!\n");
}

TEST_F(Import, unparsable_log_server_addresses_are_passed_over)
{
    const unsigned char ip[4] = {192, 0, 2, 7};
    set_comlog_ip(ip);
    EXPECT_EQ(import_text("[DNS]\n[Log COM]\ncomlog_server_ip=x.y.z\n[Log SYSTEM]\nsyslog_server_ip=1.2\n"), 0);
    Bytes got(4);
    get_comlog_ip(got.data());
    EXPECT_EQ(got, (Bytes{192, 0, 2, 7}));
}

TEST_F(Import, dns_entries_go_to_the_stored_servers)
{
    EXPECT_EQ(import_text("[DNS]\nDNS1=192.0.2.99\nDNS2=198.51.100.99\n"), 0);
    EXPECT_EQ(eeprom(628, 8), (Bytes{192, 0, 2, 99, 198, 51, 100, 99}));
    EXPECT_EQ(import_text("[DNS]\nDNS1=nonsense\n"), 1);
}

TEST_F(Import, the_parameter_image_is_written_once_and_the_module_record_read_once)
{
    ASSERT_GT(eeprom_export(kPath), 1);
    reset_unit(Stores::blank);
    FsWatch watch({"/jffs2", "/run/board"}); // the board binds its devices from there
    capture([] { EXPECT_EQ(eeprom_import(kPath), 0); });
    FsCounts c = watch.take();
    EXPECT_EQ(c.renames("/jffs2/user_parameter.txt"), 1);
    EXPECT_LE(c.opens("/jffs2/user_parameter.txt"), 2) << "one snapshot, one read at commit";
    EXPECT_EQ(c.opens("/run/board/uart_mode.bin"), 1);
}

TEST_F(Import, an_item_that_stops_the_import_still_commits_what_came_before_once)
{
    FsWatch watch({"/jffs2"});
    EXPECT_EQ(import_text(com1("com_baud_rate=9600\ncom_parity=7\n")), 1);
    EXPECT_EQ(watch.take().renames("/jffs2/user_parameter.txt"), 1);
    EXPECT_EQ(get_baud_rate(1), 5u);
    EXPECT_EQ(get_link_mode(1), 0u);
}

// Every text item of the file carries shell syntax: only the stored texts
// change, no command runs and no file appears.
TEST_F(Import, shell_syntax_in_every_text_item_is_only_stored)
{
    const char *evil = "$(touch /tmp/p1);`touch /tmp/p2`|touch /tmp/p3";
    std::string e = evil;
    put("[DNS]\n[SNMP]\nSysName=" + e + "\nSysLocation=" + e + "\nSysContact=" + e +
        "\nEnable SNMP=1\nRead Community=" + e + "\nWrite Community=" + e + "\n[TIME]\nEnable NTP=1\nNTP Server=" + e +
        "\n[MAIL]\nMail Server=" + e + "\nAuthenticate=1\nUsername=" + e + "\nPassword=" + e + "\nSender=" + e +
        "\nMail1=" + e + "\nMail5=" + e + "\n[SECURITY]\nPassword=" + e + "\n");
    std::string journal_before = journal("commands");
    EXPECT_EQ(eeprom_import(kPath), 0);
    struct stat st;
    for (const char *p : {"/tmp/p1", "/tmp/p2", "/tmp/p3"})
        EXPECT_NE(stat(p, &st), 0) << p;
    EXPECT_EQ(journal("commands"), journal_before);
    char buf[65] = {};
    get_snmp_sysname2(buf);
    EXPECT_EQ(std::string(buf, 32), e.substr(0, 32));
    memset(buf, 0, sizeof buf);
    get_mail_serv(buf);
    EXPECT_STREQ(buf, evil);
    memset(buf, 0, sizeof buf);
    get_password(buf);
    EXPECT_EQ(std::string(buf), e.substr(0, 8));
}

// A file exported, then saved by a workstation editor with a byte-order mark
// and CR-LF line ends, imports to the same stores as the file itself.
TEST_F(Import, a_workstation_edited_file_imports_like_the_original)
{
    set_baud_rate(7, 9);
    set_parity(7, 4);
    set_snmp_enable(1);
    const char community[16] = "community"; // the setter takes all 16 bytes
    set_read_community(community);
    set_link_mode(8, 2);
    set_udp_group_enable(8, 1, 3);
    set_udp_des_port(8, 4242, 3);
    ASSERT_GT(eeprom_export(kPath), 1);
    std::string text = read_file(kPath), edited = "\xEF\xBB\xBF";
    for (char ch : text)
        edited += ch == '\n' ? std::string("\r\n") : std::string(1, ch);

    reset_unit(Stores::blank);
    ASSERT_EQ(eeprom_import(kPath), 0);
    Bytes image = param_file(), chip = eeprom_image();
    reset_unit(Stores::blank);
    put(edited);
    ASSERT_EQ(eeprom_import(kPath), 0);
    EXPECT_EQ(param_file(), image);
    EXPECT_EQ(eeprom_image(), chip);
    EXPECT_EQ(get_udp_des_port(8, 3), 4242u);
}

// A pipe, a FIFO or a device as the file is refused at once, as a file that
// cannot be loaded: nothing is waited for, read without end, or written.
TEST_F(Import, a_pipe_fifo_or_device_is_refused_without_waiting)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string pipe_path = "/dev/fd/" + std::to_string(fds[0]);
    ASSERT_EQ(mkfifo("/tmp/cfg.fifo", 0600), 0); // no writer: an open for reading would block
    for (const std::string &path : {pipe_path, std::string("/tmp/cfg.fifo"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const Bytes before = eeprom_image();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20);
            _exit(eeprom_import(path.c_str()));
        }
        EXPECT_EQ(wait_child(child, 5), 1 << 8) << "refused, promptly";
        EXPECT_EQ(eeprom_image(), before);
        EXPECT_FALSE(param_file_exists());
    }
    std::string err = stderr_of([] { EXPECT_EQ(eeprom_import("/tmp/cfg.fifo"), 1); });
    EXPECT_EQ(err, "error: loadFromFile():: file[/tmp/cfg.fifo] is not a regular file.\n"
                   "error: loadFromFile():: cannot open file[/tmp/cfg.fifo].\n"
                   "error: eeprom_import():: cannot load configuration file!!\n");
    close(fds[0]);
    close(fds[1]);
    unlink("/tmp/cfg.fifo");
}

// The write step on a chain the caller built: the walk starts at DNS, so a
// section before it is not imported, and the chain stays the caller's.
TEST_F(Import, write_walks_a_callers_chain_from_its_dns_section)
{
    Section *before = createSection("COM1", createItem("com_baud_rate", "9600", nullptr), nullptr);
    Section *dns = createSection("DNS", nullptr, before);
    Item *mode = createItem("com_link_mode", "UDP", nullptr);
    createItem("com_udp_local_port", "4800", mode);
    createSection("COM2", mode, dns);
    EXPECT_EQ(eeprom_import_write(before), 1);
    EXPECT_EQ(get_baud_rate(1), 0u);
    EXPECT_EQ(get_link_mode(2), 2u);
    EXPECT_EQ(get_udp_local_port(2), 4800u);
    freeSectionChain(before);
    std::string err = stderr_of([] { EXPECT_EQ(eeprom_import_write(nullptr), 1); });
    EXPECT_EQ(err, "error: findSection():: sect isn't allow to NULL.\n");
}

TEST_F(Import, write_data_passes_over_what_it_does_not_write)
{
    char value[128] = "1";
    for (const char *section : {"GSM", "ERPS", "Check ID", "Device Information (not changeable)", "Unknown"})
        EXPECT_EQ(eeprom_import_write_data(section, "anything", value), 1) << section;
    EXPECT_EQ(eeprom_import_write_data("ALERT", "gsm_modem_get_ip_email", value), 1);
    EXPECT_EQ(eeprom_import_write_data("COM2", "com_udp", value), 1);
    EXPECT_EQ(param_file_exists(), false) << "nothing was written";
    EXPECT_EQ(eeprom_import_write_data(nullptr, "x", value), 0);
}

} // namespace

namespace {

// [DNS], then a MAIL section of n user names that depend on its
// Authenticate item, which stands first or last.
Section *dependent_chain(size_t n, bool predecessor_last)
{
    Section *dns = createSection("DNS", createItem("DNS1", "192.0.2.53", nullptr), nullptr);
    Section *mail = createSection("MAIL", nullptr, dns);
    Item *last = predecessor_last ? nullptr : createItem("Authenticate", "1", nullptr);
    if (last != nullptr)
        addItem(mail, last);
    for (size_t i = 0; i < n; i++) {
        Item *item = createItem("Username", "user", last);
        if (last == nullptr)
            mail->items = item;
        last = item;
    }
    if (predecessor_last)
        createItem("Authenticate", "1", last);
    return dns;
}

double import_seconds(size_t n, bool predecessor_last)
{
    Section *chain = dependent_chain(n, predecessor_last);
    timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    EXPECT_EQ(eeprom_import_write(chain), 1);
    clock_gettime(CLOCK_MONOTONIC, &b);
    freeSectionChain(chain);
    return static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e9;
}

} // namespace

// The fault seen: every dependent item looked its predecessor up through the
// whole section, so 40k items took 15.7 s and 80k 53.7 s. A predecessor at the
// section's end now costs what one at its start does.
TEST_F(Import, a_predecessor_far_away_costs_no_more_than_a_near_one)
{
    // The best of three runs each, and half a second of slack: the image
    // write at the end lands on a real flash on the virtual unit, where an
    // erase now and then costs a few hundred milliseconds. The old walk took
    // seconds here.
    const size_t n = 20000;
    double near = 1e9, far = 1e9;
    for (int run = 0; run < 3; run++) {
        near = std::min(near, import_seconds(n, false));
        far = std::min(far, import_seconds(n, true));
    }
    EXPECT_LT(far, 4 * near + 0.5) << "near " << near << " s, far " << far << " s";
    char user[32] = {};
    get_mail_user(user);
    EXPECT_STREQ(user, "user");
}

// A file beyond the build's bound, or of more records than such a file
// holds, is refused unread as a file that cannot be loaded: nothing written.
TEST_F(Import, a_file_beyond_the_load_bounds_is_refused_whole)
{
    struct Case {
        const char *name;
        std::string text;
    };
    const std::string head = "[DNS]\nDNS1=192.0.2.53\n";
    std::string big = head + "[MAIL]\nSender=" + std::string(100, 's') + "\n";
    while (big.size() <= VORN_CONFIG_FILE_MAX)
        big += "#" + std::string(1000, 'c') + "\n"; // comments: no record, only bytes
    std::string many = head;
    while (many.size() < VORN_CONFIG_FILE_MAX - 8)
        many += "a=\n"; // three bytes a record
    const Case cases[] = {{"file_too_large", big}, {"too_many_records", many}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_unit(Stores::blank);
        write_file("/tmp/cfg.txt", Bytes(c.text.begin(), c.text.end()));
        const Bytes before = eeprom_image();
        std::string err = stderr_of([] { EXPECT_EQ(eeprom_import("/tmp/cfg.txt"), 1); });
        EXPECT_NE(err.find("error: eeprom_import():: cannot load configuration file!!\n"), std::string::npos) << err;
        EXPECT_EQ(eeprom_image(), before);
        EXPECT_FALSE(param_file_exists());
        EXPECT_EQ(loadFromFile("/tmp/cfg.txt"), nullptr);
    }
}
