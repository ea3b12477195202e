#pragma once
// A data file made by DataFileText that starts from a saved step of an earlier run.

#include <cstdio>
#include <string>

#include "solver/DataFileText.h"

// The text of the data file of `m` starting at `startStep` from the saved step `step` of the earlier run
// `path` (its name beside the data file: `name`); empty when DataFileText gave no SOLVEINFO section.
inline std::string FromEarlierRun(const DataFileModel& m, int startStep, const std::string& path,
                                  const std::string& name, int step) {
    static const std::string none = " SOLVEINFO \r\n     0\r\n   \r\n   \r\n   -1\r\n";
    std::string text = DataFileText(m);
    const std::size_t at = text.find(none);
    if (at == std::string::npos) return {};
    char start[16];
    std::snprintf(start, sizeof start, " %5d", startStep);
    return text.replace(at, none.size(),
                        " SOLVEINFO \r\n" + std::string(start) + "\r\n   " + path + "\r\n   " + name +
                            "\r\n   " + std::to_string(step) + "\r\n");
}
