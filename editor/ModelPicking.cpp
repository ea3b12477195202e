/*
 * Finds the node, element or side at a point of the model and measures the rectangles around node
 * labels. Nodes are compared by squared distance on the page, elements by testing the point
 * against each side of their outline in model units, and sides by the mesh library's own search. A
 * node or side that is found, and a grid snap on request, moves the mouse cursor through one
 * installed callback; the element search leaves it alone. The callback and the category filter
 * live in function-local statics and last for the whole run.
 */
#include "editor/ModelPicking.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

#include "drawing/DrawingState.h"
#include "drawing/GridSnap.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/TextMeasure.h"
#include "editor/InteractionMode.h"
#include "framework/Rounding.h"
#include "mesh/BoundaryConditionTemplate.h"
#include "mesh/EdgePicking.h"
#include "model/ModelStore.h"

namespace {

using pellora::PagePoint;
using pellora::PageRect;

constexpr int kSignificantDigits = 6;
// The label rectangle reaches this far (page units) beyond the marker and the label.
constexpr int kLabelMargin = 10;
// The marker half-size at zoom 1: the double just above 7, as the label rectangle has always used.
constexpr double kLabelMarkerPerZoom = 7.000000000000001;
constexpr int kSmallestMarker = 5, kLargestMarker = 15;
constexpr float kPointsPerInch = 72.0f;

std::function<void(PagePoint)>& CursorMover() {
    static std::function<void(PagePoint)> mover;
    return mover;
}

bool ViewOn(ViewOption option) {
    return ThePageSettings().view[option] != 0;
}

// Node numbers count from 1. The row's own number is not looked at here, so callers that must pass
// over rows numbered 0 test that themselves.
const DefineNode* NodeOfNumber(std::int32_t number) {
    const NodeTable& nodes = Model().nodes;
    if (number <= 0 || static_cast<std::size_t>(number) > nodes.Count()) return nullptr;
    return &nodes[static_cast<std::size_t>(number) - 1];
}

// The corners of an element (3 or 4 of them), false when one is missing from the node table.
bool ElementCorners(const DefineElement& e, const DefineNode* corners[4], int& count) {
    // A fourth corner of 0 marks a triangle.
    count = e.nodes[3] != 0 ? 4 : 3;
    for (int c = 0; c < count; ++c) {
        corners[c] = NodeOfNumber(e.nodes[c]);
        if (corners[c] == nullptr) return false;
    }
    return true;
}

PageRect EmptyRect() {
    return PageRect{0, 0, 0, 0};
}

}  // namespace

int& NodeCategoryFilter() {
    static int filter = 0;
    return filter;
}

bool NodePassesCategoryFilter(std::int32_t coverCode) {
    const int filter = NodeCategoryFilter();
    if (filter == 0) return ViewOn(ViewOption::Nodes) && (coverCode >= 0 || ViewOn(ViewOption::CoverDetail));
    return ((filter & kNodeCategoryPlain) != 0 && coverCode == 0) ||
           ((filter & kNodeCategoryCoverBase) != 0 && coverCode > 0) ||
           ((filter & kNodeCategoryCoverDetail) != 0 && coverCode < 0) ||
           ((filter & kNodeCategorySurface) != 0 && coverCode == SurfaceNodeCode);
}

bool PicksSurfaceOnly() {
    return CurrentInteractionMode() == InteractionMode::DrawFluxBoundaryConditions &&
           ToolBoundaryTemplate().climateDataSet != 0;
}

void InstallPickCursorMover(std::function<void(PagePoint viewPoint)> mover) {
    CursorMover() = std::move(mover);
}

void MovePickCursor(PagePoint viewPoint) {
    // Calling an empty std::function would throw, so without an installed mover the call is left
    // out.
    if (CursorMover()) CursorMover()(viewPoint);
}

int FindNearestNode(double x, double y) {
    const NodeTable& nodes = Model().nodes;
    if (nodes.Count() == 0) return -1;
    const std::int64_t radius = ThePageSettings().mapping.pickRadius;
    // Distances are compared squared, in 64 bits: an offset of 50000 page units squares to
    // 2,500,000,000, more than a 32-bit int holds.
    std::int64_t threshold = radius * radius;
    const PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    const bool surfaceOnly = PicksSurfaceOnly();
    int found = -1;
    for (std::size_t i = 0; i < nodes.Count(); ++i) {
        const DefineNode& node = nodes[i];
        // Rows numbered 0 are passed over, but the index goes on counting, so the result is still
        // a position in the table.
        if (node.number == 0 || !NodePassesCategoryFilter(node.coverLayer)) continue;
        if (surfaceOnly && node.coverLayer != SurfaceNodeCode) continue;
        const std::int64_t dx = p.x - node.pagePosition[0], dy = p.y - node.pagePosition[1];
        const std::int64_t d2 = dx * dx + dy * dy;
        // The strict comparison leaves out a node exactly at the radius and keeps the earlier of
        // two equal ones. With radius 10 the threshold starts at 100: offset (6, 8) gives 100 and
        // fails, (6, 7) gives 85, is taken and becomes the new threshold.
        if (d2 < threshold) {
            threshold = d2;
            found = static_cast<int>(i);
        }
    }
    if (found >= 0) MovePickCursor(PagePoint{nodes[found].pagePosition[0], nodes[found].pagePosition[1]});
    return found;
}

int PointSide(float ax, float ay, float bx, float by, float px, float py) {
    // The two halves of a cross product, compared instead of subtracted. For a = (0, 0), b = (1,
    // 0) and p = (0, 1), g is 1 and h is 0, so the result is -1, left.
    const float g = (bx - ax) * (py - ay);
    const float h = (px - ax) * (by - ay);
    if (g > h) return -1;
    if (g < h) return 1;
    return 0;
}

int PointInElement(float x, float y, std::int32_t number) {
    const ElementTable& elements = Model().elements;
    if (number <= 0 || static_cast<std::size_t>(number) > elements.Count()) return 0;
    const DefineNode* corners[4] = {};
    int count = 0;
    if (!ElementCorners(elements[static_cast<std::size_t>(number) - 1], corners, count)) return 0;
    // The first side that gives a nonzero answer sets the sign, and the others must agree with it.
    // Corners may therefore be listed in either direction; sides the point lies on have no say.
    // This is a test for convex outlines.
    int sign = 0;
    for (int c = 0; c < count; ++c) {
        const DefineNode* a = corners[c];
        const DefineNode* b = corners[(c + 1) % count];
        const int side = PointSide(a->x, a->y, b->x, b->y, x, y);
        if (side == 0) continue;
        if (sign == 0)
            sign = side;
        else if (side != sign)
            return 0;
    }
    return 1;
}

int FindElementAt(double x, double y) {
    const ElementTable& elements = Model().elements;
    if (!ViewOn(ViewOption::Elements)) return -1;
    const float px = RoundFloatToSignificant(static_cast<float>(x), kSignificantDigits);
    const float py = RoundFloatToSignificant(static_cast<float>(y), kSignificantDigits);
    const bool coverDetail = ViewOn(ViewOption::CoverDetail);
    // The decrement comes after the comparison, so the unsigned index never wraps inside the loop:
    // three elements are visited as 2, 1, 0 and an empty table not at all.
    for (std::size_t i = elements.Count(); i-- > 0;) {
        const DefineElement& e = elements[i];
        if (e.number == 0 || (e.reserved != 0 && !coverDetail)) continue;
        // PointInElement takes a number counted from 1.
        if (PointInElement(px, py, static_cast<std::int32_t>(i) + 1) != 0) return static_cast<int>(i);
    }
    return -1;
}

void ElementCentroid(std::int32_t number, float& x, float& y) {
    x = y = 0.0f;
    const ElementTable& elements = Model().elements;
    if (number <= 0 || static_cast<std::size_t>(number) > elements.Count()) return;
    const DefineElement& e = elements[static_cast<std::size_t>(number) - 1];
    const int count = e.nodes[2] == 0 ? 2 : (e.nodes[3] == 0 ? 3 : 4);
    const float weight = count == 2 ? 0.5f : (count == 3 ? 0.3333333333333333f : 0.25f);
    // The sums are kept apart from the results, so a missing corner halfway leaves (0, 0) and not
    // a partial sum. Corners at x = 0, 3 and 6 add up to 9, and the weight of a third gives 3.
    float sx = 0.0f, sy = 0.0f;
    for (int c = 0; c < count; ++c) {
        const DefineNode* node = NodeOfNumber(e.nodes[c]);
        if (node == nullptr) return;
        sx += node->x;
        sy += node->y;
    }
    x = sx * weight;
    y = sy * weight;
}

void SnapToGrid(double& x, double& y, int moveCursor) {
    // Works on a copy with snapping switched on, so that the page's own setting stays as the user
    // left it.
    GridSettings grid = ThePageSettings().grid;
    grid.snap = 1;
    SnapPointToGrid(grid, x, y, x, y);
    if (moveCursor != 0) MovePickCursor(WorldToPage(static_cast<float>(x), static_cast<float>(y), 1));
}

int FindNearestEdge(double& x, double& y, std::size_t* row) {
    // The fourth argument selects the mesh overload, not this function again. The cursor moves
    // only for result 1.
    const int result = FindNearestEdge(x, y, row, PicksSurfaceOnly());
    if (result == 1) MovePickCursor(WorldToPage(static_cast<float>(x), static_cast<float>(y), 1));
    return result;
}

PageRect NodeLabelRect(std::int32_t number) {
    const DefineNode* node = NodeOfNumber(number);
    if (node == nullptr || node->number == 0) return EmptyRect();
    const PageSettings& page = ThePageSettings();
    // The product is cut to a whole number and then held between 5 and 15: zoom 1 gives 7, zoom
    // 0.5 gives 3 and so 5, zoom 3 gives 21 and so 15.
    const int m = std::clamp(static_cast<int>(page.mapping.zoom * kLabelMarkerPerZoom), kSmallestMarker,
                             kLargestMarker);
    std::unique_ptr<pellora::DeviceContext> dc = ViewMeasuringContext();
    // These stay 0 while node numbers are not displayed; the rectangle then covers just the marker
    // and the margin.
    int w = 0, ht = 0, o = 0;
    if (page.view[ViewOption::NodeNumbers] != 0) {
        pellora::LogFont font = page.font.font;
        // The size is in points: 36 points are 0.5 inch, which PaperToPage turns into page units.
        const float inches = page.font.nodeNumberSize / kPointsPerInch;
        font.height = PaperToPage(EngineeringUnit::Inches, inches, inches).y;
        const pellora::LogFont before = dc->SelectFont(font);
        TextExtent extent;
        o = MeasureMultilineText(*dc, std::to_string(number), extent, font.orientation);
        w = extent.cx;
        ht = extent.cy;
        dc->SelectFont(before);
    }
    const int px = node->pagePosition[0], py = node->pagePosition[1];
    // `o` is the label's reach to the left of the node and w - o its reach to the right. With px =
    // 100, m = 7, w = 30 and o = 5 the sides are 78 and 142. The max calls keep a negative extent
    // from cutting into the marker. The label's height is added at the top, as page y grows
    // upward.
    const pellora::DevicePoint topLeft = dc->LogicalToDevice(
        PagePoint{px - std::max(o, 0) - m - kLabelMargin, py + std::max(ht, 0) + m + kLabelMargin});
    const pellora::DevicePoint bottomRight =
        dc->LogicalToDevice(PagePoint{px + std::max(w - o, 0) + m + kLabelMargin, py - m - kLabelMargin});
    return PageRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

PageRect NodeLabelsRect(const std::int32_t* numbers, std::size_t count) {
    bool any = false;
    int left = 0, right = 0, low = 0, high = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const DefineNode* node = NodeOfNumber(numbers[i]);
        if (node == nullptr || node->number == 0) continue;
        const int x = node->pagePosition[0], y = node->pagePosition[1];
        // The first node sets all four limits; starting from the zeros would stretch the box to
        // the page origin.
        left = any ? std::min(left, x) : x;
        right = any ? std::max(right, x) : x;
        low = any ? std::min(low, y) : y;
        high = any ? std::max(high, y) : y;
        any = true;
    }
    if (!any) return EmptyRect();
    // A single node, or nodes in one row or column, would give a box without height or width, so
    // the flat direction gets 10 page units before the conversion.
    if (high == low) low -= kLabelMargin;
    if (right == left) right += kLabelMargin;
    std::unique_ptr<pellora::DeviceContext> dc = ViewMeasuringContext();
    const pellora::DevicePoint topLeft = dc->LogicalToDevice(PagePoint{left, high});
    const pellora::DevicePoint bottomRight = dc->LogicalToDevice(PagePoint{right, low});
    PageRect box{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    for (std::size_t i = 0; i < count; ++i) {
        const DefineNode* node = NodeOfNumber(numbers[i]);
        if (node == nullptr || node->number == 0) continue;
        // The label rectangle is already in device units, so it can be united only with the
        // converted box, not with the page limits above.
        const PageRect label = NodeLabelRect(numbers[i]);
        box.left = std::min(box.left, label.left);
        box.top = std::min(box.top, label.top);
        box.right = std::max(box.right, label.right);
        box.bottom = std::max(box.bottom, label.bottom);
    }
    return box;
}
