#include "functions/EstimationPressures.h"

#include <algorithm>
#include <cmath>

#include "functions/EstimationMessages.h"

int MakeEstimationPressures(float minimum, float maximum, int count, float* pressures, OwnerId owner) {
    if (!(minimum < 0.0f)) {
        ShowStringMessage(owner, kMinimumPressureMessage);
        return 0;
    }
    if (count < kMinimumEstimatePoints) {
        ShowStringMessage(owner, kTooFewEstimatePointsMessage);
        return 0;
    }
    if (count % 2 != 0) {
        ShowStringMessage(owner, kOddOutputPointsMessage);
        return 0;
    }
    if (!(maximum < 0.0f)) maximum = kWettestEstimatePressure;
    if (!(maximum > minimum)) {
        ShowStringMessage(owner, kMaximumNotAboveMinimumMessage);
        return 0;
    }
    const int half = count / 2;
    const double logMin = std::log10(-static_cast<double>(minimum));
    const double logMax = std::log10(-static_cast<double>(maximum));
    for (int k = 0; k < half; ++k)
        pressures[k] = static_cast<float>(-std::pow(10.0, logMin + k * (logMax - logMin) / (half - 1)));
    // The even half starts half a step inside the minimum and ends at a hundredth of a step below 0.
    const double step = -static_cast<double>(minimum) / (half - 1);
    const double start = minimum + step / 2.0;
    const double spacing = std::fabs((-0.01 * step - start) / (half - 1));
    for (int k = 0; k < half; ++k) pressures[half + k] = static_cast<float>(start + k * spacing);
    std::sort(pressures, pressures + count);
    // Equal neighbours would make a vertical step in the curve: move the later one half way to the next,
    // or, for the last pair, the earlier one half way back to its predecessor.
    for (int i = 1; i < count; ++i) {
        if (pressures[i] != pressures[i - 1]) continue;
        if (i + 1 < count)
            pressures[i] = 0.5f * (pressures[i] + pressures[i + 1]);
        else
            pressures[i - 1] = 0.5f * (pressures[i - 1] + pressures[i - 2]);
    }
    return 1;
}
