/*
 * Draws the results picture on a device context, for the screen, paper or a metafile, and computes
 * the contours and step isolines that go into it. DrawResults gathers the contexts, clip, sizes
 * and model in a Drawing and runs the passes from back to front. PlaceNodes has to come first,
 * because it stores the page position and the on-page flag in the model's nodes, which the
 * element, edge and node passes then read. ContourQuantity and BuildStepIsolines change the same
 * shared model: the first sets the quantity, its range and the contours, the second loads the
 * steps one after another to get an isoline for each.
 */
#include "presentation/ResultsPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "drawing/DrawingState.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/PictureDrawing.h"
#include "drawing/PictureReferencePoints.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SketchDrawing.h"
#include "drawing/TextMeasure.h"
#include "framework/MessageBox.h"
#include "framework/Rounding.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "presentation/ContourComputation.h"
#include "presentation/ContourDrawing.h"
#include "presentation/ContourRange.h"
#include "presentation/FlowPaths.h"
#include "presentation/ModifyObjects.h"
#include "presentation/PictureScene.h"
#include "presentation/PresentationMessages.h"
#include "presentation/VelocityVectors.h"
#include "results/ElementGeometry.h"
#include "results/ResultFiles.h"
#include "results/ResultQuantities.h"
#include "results/ResultsModel.h"

namespace {

using pellora::BackgroundMode;
using pellora::LogFont;

constexpr std::int32_t kPressureCode = static_cast<std::int32_t>(ResultParameterCode::Pressure);
constexpr std::int32_t kTemperatureCode = static_cast<std::int32_t>(ResultParameterCode::Temperature);
// The level of the freezing isoline when the unit system is Btu, feet and hours; other systems use
// 0.
constexpr float kFreezingFahrenheit = 32.0f;
constexpr std::int32_t kGroundSurfaceCoverCode = 99;
const pellora::ColourRef kHatchSilver = pellora::PaletteRgb(192, 192, 192);

// The font with its character width set from the measured proportions, so that it keeps them.
LogFont ProportionedFont(pellora::DeviceContext& measuring, LogFont font) {
    // The font is selected with its own width first, so the metrics give the natural ratio of
    // width to height. An average width of 7 at a height of 16 gives a width of 14 for a font
    // height of 32.
    const LogFont before = measuring.SelectFont(font);
    const pellora::TextMetrics metrics = measuring.GetTextMetrics();
    // The context gets its earlier font back, since callers go on using it for other measurements.
    measuring.SelectFont(before);
    // A huge label size gives a height whose product with the width does not fit an int.
    if (metrics.height > 0)
        font.width = static_cast<int>(
            std::min<std::int64_t>(static_cast<std::int64_t>(metrics.averageCharWidth) *
                                       std::abs(static_cast<std::int64_t>(font.height)) / metrics.height,
                                   std::numeric_limits<int>::max()));
    return font;
}

std::string Decimal(long value) {
    return std::to_string(value);
}

// Everything one drawing shares between its passes.
struct Drawing {
    pellora::DeviceContext& dc;
    // The same context as dc, except for a metafile, where it is a context of the view.
    pellora::DeviceContext& measuring;
    PageRect clip;
    // Handed on to the page mapping; the value 1 also allows the marks of the tools in use, which
    // are drawn on the screen only.
    int screen;
    bool monochrome;
    PictureSizes sizes;
    // A reference to the shared model: PlaceNodes and DrawFluxSections write into it through this.
    ResultsModel& m;

    bool On(ContourViewFlag flag) const { return m.view[flag] != 0; }
    pellora::ColourRef Colour(int slot) const {
        // On a monochrome device each slot becomes black, so coloured lines and texts do not
        // depend on how the device would convert them.
        return monochrome ? DrawingColourTable[kColourBlack] : DrawingColourTable[slot];
    }
    PagePoint NodePoint(std::int32_t number) const {
        // Returns what PlaceNodes stored, so it is valid only after that pass and for a number
        // that HasNode accepts.
        const ContourNode& n = m.nodes[static_cast<std::size_t>(number) - 1];
        return PagePoint{n.pageX, n.pageY};
    }
    bool HasNode(std::int32_t number) const {
        // Tests the range before the entry is read, and refuses an unused entry, whose number is
        // 0.
        return number > 0 && static_cast<std::size_t>(number) <= m.nodes.Count() &&
               m.nodes[static_cast<std::size_t>(number) - 1].number != 0;
    }
};

// In 64 bits: a point far off the page sits at the end of the int range, where widening by one overflows.
bool BoxesMeet(std::int64_t left, std::int64_t bottom, std::int64_t right, std::int64_t top,
               const PageRect& clip) {
    // The page's y axis points up, so a clip usually has its top above its bottom in value, but
    // either order is accepted. A clip with top 0 and bottom -1000 gives cb = -1000 and ct = 0.
    // Boxes that only touch count as meeting.
    const int cl = std::min(clip.left, clip.right), cr = std::max(clip.left, clip.right);
    const int cb = std::min(clip.top, clip.bottom), ct = std::max(clip.top, clip.bottom);
    return left <= cr && right >= cl && bottom <= ct && top >= cb;
}

bool SegmentMeetsClip(PagePoint a, PagePoint b, const PageRect& clip) {
    // The box is one unit wider on each side, so a line just beside the clip is still drawn: one
    // at x = 101 meets a clip that ends at 100. This tests the bounding box, so a slanted line may
    // pass without crossing the clip.
    return BoxesMeet(std::int64_t{std::min(a.x, b.x)} - 1, std::int64_t{std::min(a.y, b.y)} - 1,
                     std::int64_t{std::max(a.x, b.x)} + 1, std::int64_t{std::max(a.y, b.y)} + 1, clip);
}

// The integration regions of an element for the element information tool: each filled with its
// material's colour when material colours are shown, then hatched when the tool marked it.
void DrawIntegrationRegions(Drawing& d, std::size_t e, const pellora::Brush& material, bool fills) {
    const ContourElement& element = d.m.elements[e];
    std::vector<std::vector<PagePoint>> regions;
    // A one-point element has a single region, the triangle of its first three corners; if one of
    // them is missing there is no region to draw.
    if (element.pointCount == 1) {
        std::vector<PagePoint> triangle;
        for (int c = 0; c < 3; ++c)
            if (d.HasNode(element.nodes[c])) triangle.push_back(d.NodePoint(element.nodes[c]));
        if (triangle.size() == 3) regions.push_back(triangle);
    } else if (e < d.m.outlines.Count()) {
        const GaussRegionOutline& o = d.m.outlines[e];
        for (const auto& corners : IntegrationRegionCorners(element.pointCount)) {
            // The stored outline holds model coordinates and each region picks its corners out of
            // it by index, so they are mapped to the page here.
            std::vector<PagePoint> region;
            for (int k : corners) region.push_back(WorldToPage(o.x[k], o.y[k], d.screen));
            regions.push_back(region);
        }
    }
    // Without a pen, neighbouring regions show no border lines between them.
    d.dc.SelectPen(kNullPen);
    for (std::size_t r = 0; r < regions.size(); ++r) {
        if (fills) {
            d.dc.SelectBrush(material);
            d.dc.Polygon(regions[r]);
        }
        // Marks match regions by index, and the count is tested before the entry is read. The
        // limit of 9 keeps r within the marks 0 to 8.
        if (e < d.m.regionMarks.Count() && r < 9 && d.m.regionMarks[e].marks[r] != 0) {
            // The hatch goes over the fill, so a marked region keeps its material colour when
            // fills are on.
            d.dc.SelectBrush(Brush{BrushStyle::Hatched, DrawingColourTable[kColourBlack], HatchStyle::BackwardDiagonal});
            d.dc.Polygon(regions[r]);
        }
    }
}

// Every node's page position (on whole device pixels) and whether it is near the area drawn.
void PlaceNodes(Drawing& d) {
    // The text size widens the area in which a node counts as near. The last node's number stands
    // for the size of them all, and with numbers switched off both values stay 0. The measuring
    // context must already hold the node font.
    int numberWidth = 0, numberHeight = 0;
    if (d.On(kShowNodeNumbers) && d.m.nodes.Count() > 0) {
        const pellora::TextSize size = d.measuring.GetTextExtent(Decimal(d.m.nodes[d.m.nodes.Count() - 1].number));
        numberWidth = size.cx;
        numberHeight = size.cy;
    }
    for (ContourNode& node : d.m.nodes) {
        if (node.number == 0) continue;
        PagePoint p = WorldToPage(node.x, node.y, d.screen);
        // Rounding once here gives elements, edges and symbols that share a node the same point,
        // so they meet without gaps of a pixel.
        p = d.dc.DeviceToLogical(d.dc.LogicalToDevice(p));
        node.pageX = p.x;
        node.pageY = p.y;
        // A node just outside the clip still counts when its symbol or number could reach into it.
        node.onPage = NodeNearClip(p, d.clip, d.sizes.symbol, numberWidth, numberHeight) ? 1 : 0;
    }
}

// Paints each element in layers: integration regions or fill, infinite-element hatch, outline,
// then number. Needs the node positions from PlaceNodes, and the element font selected in dc.
void DrawElements(Drawing& d) {
    const bool fills = d.On(kShowMaterialColours);
    const bool outlines = d.On(kShowElements), infinite = d.On(kShowInfiniteSymbols), cover = d.On(kShowCoverDetail);
    const bool elementInfo = ThePictureTools().elementInfo;
    // Element numbers are not among these tests, so with only numbers switched on nothing is
    // drawn.
    if (!outlines && !fills && !infinite && !cover && !elementInfo) return;
    d.dc.SetBackgroundMode(BackgroundMode::Transparent);
    d.dc.SetTextAlign(pellora::kTextAlignCentre | pellora::kTextAlignBottom);
    d.dc.SetTextColour(d.Colour(kColourBlue));
    const pellora::ColourRef hatch = d.monochrome ? DrawingColourTable[kColourBlack] : kHatchSilver;
    // A font height can be negative, which asks for a character height, so the size is taken
    // without its sign.
    const int numberHeight = std::abs(d.dc.CurrentFont().height);
    std::vector<PagePoint> polygon;
    for (std::size_t e = 0; e < d.m.elements.Count(); ++e) {
        const ContourElement& element = d.m.elements[e];
        if (element.number == 0) continue;
        int corners = 0;
        while (corners < 4 && d.HasNode(element.nodes[corners])) ++corners;
        // A single point gives neither an area nor a line.
        if (corners < 2) continue;
        bool visible = false;
        int left = 0, right = 0, low = 0, high = 0;
        for (int c = 0; c < corners; ++c) {
            const ContourNode& n = d.m.nodes[static_cast<std::size_t>(element.nodes[c]) - 1];
            visible = visible || n.onPage != 0;
            left = c == 0 ? n.pageX : std::min(left, n.pageX);
            right = c == 0 ? n.pageX : std::max(right, n.pageX);
            low = c == 0 ? n.pageY : std::min(low, n.pageY);
            high = c == 0 ? n.pageY : std::max(high, n.pageY);
        }
        // The box test catches a large element, for instance at high zoom, whose corners all lie
        // far off the page while its area covers the clip.
        if (!visible && !BoxesMeet(left, low, right, high, d.clip)) continue;
        const bool inactive = IsElementInactive(static_cast<long>(e)) != 0;
        // An inactive element, or one whose material number is outside the table, keeps this grey.
        pellora::ColourRef colour = DrawingColourTable[kColourLightGrey];
        if (!inactive && element.material > 0 && element.material <= d.m.materials.Count())
            colour = d.m.materials[element.material - 1u].colour;
        if (elementInfo) DrawIntegrationRegions(d, e, SolidBrush(colour), fills);
        // With only the element information tool on, the regions are all there is to draw.
        if (!outlines && !fills && !infinite && !cover) continue;
        // The points follow the boundary, each corner and then the mid-side node after it, so a
        // curved or bent side is drawn through its middle node.
        polygon.clear();
        for (int c = 0; c < corners; ++c) {
            polygon.push_back(d.NodePoint(element.nodes[c]));
            const std::int32_t mid = element.nodes[4 + c];
            if (d.HasNode(mid)) polygon.push_back(d.NodePoint(mid));
        }
        if (fills && !elementInfo) {
            d.dc.SelectPen(kNullPen);
            d.dc.SelectBrush(SolidBrush(colour));
            d.dc.Polygon(polygon);
        }
        if (infinite && (element.xInfinity != 0 || element.yInfinity != 0)) {
            // The hatch tells the direction: infinite in x gives horizontal lines, in y vertical
            // ones, in both a cross.
            const HatchStyle style = element.xInfinity != 0 && element.yInfinity != 0
                                         ? HatchStyle::Cross
                                         : (element.xInfinity != 0 ? HatchStyle::Horizontal : HatchStyle::Vertical);
            d.dc.SelectPen(kNullPen);
            d.dc.SelectBrush(Brush{BrushStyle::Hatched, hatch, style});
            d.dc.Polygon(polygon);
        }
        // A cover-layer element (all of whose corners are cover nodes) is outlined only with cover detail.
        bool coverElement = true;
        for (int c = 0; c < corners; ++c)
            coverElement = coverElement && d.m.nodes[static_cast<std::size_t>(element.nodes[c]) - 1].coverCode != 0;
        if (outlines && (!coverElement || cover)) {
            d.dc.SelectPen(DrawingPens[kPenBlack]);
            // A hollow brush keeps the outline from covering the fill and hatch below it.
            d.dc.SelectBrush(kHollowBrush);
            d.dc.Polygon(polygon);
        }
        if (d.On(kShowElementNumbers)) {
            float cx = 0.0f, cy = 0.0f;
            // This function counts elements from 1, while IsElementInactive above got the index
            // from 0.
            ComputeElementCentre(static_cast<long>(e) + 1, cx, cy);
            const PagePoint c = WorldToPage(cx, cy, d.screen);
            // The text stands on its lower edge, so going down by half its height centres it on
            // the element: with a height of 20 the lower edge lies 10 below the centre.
            d.dc.TextOut(c.x, c.y - numberHeight / 2, Decimal(element.number));
        }
    }
    d.dc.SetTextColour(DrawingColourTable[kColourBlack]);
    d.dc.SelectBrush(DrawingBrushes[kColourBlack]);
    d.dc.SelectPen(DrawingPens[kPenBlack]);
}

// Draws an edge in up to two strokes: the material boundary, then over it the line for its
// boundary condition or infinite side. ClassifyEdge chooses the look from the switches.
void DrawEdges(Drawing& d) {
    EdgeSwitches on;
    on.boundaryConditions = d.On(kShowBoundaryConditions);
    on.infiniteSymbols = d.On(kShowInfiniteSymbols);
    on.materialBoundaries = d.On(kShowMaterialBoundaries);
    if (!on.boundaryConditions && !on.infiniteSymbols && !on.materialBoundaries) return;
    d.dc.SetBackgroundMode(BackgroundMode::Opaque);
    auto thick = [&](int slot) { return Pen{PenStyle::Solid, d.sizes.thick, d.Colour(slot)}; };
    for (const ContourEdge& edge : d.m.edges) {
        // An edge may refer to a node that does not exist; NodePoint does no check, so it has to
        // be done here.
        if (!d.HasNode(edge.node1) || !d.HasNode(edge.node2)) continue;
        const PagePoint a = d.NodePoint(edge.node1), b = d.NodePoint(edge.node2);
        if (!SegmentMeetsClip(a, b, d.clip)) continue;
        const EdgeDrawing look = ClassifyEdge(edge, d.m.elements, d.m.nodes, on);
        if (look.materialBoundary) {
            d.dc.SelectPen(thick(kColourBlack));
            d.dc.MoveTo(a.x, a.y);
            d.dc.LineTo(b.x, b.y);
        }
        // Stays -1 when the edge has no look to draw, which ends the work on it after the material
        // boundary.
        int slot = -1;
        bool far = false;
        switch (look.look) {
        case EdgeLook::None: break;
        case EdgeLook::ThickMagenta: slot = kColourMagenta; break;
        case EdgeLook::ThickDarkGreen: slot = kColourDarkGreen; break;
        case EdgeLook::ThickCyan: slot = kColourCyan; break;
        case EdgeLook::FarSideMagenta: slot = kColourMagenta; far = true; break;
        case EdgeLook::FarSideDarkGreen: slot = kColourDarkGreen; far = true; break;
        case EdgeLook::FarSideBlack: slot = kColourBlack; far = true; break;
        }
        if (slot < 0) continue;
        if (far) {
            // A far-side edge is built up by DrawThickLine from a dashed pen of width 1, and its
            // thickness is given in pixels; the other looks use one wide solid pen in page units.
            d.dc.SelectPen(Pen{PenStyle::Dash, 1, d.Colour(slot)});
            DrawThickLine(d.dc, d.measuring, a.x, a.y, b.x, b.y, d.sizes.thickPixels);
        } else {
            d.dc.SelectPen(thick(slot));
            d.dc.MoveTo(a.x, a.y);
            d.dc.LineTo(b.x, b.y);
        }
    }
    d.dc.SelectPen(DrawingPens[kPenBlack]);
}

void DrawNodeSymbol(Drawing& d, const NodeSymbol& symbol, PagePoint p) {
    // An enlarged symbol is a quarter bigger, 25 instead of 20, so that it shows round one of
    // normal size at the same node.
    const int s = symbol.enlarged ? d.sizes.symbol + DivideRounded(d.sizes.symbol, 4) : d.sizes.symbol;
    d.dc.SelectPen(Pen{PenStyle::Solid, 1, symbol.pen});
    d.dc.SelectBrush(SolidBrush(symbol.fill));
    if (symbol.shape == NodeSymbolShape::Circle) {
        // The top edge is p.y + s because page y grows upwards.
        d.dc.Ellipse(PageRect{p.x - s, p.y + s, p.x + s, p.y - s});
        return;
    }
    PagePoint corners[3];
    SymbolTriangle(symbol.shape, p, s, corners);
    d.dc.Polygon({corners[0], corners[1], corners[2]});
}

void DrawNodes(Drawing& d) {
    d.dc.SetBackgroundMode(BackgroundMode::Opaque);
    d.dc.SetTextAlign(pellora::kTextAlignLeft | pellora::kTextAlignBottom);
    const int h = d.sizes.half;
    for (const ContourNode& node : d.m.nodes) {
        // The flag comes from PlaceNodes, so nodes far from the clip cost nothing here.
        if (node.number == 0 || node.onPage == 0) continue;
        const PagePoint p{node.pageX, node.pageY};
        const bool passes =
            NodePassesFilter(node.coverCode, ThePictureTools().graphNodeFilter, d.On(kShowNodes), d.On(kShowCoverDetail));
        if (passes && d.On(kShowBoundaryConditions) && NodeHasBoundaryCondition(node)) {
            const NodeSymbols symbols = ChooseNodeSymbols(node, d.monochrome, DensityDependentRun());
            // Layers are drawn in order, so a later one lies over the earlier ones.
            for (int k = 0; k < symbols.count; ++k) DrawNodeSymbol(d, symbols.layers[k], p);
        } else if (passes) {
            d.dc.SelectPen(DrawingPens[kPenBlack]);
            d.dc.SelectBrush(DrawingBrushes[kColourBlack]);
            d.dc.Rectangle(PageRect{p.x - h, p.y + h, p.x + h, p.y - h});
        }
        // The number depends only on its own switch: a node that the filter leaves without a
        // symbol is still numbered.
        if (d.On(kShowNodeNumbers)) {
            d.dc.SetBackgroundMode(BackgroundMode::Transparent);
            d.dc.TextOut(p.x + h, p.y + h, Decimal(node.number));
        }
        if (ThePictureTools().nodeSelection && node.graphSelected != 0) {
            const int s = d.sizes.symbol + 2;
            // Inverting makes the frame stand out on light and dark ground alike. The earlier mode
            // is put back, or the next nodes would be inverted too.
            const pellora::RasterOp before = d.dc.SetRasterOp(pellora::RasterOp::Invert);
            d.dc.SelectBrush(kHollowBrush);
            d.dc.Rectangle(PageRect{p.x - s, p.y + s, p.x + s, p.y - s});
            d.dc.SetRasterOp(before);
        }
    }
    d.dc.SelectPen(DrawingPens[kPenBlack]);
    d.dc.SelectBrush(DrawingBrushes[kColourBlack]);
}

// Draws the lines and arrow heads of a section first and its labels after them, so that a label is
// not crossed by a segment of its own section.
void DrawFluxSections(Drawing& d) {
    if (!d.On(kShowFluxSections) || d.m.fluxSections.Count() == 0) return;
    const LogFont font = ProportionedFont(d.measuring, PageFontAt(d.m.fluxLabelSize));
    d.dc.SetTextColour(d.Colour(kColourBlue));
    d.dc.SetBackgroundMode(BackgroundMode::Opaque);
    const Pen dashed = DrawingPens[d.monochrome ? kPenDashedBlack : kPenDashedBlue];
    const Pen solid = DrawingPens[d.monochrome ? kPenBlack : kPenBlue];
    d.dc.SelectBrush(d.monochrome ? DrawingBrushes[kColourBlack] : DrawingBrushes[kColourBlue]);
    // Sections and segment lists are matched by index, so the shorter of the two sets the end.
    const std::size_t sections = std::min(d.m.fluxSections.Count(), d.m.fluxSegments.size());
    for (std::size_t s = 0; s < sections; ++s) {
        if (d.m.fluxSections[s].number == 0) continue;
        for (const ContourFluxSegment& seg : d.m.fluxSegments[s]) {
            const PagePoint a = WorldToPage(static_cast<float>(seg.x1), static_cast<float>(seg.y1), d.screen);
            const PagePoint b = WorldToPage(static_cast<float>(seg.x2), static_cast<float>(seg.y2), d.screen);
            if (!SegmentMeetsClip(a, b, d.clip)) continue;
            d.dc.SelectPen(dashed);
            d.dc.MoveTo(a.x, a.y);
            d.dc.LineTo(b.x, b.y);
            d.dc.SelectPen(solid);
            DrawArrowHead(d.dc, a.x, a.y, b.x, b.y);
        }
        char text[96];
        // The blanks at both ends are part of the measured text and keep the values clear of the
        // edges of its box.
        std::snprintf(text, sizeof text, "  %1.4e / %1.4e  ", d.m.fluxSections[s].totalFlux,
                      d.m.fluxSections[s].cumulativeVolume);
        // The segments are changed here: each label drawn stores its box in its segment.
        for (ContourFluxSegment& seg : d.m.fluxSegments[s]) {
            if (seg.labelFlag == 0) continue;
            const PagePoint a = WorldToPage(static_cast<float>(seg.x1), static_cast<float>(seg.y1), d.screen);
            const PagePoint b = WorldToPage(static_cast<float>(seg.x2), static_cast<float>(seg.y2), d.screen);
            // A label goes with its segment: if the segment is outside the clip the label is not
            // drawn and its stored box stays as it was.
            if (!SegmentMeetsClip(a, b, d.clip)) continue;
            const PagePoint at =
                WorldToPage(static_cast<float>(seg.labelX), static_cast<float>(seg.labelY), d.screen);
            // The width is measured with the font unturned; the placement works out the angle and
            // the corners from it.
            const LogFont measuringBefore = d.measuring.SelectFont(font);
            TextExtent extent;
            MeasureMultilineText(d.measuring, text, extent, 0);
            const int width = extent.cx;
            d.measuring.SelectFont(measuringBefore);
            const FluxLabelPlacement place = PlaceFluxLabel(a, b, at, width, font.height);
            const LogFont measured = d.measuring.SelectFont(font);
            // The direction in which a positive angle turns the text depends on the kind of font,
            // which can only be asked while that font is selected.
            const int sign = HasAbcWidths(d.measuring) ? TheDrawingState().textEscapementSign : 1;
            d.measuring.SelectFont(measured);
            LogFont turned = font;
            // Escapement turns the line of text and orientation the single characters, so both get
            // the same value. An angle of 450 with sign 1 gives -450.
            turned.escapement = turned.orientation = -place.angle * sign;
            const LogFont before = d.dc.SelectFont(turned);
            d.dc.SetTextAlign(pellora::kTextAlignCentre | pellora::kTextAlignTop);
            d.dc.TextOut(place.anchor.x, place.anchor.y, text);
            d.dc.SelectFont(before);
            double x0 = 0, y0 = 0;
            PageToWorld(place.corners[0].x, place.corners[0].y, x0, y0, d.screen);
            // The box starts from the first corner and not from 0, which would stretch it to the
            // origin. The loop then widens it to the upright box round the turned label: corners
            // at x = 2, 5, 4 and 1 give 1 to 5.
            seg.boxX1 = seg.boxX2 = x0;
            seg.boxY1 = seg.boxY2 = y0;
            for (const PagePoint& c : place.corners) {
                double x = 0, y = 0;
                PageToWorld(c.x, c.y, x, y, d.screen);
                seg.boxX1 = std::min(seg.boxX1, x);
                seg.boxY1 = std::min(seg.boxY1, y);
                seg.boxX2 = std::max(seg.boxX2, x);
                seg.boxY2 = std::max(seg.boxY2, y);
            }
        }
    }
    // Leaves the default pen, brush and text colour for the passes that follow.
    d.dc.SetBackgroundMode(BackgroundMode::Transparent);
    d.dc.SelectPen(DrawingPens[kPenBlack]);
    d.dc.SelectBrush(DrawingBrushes[kColourBlack]);
    d.dc.SetTextColour(DrawingColourTable[kColourBlack]);
}

// The pictures' pass over the drawing: the results program's own pictures under ShowPictures, those
// of the definition program's page file only with its sketch objects too.
PictureDrawPass PicturePass(const Drawing& d) {
    PictureDrawPass pass;
    pass.mapping = &ThePageSettings().mapping;
    pass.scroll = d.screen;
    pass.update = d.clip;
    pass.contourPictures = d.On(kShowDefineSketchObjects);
    return pass;
}

// The pictures in front of the drawing; on the screen also the frames of the pictures selected in
// Modify Pictures and the reference points of a picture being scaled (marks of the tools in use, which
// never go on paper or into a file).
void DrawPicturesOnTop(Drawing& d) {
    if (!d.On(kShowPictures)) return;
    const PictureDrawPass pass = PicturePass(d);
    DrawPicturesInFront(d.dc, TheSketchObjects(), pass);
    if (d.screen != 1) return;
    DrawPictureSelectionFrames(d.dc, TheSketchObjects(), pass, DrawingColourTable[kColourRed]);
    // The reference points get their own pen, colour and alignment here and do not depend on what
    // the frames left selected.
    d.dc.SelectPen(DrawingPens[kPenBlack]);
    d.dc.SetBackgroundMode(BackgroundMode::Transparent);
    d.dc.SetTextColour(DrawingColourTable[kColourBlack]);
    d.dc.SetTextAlign(pellora::kTextAlignLeft | pellora::kTextAlignBottom);
    DrawPictureReferencePoints(d.dc, ThePictureReferencePoints(), pass);
}

void DrawAxes(Drawing& d) {
    if (!d.On(kShowAxes)) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Two opposite corners of the clip are enough, but their order in model coordinates is not
    // fixed, so the box takes the smaller and larger value of each pair.
    PageToWorld(d.clip.left, d.clip.top, x1, y1, d.screen);
    PageToWorld(d.clip.right, d.clip.bottom, x2, y2, d.screen);
    const SegmentBox box{static_cast<float>(std::min(x1, x2)), static_cast<float>(std::max(x1, x2)),
                         static_cast<float>(std::min(y1, y2)), static_cast<float>(std::max(y1, y2))};
    DrawSegments(d.dc, kPageAxesOwnerKey, box, d.sizes.symbol, d.monochrome ? 1 : 2, d.screen);
}

// The pole mark of the infinite elements.
void DrawPoleMark(Drawing& d) {
    // The leading :: in the call below is needed: without it the name would find this function,
    // which takes a single Drawing.
    if (!d.On(kShowInfiniteSymbols) || d.m.infiniteElementCount == 0) return;
    ::DrawPoleMark(d.dc, WorldToPage(d.m.poleX, d.m.poleY, d.screen), PoleMarkRadius(ThePageSettings().mapping.zoom));
}

}  // namespace

PictureToolState& ThePictureTools() {
    // One state for the whole program, created at the first call and changed through the returned
    // reference.
    static PictureToolState tools;
    return tools;
}

// A filter of 0 follows the view switches. Any other value is a set of flags that replaces them,
// and a node passes when at least one of its groups is chosen. Cover code 99 passes with the cover
// flag or the surface flag, cover code -1 only with the cover-detail flag.
bool NodePassesFilter(std::int32_t coverCode, std::int32_t filter, bool showNodes, bool showCoverDetail) {
    if (filter == 0) return showNodes && (coverCode >= 0 || showCoverDetail);
    // This flag wins over the group flags set beside it.
    if ((filter & kGraphNoNodes) != 0) return false;
    return ((filter & kGraphMeshNodes) != 0 && coverCode == 0) || ((filter & kGraphCoverNodes) != 0 && coverCode > 0) ||
           ((filter & kGraphCoverDetailNodes) != 0 && coverCode < 0) ||
           ((filter & kGraphSurfaceNodes) != 0 && coverCode == kGroundSurfaceCoverCode);
}

void DrawResults(pellora::DeviceContext& dc, const pellora::PageRect& clip, int screen) {
    ResultsModel& m = TheResultsModel();
    // Without an allocated model there are no nodes or elements to draw, and the context is left
    // untouched.
    if (!m.allocated) return;
    // A metafile measures its texts in a context of the view and counts as a colour device.
    const bool metafile = TheDrawingState().toMetafile != 0;
    // The drawing keeps a reference to this context, so the pointer must live until the function
    // ends. For other devices it stays empty and dc measures its own texts.
    std::unique_ptr<pellora::DeviceContext> viewContext = metafile ? ViewMeasuringContext() : nullptr;
    pellora::DeviceContext& measuring = viewContext ? *viewContext : dc;
    Drawing d{dc, measuring, clip, screen, !metafile && dc.IsMonochrome(), {}, m};
    // The resolution is read with the window origin at 0, and the scrolled origin is put back
    // straight after.
    const PagePoint origin = dc.SetWindowOrigin(PagePoint{0, 0});
    d.sizes = ComputePictureSizes(ThePageSettings().mapping.zoom, dc.PixelsPerUnitY(), metafile);
    dc.SetWindowOrigin(origin);

    const LogFont nodeFont = PageFontAt(ThePageSettings().font.nodeNumberSize);
    const LogFont elementFont = PageFontAt(ThePageSettings().font.elementNumberSize);
    dc.SetBackgroundColour(DrawingColourTable[kColourWhite]);
    // PlaceNodes measures the widest node number in this context, so the node font has to be
    // selected before it runs.
    const LogFont measuringBefore = d.measuring.SelectFont(nodeFont);
    dc.SelectBrush(DrawingBrushes[kColourBlack]);
    dc.SelectPen(DrawingPens[kPenBlack]);
    // Must run before the passes below, which read the stored positions; a change of zoom or
    // scroll makes the old ones useless.
    PlaceNodes(d);
    const LogFont before = dc.SelectFont(elementFont);

    // What is drawn later covers what came before: pictures behind, then shading and fills, then
    // edges and symbols, with lines, labels and marks on top. Moving a filled layer down this list
    // would hide the ones above it.
    if (d.On(kShowPictures)) DrawPicturesBehind(dc, TheSketchObjects(), PicturePass(d));
    if (d.On(kShowContourShading) && !m.shading.empty()) DrawContourShading(dc, screen);
    DrawElements(d);
    DrawEdges(d);
    // Element numbers used the element font until here; DrawNodes writes with whatever font is
    // selected.
    dc.SelectFont(nodeFont);
    DrawNodes(d);
    if (d.On(kShowSketchObjects)) DrawSketchObjects(dc, clip, screen, d.sizes.thick);
    DrawVelocityVectors(dc, clip, screen);
    DrawFlowPaths(dc, clip, screen, d.monochrome);
    DrawContourLines(dc, d.measuring, clip, screen, d.monochrome, d.sizes.thickPixels);
    DrawFluxSections(d);
    DrawAxes(d);
    DrawPoleMark(d);
    DrawPicturesOnTop(d);
    // Selection marks help with editing and are kept off paper and out of files.
    if (screen == 1) DrawSelectionMarks(dc, SelectionMarkerHalfSize(dc));

    d.measuring.SelectFont(measuringBefore);
    dc.SelectFont(before);
}

// Makes `code` the contoured quantity and computes its contours. Returns 0 after a message when
// there is nothing to contour, otherwise the result of ComputeContours. The code is stored before
// the range is known, so it stays chosen in both cases.
int ContourQuantity(std::int32_t code, bool suggest) {
    ResultsModel& m = TheResultsModel();
    ContourSettings& c = m.contour;
    c.parameter = code;
    float minimum = 0.0f, maximum = 0.0f;
    const bool found = ComputeContourRange(code, minimum, maximum) != 0;
    // The limits are compared at six significant digits, so a field that is constant but for
    // rounding noise counts as having no range: 1.0 and 1.0000001 both become 1.00000. The negated
    // test also refuses limits that are not numbers.
    if (!found || !(RoundFloatToSignificant(maximum, 6) > RoundFloatToSignificant(minimum, 6))) {
        c.dataMinimum = c.dataMaximum = found ? minimum : 0.0f;
        // The lines and shading still belong to the quantity shown before and would be drawn under
        // the new name.
        FreeContourLineList(m.contourLines);
        FreeShadingPolygons(m.shading);
        const ResultCodeInfo* info = FindResultCode(code);
        // A code without an entry or a label still needs a subject for the message.
        const std::string name = info != nullptr && info->labelId != 0 ? LoadProgramString(info->labelId) : "The quantity";
        ShowFormattedMessage(ViewWindowOwner(), kNothingToContourMessage, name.c_str());
        return 0;
    }
    c.dataMinimum = minimum;
    c.dataMaximum = maximum;
    // Without `suggest` the start value, increment, count and colours already set are kept.
    if (suggest)
        SuggestContourValues(minimum, maximum, c.startValue, c.increment, c.contourCount, c.coloursPerInterval);
    return ComputeContours();
}

// Rebuilds the list of isolines with an entry for each step and returns 0 if a step cannot be
// loaded. With several steps it replaces the loaded results as it goes and ends with the last step
// loaded.
int BuildStepIsolines() {
    ResultsModel& m = TheResultsModel();
    FreeContourLineList(m.stepIsolines);
    // Any setting other than temperature is taken as pressure, so the level is that of zero
    // pressure or of freezing.
    const std::int32_t code = m.view[kIsolineParameter] == kTemperatureCode ? kTemperatureCode : kPressureCode;
    const float level =
        code == kTemperatureCode && ThePageSettings().scale.unitSystem == kUnitsBtuFeetHours ? kFreezingFahrenheit : 0.0f;
    const int steps = static_cast<int>(m.steps.Count());
    // The loader passes by the step it takes as loaded; the loop below replaces it step by step, so no
    // step is loaded until the last one is read again whole.
    if (steps > 1) m.loadedStep = -1;
    for (int i = 0; i < steps; ++i) {
        // A single step is already in memory and is not read again. When a load fails, loadedStep
        // is still -1, so no step passes for loaded, and the isolines found so far stay in the
        // list.
        if (steps > 1 && LoadStepResults(i, kHeadFileFlag) < 1) return 0;
        // A step without an isoline gets an empty entry, so that positions in the list go on
        // matching step numbers.
        if (!ComputeStepIsoline(code, level)) m.stepIsolines.emplace_back();
    }
    if (steps > 1) {
        // The loop read only the head files, so the last step is read again with all its files
        // before it is marked as loaded.
        if (LoadStepResults(steps - 1, kAllResultFiles) < 1) return 0;
        m.loadedStep = steps - 1;
    }
    float minimum = 0.0f, maximum = 0.0f;
    // The two limits are not used afterwards; the call is made for its effect, bringing back the
    // contoured quantity after the loop worked with the isoline's.
    ComputeContourRange(m.contour.parameter, minimum, maximum);
    return 1;
}

int RefreshStepIsolines() {
    ResultsModel& m = TheResultsModel();
    // With more than one step the isolines are built even while they are hidden; with one step a
    // hidden isoline is dropped, which counts as success.
    if (m.view[kShowIsoline] != 0 || m.steps.Count() > 1) return BuildStepIsolines();
    FreeContourLineList(m.stepIsolines);
    return 1;
}

pellora::PageRect WholePageRect() {
    const PageMapping& mapping = ThePageSettings().mapping;
    // The page starts at the origin and runs downwards into negative y, so a height of 1100 gives
    // a bottom of -1100.
    return pellora::PageRect{0, 0, mapping.pageWidth, -mapping.pageHeight};
}
