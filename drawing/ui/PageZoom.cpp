/*
 * Computes a new zoom for a page view and moves the page so that the wanted model area lies in the
 * middle of the window. ZoomView measures the model rectangle now visible, works out a target
 * rectangle for the command, lets ZoomToFit turn the two into a zoom, sets it and then centres the
 * view. The functions share the mapping in ThePageSettings and the history in TheZoomHistory
 * rather than keeping state of their own. A view has to be recorded before the zoom changes, and
 * centring has to follow SetZoom, because both read the mapping as it stands at that moment.
 */
#include "drawing/ui/PageZoom.h"

#include <algorithm>
#include <cmath>

#include "drawing/PageMapping.h"
#include "drawing/PageScrolling.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/PageView.h"
#include "framework/Rounding.h"
#include "framework/ui/ApplicationOwned.h"

namespace {

// The share is added on each side, so a target 1000 units wide is fitted as 1080.
constexpr double kZoomMargin = 0.04;
constexpr double kZoomStep = 0.01;

// The model rectangle the view shows now.
bool VisibleRectangle(const PageMapping& m, double& width, double& height) {
    // Two opposite corners of the client area are converted to model units. The differences are
    // taken as absolute values, so the direction of the axes does not matter; an empty rectangle
    // gives false, since ZoomToFit could derive no zoom from it.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PageToWorld(m, 0, -m.pageHeight, x1, y1, 1);
    PageToWorld(m, m.clientWidth, m.clientHeight - m.pageHeight, x2, y2, 1);
    width = std::fabs(x2 - x1);
    height = std::fabs(y2 - y1);
    return width > 0.0 && height > 0.0;
}

// Writes the current zoom and centre at the count and then advances it. The first record goes to
// slot 1 and leaves the count at 2. The count stops at 19, which keeps the index inside the
// arrays.
void Record(const PageView& view) {
    ZoomHistory& h = TheZoomHistory();
    h.count = std::max(h.count, 1);
    double x = 0, y = 0;
    GetViewCentre(view, x, y);
    h.zoom[h.count] = ThePageSettings().mapping.zoom;
    h.centreX[h.count] = static_cast<float>(x);
    h.centreY[h.count] = static_cast<float>(y);
    if (h.count + 1 < ZoomHistory::kEntries) ++h.count;
}

}  // namespace

ZoomHistory& TheZoomHistory() {
    return ApplicationOwned<ZoomHistory>();
}

// The view argument is not read: the centre comes from the shared mapping, so it is right only
// while that mapping describes this view.
void GetViewCentre(const PageView&, double& x, double& y) {
    const PageMapping& m = ThePageSettings().mapping;
    PageToWorld(m, m.clientWidth / 2, m.clientHeight / 2 - m.pageHeight, x, y, 1);
}

void CentreViewOn(PageView& view, double x, double y) {
    PageMapping& m = ThePageSettings().mapping;
    // A page point lies at the view point moved by the scroll origin and, upwards, by the page's height.
    const PagePoint p = WorldToPage(m, static_cast<float>(x), static_cast<float>(y), 0);
    // These are the scroll origins that would put the point at the middle of the client area. The
    // scroll calls below take the difference between the present origin and the wanted one.
    const int wantX = m.clientWidth / 2 - p.x;
    const int wantY = m.clientHeight / 2 - 2 * m.pageHeight - p.y;
    // Where the page fits the client area it stays centred there, as the view's frame keeps it.
    if (m.pageWidth <= m.clientWidth)
        m.scrollX = m.clientWidth / 2 - m.pageWidth / 2;
    else
        view.ScrollHorizontal(ScrollRequest::Move, 0, m.scrollX - wantX);
    // For example, a page 600 high in a client area 1000 high gets the origin 200 - 600 = -400.
    if (m.pageHeight <= m.clientHeight)
        m.scrollY = (m.clientHeight - m.pageHeight) / 2 - m.pageHeight;
    else
        view.ScrollVertical(ScrollRequest::Move, 0, m.scrollY - wantY);
    // An origin assigned directly above goes through no scroll call, so the repaint is asked for
    // here.
    view.InvalidatePage();
}

// The tighter direction decides: at zoom 1 a view of 2000 by 1000 and a target of 500 by 500 give
// the factors 4 and 2, so the result is zoom 2. A target side of zero or less sets no limit, and
// if neither side does, the zoom stays as it is apart from rounding.
float ZoomToFit(float zoom, double width, double height, double targetWidth, double targetHeight) {
    double factor = std::min(targetWidth > 0.0 ? width / targetWidth : 1e30, targetHeight > 0.0 ? height / targetHeight : 1e30);
    if (factor >= 1e30) factor = 1.0;
    double result = zoom * factor;
    RoundToIncrement(result, kZoomStep, 1);
    return result > 0.0 ? static_cast<float>(result) : static_cast<float>(kZoomStep);
}

void ZoomView(PageView& view, ZoomKind kind, const DrawingExtentsFunction& extents) {
    PageSettings& settings = ThePageSettings();
    PageMapping& m = settings.mapping;
    double width = 0, height = 0;
    // An empty view ends the command before the history or the zoom is touched.
    if (!VisibleRectangle(m, width, height)) return;
    ZoomHistory& h = TheZoomHistory();
    if (kind == ZoomKind::Actual) {
        Record(view);
        view.SetZoom(1.0f);
        return;
    }
    float target[4] = {0, 0, 0, 0};
    if (kind == ZoomKind::Box) {
        Record(view);
        std::copy(h.box, h.box + 4, target);
    } else if (kind == ZoomKind::Objects) {
        // The extents are asked for with the mapping at zoom 1. The old zoom is then put back,
        // found or not, because width and height were measured at it and ZoomToFit needs the
        // matching pair.
        const float before = m.zoom;
        m.zoom = 1.0f;
        UpdatePageMapping(settings);
        const bool found = extents && extents(target);
        m.zoom = before;
        UpdatePageMapping(settings);
        if (!found) return;
        // The extents without the margin are kept for the tests against the page below, so that
        // the margin alone does not count as reaching beyond it.
        const float drawn[4] = {target[0], target[1], target[2], target[3]};
        const float dx = static_cast<float>((target[2] - target[0]) * kZoomMargin);
        const float dy = static_cast<float>((target[3] - target[1]) * kZoomMargin);
        target[0] -= dx;
        target[2] += dx;
        target[1] -= dy;
        target[3] += dy;
        // The view cannot be scrolled past the page: a drawing reaching beyond it is shown with the page
        // centred, widened on both sides by the larger overhang.
        if (drawn[0] < m.xMinimum || drawn[2] > m.xMaximum) {
            // With a page from 0 to 100 and a drawing from -10 to 105 the overhang is 10, so the
            // target becomes -10 to 110 and its centre stays at 50.
            const float over = std::max(m.xMinimum - drawn[0], drawn[2] - m.xMaximum);
            target[0] = m.xMinimum - over;
            target[2] = m.xMaximum + over;
        }
        if (drawn[1] < m.yMinimum || drawn[3] > m.yMaximum) {
            const float over = std::max(m.yMinimum - drawn[1], drawn[3] - m.yMaximum);
            target[1] = m.yMinimum - over;
            target[3] = m.yMaximum + over;
        }
        // A count of 1 holds nothing to step back to, so the next Zoom Out shows the whole page.
        h.count = 1;
    } else {
        const float dx = static_cast<float>((m.xMaximum - m.xMinimum) * kZoomMargin);
        const float dy = static_cast<float>((m.yMaximum - m.yMinimum) * kZoomMargin);
        target[0] = m.xMinimum - dx;
        target[2] = m.xMaximum + dx;
        target[1] = m.yMinimum - dy;
        target[3] = m.yMaximum + dy;
        h.count = 0;
    }
    view.SetZoom(ZoomToFit(m.zoom, width, height, target[2] - target[0], target[3] - target[1]));
    if (kind != ZoomKind::Page) CentreViewOn(view, (target[0] + target[2]) / 2.0, (target[1] + target[3]) / 2.0);
}

// Reads the entry without changing the count; ZoomOut lowers the count first. Slot 0 is never
// restored.
void ZoomBack(PageView& view) {
    const ZoomHistory& h = TheZoomHistory();
    if (h.count < 1) return;
    view.SetZoom(h.zoom[h.count]);
    CentreViewOn(view, h.centreX[h.count], h.centreY[h.count]);
}

// After a single recorded zoom the count is 2: the first call lowers it to 1 and restores slot 1,
// the next one finds 1 and shows the whole page.
void ZoomOut(PageView& view, const DrawingExtentsFunction& extents) {
    ZoomHistory& h = TheZoomHistory();
    const int before = h.count;
    h.count = std::max(h.count - 1, 0);
    if (before >= 2) {
        ZoomBack(view);
    } else {
        h.count = 0;
        ZoomView(view, ZoomKind::Page, extents);
    }
}
