#pragma once
// Cutting a print area into printer pages, and the zoom and page count the Print dialog shows. The
// area is in page coordinates at the print zoom (tenths of a millimetre of the zoomed page, y
// upwards); a page's printable part is `width` by `height` tenths of a millimetre. Pages run row by
// row from the bottom of the area, left to right; an area smaller than a page is centred on it.

#include <cstdint>
#include <vector>

#include "drawing/PageMapping.h"
#include "platform/core/DeviceContext.h"

struct PrintPage {
    int row = 0;     // from the bottom
    int column = 0;  // from the left
    // The part of the area on this page: left, top, right, bottom (top above bottom).
    pellora::PageRect part{0, 0, 0, 0};
    // The page point at the printable area's top-left corner.
    pellora::PagePoint windowOrigin{0, 0};
};

// The pages of the area between two opposite corners; none when the corners share an x or a y, or the
// printable size is not positive.
std::vector<PrintPage> PlanPrintPages(pellora::PagePoint a, pellora::PagePoint b, int width, int height);

// The same pages one at a time, for areas of more pages than memory holds: their number (0 as above),
// and page k (0-based, in the order above; k below the number).
std::int64_t CountPrintPages(pellora::PagePoint a, pellora::PagePoint b, int width, int height);
PrintPage PrintPageAt(pellora::PagePoint a, pellora::PagePoint b, int width, int height, std::int64_t k);

// The pages that an area dx by dy page units takes: ceil(max(1, dx / width)) x ceil(max(1, dy / height));
// 0 when dx or dy is 0 or the printable size is not positive.
int PrintPageCount(double dx, double dy, int width, int height);

// The model rectangle (x1, y1)-(x2, y2) in page units at `zoom` (page coordinates scale with the zoom);
// false when its corners share an x or a y on the page.
bool PrintAreaSize(const PageMapping& mapping, double x1, double y1, double x2, double y2, double zoom,
                   double& dx, double& dy);

// The zoom at which the area fits one page of `width` by `height` tenths of a millimetre (at zoom 1),
// at most the mapping's largest zoom; 0 when the area is empty.
double FitPrintZoom(const PageMapping& mapping, double x1, double y1, double x2, double y2, int width,
                    int height);
