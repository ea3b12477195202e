#include "results/ui/ResultsToolLinks.h"

#include <memory>

#include "drawing/DrawingState.h"
#include "presentation/FlowPaths.h"
#include "presentation/LabelTools.h"
#include "results/ui/ContourView.h"
#include "results/ui/DrawContoursDialog.h"
#include "results/ui/ResultsViewDialogs.h"

namespace {

void Repaint() {
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
}

// A click handler that repaints after the tool changed something.
template <class F>
auto Repainting(F f) {
    return [f](auto... args) {
        const auto result = f(args...);
        Repaint();
        return result;
    };
}

}  // namespace

void InstallResultsToolLinks() {
    RegisterDrawContoursDialog();
    RegisterResultsViewDialogs();
    ContourToolHooks& hooks = TheContourToolHooks();
    hooks.toggleContourLabel = Repainting([](double x, double y) {
        const std::unique_ptr<pellora::DeviceContext> measuring = ViewMeasuringContext();
        return ToggleContourLabel(*measuring, x, y);
    });
    hooks.toggleFluxLabel = Repainting([](double x, double y) { return ToggleFluxLabel(x, y); });
    hooks.findNearestFlowPath = [](double x, double y) {
        int path = -1, segment = -1;
        return FindNearestFlowPathSegment(x, y, path, segment) == 1 ? path : -1;
    };
    hooks.deleteFlowPath = Repainting([](int path) { return DeleteFlowPath(path); });
    hooks.traceFlowPath = Repainting([](double x, double y) { return TraceFlowPath(x, y); });
    hooks.removeFlowPathsInRectangle =
        Repainting([](double x1, double y1, double x2, double y2) { return RemoveFlowPathsInRectangle(x1, y1, x2, y2); });
}
