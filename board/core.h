// What every simulated device shares: the real C library calls, the fault
// switches, the journals and the descriptor registry. A device is one file
// under board/devices/ that fills a Device and registers it; the interposer
// (board/interposer.cpp) asks the registry which device, if any, owns a
// descriptor, and hands every other call to the real function.
#ifndef VORN_BOARD_CORE_H
#define VORN_BOARD_CORE_H

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>

namespace vorn::board {

// ------------------------------------------------------------ real calls

void *real_symbol(const char *name);
template <typename Fn> Fn real(const char *name) { return reinterpret_cast<Fn>(real_symbol(name)); }

// open(2) and close(2) that bypass the interposer, for the simulator's own files.
int raw_open(const char *path, int flags, mode_t mode = 0);
int raw_close(int fd);

// ------------------------------------------------------------ fault switches

enum class Fault {
#define VORN_FAULT(name, value, what) name,
#include "board/faults.def"
#undef VORN_FAULT
};

const char *fault_name(Fault f);
bool fault_on(Fault f);
// A counted switch: the file holds the number of failures still to come; each
// call that takes one decrements it under a lock, across processes.
bool fault_take(Fault f);
// The switch's content ("" when off or empty); `on` tells the two apart.
std::string fault_text(Fault f, bool *on = nullptr);

// ------------------------------------------------------------ journals

// Appends one whole line to /run/board/journal/NAME. The record is built in
// full and written by one append, so no length limit cuts it and concurrent
// writers never interleave inside a line.
void journal(const char *name, const std::string &line);
std::string hex(const void *bytes, size_t n);

// ------------------------------------------------------------ devices

struct Device {
    const char *name;
    // A path the device stands behind (nullptr: none). open() of it asks
    // refuse_open first, then registers the descriptor as the device's.
    const char *path;
    int (*refuse_open)(int flags); // errno to refuse with, or 0
    void (*opened)(int fd, int flags);
    // A socket the device stands behind; socket() asks refuse_socket first.
    bool (*owns_socket)(int domain, int type, int protocol);
    int (*refuse_socket)();
    // Each hook returns true when it served the call, with the result in *rc
    // (and errno set on -1); false hands the call to the real function.
    bool (*ioctl)(int fd, unsigned long request, void *arg, int *rc);
    bool (*setsockopt)(int fd, int level, int option, const void *value, socklen_t len, int *rc);
    bool (*getsockopt)(int fd, int level, int option, void *value, socklen_t *len, int *rc);
    void (*closed)(int fd);
    // Consulted for descriptors of any file or none (flash faults).
    bool (*write)(int fd, const void *buf, size_t n, ssize_t *rc);
};

// Makes a device known to the interposer; called from a static initialiser in
// the device's own file, so a new device touches no other file.
void add_device(const Device *d);
size_t device_count();
const Device *device_at(size_t i);

// The descriptor registry. An entry keeps the descriptor's file identity, so a
// descriptor closed behind the interposer's back (fclose) and reused for
// another file is never mistaken for the device's; a device descriptor opened
// behind its back (fopen) is found by the device path's identity.
void own_descriptor(int fd, const Device *d);
void drop_descriptor(int fd);
const Device *owner_of(int fd);

} // namespace vorn::board

// Registers a device from its own file (used inside that file's namespace).
#define VORN_BOARD_DEVICE(var)                                                                           \
    struct var##_registrar {                                                                             \
        var##_registrar() { ::vorn::board::add_device(&var); }                                           \
    } var##_registered;

#endif
