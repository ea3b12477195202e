/*
 * Writes the results picture as DXF entities in model coordinates. WriteResultsDxf takes the
 * extents box first, derives the text and symbol sizes from it, and puts both the output and the
 * model into a Writer that the layer functions below share. Those functions then run in a fixed
 * order between BeginDxfEntities and EndDxfSection: areas and outlines first, then edges, node
 * symbols, sketch objects, the hooked layers, contour lines and flux labels. Node numbers found in
 * elements and edges are checked with HasNode before Node reads them, and pens, brushes and
 * palette slots are turned into DXF colour numbers on the way.
 */
#include "presentation/ResultsDxf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "drawing/DrawingState.h"
#include "drawing/PageSettings.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SketchDrawing.h"
#include "presentation/ContourComputation.h"
#include "presentation/ContourDrawing.h"
#include "presentation/DrawingExtents.h"
#include "presentation/PictureScene.h"
#include "presentation/ResultsPicture.h"
#include "results/ElementGeometry.h"
#include "results/ResultsModel.h"

namespace {

constexpr double kTextFraction = 0.01;  // the smallest text is 1 % of the drawing's mean dimension

// The slot indexes the colour table directly, so pass one of the kColour constants.
int Dxf(int slot) {
    return DxfColourOfRgb(DrawingColourTable[slot]);
}

// Holds a reference to the model and no copy, so it must not outlive the call that made it.
struct Writer {
    DxfOutput* out;
    ResultsModel& m;
    ResultsDxfSizes sizes;
    bool On(ContourViewFlag flag) const { return m.view[flag] != 0; }
    // Node numbers count from 1 and 0 means no node. Number 5 needs at least five entries and
    // reads nodes[4]; an entry whose own number is 0 is an unused slot and fails too.
    bool HasNode(std::int32_t n) const {
        return n > 0 && static_cast<std::size_t>(n) <= m.nodes.Count() && m.nodes[n - 1u].number != 0;
    }
    // Does no check of its own: a number of 0 would wrap round to a huge index, so call HasNode
    // first.
    const ContourNode& Node(std::int32_t n) const { return m.nodes[n - 1u]; }
};

// Writes up to five things for an element, in this order: fill, infinite-element fill, outline and
// number, with the integration regions taking the place of the plain fill when the element
// information tool is on.
void WriteElements(Writer& w) {
    const bool fills = w.On(kShowMaterialColours), outlines = w.On(kShowElements);
    const bool infinite = w.On(kShowInfiniteSymbols), cover = w.On(kShowCoverDetail);
    const bool elementInfo = ThePictureTools().elementInfo;
    // Element numbers are not among these tests, so numbers alone write nothing.
    if (!outlines && !fills && !infinite && !cover && !elementInfo) return;
    const int silver = NearestDxfColour(192, 192, 192), black = DxfColourOfPen(DrawingPens[kPenBlack]);
    std::vector<double> xs, ys;
    for (std::size_t e = 0; e < w.m.elements.Count(); ++e) {
        const ContourElement& element = w.m.elements[e];
        if (element.number == 0) continue;
        // Counting stops at the first missing corner, so a triangle with 0 in its fourth place
        // gives 3.
        int corners = 0;
        while (corners < 4 && w.HasNode(element.nodes[corners])) ++corners;
        if (corners < 2) continue;
        // Light grey remains for an inactive element and for a material number outside the
        // materials table.
        int colour = DxfColourOfBrush(DrawingBrushes[kColourLightGrey]);
        if (IsElementInactive(static_cast<long>(e)) == 0 && element.material > 0 &&
            element.material <= w.m.materials.Count())
            colour = DxfColourOfRgb(w.m.materials[element.material - 1u].colour);
        // With the element information tool on, the fill is split into integration regions, whose
        // corners come from the stored outline. A one-point element has a single region, the
        // triangle of its first three corners, handled in the other branch.
        if (elementInfo && fills && e < w.m.outlines.Count() && element.pointCount != 1) {
            const GaussRegionOutline& o = w.m.outlines[e];
            for (const auto& region : IntegrationRegionCorners(element.pointCount)) {
                xs.clear();
                ys.clear();
                for (int k : region) {
                    xs.push_back(o.x[k]);
                    ys.push_back(o.y[k]);
                }
                WriteDxfSolid(w.out, -1, colour, xs, ys);
            }
        } else if (elementInfo && fills && element.pointCount == 1 && corners >= 3) {
            xs.clear();
            ys.clear();
            for (int c = 0; c < 3; ++c) {
                xs.push_back(w.Node(element.nodes[c]).x);
                ys.push_back(w.Node(element.nodes[c]).y);
            }
            WriteDxfSolid(w.out, -1, colour, xs, ys);
        }
        // The points must run round the boundary: each corner is followed by the mid-side node of
        // the side that starts there, if it exists. A triangle with corners 1, 2, 3 and mid-side
        // nodes 4 and 6 in places 4 and 6 gives 1, 4, 2, 3, 6.
        xs.clear();
        ys.clear();
        bool coverElement = true;
        for (int c = 0; c < corners; ++c) {
            const ContourNode& n = w.Node(element.nodes[c]);
            xs.push_back(n.x);
            ys.push_back(n.y);
            // One corner with cover code 0 is enough to make this an ordinary element, whose
            // outline does not depend on cover detail.
            coverElement = coverElement && n.coverCode != 0;
            const std::int32_t mid = element.nodes[4 + c];
            if (w.HasNode(mid)) {
                xs.push_back(w.Node(mid).x);
                ys.push_back(w.Node(mid).y);
            }
        }
        if (fills && !elementInfo) WriteDxfSolid(w.out, -1, colour, xs, ys);
        if (infinite && (element.xInfinity != 0 || element.yInfinity != 0)) WriteDxfSolid(w.out, -1, silver, xs, ys);
        if (outlines && (!coverElement || cover)) WriteDxfPolyline(w.out, black, xs, ys, true);
        if (w.On(kShowElementNumbers)) {
            float cx = 0.0f, cy = 0.0f;
            // The centre function takes the element's position counted from 1, whereas
            // IsElementInactive above takes it from 0.
            ComputeElementCentre(static_cast<long>(e) + 1, cx, cy);
            WriteDxfText(w.out, std::to_string(element.number), Dxf(kColourBlue), cx, cy, w.sizes.elementText, 0.0, 1, 2);
        }
    }
}

// An edge can give two lines on the same place: the material boundary first, then the line for its
// boundary condition or infinite side.
void WriteEdges(Writer& w) {
    EdgeSwitches on;
    on.boundaryConditions = w.On(kShowBoundaryConditions);
    on.infiniteSymbols = w.On(kShowInfiniteSymbols);
    on.materialBoundaries = w.On(kShowMaterialBoundaries);
    if (!on.boundaryConditions && !on.infiniteSymbols && !on.materialBoundaries) return;
    const int black = DxfColourOfPen(DrawingPens[kPenBlack]);
    for (const ContourEdge& edge : w.m.edges) {
        if (!w.HasNode(edge.node1) || !w.HasNode(edge.node2)) continue;
        const ContourNode &a = w.Node(edge.node1), &b = w.Node(edge.node2);
        const EdgeDrawing look = ClassifyEdge(edge, w.m.elements, w.m.nodes, on);
        if (look.materialBoundary) WriteDxfLine(w.out, black, a.x, a.y, b.x, b.y);
        // Stays -1 when the look has no DXF line, and the test after the switch then writes
        // nothing.
        int colour = -1;
        switch (look.look) {
        case EdgeLook::FarSideBlack: colour = Dxf(kColourBlack); break;
        case EdgeLook::ThickDarkGreen:
        case EdgeLook::FarSideDarkGreen: colour = Dxf(kColourDarkGreen); break;
        case EdgeLook::ThickCyan: colour = Dxf(kColourCyan); break;
        default: break;  // climate edges have no DXF form
        }
        if (colour >= 0) WriteDxfLine(w.out, colour, a.x, a.y, b.x, b.y);
    }
}

// With S = 2 at (10, 10) the corners are (8, 8), (10, 12) and (12, 8): the tip points up because
// model y grows upwards.
void UpTriangle(Writer& w, double x, double y, int outline, int fill) {
    const double s = w.sizes.symbol;
    WriteDxfSolid(w.out, outline, fill, {x - s, x, x + s}, {y - s, y + s, y - s});
}

void DownTriangle(Writer& w, double x, double y, int outline, int fill) {
    const double s = w.sizes.symbol;
    WriteDxfSolid(w.out, outline, fill, {x, x - s, x + s}, {y - s, y + s, y + s});
}

// Hydraulic, thermal and gas conditions are tested separately, so one node can get three symbols
// on the same spot, written in that order.
void WriteNodeSymbols(Writer& w, const ContourNode& node) {
    const double x = node.x, y = node.y, s = w.sizes.symbol;
    const int white = Dxf(kColourWhite);
    const bool review = node.reviewCode != 0;
    switch (node.hydraulicType) {
    case 1: case 4: case 6: case 7: case 8: {
        // In a density-dependent run a node that also has a concentration keeps its fill and is
        // told apart by a black outline.
        const bool marked = DensityDependentRun() && node.concentration != 0.0f;
        const int outline = Dxf(marked ? kColourBlack : kColourRed);
        WriteDxfOctagon(w.out, outline, review ? white : Dxf(kColourRed), x, y, s);
        break;
    }
    case 2: UpTriangle(w, x, y, Dxf(kColourBlue), review ? white : Dxf(kColourBlue)); break;
    case 3: case 5: UpTriangle(w, x, y, Dxf(kColourDarkGreen), review ? white : Dxf(kColourDarkGreen)); break;
    default: break;
    }
    // An unfilled outline leaves a hydraulic symbol at the same node visible. A node with a
    // climate data set gets no thermal triangle.
    if (node.thermalType != 0 && node.climateDataSet == 0)
        WriteDxfPolyline(w.out, Dxf(kColourMagenta), {x, x - s, x + s}, {y - s, y + s, y + s}, true);
    if (node.gasType == 1)
        WriteDxfOctagon(w.out, Dxf(kColourCyan), Dxf(kColourCyan), x, y, s);
    else if (node.gasType != 0)
        DownTriangle(w, x, y, Dxf(kColourCyan), Dxf(kColourCyan));
}

void WriteNodes(Writer& w) {
    const double s = w.sizes.symbol;
    const int black = Dxf(kColourBlack);
    for (const ContourNode& node : w.m.nodes) {
        if (node.number == 0) continue;
        // The same filter as on the page decides here, so both outputs choose the same nodes.
        const bool passes = NodePassesFilter(node.coverCode, ThePictureTools().graphNodeFilter, w.On(kShowNodes),
                                             w.On(kShowCoverDetail));
        const bool carries = node.hydraulicType != 0 || node.thermalType != 0 || node.gasType != 0 || node.climateDataSet != 0;
        // A node that carries a condition falls back to the plain black square when boundary
        // conditions are switched off.
        if (w.On(kShowBoundaryConditions) && carries && passes)
            WriteNodeSymbols(w, node);
        else if (passes)
            WriteDxfSolid(w.out, DxfColourOfPen(DrawingPens[kPenBlack]), DxfColourOfBrush(DrawingBrushes[kColourBlack]),
                          {node.x - s / 2, node.x + s / 2, node.x + s / 2, node.x - s / 2},
                          {node.y - s / 2, node.y - s / 2, node.y + s / 2, node.y + s / 2});
        // The number does not depend on the filter: a node without a symbol still gets its number.
        if (w.On(kShowNodeNumbers))
            WriteDxfText(w.out, std::to_string(node.number), black, node.x + s / 2, node.y + s / 2, w.sizes.nodeText, 0.0,
                         0, 0);
    }
}

// The angle of a label along (x1, y1) -> (x2, y2), degrees in -90 .. below 90.
double ReadableAngle(double x1, double y1, double x2, double y2) {
    // Keeps labels from standing upside down: a segment from (10, 0) to (0, 0) gives 180 and
    // becomes 0, 135 becomes -45, and exactly 90 becomes -90.
    double angle = std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi;
    if (angle >= 90.0) angle -= 180.0;
    if (angle < -90.0) angle += 180.0;
    return angle;
}

void WriteFluxSections(Writer& w) {
    if (!w.On(kShowFluxSections)) return;
    // Sections and their segment lists are matched by index, so only indexes present in both are
    // used.
    const std::size_t sections = std::min(w.m.fluxSections.Count(), w.m.fluxSegments.size());
    const int line = DxfColourOfPen(DrawingPens[kPenDashedBlue]);
    const int outline = DxfColourOfPen(DrawingPens[kPenBlue]), fill = DxfColourOfBrush(DrawingBrushes[kColourBlue]);
    for (std::size_t s = 0; s < sections; ++s) {
        const ContourFluxSection& section = w.m.fluxSections[s];
        if (section.number == 0) continue;
        for (const ContourFluxSegment& seg : w.m.fluxSegments[s]) {
            WriteDxfLine(w.out, line, seg.x1, seg.y1, seg.x2, seg.y2);
            WriteDxfArrowHead(w.out, outline, fill, seg.x1, seg.y1, seg.x2, seg.y2, 4.0 * w.sizes.symbol);
        }
        char text[96];
        // One text serves all labels of the section; a flux of 0.00012345 and a volume of 2.5 read
        // "1.2345e-04 / 2.5000e+00" between the blanks.
        std::snprintf(text, sizeof text, "  %1.4e / %1.4e  ", section.totalFlux, section.cumulativeVolume);
        for (const ContourFluxSegment& seg : w.m.fluxSegments[s]) {
            if (seg.labelFlag == 0) continue;
            WriteDxfText(w.out, text, Dxf(kColourBlue), seg.labelX, seg.labelY, w.sizes.fluxText,
                         ReadableAngle(seg.x1, seg.y1, seg.x2, seg.y2), 1, 2);
        }
    }
}

}  // namespace

ResultsDxfHooks& TheResultsDxfHooks() {
    // Created at the first call and shared from then on; the reference lets other parts of the
    // program install their writers.
    static ResultsDxfHooks hooks;
    return hooks;
}

ResultsDxfSizes ComputeResultsDxfSizes(const float box[4]) {
    double w = static_cast<double>(box[2]) - box[0], h = static_cast<double>(box[3]) - box[1];
    // Written as a negated test so that a width that is not a number is replaced too, along with
    // zero and negative ones.
    if (!(w > 0.0)) w = 1.0;
    if (!(h > 0.0)) h = 1.0;
    const PageFont& font = ThePageSettings().font;
    const ResultsModel& m = TheResultsModel();
    // The smallest of the four sizes is fixed at the text fraction and the others keep their ratio
    // to it. A box of 100 by 25 has a mean dimension of 50, so the smallest text is 0.5; if that
    // is 5 points, f is 0.1 and a 10 point text becomes 1.0.
    const double smallest = std::min({font.nodeNumberSize, font.elementNumberSize, m.fluxLabelSize, m.contourLabelSize});
    // Sizes of 0 would give no scale: the mean dimension then stands for the smallest text.
    const double f = std::sqrt(w * h) * kTextFraction / (smallest > 0.0 ? smallest : 1.0);
    ResultsDxfSizes sizes;
    sizes.nodeText = font.nodeNumberSize * f;
    sizes.elementText = font.elementNumberSize * f;
    sizes.fluxText = m.fluxLabelSize * f;
    sizes.contourText = m.contourLabelSize * f;
    sizes.symbol = sizes.nodeText * 0.5;
    return sizes;
}

void ResultsDxfExtents(float box[4]) {
    // The unit box is filled in before the call, so the box has usable values even if the call
    // does not change it.
    box[0] = 0.0f;
    box[1] = 0.0f;
    box[2] = 1.0f;
    box[3] = 1.0f;
    ComputeDrawingExtents(box);
}

void WriteResultsDxf(DxfOutput* out) {
    if (!out) return;
    ResultsModel& m = TheResultsModel();
    float box[4];
    ResultsDxfExtents(box);
    // Sizes and header use the same box, so texts stay in proportion to the extents the header
    // states.
    Writer w{out, m, ComputeResultsDxfSizes(box)};
    WriteDxfHeader(out, box[0], box[1], box[2], box[3]);
    BeginDxfEntities(out);
    // Shading goes first so that outlines, symbols and labels come after it in the file.
    if (w.On(kShowContourShading) && !m.shading.empty()) WriteContourShadingDxf(out);
    WriteElements(w);
    WriteEdges(w);
    WriteNodes(w);
    if (w.On(kShowSketchObjects)) {
        std::unique_ptr<pellora::DeviceContext> measuring = ViewMeasuringContext();
        WriteSketchObjectsDxf(out, *measuring);
    }
    const ResultsDxfHooks& hooks = TheResultsDxfHooks();
    // Calling an empty std::function throws, hence the test before each hook.
    if (hooks.writeVelocityVectors) hooks.writeVelocityVectors(out);
    if (hooks.writeFlowPaths && w.On(kShowFlowPaths)) hooks.writeFlowPaths(out);
    WriteContourLinesDxf(out, w.sizes.contourText);
    WriteFluxSections(w);
    if (w.On(kShowAxes)) WriteSegmentsDxf(out, kPageAxesOwnerKey, w.sizes.symbol);
    // The marker shows the pole of the infinite elements and means nothing in a model without
    // them.
    if (w.On(kShowInfiniteSymbols) && m.infiniteElementCount > 0) WriteDxfSectorMarker(out, m.poleX, m.poleY, 3.0 * w.sizes.symbol);
    // The entities section has to be closed before the end of the file is written.
    EndDxfSection(out);
    EndDxfFile(out);
}
