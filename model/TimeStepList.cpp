#include "model/TimeStepList.h"

#include <cstdio>

std::string FormatTimeStepRow(int number, float increment, float elapsed, const std::string& saveText) {
    char row[128];
    std::snprintf(row, sizeof row, "%5d\t%1.6g\t%1.6g\t", number, increment, elapsed);
    return row + saveText;
}

void RenumberTimeSteps(std::vector<std::string>& rows, int startRow, float startTime) {
    if (startRow < 0 || rows.empty() || static_cast<std::size_t>(startRow) >= rows.size()) return;
    int number = 1;
    float elapsed = startTime;
    if (startRow > 0) {
        int previous = 0;
        float previousElapsed = 0.0f;
        if (std::sscanf(rows[startRow - 1].c_str(), "%d %*f %f", &previous, &previousElapsed) == 2) {
            number = previous + 1;
            elapsed = previousElapsed;
        }
    }
    for (std::size_t row = static_cast<std::size_t>(startRow); row < rows.size(); ++row, ++number) {
        float increment = 0.0f;
        char save[64] = {};
        std::sscanf(rows[row].c_str(), "%*d %f %*f %63s", &increment, save);
        elapsed += increment;
        rows[row] = FormatTimeStepRow(number, increment, elapsed, save);
    }
}
