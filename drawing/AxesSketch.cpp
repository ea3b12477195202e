/*
 * Turns two successive clicks into the opposite corners of the axes box, with one shared state
 * remembering the stage and the first corner between calls, then hands the box to SetAxesBox.
 */
#include "drawing/AxesSketch.h"

#include "drawing/Axes.h"
#include "drawing/PageMapping.h"

AxesSketchState& TheAxesSketch() {
    static AxesSketchState state;
    return state;
}

AxesSketchResult SketchAxesClick(AxesDisplay& axes, double x, double y) {
    AxesSketchState& s = TheAxesSketch();
    PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    if (s.stage != 2) {
        axes.xMinimum = x;
        axes.yMinimum = y;
        s.anchor = p;
        s.stage = 2;
        return kAxesFirstCorner;
    }
    if (p.x == s.anchor.x && p.y == s.anchor.y) {
        s.stage = 1;
        return kAxesCornerRepeated;
    }
    if (p.x == s.anchor.x || p.y == s.anchor.y) {
        if (p.x == s.anchor.x) ++p.x;
        if (p.y == s.anchor.y) ++p.y;
        // The box is stored in model coordinates, so the moved page point is mapped back.
        PageToWorld(p.x, p.y, x, y, 1);
    }
    axes.xMaximum = x;
    axes.yMaximum = y;
    SetAxesBox(axes);
    return kAxesBoxSet;
}
