#pragma once
// A disk that fills up, for tests of what a writer does when a write fails half way.

#include <signal.h>
#include <sys/resource.h>

namespace pellora::test {

// While it lives, no file of the process grows beyond `bytes`: a write that would is cut short or fails
// (SIGXFSZ ignored, so the test program goes on). The limit and the signal's handling are put back at
// the end of the scope. Set() tells whether the limit took.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        signalSet_ = ::sigaction(SIGXFSZ, &ignore, &previousAction_) == 0;
        if (::getrlimit(RLIMIT_FSIZE, &previousLimit_) != 0) return;
        struct rlimit limit = previousLimit_;
        limit.rlim_cur = bytes;
        limitSet_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFileSizeLimit() {
        if (limitSet_) ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
        if (signalSet_) ::sigaction(SIGXFSZ, &previousAction_, nullptr);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    bool Set() const { return signalSet_ && limitSet_; }

private:
    struct sigaction previousAction_ {};
    struct rlimit previousLimit_ {};
    bool signalSet_ = false, limitSet_ = false;
};

}  // namespace pellora::test
