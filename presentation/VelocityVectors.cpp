/*
 * Turns the flow vectors of the results model's elements into arrows, on a device context in page
 * units or as DXF entities in model units. Both drawing routines first ask
 * VelocityVectorsDrawable, then ElementGetsArrow for each element, and start the arrow at the
 * element's centre. Page lengths come from the stored arrow length and the zoom, DXF lengths from
 * the magnification. VectorDialogScale converts between these two measures on its own copy and
 * leaves the model unchanged.
 */
#include "presentation/VelocityVectors.h"

#include <algorithm>
#include <cmath>

#include "drawing/DrawingPalette.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchDrawing.h"
#include "framework/Rounding.h"
#include "results/ElementGeometry.h"
#include "results/ResultsModel.h"

namespace {

double Rounded(double value) {
    RoundToIncrement(value, 0.001, 1);
    return value;
}

// The clip's corners may come in either order, so they are sorted first; a box that only touches
// the clip still counts as meeting it.
bool BoxMeetsClip(int left, int bottom, int right, int top, const pellora::PageRect& clip) {
    const int cl = std::min(clip.left, clip.right), cr = std::max(clip.left, clip.right);
    const int cb = std::min(clip.top, clip.bottom), ct = std::max(clip.top, clip.bottom);
    return left <= cr && right >= cl && bottom <= ct && top >= cb;
}

}  // namespace

bool VelocityVectorsDrawable() {
    const ResultsModel& m = TheResultsModel();
    // The test for a speed above 0 also protects ArrowPageLength, which divides by
    // maximumVelocity.
    return m.view[kShowVectors] != 0 && m.vectorsLoaded && m.vectorScale.maximumVelocity > 0.0f;
}

bool ElementGetsArrow(long index) {
    const ResultsModel& m = TheResultsModel();
    if (index < 0 || static_cast<std::size_t>(index) >= m.elements.Count()) return false;
    const ContourElement& e = m.elements[static_cast<std::size_t>(index)];
    // Material numbers start at 1: 0 means none, and the upper bound keeps material - 1 inside the
    // table.
    if (e.number == 0 || e.material == 0 || e.material > m.materials.Count()) return false;
    const ContourMaterial& material = m.materials[e.material - 1u];
    return material.conductivityFunction != 0 && material.hidden == 0;
}

namespace {

int ClampedPageLength(double length) {
    // The limit is applied while the value is still a double, because converting one too large for
    // an int is undefined. NaN fails the comparison and gives 0.
    return length > 0.0 ? static_cast<int>(std::min(length, static_cast<double>(kMostArrowPageLength))) : 0;
}

}  // namespace

int LongestArrowPageLength() {
    const VectorScale& scale = TheResultsModel().vectorScale;
    // A page unit is 0.1 mm, so 20 mm at zoom 1 gives 200 units and 1 inch gives 254.
    const double perUnit = scale.unit == kVectorUnitInches ? 254.0 : 10.0;
    return ClampedPageLength(ThePageSettings().mapping.zoom * static_cast<double>(scale.maximumArrowLength) *
                             perUnit);
}

int ArrowPageLength(const ContourElement& e) {
    const VectorScale& scale = TheResultsModel().vectorScale;
    // With a longest arrow of 200 units and a largest velocity of 4, an element of speed 1 gets
    // 50.
    return ClampedPageLength(static_cast<double>(LongestArrowPageLength()) * e.vectorMagnitude /
                             scale.maximumVelocity);
}

void DrawVectorArrow(pellora::DeviceContext& dc, pellora::PagePoint p, double degrees, int length, int offset) {
    const float a = static_cast<float>(degrees);
    const PagePoint s = PolarPoint(p.x, p.y, a, offset);
    const PagePoint t = PolarPoint(s.x, s.y, a, length);
    // The barbs run backwards from the tip: a direction of 30 gives back = -150 and barbs at -165
    // and -135.
    float back = a - 180.0f;
    float barb1 = back - 15.0f, barb2 = back + 15.0f;
    if (barb1 > 360.0f) barb1 -= 360.0f;
    if (barb2 > 360.0f) barb2 -= 360.0f;
    // Integer division: below a length of 3 the barbs are 0 long and the head shrinks to the tip.
    const PagePoint b1 = PolarPoint(t.x, t.y, barb1, length / 3);
    const PagePoint b2 = PolarPoint(t.x, t.y, barb2, length / 3);
    dc.MoveTo(s.x, s.y);
    dc.LineTo(t.x, t.y);
    dc.Polygon({t, b1, b2});
}

void DrawVelocityVectors(pellora::DeviceContext& dc, const pellora::PageRect& clip, int scroll) {
    if (!VelocityVectorsDrawable()) return;
    const ResultsModel& m = TheResultsModel();
    const pellora::Pen pen = dc.SelectPen(DrawingPens[kPenBlack]);
    const pellora::Brush brush = dc.SelectBrush(DrawingBrushes[kColourBlack]);
    for (std::size_t i = 0; i < m.elements.Count(); ++i) {
        if (!ElementGetsArrow(static_cast<long>(i))) continue;
        const ContourElement& e = m.elements[i];
        float cx = 0.0f, cy = 0.0f;
        // ComputeElementCentre takes element numbers from 1, while the loop and ElementGetsArrow
        // count from 0.
        ComputeElementCentre(static_cast<long>(i) + 1, cx, cy);
        const PagePoint c = WorldToPage(cx, cy, scroll);
        const int h = ArrowPageLength(e);
        if (!BoxMeetsClip(c.x - h, c.y - h, c.x + h, c.y + h, clip)) continue;
        DrawVectorArrow(dc, c, e.vectorDirection, h, 0);
    }
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
}

void WriteDxfVectorArrow(DxfOutput* out, double x, double y, double degrees, double length, double offset,
                         int colour) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    // The offset shifts the whole arrow along its direction: at 0 degrees, offset 1 and length 3
    // run from x + 1 to x + 4.
    const double sx = x + offset * std::cos(a), sy = y + offset * std::sin(a);
    const double tx = sx + length * std::cos(a), ty = sy + length * std::sin(a);
    WriteDxfLine(out, colour, sx, sy, tx, ty);
    WriteDxfArrowHead(out, colour, colour, sx, sy, tx, ty, length / 3.0);
}

void WriteVelocityVectorsDxf(DxfOutput* out, int colour) {
    if (out == nullptr || !VelocityVectorsDrawable()) return;
    const ResultsModel& m = TheResultsModel();
    for (std::size_t i = 0; i < m.elements.Count(); ++i) {
        if (!ElementGetsArrow(static_cast<long>(i))) continue;
        const ContourElement& e = m.elements[i];
        float cx = 0.0f, cy = 0.0f;
        ComputeElementCentre(static_cast<long>(i) + 1, cx, cy);
        // The file is in model coordinates: the arrow follows the flow there, not its page direction.
        WriteDxfVectorArrow(out, cx, cy, e.vectorModelDirection,
                            static_cast<double>(e.vectorMagnitude) * m.vectorScale.magnification, 0.0,
                            colour);
    }
}

VectorDialogScale VectorDialogScale::FromModel() {
    const VectorScale& stored = TheResultsModel().vectorScale;
    VectorDialogScale s;
    double dx = stored.maximumVx, dy = stored.maximumVy;
    WorldToPaperCmUnzoomed(dx, dy);
    // The conversion yields centimetres, hence the factor 10 to millimetres.
    const double g = 10.0 * std::hypot(dx, dy);
    // A g that is not finite becomes 0, which SetLength treats as having no scale.
    s.g = std::isfinite(g) ? g : 0.0;
    s.gIn = s.g * kInchesPerMillimetre;
    if (stored.unit == kVectorUnitInches) {
        s.inches = Rounded(stored.maximumArrowLength);
        s.millimetres = Rounded(s.inches * kMillimetresPerInchLength);
    } else {
        s.millimetres = Rounded(stored.maximumArrowLength);
        s.inches = Rounded(s.millimetres * kInchesPerMillimetre);
    }
    s.magnification = stored.magnification;
    return s;
}

bool VectorDialogScale::SetLength(double value, bool inInches) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(std::fabs(value - Length(inInches)) > 0.001)) return false;
    if (inInches) {
        inches = Rounded(value);
        millimetres = Rounded(value * kMillimetresPerInchLength);
    } else {
        millimetres = Rounded(value);
        inches = Rounded(value * kInchesPerMillimetre);
    }
    // Uses the rounded length: 20 mm with g = 5 gives a magnification of 4.
    magnification = g > 0.0 ? millimetres / g : 0.0;
    return true;
}

bool VectorDialogScale::SetMagnification(double value) {
    if (value == magnification) return false;
    magnification = value;
    millimetres = Rounded(value * g);
    // Both lengths are derived from the typed value, so the rounding of one does not carry into
    // the other.
    inches = Rounded(value * gIn);
    return true;
}
