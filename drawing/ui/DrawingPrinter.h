#pragma once
// Printing the drawing at a true scale on as many pages as it takes: the page mapping is recomputed at
// the print zoom, the area cut into pages (PrintTiling.h) from its lower-left corner, and each page
// drawn through the program's DrawModel, clipped to its part of the area. The screen's zoom and
// scroll origin are saved before and put back after, whatever happens. The output is any paged device:
// a printer, or a PDF file (QPdfWriter).

#include <functional>

#include "drawing/DrawingExport.h"
#include "drawing/PageSettings.h"

class QPagedPaintDevice;

struct PrintRequest {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the area, model units, any two opposite corners
    float zoom = 1.0f;                      // the print zoom
};

// Told after each finished page (1-based) with the page count; returns false to cancel the job, which
// then stops after that page.
using PrintProgress = std::function<bool(int page, int count)>;

// Prints and returns the number of pages printed; 0 when the area is empty at the print zoom (nothing
// printed, nothing shown) or the device cannot be painted on. The printable part of each page is the
// device's page layout's paint rectangle.
int PrintDrawingPages(QPagedPaintDevice& device, PageSettings& settings, const PrintRequest& request,
                      const DrawModelFunction& draw, const PrintProgress& progress = nullptr);
