/*
 * Keeps one process-wide callback behind a mutex; a query copies it under the lock but runs it
 * after release, so the callback may itself query or install without deadlocking.
 */
#include "framework/CurrentDataFile.h"

#include <mutex>

namespace {
std::mutex providerMutex;
std::function<std::string()>& Provider() {
    static std::function<std::string()> provider;
    return provider;
}
}  // namespace

std::string CurrentDataFilePath() {
    std::function<std::string()> provider;
    {
        std::lock_guard<std::mutex> lock(providerMutex);
        provider = Provider();
    }
    return provider ? provider() : std::string();
}

std::function<std::string()> InstallCurrentDataFilePath(std::function<std::string()> provider) {
    std::lock_guard<std::mutex> lock(providerMutex);
    // After the swap the parameter holds the previous provider, ready for restoring.
    std::swap(Provider(), provider);
    return provider;
}
