#pragma once
// The data range of the contoured quantity and the contour values proposed for it. The value of the
// quantity is worked out once at every node of a contoured element (log10 for the logarithmic
// quantities) and kept in the node's contour value; the proposal takes an increment of 2, 5 or 10
// times a power of ten, with no more colours per interval than single-precision values can tell apart.

#include <cstdint>

// The largest number of intervals a proposal takes and the smallest increment relative to the largest
// contour value (2^-16).
constexpr std::int32_t kMostContourIntervals = 19;
constexpr float kSmallestRelativeIncrement = 1.52587890625e-05f;
constexpr std::int32_t kMostProposedContours = 20;

// Whether `code` is contoured on a logarithmic scale (velocities and conductivities).
bool IsLogScaledParameter(std::int32_t code);

// Stores the value of `code` in the contour value of every node of every contoured element and finds
// the smallest and largest. 1 when a value was found; 0, with the two left as they were, when no
// contoured element holds a node. A value that is not a number (or infinite) is stored but takes no
// part in the range.
int ComputeContourRange(std::int32_t code, float& minimum, float& maximum);

// The nice increment for the range: 1 with the start value, increment and number of intervals; 0 when
// the range is not positive or no multiplier of 0.2, 0.5 and 1 times a power of ten gives at most
// `mostIntervals` intervals with an increment of at least `relativeLimit` times the largest value.
int NiceContourInterval(float minimum, float maximum, std::int32_t mostIntervals, float relativeLimit,
                        float& start, float& increment, std::int32_t& intervals);

// Proposes the contour values of the range: the nice start and increment with the intervals + 1
// contours (at most 20), and colours per interval lowered to what ContourPrecisionStep allows. Without
// a nice increment: start at the minimum, increment 0, no contours, colours as they were.
void SuggestContourValues(float minimum, float maximum, float& start, float& increment,
                          std::int32_t& contours, std::int32_t& coloursPerInterval);

// max(|a|, |b|) * 2^-16: the smallest increment that values of that size still tell apart.
float ContourPrecisionStep(float a, float b);

// Whether the values S, I, N, K can be told apart: ContourPrecisionStep(S, S + N I) does not exceed
// I / K, both rounded to 6 significant digits.
bool ContourValuesArePrecise(float start, float increment, std::int32_t contours, std::int32_t colours);
