#pragma once
// Lets a test see which files are put on disk, and when: the test binary replaces fsync with one that
// tells the hook the flushed file's path first, then flushes it through the C library's own.

#include <functional>
#include <string>

namespace pellora::test {

// From now on `hook` hears of every flush; an empty hook hears nothing.
void OnFileSync(std::function<void(const std::string& path)> hook);

class ScopedFileSyncHook {
public:
    explicit ScopedFileSyncHook(std::function<void(const std::string&)> hook) { OnFileSync(std::move(hook)); }
    ~ScopedFileSyncHook() { OnFileSync({}); }
    ScopedFileSyncHook(const ScopedFileSyncHook&) = delete;
    ScopedFileSyncHook& operator=(const ScopedFileSyncHook&) = delete;
};

}  // namespace pellora::test
