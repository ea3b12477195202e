/*
 * Passes the rubber-band steps and the release of the mouse to the one installed port; without a
 * port the drawing is skipped, but the band's points and mouseCaptured still change.
 */
#include "editor/ViewFeedback.h"

#include "drawing/DrawingPalette.h"
#include "editor/ViewInput.h"

namespace {

DefineViewPort*& Port() {
    static DefineViewPort* port = nullptr;
    return port;
}

}  // namespace

void InstallDefineViewPort(DefineViewPort* port) {
    Port() = port;
}

DefineViewPort* TheDefineViewPort() {
    return Port();
}

void DrawViewRubberBand(int pen, RubberBandShape shape, bool final) {
    if (DefineViewPort* port = TheDefineViewPort()) port->DrawRubberBand(pen, shape, final);
}

void FollowRubberBand(int pen, RubberBandShape shape, PagePoint to, bool final) {
    MoveRubberBandEnd(ViewRubberBand(), to);
    DrawViewRubberBand(pen, shape, final);
}

void EraseRubberBand(int pen, RubberBandShape shape) {
    FollowRubberBand(pen, shape, ViewRubberBand().anchor);
}

// Erases three figures with one band. Each erasure leaves the end at the anchor, so currentEnd has
// to be set to thirdPoint again before the second and the third.
void EraseArcFeedback() {
    RubberBand& band = ViewRubberBand();
    EraseRubberBand(kPenBlack, RubberBandShape::Line);
    // The line to the first end and the circle through it were drawn from the third point.
    band.currentEnd = band.thirdPoint;
    EraseRubberBand(kPenBlack, RubberBandShape::Line);
    band.currentEnd = band.thirdPoint;
    EraseRubberBand(kPenBlack, RubberBandShape::Circle);
}

void ReleaseViewCapture() {
    if (DefineViewPort* port = TheDefineViewPort()) port->ReleaseMouse();
    ViewMouse().mouseCaptured = 0;
}
