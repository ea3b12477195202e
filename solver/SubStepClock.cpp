/*
 * Moves a time-step row through its sub-steps by rewriting its increment and elapsed time
 * together. The constructor saves the table's own values first, as later moves overwrite them. A
 * cut assigns the target itself instead of a sum, so the exact comparison in AtStepEnd holds.
 */
#include "solver/SubStepClock.h"

#include <algorithm>

CSubStepClock::CSubStepClock(SolverTimeStep& row, AdaptiveStepValues& values) : row_(row), values_(values) {
    values_.scheduled = row_.increment;
    values_.target = row_.elapsedTime;
}

void CSubStepClock::Begin(double start, double increment) {
    row_.increment = increment;
    row_.elapsedTime = start + increment;
    if (row_.elapsedTime > values_.target) {
        row_.increment -= row_.elapsedTime - values_.target;
        row_.elapsedTime = values_.target;
    }
}

void CSubStepClock::Halve(double lastUsed, double minimum) {
    double increment = std::max(lastUsed * 0.5, minimum);
    row_.elapsedTime = row_.elapsedTime - lastUsed + increment;
    if (row_.elapsedTime > values_.target) {
        increment -= row_.elapsedTime - values_.target;
        row_.elapsedTime = values_.target;
    }
    row_.increment = increment;
}

void CSubStepClock::Advance(double& lastUsed) {
    const double end = lastUsed + row_.elapsedTime;
    if (end <= values_.target) {
        row_.elapsedTime = end;
    } else {
        // With lastUsed 4, elapsed time 8 and target 10, the increment becomes 2; it must be
        // computed before the elapsed time moves.
        row_.increment = values_.target - row_.elapsedTime;
        lastUsed = row_.increment;
        row_.elapsedTime = values_.target;
    }
}

double CSubStepClock::ClipIncrement(double elapsed, double increment, double target) {
    return elapsed + increment > target ? target - elapsed : increment;
}
