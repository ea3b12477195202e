#pragma once
// Where a chart goes on a printed page: as large as the page allows, keeping the chart's shape,
// centred. Both axes of the page are in the same unit; the result is in that unit.

namespace pellora {

struct ChartPageRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
};

// A chart without a usable size fills the page; a page without a usable size gives an empty rectangle.
ChartPageRect FitChartToPage(double chartWidth, double chartHeight, double pageWidth, double pageHeight);

}  // namespace pellora
