/*
 * Keeps the simulated unit's state in files and gives tests direct access to them. reset_unit
 * rebuilds that state from the factory copies, and the getters and setters then read or rewrite
 * the same files on each call, with nothing cached, so changes made by child processes are seen
 * too. Device files are changed in place through overwrite and patch, while plain files go through
 * write_file, which may create them. A broken setup ends the whole test program through die
 * instead of failing one test.
 */
#include "tests/support/unit.h"

#include "board/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn::test {

namespace {

void die(const std::string &what)
{
    fprintf(stderr, "unit fixture: %s\n", what.c_str());
    abort();
}

void require_board()
{
    // Checked before reset_unit truncates files and empties directories, so that nothing is
    // touched where no unit is mounted.
    struct stat st;
    if (::stat(VORN_BOARD_PROFILE, &st) != 0)
        die("no simulated unit here; run this program through board/run");
}

// Rewrites a bound device file in place: the bind mount holds the inode.
void overwrite(const std::string &path, const Bytes &bytes)
{
    // Without O_CREAT a missing device file is an error, not a new plain file that no device
    // reads.
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0)
        die("cannot open " + path);
    if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        die("cannot write " + path);
    ::close(fd);
}

void patch(const std::string &path, size_t offset, const Bytes &bytes)
{
    // No O_TRUNC: bytes outside the patched range keep their values. pwrite past the end would
    // grow the file, so callers keep the offset inside it.
    int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0 || ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) !=
                      static_cast<ssize_t>(bytes.size()))
        die("cannot patch " + path);
    ::close(fd);
}

void empty_dir(const char *dir)
{
    DIR *d = ::opendir(dir);
    if (d == nullptr)
        return;
    while (struct dirent *e = ::readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        std::string path = std::string(dir) + "/" + e->d_name;
        // unlink refuses a directory, which is how one is recognised: it is emptied by recursion
        // and then removed. A symbolic link is itself unlinked, never followed. The directory
        // passed in by the caller stays.
        if (::unlink(path.c_str()) != 0) {
            empty_dir(path.c_str());
            ::rmdir(path.c_str());
        }
    }
    ::closedir(d);
}

Bytes to_bytes(const std::string &s) { return Bytes(s.begin(), s.end()); }

constexpr const char *kParams = VORN_BOARD_JFFS2 "/user_parameter.txt";
constexpr const char *kFactoryParams = VORN_BOARD_FACTORY "/jffs2/user_parameter.txt";

} // namespace

std::string read_file(const std::string &path)
{
    std::string out;
    int fd = ::open(path.c_str(), O_RDONLY);
    // A missing file reads as empty; journal and param_file rely on this.
    if (fd < 0)
        return out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return out;
}

void write_file(const std::string &path, const Bytes &bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        die("cannot create " + path);
    if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        die("cannot write " + path);
    ::close(fd);
}

int wait_child(pid_t pid, int seconds)
{
    // Polls every 10 ms, so 60 seconds means 6000 tries; the time spent outside the sleeps comes
    // on top.
    for (int i = 0; i < seconds * 100; i++) {
        int status;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    // After SIGKILL a blocking wait reaps the child, so no zombie is left. The caller gets a
    // status for which WIFEXITED is false, unless the child exited just before the kill.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ADD_FAILURE() << "child " << pid << " did not finish in " << seconds << " s";
    return status;
}

void reset_unit(Stores stores)
{
    require_board();
    const bool blank = stores == Stores::blank;
    overwrite(VORN_BOARD_EEPROM, blank ? Bytes(VORN_BOARD_EEPROM_SIZE, 0xFF)
                                       : to_bytes(read_file(VORN_BOARD_FACTORY "/eeprom.bin")));
    overwrite(VORN_BOARD_UART_MODE, to_bytes(read_file(VORN_BOARD_FACTORY "/uart_mode.bin")));
    overwrite(VORN_BOARD_DRIVER, to_bytes(read_file(VORN_BOARD_FACTORY "/driver_type.bin")));
    empty_dir(VORN_BOARD_JFFS2);
    // The directory was emptied just above, so a blank unit, or a profile that ships no parameter
    // file, ends up with none.
    if (!blank && ::access(kFactoryParams, F_OK) == 0) {
        write_file(kParams, to_bytes(read_file(kFactoryParams)));
        ::chmod(kParams, 0600); // as the library makes it
    }
    empty_dir(VORN_BOARD_WEB);
    empty_dir(VORN_BOARD_FAULT);
    empty_dir(VORN_BOARD_JOURNAL);
    empty_dir(VORN_BOARD_SHARED);
    for (int port = 0; port < 2; port++) {
        std::string name = "/eth" + std::to_string(port) + ".speed";
        overwrite(VORN_BOARD_LINK + name, to_bytes(read_file(VORN_BOARD_FACTORY "/link" + name)));
    }
}

Bytes eeprom(size_t offset, size_t n)
{
    Bytes image = eeprom_image();
    // A range may end exactly at the image's last byte; one byte more aborts instead of reading
    // past the vector.
    if (offset + n > image.size())
        die("EEPROM range beyond the image");
    return Bytes(image.begin() + static_cast<long>(offset), image.begin() + static_cast<long>(offset + n));
}

void set_eeprom(size_t offset, const Bytes &bytes) { patch(VORN_BOARD_EEPROM, offset, bytes); }

Bytes eeprom_image() { return to_bytes(read_file(VORN_BOARD_EEPROM)); }

bool param_file_exists()
{
    struct stat st;
    return ::stat(kParams, &st) == 0;
}

Bytes param_file() { return to_bytes(read_file(kParams)); }

void set_param_file(const Bytes &bytes) { write_file(kParams, bytes); }

void remove_param_file() { ::unlink(kParams); }

void set_module(int which, int code)
{
    if (which != 1 && which != 2)
        die("module is 1 or 2");
    // Module 1 is byte 16 of the record and module 2 is byte 17: set_module(2, -1) writes 0xFF to
    // byte 17 and leaves the rest alone.
    patch(VORN_BOARD_UART_MODE, which == 1 ? 16 : 17, {static_cast<uint8_t>(code < 0 ? 0xFF : code)});
}

void set_driver_type(uint8_t value) { overwrite(VORN_BOARD_DRIVER, {value}); }

void set_fault(const char *name, const std::string &content)
{
    // The macro turns each entry's first argument into a string, so a switch added to the .def
    // file is accepted here after a rebuild.
    static const char *const known[] = {
#define VORN_FAULT(fault, value, what) #fault,
#include "board/faults.def"
#undef VORN_FAULT
    };
    bool found = false;
    for (const char *k : known)
        found = found || strcmp(k, name) == 0;
    if (!found)
        die(std::string("no fault switch named ") + name + " in board/faults.def");
    write_file(std::string(VORN_BOARD_FAULT "/") + name, to_bytes(content));
}

void clear_fault(const char *name) { ::unlink((std::string(VORN_BOARD_FAULT "/") + name).c_str()); }

std::string module_exchanges()
{
    std::string out, all = journal("module");
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(at, end - at);
        // Only whole lines are dropped: "socket", "get 1 00", "close" leaves "get 1 00". Each kept
        // line ends in a newline, even if the journal's last one had none.
        if (line != "socket" && line != "close")
            out += line + "\n";
        at = end + 1;
    }
    return out;
}

void set_link_speed(int port, const std::string &text)
{
    if (port != 0 && port != 1)
        die("switch port is 0 or 1");
    overwrite(VORN_BOARD_LINK "/eth" + std::to_string(port) + ".speed", to_bytes(text + "\n"));
}

int open_descriptors()
{
    int n = 0;
    DIR *d = ::opendir("/proc/self/fd");
    if (d == nullptr)
        die("cannot list /proc/self/fd");
    // Skips "." and ".."; the other entries are descriptor numbers, including the one opendir
    // holds during the count.
    while (struct dirent *e = ::readdir(d))
        n += e->d_name[0] != '.';
    ::closedir(d);
    return n - 1; // the listing's own descriptor
}

std::string journal(const char *name) { return read_file(std::string(VORN_BOARD_JOURNAL "/") + name); }

} // namespace vorn::test
