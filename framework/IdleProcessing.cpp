#include "framework/IdleProcessing.h"

#include <utility>

namespace {
IdleHandler& InstalledHandler() {
    static IdleHandler handler;
    return handler;
}
}  // namespace

IdleHandler InstallIdleHandler(IdleHandler handler) {
    std::swap(InstalledHandler(), handler);
    return handler;
}

void RunIdleProcessing() {
    // A copy: the handler may install another one while it runs.
    IdleHandler handler = InstalledHandler();
    if (!handler) return;
    for (long count = 0; count < kMaxIdleRounds; ++count)
        if (!handler(count)) return;
}
