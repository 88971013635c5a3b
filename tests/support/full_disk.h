// A full disk for the length of a scope: the process may not write a byte past the start of any
// file (the file size limit is 0, and the signal that would end the process is ignored), so
// writes fail as they do when the disk is full. Works for root too, unlike permissions. Output to
// a pipe or terminal is not affected; a runner whose output goes to a file loses what it prints
// inside the scope, so keep assertions that may print after it where possible.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        previous_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace testing_support
