#pragma once
// One data point of a function. In the model the points are the values as the user entered them and
// the slope is 0; the curve machinery fills slopes into working copies.

struct CurvePoint {
    float x;
    float y;
    float slope;
};
