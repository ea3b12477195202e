/*
 * Paints the whole model for one clip rectangle, on a window or into a metafile. DrawModel works
 * out symbol and line sizes for the device, packs them with the clip, the view options and the
 * model store into a Pass, and hands that to the layers in turn. PlaceNodes has to come first: it
 * writes the page positions of the nodes back into the store and fills the shared visibility
 * flags, on which the mesh layers rely. Later layers cover earlier ones, from pictures behind the
 * mesh to marks on top. Pen, brush, font and text settings live in the device context and carry
 * over from one layer to the next.
 */
#include "editor/ModelDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "drawing/DrawingPalette.h"
#include "drawing/DrawingState.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/PictureDrawing.h"
#include "drawing/PictureReferencePoints.h"
#include "drawing/PoleMark.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SketchDrawing.h"
#include "drawing/SketchObjects.h"
#include "drawing/TextMeasure.h"
#include "editor/InformationTools.h"
#include "editor/InteractionMode.h"
#include "editor/ModelPicking.h"
#include "framework/Rounding.h"
#include "model/ModelStore.h"

namespace {

using pellora::BackgroundMode;
using pellora::DevicePoint;
using pellora::LogFont;
using pellora::PagePoint;

// Symbol half-size in page units per unit of zoom: zoom 1 gives 7, zoom 0.5 gives 3, raised to 5,
// and zoom 3 gives 21, cut to 15.
constexpr float kSymbolPerZoom = 7.0f;
constexpr int kSmallestSymbol = 5, kLargestSymbol = 15;
// Lower limits in device pixels; without them a small scale would round symbols and thick lines
// down to nothing.
constexpr int kSmallestSymbolPixels = 2, kSmallestHalfPixels = 1, kSmallestThickPixels = 2;
// The metafile branch does no pixel conversion, so these limits are in page units.
constexpr int kMetafileSmallestHalf = 2, kMetafileSmallestThick = 5;
// The initial-condition square reaches this far beyond the symbol.
constexpr int kInitialConditionMargin = 3;
// Converted to page units at use, so the outline stays about this wide on the device at any scale.
constexpr int kToolOutlinePixels = 4;
constexpr float kPointsPerInch = 72.0f;
const pellora::ColourRef kHatchSilver = pellora::PaletteRgb(192, 192, 192);

// One byte for each row of the node table, nonzero when the node is near enough to the clip
// rectangle to be drawn. It outlives the pass so that DrawnNodeFlags can hand it out.
std::vector<std::uint8_t>& NodeFlags() {
    static std::vector<std::uint8_t> flags;
    return flags;
}

// The page font at a size in points at the current zoom.
LogFont PageFontAt(float points) {
    // A copy, so the page settings keep their own font height.
    LogFont font = ThePageSettings().font.font;
    const float inches = points / kPointsPerInch;
    // At 72 points to the inch, 9 points are 0.125 inch. Only the vertical result is used, as the
    // font height.
    font.height = PaperToPage(EngineeringUnit::Inches, inches, inches).y;
    return font;
}

// A length of page units as whole device pixels of `dc` (absolute, each axis) and back.
DevicePoint ToPixels(pellora::DeviceContext& dc, int x, int y) {
    const DevicePoint p = dc.LogicalToDevice(PagePoint{x, y});
    return DevicePoint{std::abs(p.x), std::abs(p.y)};
}
PagePoint ToUnits(pellora::DeviceContext& dc, int x, int y) {
    const PagePoint p = dc.DeviceToLogical(DevicePoint{x, y});
    return PagePoint{std::abs(p.x), std::abs(p.y)};
}

bool IsHeadType(HydraulicBoundaryType type) {
    return IsHeadBoundaryType(type);
}

// Everything one pass shares between its layers.
struct Pass {
    pellora::DeviceContext& dc;
    // The same context as dc on a window; for a metafile, the view's context when there is one.
    // Pixel lengths and text are measured here.
    pellora::DeviceContext& measuring;
    PageRect clip;  // normalised: left <= right, top <= bottom
    int viewFlag;
    bool monochrome;
    ModelDrawingSizes sizes;
    DefineModelStore& m;
    const ViewOptions& view;

    bool On(ViewOption option) const { return view[option] != 0; }
    // On a monochrome device each slot turns into black. The pens from Thick and Dashed get their
    // colour here, so they follow the same rule.
    pellora::ColourRef Colour(int slot) const {
        return monochrome ? DrawingColourTable[kColourBlack] : DrawingColourTable[slot];
    }
    const DefineNode* Node(std::int32_t number) const { return ExistingNode(m.nodes, number); }
    // Reads the position that PlaceNodes stored, so it is meaningful only after that has run in
    // this pass.
    static PagePoint At(const DefineNode& node) {
        return PagePoint{node.pagePosition[0], node.pagePosition[1]};
    }
    // Boxes that merely touch count as meeting. Both boxes must be ordered from low to high, or an
    // overlap can be missed.
    bool Meets(int left, int low, int right, int high) const {
        return left <= clip.right && right >= clip.left && low <= clip.bottom && high >= clip.top;
    }
    // A segment is drawn when its box, one unit larger on every side, meets the clip rectangle.
    bool SegmentMeets(PagePoint a, PagePoint b) const {
        return Meets(std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 1,
                     std::max(a.y, b.y) + 1);
    }
    Pen Thick(int slot) const { return Pen{PenStyle::Solid, sizes.thick, Colour(slot)}; }
    Pen Dashed(int slot) const { return Pen{PenStyle::Dash, 1, Colour(slot)}; }
    // The callers take a number modulo this step, so a stored 0 would divide by zero; 1 labels
    // them all.
    int Step(ViewOption option) const { return std::max(view[option], 1); }
};

// Stores each used node's page position and decides whether it needs drawing. A node number is
// written to the right of and above its node, so a node just left of or below the clip rectangle
// can still have its label inside; those two sides are widened by the label size as well as the
// symbol size.
void PlaceNodes(Pass& p) {
    int ex = 0, ey = 0;
    if (p.On(ViewOption::NodeNumbers) && p.m.nodes.Count() > 0) {
        // The last row's number is measured once and its extent serves all nodes, which avoids
        // measuring each label.
        TextExtent extent;
        MeasureMultilineText(p.measuring, std::to_string(p.m.nodes[p.m.nodes.Count() - 1].number), extent,
                             p.measuring.CurrentFont().orientation);
        ex = extent.cx;
        ey = extent.cy;
    }
    const bool device = TheDrawingState().toMetafile == 0;
    std::vector<std::uint8_t>& flags = NodeFlags();
    // Zeroed for the current table size, so the unused rows skipped below stay unflagged.
    flags.assign(p.m.nodes.Count(), 0);
    const int sx = p.sizes.symbolX, sy = p.sizes.symbolY;
    for (std::size_t i = 0; i < p.m.nodes.Count(); ++i) {
        DefineNode& node = p.m.nodes[i];
        // An unused row keeps whatever page position it had, so other code must test the number
        // before reading the position.
        if (node.number == 0) continue;
        PagePoint at = WorldToPage(node.x, node.y, p.viewFlag);
        // The round trip through device coordinates snaps the node to a whole pixel, so that
        // symbols sit centred on it. A metafile keeps the position as mapped.
        if (device) at = p.dc.DeviceToLogical(p.dc.LogicalToDevice(at));
        node.pagePosition[0] = at.x;
        node.pagePosition[1] = at.y;
        // With a left clip edge of 100, a label 20 wide and a symbol half-size of 7, a node at x =
        // 73 is still flagged and one at 72 is not.
        flags[i] = p.clip.left - ex - sx <= at.x && at.x <= p.clip.right + sx &&
                   p.clip.top - ey - sy <= at.y && at.y <= p.clip.bottom + sy;
    }
}

int CornerCount(const Pass& p, const DefineElement& e) {
    return ElementCornerCount(p.m, e);
}

// Draws each element as material fill, infinite hatch, outline and number, in that order, so that
// the outline stays visible over the fills. Element numbers alone do not keep the pass going:
// without one of the four options tested first, or the ViewElementInfo mode, it returns at once.
void DrawElements(Pass& p) {
    const bool outlines = p.On(ViewOption::Elements), fills = p.On(ViewOption::MaterialColours);
    const bool infinite = p.On(ViewOption::InfiniteSymbols), cover = p.On(ViewOption::CoverDetail);
    const bool numbers = p.On(ViewOption::ElementNumbers);
    if (!outlines && !fills && !infinite && !cover &&
        CurrentInteractionMode() != InteractionMode::ViewElementInfo)
        return;
    if (!p.monochrome) p.dc.SetTextColour(DrawingColourTable[kColourBlue]);
    const pellora::ColourRef hatch = p.monochrome ? DrawingColourTable[kColourBlack] : kHatchSilver;
    // The text is aligned by its bottom, so lowering it by half the font height centres it on the
    // centroid.
    const int numberDrop = std::abs(p.dc.CurrentFont().height) / 2;
    const int step = p.Step(ViewOption::ElementNumberStep);
    std::vector<PagePoint> outline;
    for (std::size_t k = 0; k < p.m.elements.Count(); ++k) {
        const DefineElement& e = p.m.elements[k];
        if (e.number == 0) continue;
        const int n = CornerCount(p, e);
        // The count is 0 when a corner names a node that does not exist, so below this test the
        // first n corners can be used as indices without another check.
        if (n < 3) continue;
        bool visible = false;
        int left = 0, right = 0, low = 0, high = 0;
        for (int c = 0; c < n; ++c) {
            const std::size_t index = static_cast<std::size_t>(e.nodes[c]) - 1;
            const PagePoint at = Pass::At(p.m.nodes[index]);
            visible = visible || NodeFlags()[index] != 0;
            left = c == 0 ? at.x : std::min(left, at.x);
            right = c == 0 ? at.x : std::max(right, at.x);
            low = c == 0 ? at.y : std::min(low, at.y);
            high = c == 0 ? at.y : std::max(high, at.y);
        }
        // A large element can cover the view with all its corners outside it. No corner is flagged
        // then, and the bounding box decides.
        if (!visible && !p.Meets(left, low, right, high)) continue;
        outline.clear();
        for (int c = 0; c < n; ++c) {
            outline.push_back(Pass::At(*p.Node(e.nodes[c])));
            // Slot 4 + c holds the node on the side that starts at corner c. Adding it right after
            // that corner keeps the points in order round the element; without one the side runs
            // straight to the next corner.
            if (const DefineNode* mid = p.Node(e.nodes[4 + c])) outline.push_back(Pass::At(*mid));
        }
        // Polyline does not close a shape by itself, so the first point is repeated.
        outline.push_back(outline.front());
        if (fills && e.material != 0) {
            // A material number without a material of its own is filled like one without conductivity.
            const MaterialRecord* material =
                e.material <= p.m.materials.Count() ? &p.m.materials[e.material - 1u] : nullptr;
            const bool own =
                material != nullptr && material->number != 0 && material->conductivityFunction != 0;
            p.dc.SelectPen(kNullPen);
            p.dc.SelectBrush(own ? SolidBrush(material->colour) : DrawingBrushes[kColourLightGrey]);
            p.dc.Polygon(outline);
        }
        const bool xInfinite = e.xInfinity != InfinityDirection::None;
        const bool yInfinite = e.yInfinity != InfinityDirection::None;
        if (infinite && (xInfinite || yInfinite)) {
            const HatchStyle style = xInfinite && yInfinite
                                         ? HatchStyle::Cross
                                         : (xInfinite ? HatchStyle::Horizontal : HatchStyle::Vertical);
            p.dc.SelectPen(kNullPen);
            p.dc.SelectBrush(Brush{BrushStyle::Hatched, hatch, style});
            p.dc.Polygon(outline);
        }
        // An element with a nonzero reserved value shows its outline only with cover detail on;
        // its fill and hatch do not depend on that.
        if (outlines && (e.reserved == 0 || cover)) {
            p.dc.SelectPen(DrawingPens[kPenBlack]);
            p.dc.Polyline(outline);
        }
        // The label is the 1-based row, not the stored number. With a step of 5, rows 5, 10 and 15
        // are labelled.
        const auto number = static_cast<std::int32_t>(k + 1);
        if (numbers && number % step == 0) {
            float cx = 0.0f, cy = 0.0f;
            ElementCentroid(number, cx, cy);
            const PagePoint c = WorldToPage(cx, cy, p.viewFlag);
            p.dc.TextOut(c.x, c.y - numberDrop, std::to_string(number));
        }
    }
    // Black must be set again because DrawNodes writes its numbers without choosing a text colour.
    if (!p.monochrome) p.dc.SetTextColour(DrawingColourTable[kColourBlack]);
    p.dc.SelectBrush(DrawingBrushes[kColourBlack]);
    p.dc.SelectPen(DrawingPens[kPenBlack]);
}

bool IsInfiniteSide(const Pass& p, const DefineEdge& edge, std::int32_t element) {
    return IsInfiniteElementSide(p.m, edge, element);
}

// An element number outside the table, including 0 for no element, gives material 0, so DrawEdges
// can pass both sides of an edge unchecked.
std::uint8_t MaterialOf(const Pass& p, std::int32_t element) {
    if (element <= 0 || static_cast<std::size_t>(element) > p.m.elements.Count()) return 0;
    return p.m.elements[static_cast<std::size_t>(element) - 1].material;
}

// Draws up to two strokes per edge: a black material boundary first, then a condition or infinite
// side over it. For the solid stroke, climate magenta goes before flux, and water flux in dark
// green before gas flux in cyan.
void DrawEdges(Pass& p) {
    const bool conditions = p.On(ViewOption::BoundaryConditions),
               infinite = p.On(ViewOption::InfiniteSymbols);
    const bool materials = p.On(ViewOption::MaterialBoundaries);
    if (!conditions && !infinite && !materials) return;
    p.dc.SetBackgroundMode(BackgroundMode::Opaque);
    for (const DefineEdge& edge : p.m.edges) {
        const DefineNode* a = p.Node(edge.node1);
        const DefineNode* b = p.Node(edge.node2);
        if (a == nullptr || b == nullptr) continue;
        const PagePoint pa = Pass::At(*a), pb = Pass::At(*b);
        if (!p.SegmentMeets(pa, pb)) continue;
        const bool boundary = conditions && (edge.hasWaterFlux != 0 || edge.hasGasFlux != 0);
        // Both end nodes need a climate data set; a single one does not make the edge a climate
        // side.
        const bool climate = a->climateDataSet != 0 && b->climateDataSet != 0;
        // An edge with no second element lies on the outside of the mesh and counts as a material
        // boundary whatever its material. Any other edge counts only when the materials on its two
        // sides differ.
        const bool materialBoundary =
            materials && (edge.element2 == 0 || MaterialOf(p, edge.element1) != MaterialOf(p, edge.element2));
        const bool far =
            infinite && (IsInfiniteSide(p, edge, edge.element1) || IsInfiniteSide(p, edge, edge.element2));
        if (materialBoundary) {
            p.dc.SelectPen(p.Thick(kColourBlack));
            p.dc.MoveTo(pa.x, pa.y);
            p.dc.LineTo(pb.x, pb.y);
        }
        if (!boundary && !climate && !far) continue;
        const bool magenta = climate && conditions;
        // The dashed band stands in for the solid line, so the edge is finished after it. Here a
        // flux edge is dark green whichever flux it carries.
        if (far) {
            p.dc.SelectPen(p.Dashed(magenta ? kColourMagenta : (boundary ? kColourDarkGreen : kColourBlack)));
            DrawThickLine(p.dc, p.measuring, pa.x, pa.y, pb.x, pb.y, p.sizes.bandPixels);
            continue;
        }
        if (magenta)
            p.dc.SelectPen(p.Thick(kColourMagenta));
        else if (boundary)
            p.dc.SelectPen(p.Thick(edge.hasWaterFlux != 0 ? kColourDarkGreen : kColourCyan));
        else
            continue;  // a climate side while boundary conditions are hidden
        p.dc.MoveTo(pa.x, pa.y);
        p.dc.LineTo(pb.x, pb.y);
    }
    // The layers that follow get the context back with a transparent background and the stock
    // black pen and brush.
    p.dc.SetBackgroundMode(BackgroundMode::Transparent);
    p.dc.SelectBrush(DrawingBrushes[kColourBlack]);
    p.dc.SelectPen(DrawingPens[kPenBlack]);
}

// The corners a mesh tool has picked and the ground-surface sides of the Cover Layers tool, in red.
void DrawToolOutlines(Pass& p) {
    const ModelDrawingOverlays& tools = TheModelDrawingOverlays();
    // Turns the pixel width into page units: at 0.5 pixels per unit it is 8 units, and at 10 it
    // rounds to 0 and is raised to 1.
    const int wide = std::max(1, static_cast<int>(std::lround(kToolOutlinePixels / p.dc.PixelsPerUnitX())));
    const Pen widePen{PenStyle::Solid, wide, DrawingColourTable[kColourRed]};
    const std::vector<std::int32_t>& corners = tools.pickedCornerNodes;
    // While DrawMultipleElements is running the picked corners form an open chain; in other modes
    // the last corner is joined back to the first.
    const bool open = CurrentInteractionMode() == InteractionMode::DrawMultipleElements;
    for (std::size_t i = 0; i < corners.size() && corners[i] > 0; ++i) {
        // The list ends at its first entry that is not positive. Corners 5, 9, 12, 0 give the
        // sides 5-9 and 9-12 and, when closed, 12-5.
        const bool last = i + 1 >= corners.size() || corners[i + 1] <= 0;
        if (last && open) break;
        const std::int32_t next = last ? corners.front() : corners[i + 1];
        const DefineNode* a = p.Node(corners[i]);
        const DefineNode* b = p.Node(next);
        if (a == nullptr || b == nullptr) continue;
        // The highlighted side is counted from 1, so a value of 0 highlights none.
        p.dc.SelectPen(static_cast<int>(i) + 1 == tools.highlightedRegionSide ? widePen
                                                                              : DrawingPens[kPenRed]);
        p.dc.MoveTo(a->pagePosition[0], a->pagePosition[1]);
        p.dc.LineTo(b->pagePosition[0], b->pagePosition[1]);
    }
    if (tools.coverSurfacePickCount >= 2) {
        p.dc.SelectPen(widePen);
        for (std::size_t row : tools.coverSurfaceEdges) {
            // The tool keeps row numbers, which may lie beyond the current edge table; such rows
            // are passed over.
            if (row >= p.m.edges.Count()) continue;
            const DefineNode* a = p.Node(p.m.edges[row].node1);
            const DefineNode* b = p.Node(p.m.edges[row].node2);
            if (a == nullptr || b == nullptr) continue;
            const PagePoint pa = WorldToPage(a->x, a->y, p.viewFlag),
                            pb = WorldToPage(b->x, b->y, p.viewFlag);
            p.dc.MoveTo(pa.x, pa.y);
            p.dc.LineTo(pb.x, pb.y);
        }
    }
    p.dc.SelectPen(DrawingPens[kPenBlack]);
}

enum class Triangle { Up, Down };

// Up has its point at the larger page y and Down at the smaller, as page y grows upwards. The
// symbol sizes are half-extents, so a size of 7 gives a triangle 14 units wide and high around c.
void DrawTriangle(Pass& p, PagePoint c, Triangle t, const Pen& pen, const Brush& brush) {
    const int sx = p.sizes.symbolX, sy = p.sizes.symbolY;
    p.dc.SelectPen(pen);
    p.dc.SelectBrush(brush);
    if (t == Triangle::Up)
        p.dc.Polygon({{c.x - sx, c.y - sy}, {c.x, c.y + sy}, {c.x + sx, c.y - sy}});
    else
        p.dc.Polygon({{c.x, c.y - sy}, {c.x - sx, c.y + sy}, {c.x + sx, c.y + sy}});
}

// A nonzero grow enlarges each half-axis by a rounded quarter: 8 becomes 10.
void DrawCircle(Pass& p, PagePoint c, int grow, const Pen& pen, const Brush& brush) {
    const int sx = p.sizes.symbolX + (grow != 0 ? DivideRounded(p.sizes.symbolX, 4) : 0);
    const int sy = p.sizes.symbolY + (grow != 0 ? DivideRounded(p.sizes.symbolY, 4) : 0);
    p.dc.SelectPen(pen);
    p.dc.SelectBrush(brush);
    p.dc.Ellipse(PageRect{c.x - sx, c.y - sy, c.x + sx, c.y + sy});
}

// Marks an initial temperature with a red square and an initial gas condition with a blue diagonal
// cross. Both reach past the symbol size, so they still show around a boundary symbol drawn over
// them. The cross comes second because the white fill of the square would hide it.
void DrawInitialConditions(Pass& p, const DefineNode& node, PagePoint c) {
    const int sx = p.sizes.symbolX + kInitialConditionMargin, sy = p.sizes.symbolY + kInitialConditionMargin;
    if (node.initialType == InitialConditionType::Temperature) {
        p.dc.SelectPen(Pen{PenStyle::Solid, 1, p.Colour(kColourRed)});
        p.dc.SelectBrush(DrawingBrushes[kColourWhite]);
        p.dc.Rectangle(PageRect{c.x - sx, c.y - sy, c.x + sx, c.y + sy});
    }
    if (node.gasInitialType != 0) {
        p.dc.SelectPen(Pen{PenStyle::Solid, 1, p.Colour(kColourBlue)});
        p.dc.MoveTo(c.x - sx, c.y - sy);
        p.dc.LineTo(c.x + sx, c.y + sy);
        p.dc.MoveTo(c.x - sx, c.y + sy);
        p.dc.LineTo(c.x + sx, c.y - sy);
    }
}

// Chooses between a symbol and the plain node square in DrawNodes. A new kind of condition has to
// be added both here and in DrawBoundaryConditions, or its node keeps the plain square.
bool HasBoundaryCondition(const DefineNode& node) {
    return node.hydraulicType != HydraulicBoundaryType::None ||
           node.thermalType != ThermalBoundaryType::None || node.climateDataSet != 0 ||
           node.gasType != GasBoundaryType::None;
}

// Stacks the symbols of one node on the same centre: hydraulic, then thermal, then gas, each
// covering what came before. Shape tells the kinds apart as well as colour, which matters on a
// monochrome device, where pens and solid fills all become black.
void DrawBoundaryConditions(Pass& p, const DefineNode& node, PagePoint c) {
    const Pen black = DrawingPens[kPenBlack];
    const Brush white = DrawingBrushes[kColourWhite], blackFill = DrawingBrushes[kColourBlack];
    auto pen = [&](int slot) {
        return p.monochrome ? black : Pen{PenStyle::Solid, 1, DrawingColourTable[slot]};
    };
    auto fill = [&](int slot) { return p.monochrome ? blackFill : DrawingBrushes[slot]; };
    // A climate data set takes over the node: its triangle is drawn and the other conditions are
    // left out.
    if (node.climateDataSet != 0) {
        DrawTriangle(p, c, Triangle::Up, pen(kColourMagenta),
                     p.monochrome ? white : DrawingBrushes[kColourMagenta]);
        return;
    }
    if (node.hydraulicType != HydraulicBoundaryType::None) {
        const bool head = IsHeadType(node.hydraulicType);
        const int slot =
            head ? kColourRed
                 : (node.hydraulicType == HydraulicBoundaryType::TotalFlux ? kColourBlue : kColourDarkGreen);
        // A nonzero review value empties the symbol: white inside, with the outline still drawn.
        const Brush brush = node.review != 0 ? white : fill(slot);
        if (head) {
            // A head that carries a concentration in a density-dependent run: a larger circle, thin black
            // outline.
            const bool dense =
                p.m.analysis.analysisType == kDensityDependentAnalysis && node.concentration != 0.0f;
            DrawCircle(
                p, c, dense ? 1 : 0,
                dense ? Pen{PenStyle::Solid, p.sizes.thin, DrawingColourTable[kColourBlack]} : pen(slot),
                brush);
        } else {
            DrawTriangle(p, c, Triangle::Up, pen(slot), brush);
        }
    }
    if (node.thermalType != ThermalBoundaryType::None)
        DrawTriangle(p, c, Triangle::Down, pen(kColourMagenta), white);
    // A gas concentration is a circle; the other gas types share the downward triangle, which
    // covers a thermal one of the same size.
    if (node.gasType == GasBoundaryType::Concentration)
        DrawCircle(p, c, 0, pen(kColourCyan), fill(kColourCyan));
    else if (node.gasType != GasBoundaryType::None)
        DrawTriangle(p, c, Triangle::Down, pen(kColourCyan), fill(kColourCyan));
}

// Draws, for each flagged node, the initial-condition marks, then either its boundary symbol or a
// small black square, and last its number. It relies on PlaceNodes for both positions and flags,
// and on DrawModel for the font.
void DrawNodes(Pass& p) {
    p.dc.SetBackgroundMode(BackgroundMode::Opaque);
    p.dc.SetTextAlign(pellora::kTextAlignLeft | pellora::kTextAlignBottom);
    const bool initial = p.On(ViewOption::InitialConditions),
               conditions = p.On(ViewOption::BoundaryConditions);
    const bool numbers = p.On(ViewOption::NodeNumbers);
    const int step = p.Step(ViewOption::NodeNumberStep);
    const int hx = p.sizes.halfX, hy = p.sizes.halfY;
    for (std::size_t i = 0; i < p.m.nodes.Count(); ++i) {
        const DefineNode& node = p.m.nodes[i];
        if (node.number == 0 || NodeFlags()[i] == 0) continue;
        const PagePoint c = Pass::At(node);
        const bool passes = NodePassesCategoryFilter(node.coverLayer);
        if (initial && passes) DrawInitialConditions(p, node, c);
        const bool symbol = conditions && passes && HasBoundaryCondition(node);
        if (symbol) DrawBoundaryConditions(p, node, c);
        // The square is for nodes that got no symbol, including those whose conditions are hidden
        // by the view option. The number below does not depend on the category filter, so a
        // filtered node can still show it.
        if (!symbol && passes) {
            p.dc.SelectPen(DrawingPens[kPenBlack]);
            p.dc.SelectBrush(DrawingBrushes[kColourBlack]);
            p.dc.Rectangle(PageRect{c.x - hx, c.y - hy, c.x + hx, c.y + hy});
        }
        if (numbers && node.number % step == 0) {
            // Transparent for the text alone, so that its background box does not blot out the
            // mesh lines beneath.
            p.dc.SetBackgroundMode(BackgroundMode::Transparent);
            p.dc.TextOut(c.x + hx, c.y + hy, std::to_string(i + 1));
            p.dc.SetBackgroundMode(BackgroundMode::Opaque);
        }
    }
    p.dc.SelectPen(DrawingPens[kPenBlack]);
    p.dc.SelectBrush(DrawingBrushes[kColourBlack]);
    p.dc.SetBackgroundMode(BackgroundMode::Transparent);
}

// The segments a line holds: its count, within its block (none without one).
template <typename Segment>
std::size_t SegmentCount(std::int32_t count, const RecordBlock<Segment>& block) {
    if (!block) return 0;
    // The count is raised to zero before the cast, since a negative one would turn into a huge
    // unsigned value. A count of 10 in a block with room for 8 gives 8.
    return std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), block.capacity);
}

template <typename Segment>
PagePoint SegmentEnd(const Pass& p, const Segment& s, int end) {
    // Any value of end other than 1 means the second point. The points are stored in model units
    // and mapped anew in each pass.
    return end == 1 ? WorldToPage(s.x1, s.y1, p.viewFlag) : WorldToPage(s.x2, s.y2, p.viewFlag);
}

// Draws every segment of a section as a dashed line with an arrow head of its own. The pen changes
// twice per segment, because the head is outlined solid and the next line must be dashed again.
void DrawFluxSections(Pass& p) {
    p.dc.SetBackgroundMode(BackgroundMode::Opaque);
    const Pen dashed = DrawingPens[p.monochrome ? kPenDashedBlack : kPenDashedBlue];
    const Pen solid = DrawingPens[p.monochrome ? kPenBlack : kPenBlue];
    p.dc.SelectBrush(DrawingBrushes[p.monochrome ? kColourBlack : kColourBlue]);
    for (const FluxSection& section : p.m.fluxSections) {
        if (section.number == 0) continue;
        const std::size_t count = SegmentCount(section.segmentCount, section.segments);
        for (std::size_t s = 0; s < count; ++s) {
            const PagePoint a = SegmentEnd(p, section.segments[s], 1),
                            b = SegmentEnd(p, section.segments[s], 2);
            if (!p.SegmentMeets(a, b)) continue;
            p.dc.SelectPen(dashed);
            p.dc.MoveTo(a.x, a.y);
            p.dc.LineTo(b.x, b.y);
            p.dc.SelectPen(solid);
            DrawArrowHead(p.dc, a.x, a.y, b.x, b.y);
        }
    }
}

// Goes through its segments like the flux sections, but draws each as a dashed band whose width is
// given in pixels of the measuring context, and without arrow heads.
void DrawWaterTable(Pass& p) {
    p.dc.SetBackgroundMode(BackgroundMode::Opaque);
    p.dc.SelectPen(DrawingPens[p.monochrome ? kPenDashedBlack : kPenDashedBlue]);
    p.dc.SelectBrush(DrawingBrushes[p.monochrome ? kColourBlack : kColourBlue]);
    for (const WaterTableLine& line : p.m.waterTableLines) {
        if (line.number == 0) continue;
        const std::size_t count = SegmentCount(line.segmentCount, line.segments);
        for (std::size_t s = 0; s < count; ++s) {
            const PagePoint a = SegmentEnd(p, line.segments[s], 1), b = SegmentEnd(p, line.segments[s], 2);
            if (!p.SegmentMeets(a, b)) continue;
            DrawThickLine(p.dc, p.measuring, a.x, a.y, b.x, b.y, p.sizes.bandPixels);
        }
    }
}

void DrawAxes(Pass& p) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Two opposite corners give the model-unit range of the clip rectangle. Page and model axes
    // need not run the same way, so the results are sorted into minimum and maximum.
    PageToWorld(p.clip.left, p.clip.top, x1, y1, p.viewFlag);
    PageToWorld(p.clip.right, p.clip.bottom, x2, y2, p.viewFlag);
    const SegmentBox box{static_cast<float>(std::min(x1, x2)), static_cast<float>(std::max(x1, x2)),
                         static_cast<float>(std::min(y1, y2)), static_cast<float>(std::max(y1, y2))};
    // The horizontal and vertical symbol sizes can differ on a device with unequal scales, so
    // their mean is passed: 6 and 8 give 7.
    DrawSegments(p.dc, kPageAxesOwnerKey, box, (p.sizes.symbolX + p.sizes.symbolY) / 2, p.monochrome ? 1 : 4,
                 p.viewFlag);
}

PictureDrawPass PicturePass(const Pass& p) {
    PictureDrawPass pass;
    // A pointer into the shared page settings, not a copy, so the mapping must not be replaced
    // while the pictures are being drawn.
    pass.mapping = &ThePageSettings().mapping;
    pass.scroll = p.viewFlag;
    pass.update = p.clip;
    pass.contourPictures = p.On(ViewOption::ContourSketchObjects);
    return pass;
}

// Selection frames follow the front pictures so that these cannot hide them. The pen, background
// mode and alignment are then set afresh, and the reference points go on top.
void DrawPicturesOnTop(Pass& p) {
    const PictureDrawPass pass = PicturePass(p);
    DrawPicturesInFront(p.dc, TheSketchObjects(), pass);
    DrawPictureSelectionFrames(p.dc, TheSketchObjects(), pass, DrawingColourTable[kColourRed]);
    p.dc.SelectPen(DrawingPens[kPenBlack]);
    p.dc.SetBackgroundMode(BackgroundMode::Transparent);
    p.dc.SetTextAlign(pellora::kTextAlignLeft | pellora::kTextAlignBottom);
    DrawPictureReferencePoints(p.dc, ThePictureReferencePoints(), pass);
}

// Swaps reversed sides, so left 100 and right 20 become 20 and 100. Pass::Meets and the node flags
// depend on this order.
PageRect Normalised(const PageRect& r) {
    return PageRect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom)};
}

}  // namespace

// The shared place where mesh and cover tools leave what should be shown over the model; DrawModel
// reads it at the next pass and does not clear it.
ModelDrawingOverlays& TheModelDrawingOverlays() {
    static ModelDrawingOverlays overlays;
    return overlays;
}

// The flags of the latest pass, by node row from 0, and empty before the first one. The reference
// stays valid, but the next DrawModel with an allocated model rewrites its contents, also when it
// draws into a metafile.
const std::vector<std::uint8_t>& DrawnNodeFlags() {
    return NodeFlags();
}

// Both the edge-independent node symbols and outside callers ask here, so the circle for a head
// and the triangle for the other hydraulic types follow one list.
bool IsHeadBoundaryType(HydraulicBoundaryType type) {
    return type == HydraulicBoundaryType::Head || type == HydraulicBoundaryType::HeadNoOutflow ||
           type == HydraulicBoundaryType::HeadVolume || type == HydraulicBoundaryType::HeadVolumeNoOutflow ||
           type == HydraulicBoundaryType::PressureHead;
}

// Counts corners up to the first zero, so 4, 7, 9, 0 gives 3. A corner that is negative, beyond
// the table or an unused row makes the result 0 rather than a partial count, so callers can reject
// the element with one test.
int ElementCornerCount(const DefineModelStore& m, const DefineElement& e) {
    int n = 0;
    while (n < 4 && e.nodes[n] != 0) {
        const std::int32_t number = e.nodes[n];
        if (number <= 0 || static_cast<std::size_t>(number) > m.nodes.Count() ||
            m.nodes[static_cast<std::size_t>(number) - 1].number == 0)
            return 0;
        ++n;
    }
    return n;
}

// An element that is infinite in either direction has its infinite side between corners 4 and 1;
// one infinite in both also has the side between corners 1 and 2. False for an element number
// outside the table.
bool IsInfiniteElementSide(const DefineModelStore& m, const DefineEdge& edge, std::int32_t element) {
    if (element <= 0 || static_cast<std::size_t>(element) > m.elements.Count()) return false;
    const DefineElement& e = m.elements[static_cast<std::size_t>(element) - 1];
    const bool x = e.xInfinity != InfinityDirection::None, y = e.yInfinity != InfinityDirection::None;
    if (!x && !y) return false;
    // Compares the node pairs regardless of direction, because an edge may be stored the opposite
    // way round from the element's corners.
    auto joins = [&](std::int32_t a, std::int32_t b) {
        return std::min(a, b) == std::min(edge.node1, edge.node2) &&
               std::max(a, b) == std::max(edge.node1, edge.node2);
    };
    return joins(e.nodes[3], e.nodes[0]) || (x && y && joins(e.nodes[0], e.nodes[1]));
}

// Derives the symbol, half, thick, thin and band sizes for one pass. On a window, page lengths go
// to whole pixels, are raised to their minimum there and come back as page units; a metafile works
// in page units directly. At zoom 1 a metafile gets symbol 7, half 3 and thick 5.
ModelDrawingSizes ComputeModelDrawingSizes(pellora::DeviceContext& dc, pellora::DeviceContext& measuring,
                                           float zoom, bool metafile) {
    ModelDrawingSizes s;
    const int symbol = std::clamp(static_cast<int>(kSymbolPerZoom * zoom), kSmallestSymbol, kLargestSymbol);
    if (metafile) {
        s.symbolX = s.symbolY = symbol;
        s.halfX = s.halfY = std::max(symbol / 2, kMetafileSmallestHalf);
        s.thick = std::max(symbol * 3 / 4, kMetafileSmallestThick);
    } else {
        // With the window origin at zero a converted point is a plain length; a scrolled origin
        // would add its offset to each size. The old origin is put back at the end of this branch.
        const PagePoint origin = dc.SetWindowOrigin(PagePoint{0, 0});
        const DevicePoint pixels = ToPixels(dc, symbol, symbol);
        const int sx = std::max(pixels.x, kSmallestSymbolPixels),
                  sy = std::max(pixels.y, kSmallestSymbolPixels);
        const PagePoint units = ToUnits(dc, sx, sy);
        const PagePoint half =
            ToUnits(dc, std::max(sx / 2, kSmallestHalfPixels), std::max(sy / 2, kSmallestHalfPixels));
        s.symbolX = units.x;
        s.symbolY = units.y;
        s.halfX = half.x;
        s.halfY = half.y;
        // Three quarters of the symbol width, but at least two pixels, so thick lines stay
        // distinct from ordinary one-pixel ones.
        const int thickPixels = std::max(ToPixels(dc, s.symbolX * 3 / 4, 0).x, kSmallestThickPixels);
        s.thick = ToUnits(dc, thickPixels, 0).x;
        dc.SetWindowOrigin(origin);
    }
    s.thin = s.symbolX * 4 / 15;
    // Subtracting two mapped points cancels the origin of the measuring context, so it need not be
    // reset here. The band is at least one pixel wide.
    const int y0 = measuring.LogicalToDevice(PagePoint{0, 0}).y;
    const int y1 = measuring.LogicalToDevice(PagePoint{0, s.symbolY * 3 / 4}).y;
    s.bandPixels = std::max(std::abs(y1 - y0), 1);
    return s;
}

// Marks the pole of the infinite elements, with a radius that follows the zoom and is kept to at
// least one pixel. Without a pole nothing is drawn.
void DrawInfiniteElementSymbols(pellora::DeviceContext& dc, pellora::DeviceContext& measuring, int viewFlag) {
    const InfiniteElementPole& pole = Model().pole;
    if (pole.poleCount <= 0) return;
    const int radius = PoleMarkRadius(ThePageSettings().mapping.zoom);
    const int pixels = std::max(ToPixels(measuring, radius, 0).x, 1);
    DrawPoleMark(dc, WorldToPage(pole.x, pole.y, viewFlag), ToUnits(measuring, pixels, 0).x);
}

// Runs one complete drawing pass. The sequence matters twice over: sizes must exist before
// PlaceNodes widens its visibility test by them, and PlaceNodes must finish before any layer reads
// a node position. Drawing does change the model store, since the page positions are kept in the
// nodes.
void DrawModel(pellora::DeviceContext& dc, const PageRect& clip, int viewFlag) {
    DefineModelStore& m = Model();
    if (m.allocated == 0) return;
    const PageSettings& page = ThePageSettings();
    const bool metafile = TheDrawingState().toMetafile != 0;
    // A metafile measures in a context of the view and counts as a colour device.
    std::unique_ptr<pellora::DeviceContext> viewContext = metafile ? ViewMeasuringContext() : nullptr;
    // Falls back to the target itself when no view context could be had.
    pellora::DeviceContext& measuring = viewContext ? *viewContext : dc;
    const bool clipped = dc.HasClipBox();
    // Read before the metafile clip is set, so that the caller's own clip box, or the lack of one,
    // can be restored at the end.
    const PageRect clipBefore = dc.ClipBox();
    if (metafile) dc.SetClipBox(clip);
    // The sizes start empty because they are computed just below. The clip is normalised here once
    // for all layers.
    Pass p{dc, measuring, Normalised(clip), viewFlag, !metafile && dc.IsMonochrome(), {}, m, page.view};
    p.sizes = ComputeModelDrawingSizes(dc, measuring, page.mapping.zoom, metafile);

    const LogFont nodeFont = PageFontAt(page.font.nodeNumberSize);
    const LogFont elementFont = PageFontAt(page.font.elementNumberSize);
    const LogFont measuringBefore = measuring.SelectFont(nodeFont);
    const LogFont fontBefore = dc.SelectFont(elementFont);
    dc.SetBackgroundColour(DrawingColourTable[kColourWhite]);
    dc.SelectBrush(DrawingBrushes[kColourBlack]);
    dc.SelectPen(DrawingPens[kPenBlack]);
    PlaceNodes(p);

    if (p.On(ViewOption::Pictures)) DrawPicturesBehind(dc, TheSketchObjects(), PicturePass(p));
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SelectPen(DrawingPens[kPenBlack]);
    dc.SelectBrush(kHollowBrush);
    // Centred, bottom-aligned text is what DrawElements expects for its numbers; DrawNodes later
    // switches to left alignment itself.
    dc.SetTextAlign(pellora::kTextAlignCentre | pellora::kTextAlignBottom);
    DrawElements(p);
    DrawEdges(p);
    DrawToolOutlines(p);
    // The element numbers are done by now, so the node font can take over for the node numbers.
    dc.SelectFont(nodeFont);
    DrawNodes(p);
    // From here on the layers lie over the mesh and its symbols; each is left out when its view
    // option is off.
    if (p.On(ViewOption::SketchObjects)) DrawSketchObjects(dc, p.clip, viewFlag, p.sizes.thick);
    if (p.On(ViewOption::FluxSections)) DrawFluxSections(p);
    if (p.On(ViewOption::InitialWaterTable)) DrawWaterTable(p);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    if (p.On(ViewOption::Axes)) DrawAxes(p);
    if (p.On(ViewOption::InfiniteSymbols)) DrawInfiniteElementSymbols(dc, measuring, viewFlag);
    if (p.On(ViewOption::Pictures)) DrawPicturesOnTop(p);
    const ModelDrawingOverlays& tools = TheModelDrawingOverlays();
    // Selection and information marks belong to view flag 1 only. The selection callback may be
    // empty, so it is tested before the call.
    if (viewFlag == 1 && tools.drawSelectionMarks) tools.drawSelectionMarks(dc, p.sizes.symbolX);
    if (viewFlag == 1) DrawInformationMarks(dc, p.sizes.symbolX);

    measuring.SelectFont(measuringBefore);
    dc.SelectFont(fontBefore);
    // Only the metafile path changed the clip box, so only it has to undo that. A context that had
    // none gets it cleared rather than set to a stale rectangle.
    if (metafile) {
        if (clipped)
            dc.SetClipBox(clipBefore);
        else
            dc.ClearClipBox();
    }
}
