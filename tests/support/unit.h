// A fresh simulated unit for every test, and helpers that read and change the
// unit where it keeps its state (the EEPROM image, the parameter file, the
// serial-module record, fault switches, journals). Tests run inside board/run.
#ifndef VORN_TESTS_SUPPORT_UNIT_H
#define VORN_TESTS_SUPPORT_UNIT_H

#include <gtest/gtest.h>

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorn::test {

using Bytes = std::vector<uint8_t>;

// Puts the unit back to its profile's fresh state: the EEPROM image and the
// parameter file as the unit is shipped, serial-module record, driver type,
// link speeds, no faults, empty journals, no device state (the protocol module
// starts fresh). Stores::blank leaves the stores as board/run --blank does:
// the EEPROM erased (0xFF), no parameter file (every parameter reads zero).
enum class Stores { shipped, blank };
void reset_unit(Stores stores = Stores::shipped);

Bytes eeprom(size_t offset, size_t n);
void set_eeprom(size_t offset, const Bytes &bytes);
Bytes eeprom_image(); // the whole image

bool param_file_exists();
Bytes param_file();                   // the whole file, empty when missing
void set_param_file(const Bytes &bytes);
void remove_param_file();

// which = 1 or 2; code 0..7, or -1 for "no module fitted" (0xFF)
void set_module(int which, int code);
void set_driver_type(uint8_t value);

// A fault switch file under /run/board/fault, with optional content. The name
// must be one of board/faults.def: a misspelt switch would silently test nothing.
void set_fault(const char *name, const std::string &content = "");
void clear_fault(const char *name);

// A journal file under /run/board/journal; empty when missing.
std::string journal(const char *name);

// The protocol module's journal without its "socket" and "close" lines: one
// "set|get OPTION HEX ..." line per exchange (board/devices/protocol_module.h).
std::string module_exchanges();

// Link speed of switch port 0 or 1 as the system reports it (Mb/s, "-1" or
// any text for unknown).
void set_link_speed(int port, const std::string &text);

// Descriptors this process has open now.
int open_descriptors();

// Waits for a child process at most `seconds`; a child that overstays is
// killed and the test fails. Returns the wait status.
int wait_child(pid_t pid, int seconds);

std::string read_file(const std::string &path);
void write_file(const std::string &path, const Bytes &bytes);

class UnitTest : public ::testing::Test {
protected:
    void SetUp() override { reset_unit(); }
};

// For tests of the stores' own mechanics, from nothing stored.
class BlankUnitTest : public ::testing::Test {
protected:
    void SetUp() override { reset_unit(Stores::blank); }
};

} // namespace vorn::test

#endif
