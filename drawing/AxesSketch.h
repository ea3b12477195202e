#pragma once
// The Sketch Axes tool: the axes box is dragged out on the page, its first corner where the button goes
// down and its second where it comes up; the box then gets round ranges (SetAxesBox) and the axes are
// rebuilt. A release where the press was leaves the axes alone and waits for a new first corner.

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"

struct AxesSketchState {
    int stage = 1;       // 1: the first corner is awaited, 2: the second
    PagePoint anchor{};  // the first corner, page units with the scroll origin
};
AxesSketchState& TheAxesSketch();

enum AxesSketchResult : int {
    kAxesCornerRepeated = 0,  // the second corner was the first: back to stage 1
    kAxesFirstCorner = 1,
    kAxesBoxSet = 2,
};

// One corner at the model point (snapped by the caller when snapping is on). A second corner that
// shares only its page x or only its page y with the first is moved one page unit, so that the box
// always has an extent on paper.
AxesSketchResult SketchAxesClick(AxesDisplay& axes, double x, double y);
