#pragma once
// The velocity arrows of a single-step view: from the centre of every shown element, in the direction
// of its mean flow, as long as its speed in the scale of the vector settings (the largest velocity of
// the step gets the chosen paper length). Drawn on a device context or written as DXF entities; and
// the conversions between the arrow length on paper and the magnification of the true-scale vector
// that the Draw Vectors dialog offers.

#include "drawing/DxfWriter.h"
#include "platform/core/DeviceContext.h"
#include "results/ResultsRecords.h"

// The units of the largest arrow length.
constexpr int kVectorUnitMillimetres = 3;
constexpr int kVectorUnitInches = 5;
constexpr double kMillimetresPerInchLength = 25.4;
constexpr double kInchesPerMillimetre = 0.03937007874015748;

// Whether arrows are drawn now: shown, loaded for a single step, and a largest velocity above 0.
bool VelocityVectorsDrawable();
// Whether element `index` (from 0) gets an arrow: it has a material, the material is active and not
// hidden (infinite elements included).
bool ElementGetsArrow(long index);

// The length of the longest arrow in page units at the current zoom, and of element `e`'s arrow (its
// share of the longest by its speed); both from 0 to kMostArrowPageLength, whatever length and largest
// speed a settings file or the dialog gave.
int LongestArrowPageLength();
int ArrowPageLength(const ContourElement& e);
inline constexpr int kMostArrowPageLength = 1000000;  // 100 m of paper

// Draws every arrow whose square of half-width its length around its element's centre meets `clip`
// (view or page coordinates as `scroll` says), with the black pen and brush.
void DrawVelocityVectors(pellora::DeviceContext& dc, const pellora::PageRect& clip, int scroll);

// One arrow from `p` (page units) in `degrees`, `length` long after an offset `offset`: the shaft and
// a filled head whose barbs are length / 3 long at 15 degrees either side of the shaft.
void DrawVectorArrow(pellora::DeviceContext& dc, pellora::PagePoint p, double degrees, int length, int offset);

// The arrows as LINE entities with filled heads (length / 3 long, half that wide), in model units at
// the magnification of the vector scale.
void WriteVelocityVectorsDxf(DxfOutput* out, int colour);
void WriteDxfVectorArrow(DxfOutput* out, double x, double y, double degrees, double length, double offset,
                         int colour);

// The scale the Draw Vectors dialog works with: g, the paper length in millimetres of the largest
// velocity at true scale (gIn in inches), the largest arrow length in both units and the magnification
// (length in millimetres / g, 0 when g is 0). Derived lengths are rounded to 0.001.
struct VectorDialogScale {
    double g = 0.0, gIn = 0.0;
    double millimetres = 0.0, inches = 0.0;
    double magnification = 0.0;

    // From the stored length and unit of the results model's vector scale.
    static VectorDialogScale FromModel();
    double Length(bool inInches) const { return inInches ? inches : millimetres; }
    // A typed length in the checked unit: taken when it differs from the current one by more than
    // 0.001 (true), the other unit and the magnification following.
    bool SetLength(double value, bool inInches);
    // A typed magnification: the lengths follow (true when it differed).
    bool SetMagnification(double value);
};
