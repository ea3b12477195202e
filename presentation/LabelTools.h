#pragma once
// The two label tools of the results view. The contour-label tool switches the label of one contour
// piece on or off: a click inside a shown label removes it, a click within 20 page units of a line
// labels the nearest piece. The flux-label tool puts a label on a piece of a flux section, moves it
// along the piece or removes it. Points are model coordinates; the labels live in the results model
// (contour labels until the contours are computed again, flux labels in the settings file).

#include "platform/core/DeviceContext.h"
#include "results/ContourLists.h"

// Where a tool found its piece: the foot on the piece in model coordinates, for the mouse cursor.
struct PickedPoint {
    double x = 0.0, y = 0.0;
};

// Whether the page point p lies strictly inside the box of four corners (a point on an edge is outside).
bool PointInLabelBox(pellora::PagePoint p, const pellora::PagePoint corners[4]);

// The shown label whose box holds the model point: true with its level and segment.
bool FindLabelAtPoint(pellora::DeviceContext& measuring, double x, double y, const ContourLineList& list,
                      int& level, int& segment);

// The piece of `list` nearest the model point: -1 for an empty list (after "No contours defined."),
// 0 when none lies within 20 page units, 1 with its level, segment and the foot of the perpendicular.
int FindNearestContourSegment(double x, double y, const ContourLineList& list, int& level, int& segment,
                              PickedPoint& foot);

// The click of the contour-label tool: 0 when there are no contour lines at all (the tool ends), else
// 1 (also when nothing was near). `foot` gets the point on the labelled line when one was found.
int ToggleContourLabel(pellora::DeviceContext& measuring, double x, double y, PickedPoint* foot = nullptr);

// The flux-section piece nearest the model point: -1 with no flux sections, 0 when none lies within 20
// page units, 1 with the section and segment (from 0) and (x, y) moved onto the piece.
int FindNearestFluxSegment(double& x, double& y, int& section, int& segment);

// The click of the flux-label tool: 0 when the model has no flux sections (the tool ends), else 1. A
// piece without a label gets one at the foot point; a click on a shown label (strictly inside its box
// as last drawn) removes it; a click beside it moves it to the foot point. `foot` gets the point on the
// piece when one was found.
int ToggleFluxLabel(double x, double y, PickedPoint* foot = nullptr);

// The position of a flux label along its piece, 0 at its first point and 1 at its second: what the
// settings file keeps (ApplySavedFluxLabels puts it back).
double FluxLabelFraction(int section, int segment);
