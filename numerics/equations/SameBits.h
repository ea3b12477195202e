#pragma once
// Whether two doubles are the same to the last bit (-0 is not 0, a NaN matches only its own bits): what a
// kept result's inputs must be for the result to be taken again.

#include <cstdint>
#include <cstring>

inline bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The bits of a double: x and y are the same to the last bit where BitsOf(x) ^ BitsOf(y) is 0, which
// lets many comparisons be joined without a branch between them.
inline std::uint64_t BitsOf(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
