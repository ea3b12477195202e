#pragma once
// Whether two doubles are the same to the last bit (-0 is not 0, a NaN matches only its own bits): what a
// kept result's inputs must be for the result to be taken again.

#include <cstring>

inline bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
