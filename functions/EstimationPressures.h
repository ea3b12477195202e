#pragma once
// The output pressures of the conductivity and water-content estimates: half of them at equal ratios
// from the minimum to the maximum pressure, half evenly spaced over the range, sorted into one list.

#include "framework/MessageBox.h"

// The wettest pressure an estimate reaches: a maximum of 0 or more stands for it.
inline constexpr float kWettestEstimatePressure = -0.01f;

// At least this many output points, so that each half holds two.
inline constexpr int kMinimumEstimatePoints = 3;

// Writes `count` ascending pressures into `pressures`. 0 after a message when the range or the count is
// unusable: 1698 for a minimum of 0 or more, 61300 for fewer than 3 points, 1697 for an odd count,
// 1583 when the minimum is not below the (adjusted) maximum.
int MakeEstimationPressures(float minimum, float maximum, int count, float* pressures, OwnerId owner);
