/*
 * Works out from the view switches whether the results picture has anything to draw, and gathers
 * the box around what it shows. The Add helpers each feed one kind of item into a shared
 * ExtentsBox, in model coordinates or, for labels, arrows and the pole, in page units.
 * ComputeDrawingExtents runs them in turn, copies the box before the axes and pictures join it,
 * and lets UniteWithMargin form the result from both. GrowPageForPicture passes that result on to
 * the page growth.
 */
#include "presentation/DrawingExtents.h"

#include <algorithm>
#include <memory>
#include <string>

#include "drawing/DrawingState.h"
#include "drawing/ExtentsBox.h"
#include "drawing/PageGrowth.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/Pictures.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SketchDrawing.h"
#include "drawing/SketchObjects.h"
#include "drawing/TextMeasure.h"
#include "presentation/ContourComputation.h"
#include "presentation/ResultsPicture.h"
#include "presentation/VelocityVectors.h"
#include "results/ElementGeometry.h"
#include "results/ResultsModel.h"

namespace {

constexpr int kMarginPageUnits = 20;
// Half the side of the square kept around the pole, in page units, so its size on the page does
// not follow the zoom.
constexpr int kPoleReach = 30;
constexpr std::int32_t kVectorUnitInches = 5;

bool AnyLevel(const ContourLineList& list) {
    return !list.empty();
}

bool AxesExist() {
    const AxesDisplay& axes = ThePageSettings().axes;
    return axes.left || axes.right || axes.top || axes.bottom;
}

bool SketchObjectsExist() {
    const SketchObjects& o = TheSketchObjects();
    return !o.texts.empty() || !o.lines.empty() || !o.circles.empty() || !o.arcs.empty();
}

// A record with number 0 is free, and a path whose start is kept but could not be traced has no
// segments; neither gives anything to draw.
bool FlowPathsExist(const ResultsModel& m) {
    return std::any_of(m.flowPathTraces.begin(), m.flowPathTraces.end(),
                       [](const FlowPath& path) { return path.number != 0 && !path.segments.empty(); });
}

bool VectorsDrawable(const ResultsModel& m) {
    return m.vectorsLoaded && m.vectorScale.maximumVelocity > 0.0f && m.elements.Count() > 0;
}

using Box = ExtentsBox;

void AddMesh(const ResultsModel& m, Box& box) {
    const bool nodes = m.view[kShowNodes] != 0, cover = m.view[kShowCoverDetail] != 0;
    // With boundary conditions as the only one of these items shown, nodes without a hydraulic
    // type are left out so that they do not widen the box.
    const bool onlyBoundary = m.view[kShowBoundaryConditions] != 0 && !nodes && !cover &&
                              m.view[kShowElements] == 0 && m.view[kShowMaterialColours] == 0 &&
                              m.view[kShowContourShading] == 0;
    const bool numbers = m.view[kShowNodeNumbers] != 0;
    int width = 0, height = 0, overhang = 0;
    std::unique_ptr<pellora::DeviceContext> dc = ViewMeasuringContext();
    const pellora::LogFont before = dc->SelectFont(PageFontAt(ThePageSettings().font.nodeNumberSize));
    if (numbers && m.nodes.Count() > 0) {
        TextExtent extent;
        // The label of the last node is measured once and its size stands for all labels, so the
        // loop below measures no text.
        overhang = MeasureMultilineText(*dc, std::to_string(m.nodes[m.nodes.Count() - 1].number), extent, 0);
        width = extent.cx;
        height = extent.cy;
    }
    dc->SelectFont(before);
    const std::int32_t filter = ThePictureTools().graphNodeFilter;
    for (const ContourNode& node : m.nodes) {
        if (node.number == 0) continue;
        if (onlyBoundary && node.hydraulicType == 0) continue;
        // Without a filter, nodes with a negative cover code count only while the cover detail is
        // shown; with one, NodePassesFilter decides.
        const bool passes = filter == 0 ? node.coverCode >= 0 || cover
                                        : NodePassesFilter(node.coverCode, filter, true, cover);
        if (!passes) continue;
        box.Take(node.x, node.y);
        if (numbers) {
            const PagePoint p = WorldToPage(node.x, node.y, 0);
            // The node's own point is already in, so only the far corner of its label is added. A
            // node at page (100, 200) with width 40, overhang 3 and height 16 adds (137, 216).
            box.TakePage(p.x + width - overhang, p.y + height);
        }
    }
}

void AddLevels(const ContourLineList& list, Box& box) {
    for (const auto& level : list)
        for (const ContourSegment& s : level) {
            box.Take(s.x1, s.y1);
            box.Take(s.x2, s.y2);
        }
}

void AddVectors(const ResultsModel& m, Box& box) {
    for (std::size_t e = 0; e < m.elements.Count(); ++e) {
        const ContourElement& element = m.elements[e];
        // Material numbers count from 1 and 0 means none, so the range is checked before the table
        // is read at number - 1.
        if (element.number == 0 || element.material == 0 || element.material > m.materials.Count()) continue;
        const ContourMaterial& material = m.materials[element.material - 1u];
        if (material.conductivityFunction == 0 || material.hidden != 0) continue;
        float cx = 0.0f, cy = 0.0f;
        ComputeElementCentre(static_cast<long>(e) + 1, cx, cy);
        const PagePoint c = WorldToPage(cx, cy, 0);
        const int d = ArrowPageLength(element);
        // A square reaching the arrow's length to each side of the centre holds the arrow
        // whichever way it points: centre (300, 200) and length 40 give (260, 160) to (340, 240).
        box.TakePage(c.x - d, c.y - d);
        box.TakePage(c.x + d, c.y + d);
    }
}

void AddPole(const ResultsModel& m, Box& box) {
    const PagePoint p = WorldToPage(m.poleX, m.poleY, 0);
    box.TakePage(p.x - kPoleReach, p.y - kPoleReach);
    box.TakePage(p.x + kPoleReach, p.y + kPoleReach);
    const bool meshShown = m.view[kShowNodes] || m.view[kShowCoverDetail] || m.view[kShowElements] ||
                           m.view[kShowMaterialColours] || m.view[kShowContourShading];
    // With one of these five switches on, AddMesh walks the nodes without its boundary-only
    // restriction. Otherwise the corners of the elements with an infinite direction are added
    // here.
    if (meshShown) return;
    for (const ContourElement& element : m.elements) {
        if (element.number == 0 || (element.xInfinity == 0 && element.yInfinity == 0)) continue;
        for (int c = 0; c < 4; ++c) {
            const std::int32_t n = element.nodes[c];
            if (n > 0 && static_cast<std::size_t>(n) <= m.nodes.Count())
                box.Take(m.nodes[n - 1u].x, m.nodes[n - 1u].y);
        }
    }
}

void AddFluxSections(const ResultsModel& m, Box& box) {
    // The sections and their segments sit in two tables that need not be equally long; the shorter
    // one bounds the loop so that both can be indexed.
    const std::size_t sections = std::min(m.fluxSections.Count(), m.fluxSegments.size());
    for (std::size_t s = 0; s < sections; ++s) {
        if (m.fluxSections[s].number == 0) continue;
        for (const ContourFluxSegment& seg : m.fluxSegments[s]) {
            box.Take(seg.x1, seg.y1);
            box.Take(seg.x2, seg.y2);
            // A label that was never drawn has its box at zero: its segment stands for it.
            if (seg.boxX1 == 0.0 && seg.boxY1 == 0.0 && seg.boxX2 == 0.0 && seg.boxY2 == 0.0) continue;
            box.Take(seg.boxX1, seg.boxY1);
            box.Take(seg.boxX2, seg.boxY2);
        }
    }
}

// Every segment of a path in use, drawn or not: the box stays when the element regions hide pieces.
void AddFlowPaths(const ResultsModel& m, Box& box) {
    for (const FlowPath& path : m.flowPathTraces) {
        if (path.number == 0) continue;
        for (const FlowPathSegment& s : path.segments) {
            box.Take(s.x1, s.y1);
            box.Take(s.x2, s.y2);
        }
    }
}

}  // namespace

int HasDrawableContent() {
    const ResultsModel& m = TheResultsModel();
    const auto on = [&](ContourViewFlag flag) { return m.view[flag] != 0; };
    const bool nodes = m.nodes.Count() > 0, elements = m.elements.Count() > 0;
    if (on(kShowNodes) && nodes) return 1;
    if (on(kShowBoundaryConditions) && nodes) return 1;
    if (on(kShowElements) && elements) return 1;
    if (on(kShowMaterialColours) && elements) return 1;
    if (on(kShowVectors) && VectorsDrawable(m)) return 1;
    if (on(kShowContourLines) && AnyLevel(m.contourLines)) return 1;
    if (on(kShowContourShading) && !m.shading.empty()) return 1;
    if (on(kShowIsoline) && AnyLevel(m.stepIsolines)) return 1;
    if (on(kShowInfiniteSymbols) && m.infiniteElementCount > 0) return 1;
    if (on(kShowSketchObjects) && SketchObjectsExist()) return 1;
    if (on(kShowAxes) && AxesExist()) return 1;
    // One entry alone does not count as a picture: the list can also hold an ObjectsLayer entry,
    // which ComputeDrawingExtents passes over too.
    if (on(kShowPictures) && TheSketchObjects().pictures.size() > 1) return 1;
    if (on(kShowFluxSections) && m.fluxSections.Count() > 0) return 1;
    if (on(kShowFlowPaths) && FlowPathsExist(m)) return 1;
    if (on(kShowCoverDetail) && (elements || nodes)) return 1;
    return 0;
}

int ComputeDrawingExtents(float result[4]) {
    const ResultsModel& m = TheResultsModel();
    const auto on = [&](ContourViewFlag flag) { return m.view[flag] != 0; };
    Box box;
    // The first group switched on decides: contour lines are taken only when no mesh item is on,
    // and the iso-lines only when the contour lines are off as well.
    if (on(kShowNodes) || on(kShowElements) || on(kShowCoverDetail) || on(kShowMaterialColours) ||
        on(kShowContourShading) || on(kShowBoundaryConditions))
        AddMesh(m, box);
    else if (on(kShowContourLines))
        AddLevels(m.contourLines, box);
    else if (on(kShowIsoline))
        AddLevels(m.stepIsolines, box);
    if (on(kShowVectors) && m.vectorsLoaded && m.vectorScale.maximumVelocity > 0.0f) AddVectors(m, box);
    if (on(kShowInfiniteSymbols) && m.infiniteElementCount > 0) AddPole(m, box);
    if (on(kShowFluxSections)) AddFluxSections(m, box);
    if (on(kShowFlowPaths)) AddFlowPaths(m, box);
    if (on(kShowSketchObjects)) {
        std::unique_ptr<pellora::DeviceContext> dc = ViewMeasuringContext();
        GetTextObjectsExtents(*dc, box.v);
    }
    // This copy must be taken before the axes and pictures are added, because UniteWithMargin
    // needs the part that gets the margin apart from the whole box.
    const Box inner = box;
    if (on(kShowAxes) && AxesExist()) GetSegmentsExtents(kPageAxesOwnerKey, box.v);
    if (on(kShowPictures))
        for (const PictureNode& p : TheSketchObjects().pictures) {
            if (p.kind == PictureKind::ObjectsLayer) continue;
            box.Take(p.x1, p.y1);
            box.Take(p.x2, p.y2);
        }
    if (box.Empty()) return 0;
    UniteWithMargin(box, inner, kMarginPageUnits, result);
    return 1;
}

bool GrowPageForPicture(const PictureNode& picture) {
    // A picture's corners may come in either order, so they are sorted first: (5, 1) and (2, 4)
    // become 2, 1, 5, 4. When no drawing counted, a null pointer is passed instead of the array,
    // which is then unfilled.
    const float rect[4] = {std::min(picture.x1, picture.x2), std::min(picture.y1, picture.y2),
                           std::max(picture.x1, picture.x2), std::max(picture.y1, picture.y2)};
    float drawing[4];
    return GrowPageToFit(ThePageSettings(), rect, ComputeDrawingExtents(drawing) ? drawing : nullptr);
}
