/*
 * Gives the local time from an installed clock function or, when there is none, from the system,
 * with a mutex guarding the shared function.
 */
#include "framework/LocalClock.h"

#include <ctime>
#include <mutex>

namespace {
std::mutex g_clockMutex;
std::function<LocalDateTime()> g_clock;

LocalDateTime SystemLocalDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}
}  // namespace

LocalDateTime CurrentLocalDateTime() {
    std::function<LocalDateTime()> clock;
    {
        // Only the copy is made under the lock; a clock that itself calls InstallLocalClock would
        // otherwise deadlock.
        std::lock_guard<std::mutex> lock(g_clockMutex);
        clock = g_clock;
    }
    return clock ? clock() : SystemLocalDateTime();
}

std::function<LocalDateTime()> InstallLocalClock(std::function<LocalDateTime()> clock) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    std::swap(g_clock, clock);
    return clock;
}
