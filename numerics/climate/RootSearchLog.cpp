/*
 * Turns a failed root search into one readable line and hands it to the writer. Successful
 * searches are ignored, and repeats are dropped by remembering the node and quantity pairs
 * reported in the latest step seen.
 */
#include "numerics/climate/RootSearchLog.h"

#include <algorithm>
#include <cstdio>

#include "numerics/climate/ClimateConstants.h"
#include "numerics/properties/SoilModel.h"

// The model is looked up for each line and not captured, so the log holds no pointer that could
// dangle.
CRootSearchLog::CRootSearchLog()
    : writer_([](const std::string& line) {
          // The model in use when the line is written: a log may outlive the run it was made for.
          if (CSoilModel* model = CurrentSoilModel()) model->AppendIterationLine(line.c_str());
      }) {}

void CRootSearchLog::ReportFailure(int step, int node, const char* quantity, const char* fallback,
                                   const RootBrentOutcome& outcome) {
    if (outcome.status == RootBrentStatus::Found) return;
    // Only one step is remembered: going from step 4 to 5 and back to 4 lets the same failure be
    // reported again.
    if (step != step_) {
        step_ = step;
        reported_.clear();
    }
    // Compares the text of the quantity, not its pointer, because the entry holds its own string
    // copy.
    const bool seen = std::any_of(reported_.begin(), reported_.end(), [&](const Reported& r) {
        return r.node == node && r.quantity == quantity;
    });
    if (seen) return;
    reported_.push_back({node, quantity});

    // snprintf cuts a longer message to fit and still terminates it.
    char line[320] = "";
    switch (outcome.status) {
        case RootBrentStatus::NoSignChange:
            std::snprintf(line, sizeof line,
                          "Node %d: no %s found between %.6g and %.6g (balance %.6g and %.6g); %s is used.",
                          node, quantity, outcome.low, outcome.high, outcome.lowValue, outcome.highValue,
                          fallback);
            break;
        case RootBrentStatus::TooManyIterations:
            std::snprintf(line, sizeof line, "Node %d: the %s did not converge in %d iterations; %s is used.",
                          node, quantity, climate::kRootBrentIterations, fallback);
            break;
        case RootBrentStatus::NotFinite:
            std::snprintf(line, sizeof line, "Node %d: the balance of the %s is not a number; %s is used.",
                          node, quantity, fallback);
            break;
        case RootBrentStatus::Found:
            break;
    }
    // An empty std::function would throw when called, so a log built without a writer drops the
    // line.
    if (writer_) writer_(line);
}
