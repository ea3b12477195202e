/*
 * Scales a chart without distortion to the largest size the page takes, starting from the full
 * page width, and splits the space left over evenly.
 */
#include "platform/core/chart/ChartPageFit.h"

#include <cmath>

namespace pellora {
namespace {

bool Positive(double v) {
    return std::isfinite(v) && v > 0.0;
}

}  // namespace

ChartPageRect FitChartToPage(double chartWidth, double chartHeight, double pageWidth, double pageHeight) {
    if (!Positive(pageWidth) || !Positive(pageHeight)) return {};
    if (!Positive(chartWidth) || !Positive(chartHeight)) return {0.0, 0.0, pageWidth, pageHeight};
    double width = pageWidth;
    double height = pageWidth * chartHeight / chartWidth;
    // A 200 by 100 chart on a 300 by 100 page: 1.5 > 1, so height 100, width 200, left 50.
    if (pageWidth / chartWidth > pageHeight / chartHeight) {
        // The page is relatively wider than the chart: the height limits.
        height = pageHeight;
        width = pageHeight * chartWidth / chartHeight;
    }
    double left = (pageWidth - width) * 0.5;
    double top = (pageHeight - height) * 0.5;
    return {left, top, left + width, top + height};
}

}  // namespace pellora
