#pragma once
// A box of model coordinates grown point by point, as the drawing-extents routines of both programs
// collect what they draw. It starts empty: minima at 1e30, maxima at -1e30.

#include <algorithm>
#include <cstdint>

#include "drawing/PageMapping.h"

struct ExtentsBox {
    static constexpr float kEmpty = 1e30f;
    float v[4] = {kEmpty, kEmpty, -kEmpty, -kEmpty};  // x minimum, y minimum, x maximum, y maximum

    void Take(double x, double y) {
        v[0] = std::min(v[0], static_cast<float>(x));
        v[1] = std::min(v[1], static_cast<float>(y));
        v[2] = std::max(v[2], static_cast<float>(x));
        v[3] = std::max(v[3], static_cast<float>(y));
    }
    // A page point (scroll 0) of the program's page.
    void TakePage(std::int32_t px, std::int32_t py) {
        double x = 0.0, y = 0.0;
        PageToWorld(px, py, x, y, 0);
        Take(x, y);
    }
    bool Empty() const { return v[0] == kEmpty || v[1] == kEmpty; }
};
