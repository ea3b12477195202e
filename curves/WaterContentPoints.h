#pragma once
// The two points a water-content curve of two or more points gets beyond its saturated end when its
// compressibility m_v is above 0, so that the water content rises with slope m_v at positive pressure.
// They lie 1 and 2 kPa beyond the end, expressed in the model's pressure unit, so that one soil gives one
// curve in either unit system.

#include <vector>

#include "curves/FredlundXing.h"

// 1 kPa in the model's pressure unit: 1 in a metric model, in psf in an imperial one (the ratio of the
// two systems' maximum suctions).
inline double KilopascalInModelUnits(bool imperial) {
    return imperial ? kImperialMaximumSuction / kMetricMaximumSuction : 1.0;
}

// Appends (x + k, y + k mv) and (x + 2k, y + 2k mv) after the last point (x, y), k = `kilopascal`; with
// the points in descending x the same two go in front of the first point, farthest first. Fewer than
// two points, or m_v not above 0, are left as they are.
template <class Row>
void ExtendBeyondSaturation(std::vector<Row>& points, double mv, double kilopascal) {
    if (points.size() < 2 || !(mv > 0.0)) return;
    const double near = kilopascal;
    const double far = 2.0 * kilopascal;
    if (points[0].x > points[1].x) {
        const Row p = points[0];
        points.insert(points.begin(),
                      {Row{p.x + far, p.y + far * mv, 0.0}, Row{p.x + near, p.y + near * mv, 0.0}});
    } else {
        const Row p = points.back();
        points.push_back(Row{p.x + near, p.y + near * mv, 0.0});
        points.push_back(Row{p.x + far, p.y + far * mv, 0.0});
    }
}
