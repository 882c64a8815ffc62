// The one bound on every wait of the store layer. A device or the flash may
// appear late at start-up, so an open that fails for a reason time can cure is
// retried; a writer waits for the lock another writer holds. Neither waits past
// VORN_STORE_WAIT_MS (a build setting), and an error that waiting cannot cure
// (permission, wrong file type, a link) fails at once.
#ifndef VORN_BASE_WAIT_H
#define VORN_BASE_WAIT_H

#include <stdint.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace vorn::base {

// The documented pause between two open attempts of the EEPROM and the
// parameter file.
constexpr useconds_t kRetryPauseUs = 10000;

// One access's whole allowance: its open retries and its lock wait share it.
// Inside a shared deadline (below) every access of the thread gets the
// allowance that remains of the one the scope began with.
class Deadline {
public:
    Deadline();
    bool passed() const;

private:
    uint64_t end_ms_;
};

// While one lives, every store wait of the calling thread ends at the same
// moment, VORN_STORE_WAIT_MS after the outermost was made: an operation of
// many accesses reports within one bound instead of one bound per access.
// Scopes nest; the outermost decides.
void shared_deadline_begin();
void shared_deadline_end();
// The scopes open now, and ends them down to depth (a walk left by longjmp).
unsigned shared_deadline_depth();
void shared_deadline_end_to(unsigned depth);

// True for open errors that may clear by themselves (the device or the
// directory is not there yet, the system is short of descriptors).
bool worth_retrying(int err);

enum class Pause {
    after_failure, // sleep only between failed attempts
    after_every,   // the board drivers want a pause after every attempt
};

// Opens path with exactly `flags`, retrying as above. Returns the descriptor,
// or -1 with the reason in err: the open's own errno, or ETIMEDOUT when the
// deadline passed.
int open_waiting(const char *path, int flags, mode_t mode, const Deadline &deadline, useconds_t pause_us,
                 int &err, Pause pause = Pause::after_failure);

// The same for a file of the library's own (the parameter image): each attempt
// opens as open_regular does, links refused, and leaves the file's status in
// st. Anything but a regular file fails at once with EINVAL.
int open_regular_waiting(const char *path, int flags, mode_t mode, const Deadline &deadline, int &err,
                         struct stat &st);

// Takes an exclusive flock on fd, waiting for its holder until the deadline;
// waiters take it in the order they came. fd must be open for reading.
// Returns 0, or ETIMEDOUT, or the flock's errno.
int lock_waiting(int fd, const Deadline &deadline);

} // namespace vorn::base

#endif
