/*
 * Finds out whether the view shows anything and how far it reaches. The first query stops at the
 * first shown category with content; the second lets each shown category widen one shared box and
 * then adds the margin. Number labels and the pole symbol have a size on the page, so they are
 * converted through the current mapping and the box changes with the zoom. The two answers can
 * differ, since a category may have rows and still give no point, so the second query's return
 * value has to be checked as well.
 */
#include "editor/DefineDrawingExtents.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "drawing/DrawingState.h"
#include "drawing/PageFontSize.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SegmentStore.h"
#include "drawing/SketchDrawing.h"
#include "drawing/SketchObjects.h"
#include "drawing/TextMeasure.h"
#include "model/ModelStore.h"

namespace {

// Marks a side that no point has reached yet. Empty() compares with exactly this value, so the
// starting box must use it too.
constexpr float kEmpty = 1e30f;
constexpr int kMarginPageUnits = 20;
constexpr int kPoleReach = 30;
constexpr int kCornerNodes = 4;

// Starts inside out, minimum above maximum, so that the first point sets all four sides. Taking
// (3, 5) gives {3, 5, 3, 5}, and (1, 8) after it gives {1, 5, 3, 8}.
struct Box {
    float v[4] = {kEmpty, kEmpty, -kEmpty, -kEmpty};
    void Take(double x, double y) {
        v[0] = std::min(v[0], static_cast<float>(x));
        v[1] = std::min(v[1], static_cast<float>(y));
        v[2] = std::max(v[2], static_cast<float>(x));
        v[3] = std::max(v[3], static_cast<float>(y));
    }
    // The direction of the page axes does not matter here, because Take sorts each converted point
    // into minimum and maximum.
    void TakePage(int px, int py) {
        double x = 0.0, y = 0.0;
        PageToWorld(px, py, x, y, 0);
        Take(x, y);
    }
    // The minimum sides are enough, since Take moves them together with the maximum ones.
    bool Empty() const { return v[0] == kEmpty || v[1] == kEmpty; }
};

bool Shown(ViewOption option) {
    return ThePageSettings().view[option] != 0;
}

bool SketchObjectsExist() {
    const SketchObjects& o = TheSketchObjects();
    return !o.texts.empty() || !o.lines.empty() || !o.circles.empty() || !o.arcs.empty();
}

bool DisplaySegmentsExist() {
    // Segments with an id of 0 or less do not count, so a store that holds only such rows is as
    // good as empty.
    for (const DisplaySegment& s : TheSegmentStore().segments)
        if (s.id > 0) return true;
    return false;
}

bool HasBoundaryCondition(const DefineNode& n) {
    return n.hydraulicType != HydraulicBoundaryType::None || n.thermalType != ThermalBoundaryType::None ||
           n.climateDataSet != 0 || n.gasType != GasBoundaryType::None;
}

// The size of the last node's number in the node-number font, in page units.
void NodeLabelSize(int& width, int& height) {
    const NodeTable& nodes = Model().nodes;
    width = height = 0;
    // Without this test the index of the last row would wrap around to a huge value.
    if (nodes.Count() == 0) return;
    std::unique_ptr<pellora::DeviceContext> dc = ViewMeasuringContext();
    const pellora::LogFont before = dc->SelectFont(PageFontAt(ThePageSettings().font.nodeNumberSize));
    TextExtent extent;
    // One measured number serves for all labels, which saves measuring each. In a table that ends
    // with node 1250, node 7 is given the width of "1250" too.
    MeasureMultilineText(*dc, std::to_string(nodes[nodes.Count() - 1].number), extent, 0);
    dc->SelectFont(before);
    width = extent.cx;
    height = extent.cy;
}

void AddNodes(Box& box) {
    // True when the boundary conditions are the sole reason for looking at nodes. Then a node
    // without a condition draws nothing and must not widen the box.
    const bool onlyBoundary = Shown(ViewOption::BoundaryConditions) && !Shown(ViewOption::Nodes) &&
                              !Shown(ViewOption::Elements) && !Shown(ViewOption::CoverDetail) &&
                              !Shown(ViewOption::MaterialColours);
    const bool numbers = Shown(ViewOption::NodeNumbers);
    // A step of 0 or less can only come from a hand-made page file: every number is then labelled.
    const int step = std::max(ThePageSettings().view[ViewOption::NodeNumberStep], 1);
    int width = 0, height = 0;
    if (numbers) NodeLabelSize(width, height);
    for (const DefineNode& node : Model().nodes) {
        if (node.number == 0) continue;
        if (onlyBoundary && !HasBoundaryCondition(node)) continue;
        box.Take(node.x, node.y);
        // With a step of 5 the nodes 5, 10 and 15 are labelled. The node's own point is already in
        // the box, so the far corner of the label completes it.
        if (numbers && node.number % step == 0) {
            const PagePoint p = WorldToPage(node.x, node.y, 0);
            box.TakePage(p.x + width, p.y + height);
        }
    }
}

void AddInfiniteElements(Box& box) {
    const DefineModelStore& m = Model();
    // The pole symbol keeps its page size at any zoom, so its reach is added in page units around
    // the converted pole.
    const PagePoint p = WorldToPage(m.pole.x, m.pole.y, 0);
    box.TakePage(p.x - kPoleReach, p.y - kPoleReach);
    box.TakePage(p.x + kPoleReach, p.y + kPoleReach);
    // With one of these shown, AddNodes has already taken the nodes in use, corners included.
    // Boundary Conditions is not in the list because AddNodes may then take only the nodes that
    // have one.
    if (Shown(ViewOption::Nodes) || Shown(ViewOption::Elements) || Shown(ViewOption::CoverDetail) ||
        Shown(ViewOption::MaterialColours))
        return;
    for (const DefineElement& e : m.elements) {
        if (e.number == 0 ||
            (e.xInfinity == InfinityDirection::None && e.yInfinity == InfinityDirection::None))
            continue;
        for (int c = 0; c < kCornerNodes; ++c) {
            const std::int32_t n = e.nodes[c];
            // Node numbers start at 1 and the table at 0. A corner that is unset or beyond the
            // table is passed over.
            if (n > 0 && static_cast<std::size_t>(n) <= m.nodes.Count())
                box.Take(m.nodes[n - 1u].x, m.nodes[n - 1u].y);
        }
    }
}

// Serves flux sections and water-table lines alike; a row needs a number, a segment pointer and a
// segment count.
template <class Table>
void AddSegmentEnds(const Table& table, Box& box) {
    for (const auto& line : table) {
        if (line.number == 0 || !line.segments) continue;
        for (std::int32_t s = 0; s < line.segmentCount; ++s) {
            box.Take(line.segments[s].x1, line.segments[s].y1);
            box.Take(line.segments[s].x2, line.segments[s].y2);
        }
    }
}

}  // namespace

int AnythingToDraw() {
    const DefineModelStore& m = Model();
    const bool nodes = m.nodes.Count() > 0, elements = m.elements.Count() > 0;
    if (Shown(ViewOption::Nodes) && nodes) return 1;
    if (Shown(ViewOption::Elements) && elements) return 1;
    if (Shown(ViewOption::MaterialColours) && elements) return 1;
    if (Shown(ViewOption::InfiniteSymbols) && m.pole.poleCount > 0) return 1;
    if (Shown(ViewOption::SketchObjects) && SketchObjectsExist()) return 1;
    if (Shown(ViewOption::Axes) && DisplaySegmentsExist()) return 1;
    if (Shown(ViewOption::FluxSections) && m.fluxSections.Count() > 0) return 1;
    if (Shown(ViewOption::BoundaryConditions) && nodes) return 1;
    // One entry of the list is the objects layer, which is no picture.
    if (Shown(ViewOption::Pictures) && TheSketchObjects().pictures.size() > 1) return 1;
    if (Shown(ViewOption::InitialWaterTable) && m.waterTableLines.Count() > 0) return 1;
    if (Shown(ViewOption::CoverDetail) && (elements || nodes)) return 1;
    return 0;
}

int GetDrawingExtents(float result[4]) {
    const DefineModelStore& m = Model();
    Box box;
    if (Shown(ViewOption::Pictures))
        for (const PictureNode& p : TheSketchObjects().pictures) {
            if (p.kind == PictureKind::ObjectsLayer) continue;
            box.Take(p.x1, p.y1);
            box.Take(p.x2, p.y2);
        }
    if (Shown(ViewOption::Nodes) || Shown(ViewOption::Elements) || Shown(ViewOption::CoverDetail) ||
        Shown(ViewOption::MaterialColours) || Shown(ViewOption::BoundaryConditions))
        AddNodes(box);
    if (Shown(ViewOption::InfiniteSymbols) && m.pole.poleCount > 0) AddInfiniteElements(box);
    if (Shown(ViewOption::FluxSections)) AddSegmentEnds(m.fluxSections, box);
    if (Shown(ViewOption::InitialWaterTable)) AddSegmentEnds(m.waterTableLines, box);
    if (Shown(ViewOption::SketchObjects)) {
        std::unique_ptr<pellora::DeviceContext> dc = ViewMeasuringContext();
        GetTextObjectsExtents(*dc, box.v);
    }
    // Kept before the axes are added, because the margin goes around the objects alone.
    const Box objects = box;
    if (Shown(ViewOption::Axes) && DisplaySegmentsExist()) GetSegmentsExtents(kPageAxesOwnerKey, box.v);
    // Leaves before the first write to result, so the caller's box stays as it was.
    if (box.Empty()) return 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    PageToWorld(0, 0, x0, y0, 0);
    // The distance between two page points gives the margin in model units; the absolute value
    // covers an axis that runs the other way. If one page unit is 0.05 model units, the margin is
    // 1.
    PageToWorld(kMarginPageUnits, kMarginPageUnits, x1, y1, 0);
    const float mx = static_cast<float>(std::fabs(x1 - x0)), my = static_cast<float>(std::fabs(y1 - y0));
    // With only axes drawn, objects still holds its starting values. A minimum near 1e30 and a
    // maximum near -1e30 lose against the axes' box, so no margin appears.
    result[0] = std::min(box.v[0], objects.v[0] - mx);
    result[1] = std::min(box.v[1], objects.v[1] - my);
    result[2] = std::max(box.v[2], objects.v[2] + mx);
    result[3] = std::max(box.v[3], objects.v[3] + my);
    return 1;
}
