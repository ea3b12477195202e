/*
 * Finds the water table's height at x by scanning the current boundary model's points by index,
 * which must run by rising x for the end checks to hold. A failure shows the message, returns 0
 * and leaves elevation untouched.
 */
#include "numerics/boundary/WaterTable.h"

#include "numerics/boundary/BoundaryMessages.h"
#include "numerics/boundary/BoundaryModel.h"

namespace {

int ReportWaterTableError() {
    ShowStringMessage(SoilMessageOwner(), kWaterTableMessage);
    return 0;
}

}  // namespace

int InterpolateWaterTable(double x, double& elevation) {
    CBoundaryModel* boundary = CurrentBoundaryModel();
    const int count = boundary ? boundary->WaterTablePointCount() : 0;
    double x0 = 0.0, y0 = 0.0;
    if (count < 1 || !boundary->ReadWaterTablePoint(0, x0, y0)) return ReportWaterTableError();
    if (count == 1 || x <= x0) {
        elevation = y0;
        return 1;
    }
    double xn = 0.0, yn = 0.0;
    if (!boundary->ReadWaterTablePoint(count - 1, xn, yn)) return ReportWaterTableError();
    if (x >= xn) {
        elevation = yn;
        return 1;
    }
    for (int i = 1; i < count; ++i) {
        double x1 = 0.0, y1 = 0.0;
        if (!boundary->ReadWaterTablePoint(i, x1, y1)) return ReportWaterTableError();
        if (x0 <= x && x <= x1) {
            // Points (0, 10) and (4, 12) give 10.5 at x = 1; the test avoids dividing by zero.
            elevation = x1 > x0 ? y0 + (y1 - y0) * (x - x0) / (x1 - x0) : y0;
            return 1;
        }
        x0 = x1;
        y0 = y1;
    }
    // With several points, a NaN x fails every comparison and ends here.
    return ReportWaterTableError();
}
