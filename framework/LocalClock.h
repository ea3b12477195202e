#pragma once
// The local date and time as the programs see it. Tests install a fixed clock so that dates, ages and
// time stamps are reproducible.

#include <functional>

struct LocalDateTime {
    int year = 0;   // four digits
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
};

LocalDateTime CurrentLocalDateTime();

// Replaces the clock (an empty function restores the system clock); returns the one replaced.
std::function<LocalDateTime()> InstallLocalClock(std::function<LocalDateTime()> clock);
