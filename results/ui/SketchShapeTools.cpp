#include "results/ui/SketchShapeTools.h"

#include <algorithm>
#include <cmath>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "framework/MessageBox.h"
#include "platform/qt/WindowIds.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourView.h"

namespace {

constexpr int kNotEnoughMemoryMessage = 1109;

SketchTool KindOf(ContourTool mode) {
    return mode == ContourTool::SketchCircles ? SketchTool::Circles
           : mode == ContourTool::SketchArcs  ? SketchTool::Arcs
                                              : SketchTool::Lines;
}

pellora::PagePoint ViewPoint(SketchPoint p) {
    return WorldToPage(ThePageSettings().mapping, static_cast<float>(p.x), static_cast<float>(p.y), 1);
}

// The box of the circle around `centre` through `on`, in view coordinates.
pellora::PageRect CircleBox(SketchPoint centre, SketchPoint on) {
    const pellora::PagePoint c = ViewPoint(centre), p = ViewPoint(on);
    const int r = static_cast<int>(std::lround(std::hypot(p.x - c.x, p.y - c.y)));
    return pellora::PageRect{c.x - r, c.y + r, c.x + r, c.y - r};
}

// Draws the band with the inverting raster operation: drawn twice it is gone.
void DrawBand(const SketchBand& band) {
    CVorn3View* view = TheContourView();
    if (!view || band.kind == SketchBand::None) return;
    pellora::DeviceContext& dc = view->Overlay();
    const pellora::RasterOp op = dc.SetRasterOp(pellora::RasterOp::Invert);
    const pellora::Brush brush = dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Hollow});
    switch (band.kind) {
        case SketchBand::Line: {
            const pellora::PagePoint from = ViewPoint(band.from), to = ViewPoint(band.to);
            dc.MoveTo(from.x, from.y);
            dc.LineTo(to.x, to.y);
            break;
        }
        case SketchBand::Circle:
            dc.Ellipse(CircleBox(band.from, band.to));
            break;
        case SketchBand::Arc:
            dc.Arc(CircleBox(band.from, band.to), ViewPoint(band.to), ViewPoint(band.towards));
            break;
        case SketchBand::None:
            break;
    }
    dc.SelectBrush(brush);
    dc.SetRasterOp(op);
}

// A click of the tool: 1 when taken, 0 (after the memory message) when its object found no room.
int Click(ContourTool mode, double sx, double sy) {
    CVorn3View* view = TheContourView();
    ContourToolState& tools = ContourTools();
    // The click is where the pointer is; the view hands the snapped point.
    const SketchClick click{view ? SketchPoint{view->pointerX, view->pointerY} : SketchPoint{sx, sy},
                            SketchPoint{sx, sy}};
    SketchObjects& objects = TheSketchObjects();
    SketchClickResult result = SketchClickResult::PointTaken;
    switch (KindOf(mode)) {
        case SketchTool::Lines:
            result = SketchLineClick(tools.sketch, tools.lineStyle, objects, click);
            break;
        case SketchTool::Circles:
            result = SketchCircleClick(tools.sketch, objects, click);
            break;
        case SketchTool::Arcs:
            result = SketchArcClick(tools.sketch, objects, click);
            break;
    }
    if (result == SketchClickResult::NoRoom) {
        ShowStringMessage(pellora::WindowId(view), kNotEnoughMemoryMessage);
        return 0;
    }
    if (result == SketchClickResult::ObjectAdded) {
        TheResultsModel().contourModified = true;
        if (view) view->InvalidatePage();
    }
    return 1;
}

}  // namespace

bool IsSketchShapeTool(ContourTool mode) {
    return mode == ContourTool::SketchLines || mode == ContourTool::SketchCircles ||
           mode == ContourTool::SketchArcs;
}

namespace {

// The band of the tool in use taken off the view.
void EraseSketchBand() {
    ContourToolState& tools = ContourTools();
    if (tools.sketchBandShown) DrawBand(tools.sketchBand);
    tools.sketchBandShown = false;
}

// The band moved to the pointer (`x`, `y`; snapped `sx`, `sy`); erased when the tool has no band at
// this stage.
void MoveSketchBand(double x, double y, double sx, double sy) {
    EraseSketchBand();
    ContourToolState& tools = ContourTools();
    if (!IsSketchShapeTool(tools.mode)) return;
    tools.sketchBand = SketchToolBand(tools.sketch, KindOf(tools.mode), SketchClick{{x, y}, {sx, sy}});
    tools.sketchBandShown = tools.sketchBand.kind != SketchBand::None;
    DrawBand(tools.sketchBand);
}

}  // namespace

void InstallSketchShapeTools() {
    ContourToolHooks& hooks = TheContourToolHooks();
    hooks.sketchLineClick = [](double x, double y) { return Click(ContourTool::SketchLines, x, y); };
    hooks.sketchCircleClick = [](double x, double y) { return Click(ContourTool::SketchCircles, x, y); };
    hooks.sketchArcClick = [](double x, double y) { return Click(ContourTool::SketchArcs, x, y); };
    hooks.moveSketchBand = MoveSketchBand;
    hooks.eraseSketchBand = EraseSketchBand;
}
