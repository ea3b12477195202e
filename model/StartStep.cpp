/*
 * Decides which time steps a transient run may start from and builds the list that offers them. A
 * start at step n continues from the heads of step n - 1, so both the list and the setter ask a
 * caller-supplied predicate about the step before. The overloads that look for a head-result file
 * on disk can serve as that predicate.
 */
#include "model/StartStep.h"

#include <algorithm>
#include <cstdio>

#include "framework/CLocaleScope.h"
#include "framework/FileExists.h"
#include "framework/OfficeFile.h"
#include "model/ModelStore.h"

namespace {

// Head-result files are numbered by step (".qh07"); a transient run saves several steps.
const char* const kHeadResultPattern = ".qh*";

}  // namespace

void ResetStartStep(AnalysisSettings& analysis) {
    analysis.startStep = analysis.analysisType == kSteadyStateAnalysis ? 0 : 1;
}

void FixDefaultStartStep(AnalysisSettings& analysis) {
    if (analysis.analysisType == kTransientAnalysis && analysis.startStep == 0) analysis.startStep = 1;
}

// An empty path means there is no data file yet, so no step has results.
bool IsStepAvailable(const std::string& dataFilePath, int step) {
    if (dataFilePath.empty()) return false;
    return CheckFileExists(MakeStepFileName(dataFilePath, kHeadResultPattern, step, true));
}

bool IsStepAvailable(int step) {
    return IsStepAvailable(Model().dataFilePath, step);
}

// Setting step 5 asks for the results of step 4. An empty predicate counts as no results, which
// leaves step 1 as the one accepted choice.
bool SetStartStep(AnalysisSettings& analysis, int step, const std::function<bool(int)>& isStepAvailable) {
    if (step != 1 && !(isStepAvailable && isStepAvailable(step - 1))) return false;
    analysis.startStep = step;
    return true;
}

std::string FormatStartStepItem(int step, float increment, float elapsed) {
    CLocaleScope cLocale;
    char text[80];
    // At least two digits for the step, so 3 becomes "03"; the widest int and two 20-character
    // numbers still fit the buffer.
    std::snprintf(text, sizeof text, "%2.2d%20.4E %20.4E", step, static_cast<double>(increment),
                  static_cast<double>(elapsed));
    return text;
}

std::vector<StartStepItem> OfferedStartSteps(const TimeStepTable& steps, const std::vector<int>& savedSteps,
                                             const std::function<bool(int)>& isStepAvailable) {
    std::vector<StartStepItem> items;
    int rows = static_cast<int>(steps.Count());
    // Here i is the finished step and i + 1 the one offered, so the loop goes one past the last
    // row: three rows can offer step 4.
    for (int i = 0; i <= rows; ++i) {
        bool offered = i == 0 || (std::find(savedSteps.begin(), savedSteps.end(), i) != savedSteps.end() &&
                                  isStepAvailable && isStepAvailable(i));
        if (!offered) continue;
        StartStepItem item{i + 1, 0.0f, 0.0f, std::string()};
        if (i < rows) {
            // Rows count from 0 and steps from 1, so row i holds the times of step i + 1.
            item.increment = steps[static_cast<std::size_t>(i)].increment;
            item.elapsed = steps[static_cast<std::size_t>(i)].elapsed;
        } else if (rows > 0) {
            const TimeStep& last = steps[static_cast<std::size_t>(rows - 1)];
            item.increment = last.increment;
            // No row exists for this step, so its times are extrapolated: a last row with
            // increment 10 and elapsed 60 gives 70.
            item.elapsed = last.elapsed + last.increment;
        }
        item.text = FormatStartStepItem(item.step, item.increment, item.elapsed);
        items.push_back(std::move(item));
    }
    return items;
}

int SelectedStartStepIndex(const std::vector<StartStepItem>& items, int startStep) {
    if (items.empty()) return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].step == startStep) return static_cast<int>(i);
    return 0;
}
