// The GSM serial-line semaphore and the system's shared-memory segment.
#include "abi/export.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <stddef.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <time.h>

namespace vorn::store {
namespace {

constexpr int kPermissions = 0666;
constexpr key_t kShareMemoryKey = 1000; // fixed, not gsm_uart_key

// How long a program that finds a set still being created waits for its
// creator to give it its value, in 1 ms steps.
constexpr int kReadyPolls = 2000;
// A set found and then removed before it could be opened sends the lookup
// round again; a handful of rounds is plenty.
constexpr int kLookupRounds = 8;

// The argument of semctl, which the C library leaves to the caller to define.
union SemArg {
    int val;
    struct semid_ds *buf;
    unsigned short *array;
};

// A set is usable once its creator has given it a value: either the value is
// not 0, or some program has completed an operation on it (sem_otime is
// set), which only happens after a lock or unlock. A fresh set has neither,
// so this never reports a set its creator has not yet initialised.
bool wait_until_initialised(int id)
{
    for (int i = 0; i < kReadyPolls; i++) {
        struct semid_ds info = {};
        SemArg arg;
        arg.buf = &info;
        if (semctl(id, 0, IPC_STAT, arg) < 0)
            return false;
        if (info.sem_otime != 0)
            return true;
        int value = semctl(id, 0, GETVAL);
        if (value < 0)
            return false;
        if (value != 0)
            return true;
        struct timespec step = {0, 1000000};
        nanosleep(&step, nullptr);
    }
    return false;
}

int semaphore_op(int id, short delta)
{
    struct sembuf op = {};
    op.sem_num = 0;
    op.sem_op = delta;
    op.sem_flg = SEM_UNDO;
    return semop(id, &op, 1) == 0 ? 1 : 0;
}

} // namespace
} // namespace vorn::store

using namespace vorn::store;

// Exclusive creation decides one creator even when several programs start
// at the same moment; only it sets the value, so a set already in use is
// never reset, and the others wait until the value is there.
VORN_EXPORT int gsm_uart_semaphore_init(void)
{
    key_t key = static_cast<key_t>(gsm_uart_key);
    for (int round = 0; round < kLookupRounds; round++) {
        int id = semget(key, 1, kPermissions);
        if (id >= 0)
            return wait_until_initialised(id) ? id : -1;
        if (errno != ENOENT)
            return -1;
        id = semget(key, 1, IPC_CREAT | IPC_EXCL | kPermissions);
        if (id >= 0) {
            SemArg arg;
            arg.val = 1;
            return semctl(id, 0, SETVAL, arg) < 0 ? -1 : id;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

VORN_EXPORT int semaphore_lock(int semid) { return semaphore_op(semid, -1); }

VORN_EXPORT int semaphore_unlock(int semid) { return semaphore_op(semid, 1); }

// Creation is asked only with size 0, which the system refuses: the attach
// succeeds only when the segment's owner has already made it.
VORN_EXPORT void *system_share_memory_attach(void)
{
    int id = shmget(kShareMemoryKey, 0, kPermissions);
    if (id < 0)
        id = shmget(kShareMemoryKey, 0, IPC_CREAT | kPermissions);
    if (id < 0)
        return nullptr;
    void *addr = shmat(id, nullptr, 0);
    return addr == reinterpret_cast<void *>(-1) ? nullptr : addr;
}

VORN_EXPORT int system_share_memory_detach(const void *addr) { return shmdt(addr); }
