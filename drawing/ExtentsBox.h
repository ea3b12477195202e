#pragma once
// A box of model coordinates grown point by point, as the drawing-extents routines of both programs
// collect what they draw. It starts empty: minima at 1e30, maxima at -1e30.

#include <algorithm>
#include <cmath>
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

// The result of a drawing-extents routine: `all` united with `objects` widened by `margin` page units
// (at the current zoom) on every side; what only `all` holds (the axes, say) gets no margin.
inline void UniteWithMargin(const ExtentsBox& all, const ExtentsBox& objects, std::int32_t margin,
                            float result[4]) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    PageToWorld(0, 0, x0, y0, 0);
    PageToWorld(margin, margin, x1, y1, 0);
    const float mx = static_cast<float>(std::fabs(x1 - x0)), my = static_cast<float>(std::fabs(y1 - y0));
    result[0] = std::min(all.v[0], objects.v[0] - mx);
    result[1] = std::min(all.v[1], objects.v[1] - my);
    result[2] = std::max(all.v[2], objects.v[2] + mx);
    result[3] = std::max(all.v[3], objects.v[3] + my);
}
