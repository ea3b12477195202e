#pragma once
// Scaling a picture by two reference points: the user picks A and B on the page (model units) and then
// types where A and B are to lie; the selected picture is stretched and moved so that both points land
// there. The points are marked on the page by crosses labelled "A" and "B" while the scaling lasts.

#include "drawing/PageMapping.h"
#include "drawing/PictureDrawing.h"
#include "drawing/SketchObjects.h"

struct PictureReferencePoints {
    int count = 0;  // 0, 1 (A given) or 2 (A and B given)
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
};

// The program's reference points.
PictureReferencePoints& ThePictureReferencePoints();
void ClearReferencePoints();

// Records A, then B. Returns 1 while another point is wanted and 0 once both are given. A point B on
// A's row or column of page units at `mapping` gives no scale in that direction: it is refused with
// "Reference points cannot aligned with each other. Please define point B again." and B is wanted
// still. Once both are given further clicks change nothing (Define starts again).
int PictureReferencePointClick(double x, double y, const PageMapping& mapping);

// Moves and stretches `node` so that the model points (ax, ay) and (bx, by) of the picture land on
// (tax, tay) and (tbx, tby). False, and the picture as it was, when A and B, as picked or as typed, do
// not differ in x or in y (a direction without two points has no scale, and a picture of no width or
// height cannot be picked again) or the result would not be finite.
bool ScalePictureToPoints(PictureNode& node, const PictureReferencePoints& from, double tax, double tay,
                          double tbx, double tby);

// The crosses at the points given so far, of half-size `size` page units, labelled "A" and "B", in the
// selected pen and font (view coordinates when `pass.scroll` is 1).
void DrawPictureReferencePoints(pellora::DeviceContext& dc, const PictureReferencePoints& points,
                                const PictureDrawPass& pass);
// The half-size of a mark in page units at the mapping's zoom (15 to 60).
int ReferencePointMarkSize(const PageMapping& mapping);
