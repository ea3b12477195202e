#pragma once
// A century of daily weather as a spreadsheet copies it: a heading, then one tab-separated row per day.

#include <string>

constexpr int kCenturyDays = 36500;

inline std::string CenturyClimateText() {
    std::string text = "Day\tTmax\tTmin\tRHmax\tRHmin\tWind\tRain\tEnergy\r\n";
    text.reserve(static_cast<std::size_t>(kCenturyDays) * 48);
    for (int d = 1; d <= kCenturyDays; ++d) {
        const int season = d % 365;
        text += std::to_string(d) + '\t' + std::to_string(5 + season / 20) + ".5\t" + std::to_string(season / 30) +
                "\t95\t" + std::to_string(30 + season % 40) + "\t3.2\t" + (d % 6 ? "0" : "12.7") + "\t\r\n";
    }
    return text;
}
