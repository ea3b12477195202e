/*
 * Counts consecutive sub-steps shorter than the least increment; one long enough sub-step resets
 * the count to zero.
 */
#include "solver/SubStepProgress.h"

#include <cmath>

double LeastIncrement(double runEnd) {
    return std::fabs(runEnd) / kMostSubSteps;
}

bool CSubStepProgress::Advanced(double start, double end) {
    if (end - start >= least_) {
        stalled_ = 0;
        return true;
    }
    if (stalled_ == 0) stallStart_ = start;
    return ++stalled_ < kMostStalledSubSteps;
}
