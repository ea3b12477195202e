#pragma once
// What the release handlers of the element tools read of the view's drag: where it started and
// whether it went beyond a click. Taking it erases the tool's box when the view still shows it.

struct ToolRelease {
    double startX = 0.0, startY = 0.0;  // the press, model units
    bool beyondClick = false;
};

// The drag that ends at (x, y), model units.
ToolRelease BeginToolRelease(double x, double y);

// Repaints the view after a tool changed the model (nothing without a view).
void RepaintAfterToolRelease();
