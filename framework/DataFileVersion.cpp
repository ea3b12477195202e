/*
 * Compares the number on a result file's fifth line with an expected value, reading through a
 * local line reader state.
 */
#include "framework/DataFileVersion.h"

#include <unistd.h>

#include "framework/LineFile.h"
#include "framework/ProjectFiles.h"
#include "framework/RealValue.h"
#include "framework/TextScan.h"

namespace {
constexpr int kStepLine = 5;
}  // namespace

int CheckDataFileVersion(const std::string& path, double expected) {
    const int file = OpenProjectFile(path, nullptr, OF_READ);
    if (file < 0) return -1;
    LineReaderState state;
    std::string line;
    bool read = true;
    for (int i = 0; i < kStepLine && read; ++i) read = ReadLine(file, line, 0, state) == 1;
    ReadLine(file, "clearbuf", 0, state);
    ::close(file);
    float value = 0.0f;
    // The skipped integer is not counted, so a good line scans as 1: "3 120.5" gives 120.5.
    return read && ScanText(line.c_str(), "%*d %f", &value) == 1 &&
                   CompareWithTolerance(expected, value, kRealTolerance) == 0
               ? 1
               : 0;
}
