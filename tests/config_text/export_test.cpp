// The export: the file's layout, the text of every kind of value, a failing
// item, and the file only ever whole and readable by its owner.
#include "tests/support/capture.h"
#include "tests/support/fs_events.h"
#include "tests/support/unit.h"

#include <vorncfg/config_text.h>
#include <vorncfg/store.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <errno.h>
#include <string.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vorn::test;

namespace {

constexpr char kPath[] = "/tmp/cfg.txt";

class Export : public UnitTest {};

std::string value_of(const char *section, const char *key)
{
    char out[128] = "untouched";
    EXPECT_EQ(eeprom_export_data_read(section, key, out), 1) << section << "/" << key;
    return out;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(text.substr(start, nl - start));
    return out;
}

// Every name in dir, hidden ones too (a temporary file is hidden), sorted.
std::vector<std::string> files_in(const char *dir)
{
    std::vector<std::string> names;
    DIR *d = opendir(dir);
    while (struct dirent *e = d ? readdir(d) : nullptr)
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            names.push_back(e->d_name);
    if (d)
        closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Export, file_holds_device_information_then_the_settings_sections_in_table_order)
{
    std::string err = stderr_of([] { EXPECT_GT(eeprom_export(kPath), 1); });
    EXPECT_EQ(err, "");
    std::string text = read_file(kPath);
    EXPECT_EQ(text.rfind("[Device Information (not changeable)]\nKernel Version=2.6\nAP Version=1.4\n\n"
                         "[LAN1 Settings (not changeable)]\nMAC Address=00:00:5E:00:53:01\nDHCP=0\n"
                         "IP Address=192.0.2.10\nSubnet Mask=255.255.255.0\nDefault Gateway=192.0.2.1\n\n"
                         "[LAN2 Settings (not changeable)]\nMAC Address=00:00:5E:00:53:02\nDHCP=0\n"
                         "IP Address=198.51.100.10\nSubnet Mask=255.255.255.0\nDefault Gateway=198.51.100.1\n\n"
                         "[DNS]\nDNS1=192.0.2.53\nDNS2=198.51.100.53\n\n[SNMP]\n",
                         0),
              0u)
        << text.substr(0, 600);

    // Every section and key of the tables, in order, ERPS and STP left out.
    std::vector<std::string> want;
    const char *last = "";
    auto add = [&](const ItemRule &r) {
        if (strcmp(r.section, last) != 0) {
            if (*last)
                want.push_back("");
            want.push_back("[" + std::string(r.section) + "]");
            last = r.section;
        }
        want.push_back(r.item);
    };
    for (const ItemRule &r : data_list_reserve)
        add(r);
    for (size_t i = 0; i < 1315 && data_list[i].id; i++)
        if (strcmp(data_list[i].section, "ERPS") != 0 && strcmp(data_list[i].section, "STP") != 0)
            add(data_list[i]);
    want.push_back("");
    std::vector<std::string> got = lines(text);
    ASSERT_EQ(got.size(), want.size());
    size_t items = 0;
    for (size_t i = 0; i < got.size(); i++) {
        if (want[i].empty() || want[i][0] == '[') {
            EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
        } else {
            EXPECT_EQ(got[i].substr(0, want[i].size() + 1), want[i] + "=") << "line " << i + 1;
            items++;
        }
    }
    EXPECT_EQ(items, 1300u);
    for (const char *empty : {"gsm_state=\n", "nat_status=\n", "vpn_enb=\n", "lldp_enable=\n",
                              "gsm_modem_get_ip_email=\n", "ddns_state=\n"})
        EXPECT_NE(text.find(std::string("\n") + empty), std::string::npos) << empty;
}

TEST_F(Export, values_are_rendered_as_the_import_reads_them)
{
    set_parity(3, 2);
    set_data_bit(3, 2);
    set_stop_bit(3, 1);
    set_flow_control(3, 1);
    set_disable_fifo_flag(3, 1);
    set_link_mode(3, 2);
    set_baud_rate(3, 14);
    set_uart_mode(3, 3);
    set_city_index(0);
    const unsigned char two[4] = {2, 13, 10, 0}, none[4] = {0, 65, 66, 0};
    set_uart_deli_char(3, two);
    set_tcp_deli_char(3, none);
    const unsigned char ixon = 171;
    set_ixon(3, &ixon);
    set_ipmode(0, 0);
    const unsigned char ip[4] = {203, 0, 113, 254};
    set_udp_des_ed_ip(3, ip, 8);
    set_udp_des_port(3, 65535, 8);
    set_log_type(0x8000);
    set_snmp_sysname2("a name that fills all 32 bytes!!"); // no terminator in the field
    set_password("8charpwd"); // 8 bytes and the terminator

    struct Row {
        const char *section, *key, *text;
    };
    const Row rows[] = {
        {"COM3", "com_parity", "EVEN"},
        {"COM3", "com_data_bit", "5"},
        {"COM3", "com_stop_bit", "2"},
        {"COM3", "com_flow_control", "Xon/Xoff"},
        {"COM3", "com_disable_fifo", "Yes"},
        {"COM3", "com_link_mode", "UDP"},
        {"COM3", "com_baud_rate", "921600"},
        {"COM3", "com_uart_mode", "RS485-4WIRE"},
        {"COM3", "com_uart_deli_char", "0x0d0a"},
        {"COM3", "com_tcp_deli_char", ""},
        {"COM3", "com_udp8_des_ed_ip", "203.0.113.254"},
        {"COM3", "com_udp8_des_port", "65535"},
        {"COM3", "com_udp8_other", "untouched"},
        {"+COM3", "com_ixon", "0xab"},
        {"TIME", "Timezone", "1"},
        {"LAN1 Settings (not changeable)", "DHCP", "1"},
        {"LAN2 Settings (not changeable)", "MAC Address", "00:00:5E:00:53:02"},
        {"Log COM", "comlog_enable", "0"},
        {"Log COM", "comlog_datatype", "1"},
        {"SNMP", "SysName", "a name that fills all 32 bytes!!"},
        {"SECURITY", "Password", "8charpwd"},
        {"Daylight Saving Setting", "enable_daylight_saving_time", ""},
        {"GSM", "gsm_state", "untouched"},
        {"ALERT", "gsm_modem_get_ip_email", "untouched"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(value_of(r.section, r.key), r.text) << r.section << "/" << r.key;
}

// The name servers are those in use: on DHCP the resolver's, not the stored.
TEST_F(Export, dns_items_are_the_servers_in_use)
{
    const unsigned char stored[4] = {10, 9, 9, 9};
    set_dns_ip(0, stored);
    EXPECT_EQ(value_of("DNS", "DNS1"), "10.9.9.9");
    set_ipmode(0, 0);
    EXPECT_EQ(value_of("DNS", "DNS1"), "192.0.2.53");
    EXPECT_EQ(value_of("LAN1 Settings (not changeable)", "DHCP"), "1");
}

TEST_F(Export, interface_mode_without_a_module_is_its_number)
{
    set_module(2, -1);
    EXPECT_EQ(value_of("COM9", "com_uart_mode"), "65535");
    EXPECT_EQ(value_of("COM1", "com_uart_mode"), "RS232");
}

TEST_F(Export, check_id_follows_the_model_name)
{
    struct Row {
        const char *model, *id;
    };
    // get_model_name puts the port count (16) over characters 5 and 6.
    for (const Row &r : {Row{"TK3316B", "PN610207"}, Row{"TK3316", "PN610203"}, Row{"TK3216", "PN610201"},
                         Row{"TM3316", "PN610205"}, Row{"XX0000", ""}}) {
        char field[16] = {};
        memcpy(field, r.model, strlen(r.model));
        set_model_name(field);
        char out[128] = "";
        EXPECT_EQ(eeprom_export_data_read("Check ID", "ID", out), 1);
        EXPECT_STREQ(out, r.id) << r.model;
    }
}

TEST_F(Export, daylight_rule_is_the_first_line_of_the_rule_file)
{
    write_file("/jffs2/tz_file.txt", Bytes{'1', ' ', '2', '\n', '9', '\n'});
    EXPECT_EQ(value_of("Daylight Saving Setting", "enable_daylight_saving_time"), "1 2");
}

TEST_F(Export, a_value_without_text_fails_the_export_and_leaves_an_earlier_file)
{
    write_file(kPath, Bytes{'o', 'l', 'd'});
    set_parity(3, 5);
    std::string err = stderr_of([] { EXPECT_EQ(eeprom_export(kPath), 1); });
    EXPECT_EQ(err, "error: eeprom_export_data():: cannot get value of section[COM3]:item[com_parity]\n");
    EXPECT_EQ(read_file(kPath), "old");
    const unsigned char bad[4] = {3, 1, 2, 3};
    set_parity(3, 0);
    set_uart_deli_char(16, bad);
    err = stderr_of([] { EXPECT_EQ(eeprom_export(kPath), 1); });
    EXPECT_EQ(err, "error: eeprom_export_data():: cannot get value of section[COM16]:item[com_uart_deli_char]\n");
    // A baud-rate index without text fails the same way, rather than giving
    // an empty value that the import would refuse.
    const unsigned char one[4] = {1, 13, 0, 0};
    set_uart_deli_char(16, one);
    set_baud_rate(2, 15);
    err = stderr_of([] { EXPECT_EQ(eeprom_export(kPath), 1); });
    EXPECT_EQ(err, "error: eeprom_export_data():: cannot get value of section[COM2]:item[com_baud_rate]\n");
    EXPECT_EQ(read_file(kPath), "old");
}

// A getter whose store fails gives zeros: a file of them, imported back,
// would reset the unit, so the export fails instead.
TEST_F(Export, a_store_that_cannot_be_read_fails_the_export_and_leaves_an_earlier_file)
{
    struct StoreCase {
        const char *name;
        const char *path;
        int (*spoil)(const char *);
        int status;
    };
    const StoreCase cases[] = {
        {"parameter file is a FIFO", "/jffs2/user_parameter.txt",
         [](const char *p) { return unlink(p) == 0 ? mkfifo(p, 0600) : -1; }, EINVAL},
        {"EEPROM not readable", "/dev/vorn_eeprom", [](const char *p) { return chmod(p, 0200); }, EACCES},
    };
    for (const StoreCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_unit();
        write_file(kPath, Bytes{'o', 'l', 'd'});
        ASSERT_EQ(c.spoil(c.path), 0);
        std::string err = stderr_of([] { EXPECT_EQ(eeprom_export(kPath), 1); });
        EXPECT_EQ(vorn_store_status(), c.status);
        EXPECT_NE(err.find("error: eeprom_export_data():: cannot get value of section["), std::string::npos) << err;
        EXPECT_EQ(read_file(kPath), "old");
        chmod("/dev/vorn_eeprom", 0644);
    }
}

TEST_F(Export, file_is_owner_only_and_replaced_whole)
{
    mkdir("/tmp/out", 0755);
    write_file("/tmp/out/cfg.txt", Bytes{'o', 'l', 'd'});
    chmod("/tmp/out/cfg.txt", 0644);
    EXPECT_GT(eeprom_export("/tmp/out/cfg.txt"), 1);
    struct stat st;
    ASSERT_EQ(stat("/tmp/out/cfg.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(files_in("/tmp/out"), std::vector<std::string>{"cfg.txt"}) << "no temporary file is left";
    EXPECT_NE(read_file("/tmp/out/cfg.txt").find("[Log SYSTEM]"), std::string::npos);
}

TEST_F(Export, a_failed_save_keeps_the_earlier_file_and_leaves_no_temporary)
{
    mkdir("/tmp/out", 0755);
    write_file("/tmp/out/cfg.txt", Bytes{'o', 'l', 'd'});
    // The path cannot take a file: reported as a file that cannot be opened.
    const char *cannot_open = "error: saveToFile():: cannot open file!!\nerror: eeprom_export():: cannot save file!!\n";
    std::string err = stderr_of([] { EXPECT_EQ(eeprom_export("/tmp/missing/cfg.txt"), 1); });
    EXPECT_EQ(err, cannot_open);
    // A directory in the way: everything is written, the rename fails.
    mkdir("/tmp/out/dir.txt", 0755);
    err = stderr_of([] { EXPECT_EQ(eeprom_export("/tmp/out/dir.txt"), 1); });
    EXPECT_EQ(err, cannot_open);
    std::vector<std::string> names = files_in("/tmp/out");
    EXPECT_EQ(names.size(), 2u) << "cfg.txt and dir.txt only";
    EXPECT_EQ(read_file("/tmp/out/cfg.txt"), "old");
}

// Inside a caller's batch the export shows the batch's values and leaves the
// batch to the caller, whose commit still writes them.
TEST_F(Export, a_callers_open_batch_is_seen_and_kept)
{
    vorn_batch_begin();
    set_baud_rate(1, 5);
    EXPECT_GT(eeprom_export(kPath), 1);
    EXPECT_EQ(vorn_batch_commit(), 0);
    EXPECT_EQ(get_baud_rate(1), 5u);
    EXPECT_NE(read_file(kPath).find("[COM1]\ncom_uart_mode=RS232\ncom_baud_rate=9600\n"), std::string::npos);
}

// A FIFO or a device at the path is refused at once: neither written into
// (an export would wait for a reader without end) nor replaced; so is a link
// to one, or to nothing, and the link stays.
TEST_F(Export, a_fifo_or_device_at_the_path_is_refused_without_waiting)
{
    ASSERT_EQ(mkfifo("/tmp/cfg.fifo", 0600), 0);
    for (const char *path : {"/tmp/cfg.fifo", "/dev/null"}) {
        SCOPED_TRACE(path);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20);
            _exit(eeprom_export(path));
        }
        EXPECT_EQ(wait_child(child, 5), 1 << 8) << "refused, promptly";
    }
    struct stat st;
    ASSERT_EQ(lstat("/tmp/cfg.fifo", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    std::string err = stderr_of([] { EXPECT_EQ(eeprom_export("/tmp/cfg.fifo"), 1); });
    EXPECT_EQ(err, "error: saveToFile():: /tmp/cfg.fifo is not a regular file.\n"
                   "error: saveToFile():: cannot open file!!\n"
                   "error: eeprom_export():: cannot save file!!\n");
    const struct {
        const char *link;
        const char *target;
    } links[] = {{"/tmp/fifo.link", "/tmp/cfg.fifo"},
                 {"/tmp/null.link", "/dev/null"},
                 {"/tmp/nothing.link", "/tmp/missing/cfg.txt"}};
    for (const auto &l : links) {
        SCOPED_TRACE(l.link);
        ASSERT_EQ(symlink(l.target, l.link), 0);
        err = stderr_of([&] { EXPECT_EQ(eeprom_export(l.link), 1); });
        EXPECT_EQ(err, std::string("error: saveToFile():: ") + l.link + " is not a regular file.\n" +
                           "error: saveToFile():: cannot open file!!\n"
                           "error: eeprom_export():: cannot save file!!\n");
        ASSERT_EQ(lstat(l.link, &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
    }
    ASSERT_EQ(lstat("/tmp/cfg.fifo", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A link to a regular file is followed: the file it leads to takes the
// export, owner only, and the link stays.
TEST_F(Export, a_link_to_a_regular_file_replaces_the_file_and_stays)
{
    mkdir("/tmp/linked", 0755);
    write_file("/tmp/linked/cfg.txt", Bytes{'o', 'l', 'd'});
    chmod("/tmp/linked/cfg.txt", 0644);
    ASSERT_EQ(symlink("linked/cfg.txt", "/tmp/cfg.link"), 0);
    EXPECT_GT(eeprom_export("/tmp/cfg.link"), 1);
    struct stat st;
    ASSERT_EQ(lstat("/tmp/cfg.link", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("/tmp/linked/cfg.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(read_file("/tmp/linked/cfg.txt").find("[Log SYSTEM]"), std::string::npos);
    EXPECT_EQ(files_in("/tmp/linked"), std::vector<std::string>{"cfg.txt"}) << "no temporary file is left";
}

// The store's own files are never an export's, however the path reaches
// them: the image would be lost, and a lock of a new inode would no longer
// hold off the next writer while its holder writes.
TEST_F(Export, the_stores_own_files_are_refused)
{
    set_baud_rate(1, 5); // the image and its lock are there
    write_file("/jffs2/tz_file.txt", Bytes{'1', ' ', '2', '\n'});
    ASSERT_EQ(symlink("/jffs2/user_parameter.txt", "/tmp/image.link"), 0);
    ASSERT_EQ(link("/jffs2/user_parameter.txt", "/jffs2/image.copy"), 0); // the same file by another name
    const char *paths[] = {"/jffs2/user_parameter.txt",
                           "/jffs2/user_parameter.txt.lock",
                           "/jffs2/user_parameter.txt.new",
                           "/jffs2/tz_file.txt",
                           "/jffs2/dst_file.txt",
                           "/jffs2/.tz_file.txt.new-Ab12Cd",
                           "/jffs2/.dst_file.txt.new-Ab12Cd",
                           "/jffs2/../jffs2/user_parameter.txt",
                           "/jffs2/../jffs2/user_parameter.txt.new",
                           "/tmp/image.link",
                           "/jffs2/image.copy"};
    const Bytes image = param_file();
    struct stat lock_before;
    ASSERT_EQ(stat("/jffs2/user_parameter.txt.lock", &lock_before), 0);
    const std::vector<std::string> before = files_in("/jffs2");
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        std::string err = stderr_of([&] { EXPECT_EQ(eeprom_export(path), 1); });
        EXPECT_EQ(err, std::string("error: saveToFile():: ") + path + " is a file of the unit's stores.\n" +
                           "error: saveToFile():: cannot open file!!\n"
                           "error: eeprom_export():: cannot save file!!\n");
    }
    EXPECT_EQ(param_file(), image);
    EXPECT_EQ(read_file("/jffs2/tz_file.txt"), "1 2\n");
    struct stat lock_after;
    ASSERT_EQ(stat("/jffs2/user_parameter.txt.lock", &lock_after), 0);
    EXPECT_EQ(lock_after.st_ino, lock_before.st_ino);
    EXPECT_EQ(files_in("/jffs2"), before);
    EXPECT_GT(eeprom_export("/jffs2/cfg.txt"), 1) << "any other name there is an export's";
}

// An export killed midway leaves its temporary file; the next export to the
// same path removes it, but never the temporary of an export still running
// (it holds a lock on it) nor a file that only looks like one.
TEST_F(Export, the_next_export_removes_a_dead_exports_temporary)
{
    mkdir("/tmp/stale", 0755);
    write_file("/tmp/stale/.cfg.txt.export-Dead01", Bytes{'x'});
    write_file("/tmp/stale/.cfg.txt.export-toolong", Bytes{'y'});
    write_file("/tmp/stale/cfg.txt.backup", Bytes{'z'});
    write_file("/tmp/stale/.cfg.txt.export-Live01", Bytes{'w'});
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        int fd = open("/tmp/stale/.cfg.txt.export-Live01", O_RDONLY);
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(held[1], "x", 1) != 1)
            _exit(1);
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(held[0], &c, 1), 1);
    close(held[0]);
    close(held[1]);
    EXPECT_GT(eeprom_export("/tmp/stale/cfg.txt"), 1);
    kill(holder, SIGKILL);
    wait_child(holder, 5);
    EXPECT_EQ(files_in("/tmp/stale"), (std::vector<std::string>{".cfg.txt.export-Live01", ".cfg.txt.export-toolong",
                                                             "cfg.txt", "cfg.txt.backup"}));
}

// The temporary's name fits a directory entry however long the file's is.
TEST_F(Export, a_name_of_250_characters_works)
{
    mkdir("/tmp/long", 0755);
    const std::string path = "/tmp/long/" + std::string(246, 'n') + ".txt";
    EXPECT_GT(eeprom_export(path.c_str()), 1);
    EXPECT_NE(read_file(path).find("[Log SYSTEM]"), std::string::npos);
    EXPECT_EQ(files_in("/tmp/long"), std::vector<std::string>{std::string(246, 'n') + ".txt"});
}

TEST_F(Export, the_parameter_image_and_the_serial_module_record_are_read_once)
{
    set_baud_rate(1, 5); // the image exists
    FsWatch watch({"/jffs2", "/run/board"}); // the board binds its devices from there
    EXPECT_GT(eeprom_export(kPath), 1);
    FsCounts c = watch.take();
    EXPECT_EQ(c.opens("/jffs2/user_parameter.txt"), 1);
    EXPECT_EQ(c.renames("/jffs2/user_parameter.txt"), 0);
    EXPECT_EQ(c.opens("/run/board/uart_mode.bin"), 1);
    // Outside the export every query reads the record afresh.
    get_uart_mode(1);
    get_uart_mode(2);
    EXPECT_EQ(watch.take().opens("/run/board/uart_mode.bin"), 2);
}

// Another program rewrites all sixteen baud rates together, again and again:
// every file must show them from one image, so all alike.
TEST_F(Export, the_file_is_one_snapshot_while_another_program_writes)
{
    vorn_batch_begin();
    for (unsigned p = 1; p <= 16; p++)
        set_baud_rate(p, 0);
    vorn_batch_commit();
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        for (unsigned k = 0;; k++) {
            vorn_batch_begin();
            for (unsigned p = 1; p <= 16; p++)
                set_baud_rate(p, k % 15);
            vorn_batch_commit();
        }
    }
    for (int round = 0; round < 20; round++) {
        ASSERT_GT(eeprom_export(kPath), 1);
        std::string text = read_file(kPath), first;
        int seen = 0;
        for (const std::string &line : lines(text))
            if (line.rfind("com_baud_rate=", 0) == 0) {
                if (seen++ == 0)
                    first = line;
                EXPECT_EQ(line, first) << "round " << round;
            }
        EXPECT_EQ(seen, 16);
    }
    kill(writer, SIGKILL);
    wait_child(writer, 10);
}

TEST_F(Export, dump_writes_the_fixed_path)
{
    EXPECT_EQ(eeprom_dump(), 0);
    EXPECT_NE(read_file("/eeprom_dump").find("[Device Information (not changeable)]"), std::string::npos);
    eeprom_printf();
}

} // namespace
