#include "results/ui/GraphTools.h"

#include <algorithm>
#include <cmath>

#include "drawing/PageSettings.h"
#include "presentation/GraphNodeMarks.h"
#include "presentation/ResultsPicture.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourView.h"

namespace {

// The half side of a node mark at the view's zoom, page units.
int MarkHalf() {
    const float zoom = ThePageSettings().mapping.zoom;
    return std::clamp(static_cast<int>(zoom * 7.0f), 5, 15) + 2;
}

pellora::PageRect MarkRect(const ContourNode& node) {
    const int h = MarkHalf();
    return pellora::PageRect{node.pageX - h, node.pageY + h, node.pageX + h, node.pageY - h};
}

// The marks belong to the page: they are painted with it, so a repaint never loses or doubles one.
void DrawMarks(pellora::DeviceContext& dc) {
    const pellora::RasterOp op = dc.SetRasterOp(pellora::RasterOp::Invert);
    const pellora::Brush brush = dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Hollow});
    for (const ContourNode& node : TheResultsModel().nodes)
        if (node.number > 0 && node.graphSelected) dc.Rectangle(MarkRect(node));
    dc.SelectBrush(brush);
    dc.SetRasterOp(op);
}

}  // namespace

void EnsureNodeMarksOnView() {
    CVorn3View* view = TheContourView();
    if (!view || view->property("nodeMarks").toBool()) return;
    view->setProperty("nodeMarks", true);
    view->SetPagePainter([](pellora::DeviceContext& dc, const pellora::PageRect& paint) {
        DrawResults(dc, paint, 1);
        DrawMarks(dc);
    });
    InstallGraphNodeMarkDrawer([](int node) {
        CVorn3View* current = TheContourView();
        if (!current) return;
        pellora::PageRect r = MarkRect(TheResultsModel().nodes[static_cast<std::size_t>(node)]);
        r.left -= 2;
        r.right += 2;
        r.top += 2;
        r.bottom -= 2;
        current->InvalidateArea(r);
    });
}
