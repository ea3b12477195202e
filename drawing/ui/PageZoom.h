#pragma once
// The zoom commands of a page view: zoom to a dragged box, to the drawing's extents, to the whole page
// or to 100 %, each recording the view it leaves in the zoom history, and Zoom Out stepping back
// through that history. The view's centre is kept in model coordinates.

#include <functional>

class PageView;

// The views a Zoom Out returns to: entry i (1 .. count - 1) holds the zoom and the model point at the
// view's centre before the i-th recorded zoom; slot 0 is not used.
struct ZoomHistory {
    static constexpr int kEntries = 20;
    float box[4] = {0, 0, 0, 0};  // the last dragged zoom box: x minimum, y minimum, x maximum, y maximum
    int count = 0;
    float zoom[kEntries] = {};
    float centreX[kEntries] = {};
    float centreY[kEntries] = {};
};
ZoomHistory& TheZoomHistory();

// The model point at the centre of the view's client area.
void GetViewCentre(const PageView& view, double& x, double& y);
// Scrolls the view so that the model point lies at the centre of its client area (as near as the page
// allows).
void CentreViewOn(PageView& view, double x, double y);

enum class ZoomKind {
    Box,      // the history's zoom box
    Objects,  // the drawing's extents (computed at zoom 1), widened by 4 %, or, where they reach
              // beyond the page, the page widened by the larger overhang; empties the history
    Page,     // the whole page widened by 4 %; empties the history
    Actual,   // 100 %, the scroll position kept
};
// Fills the box (x minimum, y minimum, x maximum, y maximum) with the drawing's extents; false when
// nothing is drawn.
using DrawingExtentsFunction = std::function<bool(float box[4])>;

// The zoom that shows a target of `targetWidth` by `targetHeight` model units in a view that now shows
// `width` by `height` at `zoom`: rounded to 0.01, at least 0.01.
float ZoomToFit(float zoom, double width, double height, double targetWidth, double targetHeight);

void ZoomView(PageView& view, ZoomKind kind, const DrawingExtentsFunction& extents);
// Restores the history's entry at its count.
void ZoomBack(PageView& view);
// Zoom Out: one step back, or the whole page when the history is empty.
void ZoomOut(PageView& view, const DrawingExtentsFunction& extents);
