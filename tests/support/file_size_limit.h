// Makes every write of the calling process past `bytes` into any file fail
// (EFBIG, as a full flash fails a write) while it lives: a real failed write,
// midway through the file, without a file system of its own.
#ifndef VORN_TESTS_SUPPORT_FILE_SIZE_LIMIT_H
#define VORN_TESTS_SUPPORT_FILE_SIZE_LIMIT_H

#include <signal.h>
#include <sys/resource.h>

namespace vorn::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        old_signal_ = ::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing the test
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, old_signal_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit old_;
    sighandler_t old_signal_;
};

} // namespace vorn::test

#endif
