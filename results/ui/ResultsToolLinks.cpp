/*
 * Connects the view's label and flow-path clicks to the presentation functions. A click arrives in
 * model coordinates, the tool function does the work, and the handlers that can change the picture
 * repaint the page afterwards. Opening a problem is extended here as well: the handler installed
 * earlier runs first, then the stored flow paths are loaded and traced.
 */
#include "results/ui/ResultsToolLinks.h"

#include <QCursor>

#include <memory>

#include "drawing/DrawingState.h"
#include "drawing/PageMapping.h"
#include "presentation/FlowPaths.h"
#include "presentation/LabelTools.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"
#include "results/ui/DrawContoursDialog.h"
#include "results/ui/ResultsViewDialogs.h"

namespace {

// Puts the mouse cursor on the model point the tool picked.
void MoveCursorTo(const PickedPoint& point) {
    CVorn3View* view = TheContourView();
    if (view == nullptr) return;
    // Qt places the cursor in screen coordinates, so the model point goes to page, then view, then
    // screen coordinates.
    const PagePoint at = WorldToPage(static_cast<float>(point.x), static_cast<float>(point.y), 1);
    QCursor::setPos(view->viewport()->mapToGlobal(view->ViewToClient(at)));
}

void Repaint() {
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
}

// A click handler that repaints after the tool changed something.
template <class F>
auto Repainting(F f) {
    // The result is kept across the repaint, so the wrapped function must return a value; one
    // returning void would not compile.
    return [f](auto... args) {
        const auto result = f(args...);
        Repaint();
        return result;
    };
}

}  // namespace

void InstallResultsToolLinks() {
    // After the picture of an opened problem is prepared, its stored flow paths are traced again.
    ContourCommandHooks& commands = TheContourCommandHooks();
    // The capture copies the handler present now. Presentation links installed afterwards would
    // overwrite this wrapper, and installing this twice would nest it and trace the paths twice.
    commands.problemOpened = [prepare = commands.problemOpened] {
        if (prepare) prepare();
        LoadFlowPathStarts();
        TraceAllFlowPaths();
    };
    ContourToolHooks& hooks = TheContourToolHooks();
    hooks.toggleContourLabel = Repainting([](double x, double y) {
        const std::unique_ptr<pellora::DeviceContext> measuring = ViewMeasuringContext();
        PickedPoint foot{x, y};
        const int result = ToggleContourLabel(*measuring, x, y, &foot);
        // The foot starts at the click, so an unchanged point leaves the mouse cursor alone.
        if (foot.x != x || foot.y != y) MoveCursorTo(foot);
        return result;
    });
    hooks.toggleFluxLabel = Repainting([](double x, double y) {
        PickedPoint foot{x, y};
        const int result = ToggleFluxLabel(x, y, &foot);
        if (foot.x != x || foot.y != y) MoveCursorTo(foot);
        return result;
    });
    // Not wrapped for repainting, as it looks for a path and changes none; -1 means that none was
    // found.
    hooks.findNearestFlowPath = [](double x, double y) {
        int path = -1, segment = -1;
        if (FindNearestFlowPathSegment(x, y, path, segment) != 1) return -1;
        MoveCursorTo(PickedPoint{x, y});
        return path;
    };
    hooks.deleteFlowPath = Repainting([](int path) { return DeleteFlowPath(path); });
    hooks.traceFlowPath = Repainting([](double x, double y) { return TraceFlowPath(x, y); });
    hooks.removeFlowPathsInRectangle = Repainting([](double x1, double y1, double x2, double y2) {
        return RemoveFlowPathsInRectangle(x1, y1, x2, y2);
    });
}
