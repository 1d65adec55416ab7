#pragma once

// A full disk for a test: while a FileSizeLimit lives, no file of the process
// may grow past the given size (a write beyond it fails, even for root), and
// SIGXFSZ is ignored so that the failing write returns instead of ending the
// run. Lift, or the end of the scope, restores both.

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previousSignal_);
        if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
        rlimit small = saved_;
        small.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The limit could be read and set.
    bool active() const { return active_; }

    void Lift() {
        if (lifted_) return;
        lifted_ = true;
        if (active_) setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &previousSignal_, nullptr);
    }

private:
    rlimit saved_{};
    struct sigaction previousSignal_ {};
    bool active_ = false;
    bool lifted_ = false;
};

}  // namespace testsupport
