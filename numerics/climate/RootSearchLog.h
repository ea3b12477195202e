#pragma once
// Failed root searches of the climate routines, written to the run's iteration list: a windowed run has no
// standard error stream to show them, and a search repeats at every set-up of a step, so each node's
// failure of a search is reported once per step.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "numerics/climate/RootBrent.h"

class CRootSearchLog {
public:
    using LineWriter = std::function<void(const std::string& line)>;
    // Writes to the iteration list of the installed soil model (nowhere without one).
    CRootSearchLog();
    explicit CRootSearchLog(LineWriter writer) : writer_(std::move(writer)) {}

    // Reports that the search for `quantity` (as "snow surface temperature") failed at node `node` (from 1)
    // in time step `step`, and what the run uses instead (`fallback`, as "the air temperature"), unless that
    // node's failure of that search has been reported in that step.
    void ReportFailure(int step, int node, const char* quantity, const char* fallback,
                       const RootBrentOutcome& outcome);

private:
    struct Reported {
        int node;
        std::string quantity;
    };
    LineWriter writer_;
    int step_ = -1;
    std::vector<Reported> reported_;
};
