/*
 * Defines an fsync that takes precedence over the C library's: it resolves the descriptor to a
 * path through /proc/self/fd, tells the installed hook, then calls the real function.
 */
#include "FileSyncHook.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_mutex;
std::function<void(const std::string&)> g_hook;
}  // namespace

namespace pellora::test {
void OnFileSync(std::function<void(const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hook = std::move(hook);
}
}  // namespace pellora::test

extern "C" int fsync(int fd) {
    {
        // The lock is held while the hook runs, so a hook that calls fsync or OnFileSync would
        // deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_hook) {
            char path[PATH_MAX];
            const std::string link = "/proc/self/fd/" + std::to_string(fd);
            const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
            g_hook(length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string());
        }
    }
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (!real) std::abort();
    return real(fd);
}
