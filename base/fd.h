// Descriptors of the library's own files: one owner that closes on every way
// out of a scope, and the read and write loops every whole-file transfer uses
// (a regular file may take or give fewer bytes than asked, and a signal may
// interrupt a call that moved nothing).
#ifndef VORN_BASE_FD_H
#define VORN_BASE_FD_H

#include <stddef.h>
#include <sys/types.h>
#include <stdint.h>

namespace vorn::base {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd();
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    // Closes now and returns the close's errno (0 when it succeeded).
    int close();

private:
    int fd_;
};

// Reads until n bytes or the end of the file; got says how many arrived (a
// short file leaves the rest of buf as the caller set it). Returns 0 or the
// read's errno.
int read_full(int fd, void *buf, size_t n, size_t &got);
// The same at offset, with pread: the descriptor's position is not moved.
int pread_full(int fd, void *buf, size_t n, off_t offset, size_t &got);

// Writes all n bytes. Returns 0, the write's errno, or EIO for a write that
// took nothing.
int write_full(int fd, const void *buf, size_t n);

} // namespace vorn::base

#endif
