/*
 * Ends a mouse drag for the tools: BeginToolRelease reports where it started and whether it went
 * beyond a click, and RepaintAfterToolRelease refreshes the view once the tool has acted.
 */
#include "editor/ToolRelease.h"

#include "drawing/DrawingPalette.h"
#include "drawing/PageMapping.h"
#include "editor/ElementBoxPick.h"
#include "editor/ViewFeedback.h"
#include "editor/ViewInput.h"

ToolRelease BeginToolRelease(double x, double y) {
    ViewMouseState& s = ViewMouse();
    ToolRelease release;
    release.startX = s.selectionArea[0];
    release.startY = s.selectionArea[1];
    const PagePoint end = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    release.beyondClick = DragWentBeyondClick(s.pressPoint.x, s.pressPoint.y, end.x, end.y);
    // Disarming after the erase keeps a second release from erasing the box again.
    if (s.boxArmed) {
        EraseRubberBand(kPenDottedBlack, RubberBandShape::Rectangle);
        s.boxArmed = false;
    }
    return release;
}

void RepaintAfterToolRelease() {
    if (DefineViewPort* port = TheDefineViewPort()) {
        port->InvalidateView();
        port->FocusToolDialog();
    }
}
