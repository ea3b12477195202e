#pragma once
// A 16-byte number: a double and two 32-bit words carried along with it. Files and dialogs exchange
// only the double; the words travel with copies so that records keep their size and layout.

#include <cstdint>

struct RealValue {
    double value;
    std::uint32_t carried[2];

    RealValue() = default;  // holds no defined value until assigned, like a plain double
    RealValue(double v) : value(v), carried{0, 0} {}
};

static_assert(sizeof(RealValue) == 16, "RealValue keeps its record size");
