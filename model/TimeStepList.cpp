#include "model/TimeStepList.h"

#include <cstdio>

#include "framework/CLocaleScope.h"

namespace {

// Six significant digits, unless those lose the value (the end of a long run of daily steps in
// seconds); then the fewest that read back as it. The list's rows are read back in the C locale.
std::string StepValueText(float value) {
    char text[32] = {};
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%1.*g", digits, static_cast<double>(value));
        float back = 0.0f;
        if (std::sscanf(text, "%f", &back) == 1 && back == value) break;
    }
    return text;
}

}  // namespace

std::string FormatTimeStepRow(int number, float increment, float elapsed, const std::string& saveText) {
    CLocaleScope cLocale;
    char head[16];
    std::snprintf(head, sizeof head, "%5d\t", number);
    return head + StepValueText(increment) + "\t" + StepValueText(elapsed) + "\t" + saveText;
}

void RenumberTimeSteps(std::vector<std::string>& rows, int startRow, float startTime) {
    if (startRow < 0 || rows.empty() || static_cast<std::size_t>(startRow) >= rows.size()) return;
    int number = 1;
    float elapsed = startTime;
    if (startRow > 0) {
        CLocaleScope cLocale;
        int previous = 0;
        float previousElapsed = 0.0f;
        if (std::sscanf(rows[startRow - 1].c_str(), "%d %*f %f", &previous, &previousElapsed) == 2) {
            number = previous + 1;
            elapsed = previousElapsed;
        }
    }
    CLocaleScope cLocale;
    for (std::size_t row = static_cast<std::size_t>(startRow); row < rows.size(); ++row, ++number) {
        float increment = 0.0f;
        char save[64] = {};
        std::sscanf(rows[row].c_str(), "%*d %f %*f %63s", &increment, save);
        elapsed += increment;
        rows[row] = FormatTimeStepRow(number, increment, elapsed, save);
    }
}
