/*
 * Picks a stretch of the ground surface by its two end nodes and then runs the installed dialog on
 * it. The first click stores a node and starts a red line; the second collects the surface edges
 * between the two nodes and replaces the picks by the ends of that chain. CoverLayerTool() holds
 * the picks, and ShowCoverLayerPicks copies them to the drawing overlays.
 */
#include "editor/CoverLayerPicks.h"

#include <utility>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "drawing/PageMapping.h"
#include "drawing/RubberBand.h"
#include "editor/ModelDrawing.h"
#include "editor/ModelPicking.h"
#include "editor/ViewFeedback.h"
#include "editor/ViewInput.h"
#include "framework/RealValue.h"
#include "mesh/CoverLayers.h"
#include "model/ModelStore.h"

namespace {

std::function<void()>& Runner() {
    static std::function<void()> run;
    return run;
}

void Invalidate() {
    if (DefineViewPort* port = TheDefineViewPort()) port->InvalidateView();
}

CoverPoint PointOfNode(long index) {
    const DefineNode& node = Model().nodes[static_cast<std::size_t>(index)];
    return CoverPoint{node.x, node.y};
}

}  // namespace

void ClearCoverLayerPicks() {
    CoverLayerTool() = {};
    ShowCoverLayerPicks();
}

// The overlays hold copies, so a change of the picks shows on screen after this call.
void ShowCoverLayerPicks() {
    ModelDrawingOverlays& overlays = TheModelDrawingOverlays();
    overlays.coverSurfacePickCount = CoverLayerTool().points.size();
    overlays.coverSurfaceEdges = CoverLayerTool().surfaceEdges;
    Invalidate();
}

int CoverLayerPickCount() {
    return static_cast<int>(CoverLayerTool().points.size());
}

int CoverLayerClick(double x, double y) {
    const int node = FindNearestNode(x, y);
    if (node < 0) return 1;
    CoverLayerToolState& tool = CoverLayerTool();
    const CoverPoint picked = PointOfNode(node);
    // Only x is compared, so a node straight above or below the first pick is ignored too.
    for (const CoverPoint& taken : tool.points)
        if (CompareWithTolerance(taken.x, picked.x, kRealTolerance) == 0) return 1;
    if (tool.points.empty()) {
        tool.points.push_back(picked);
        // The red line follows the pointer from the first end.
        StartRubberBand(ViewRubberBand(),
                        WorldToPage(static_cast<float>(picked.x), static_cast<float>(picked.y), 1));
        return 1;
    }
    std::vector<std::size_t> chain = CollectSurfaceEdgesBetween(tool.points.front(), picked);
    if (chain.empty()) {
        // The two nodes do not bound a piece of the ground surface: the picks start again.
        EraseRubberBand(kPenRed, RubberBandShape::Line);
        ClearCoverLayerPicks();
        return 1;
    }
    // Needs a chain with at least one edge, which the test above ensures.
    const auto [left, right] = GetCoverLayerEndNodes(chain.front(), chain.back());
    CancelViewTool();  // ends the mouse operation with its red line, and the picks with it
    // Has to follow CancelViewTool, whose cancel step would empty the picks again; `chain` is
    // local and survives it.
    tool.points = {PointOfNode(left), PointOfNode(right)};
    tool.surfaceEdges = std::move(chain);
    ShowCoverLayerPicks();
    // Runs last, when the picks and the overlay are complete.
    if (Runner()) Runner()();
    return 1;
}

void InstallCoverLayersDialogRunner(std::function<void()> run) {
    Runner() = std::move(run);
}

void InstallCoverLayerViewTool() {
    ViewTool tool;
    tool.press = [](double x, double y, bool) { return CoverLayerClick(x, y); };
    // The number of picks serves as the tool's stage: 0, 1 or 2.
    tool.stage = CoverLayerPickCount;
    tool.cancel = ClearCoverLayerPicks;
    SetViewTool(InteractionMode::DrawCoverLayers, tool);
}
