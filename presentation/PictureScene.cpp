/*
 * Works out how the results picture looks without drawing anything: sizes, records and page points
 * go in, plain descriptions come out. For a node, ChooseNodeSymbols gives the layers and
 * SymbolTriangle the corners of a triangle layer. For a side, ClassifyEdge looks up the
 * neighbouring elements and the end nodes by their numbers, which count from 1, and weighs them
 * against the switches. No state is kept between calls; only DensityDependentRun reads the shared
 * results model.
 */
#include "presentation/PictureScene.h"

#include <algorithm>
#include <cmath>

#include "drawing/DrawingPalette.h"
#include "drawing/SketchDrawing.h"
#include "presentation/ContourDrawing.h"
#include "results/ResultsModel.h"

namespace {

constexpr float kSymbolPerZoom = 7.0f;
constexpr int kSmallestSymbol = 5, kLargestSymbol = 15;
constexpr double kFineLineFactor = 0.26667;
constexpr int kMetafileSmallestHalf = 2, kMetafileSmallestThick = 5;

// The fewest page units that cover `pixels` device pixels.
int UnitsForPixels(int pixels, double pixelsPerUnit) {
    // A scale that is zero, negative or not a number cannot be used, so one unit per pixel is
    // taken. The 1e-9 keeps a quotient that rounding error lifted just above a whole number from
    // costing another unit; 2 pixels at 0.3 per unit give 6.67 and so 7.
    if (!(pixelsPerUnit > 0.0)) return pixels;
    return static_cast<int>(std::ceil(pixels / pixelsPerUnit - 1e-9));
}

bool IsHeadType(int type) {
    return type == 1 || type == 4 || type == 6 || type == 7 || type == 8;
}

constexpr int kTotalFluxType = 2;
constexpr int kGasConcentrationType = 1;

// Null for 0 or a number past the table, which ClassifyEdge takes as no element on that side.
const ContourElement* ElementByNumber(const pellora::RecordTable<ContourElement>& elements, std::int32_t number) {
    if (number <= 0 || static_cast<std::size_t>(number) > elements.Count()) return nullptr;
    return &elements[static_cast<std::size_t>(number) - 1];
}

// Either direction counts, so the edge's node order need not follow the element's corner order.
bool SameSide(const ContourEdge& edge, std::int32_t a, std::int32_t b) {
    return (edge.node1 == a && edge.node2 == b) || (edge.node1 == b && edge.node2 == a);
}

// Whether the side is a far side of the infinite element: both directions, its sides from corner 1 to
// corners 2 and 4; one direction, the side from corner 1 to corner 4.
bool IsFarSide(const ContourEdge& edge, const ContourElement* e) {
    if (e == nullptr || (e->xInfinity == 0 && e->yInfinity == 0)) return false;
    const bool both = e->xInfinity != 0 && e->yInfinity != 0;
    if (SameSide(edge, e->nodes[0], e->nodes[3])) return true;
    return both && SameSide(edge, e->nodes[0], e->nodes[1]);
}

bool ClimateNode(const pellora::RecordTable<ContourNode>& nodes, std::int32_t number) {
    return number > 0 && static_cast<std::size_t>(number) <= nodes.Count() &&
           nodes[static_cast<std::size_t>(number) - 1].climateDataSet != 0;
}

}  // namespace

PictureSizes ComputePictureSizes(float zoom, double pixelsPerUnit, bool metafile) {
    PictureSizes s;
    // At zoom 1 and 0.1 pixels per unit the clamp gives 7, but two pixels need 20 units, so the
    // symbol becomes 20: the device minimum may exceed kLargestSymbol.
    s.symbol = std::clamp(static_cast<int>(zoom * kSymbolPerZoom), kSmallestSymbol, kLargestSymbol);
    if (!metafile) s.symbol = std::max(s.symbol, UnitsForPixels(2, pixelsPerUnit));
    s.half = s.symbol / 2;
    s.half = std::max(s.half, metafile ? kMetafileSmallestHalf : UnitsForPixels(1, pixelsPerUnit));
    const int thick = s.symbol * 3 / 4;
    s.thick = std::max(thick, metafile ? kMetafileSmallestThick : UnitsForPixels(2, pixelsPerUnit));
    s.fine = static_cast<int>(s.symbol * kFineLineFactor);
    // Uses the width before its minimum was applied. For a symbol of 20 at 0.1 pixels per unit
    // thick is 15 and s.thick is raised to 20, while thickPixels is 1.5 rounded to 2.
    s.thickPixels = std::max(1, static_cast<int>(std::lround(thick * pixelsPerUnit)));
    return s;
}

bool NodeNearClip(PagePoint p, const PageRect& clip, int symbol, int numberWidth, int numberHeight) {
    // The clip's sides may come in either order. With left 100, symbol 7 and numberWidth 30, a
    // node at x = 63 is still accepted and one at 62 is not.
    const int left = std::min(clip.left, clip.right), right = std::max(clip.left, clip.right);
    const int low = std::min(clip.top, clip.bottom), high = std::max(clip.top, clip.bottom);
    return p.x >= left - symbol - numberWidth && p.x <= right + symbol && p.y >= low - symbol - numberHeight &&
           p.y <= high + symbol;
}

bool NodeHasBoundaryCondition(const ContourNode& node) {
    return node.hydraulicType != 0 || node.thermalType != 0 || node.gasType != 0 || node.climateDataSet != 0;
}

bool DensityDependentRun() {
    return TheResultsModel().analysisType == kDensityDependentAnalysisType;
}

NodeSymbols ChooseNodeSymbols(const ContourNode& node, bool monochrome, bool densityDependent) {
    using pellora::ColourRef;
    const ColourRef black = DrawingColourTable[kColourBlack], white = DrawingColourTable[kColourWhite];
    NodeSymbols symbols;
    // Appends without a bounds check: climate returns with a single layer, and otherwise
    // hydraulic, thermal and gas add at most one each, which just fits the three places of layers.
    // A further kind of symbol needs a larger array.
    auto add = [&](NodeSymbolShape shape, ColourRef pen, ColourRef fill) {
        symbols.layers[symbols.count++] = NodeSymbol{shape, pen, fill};
    };
    if (node.climateDataSet != 0) {
        if (monochrome) add(NodeSymbolShape::UpTriangle, black, white);
        else add(NodeSymbolShape::UpTriangle, DrawingColourTable[kColourMagenta], DrawingColourTable[kColourMagenta]);
        return symbols;
    }
    if (node.hydraulicType != 0) {
        // A nonzero review code makes the symbol hollow: white fill inside the usual outline.
        const bool review = node.reviewCode != 0;
        NodeSymbolShape shape = NodeSymbolShape::UpTriangle;
        ColourRef colour = DrawingColourTable[kColourDarkGreen];
        if (IsHeadType(node.hydraulicType)) {
            shape = NodeSymbolShape::Circle;
            colour = DrawingColourTable[kColourRed];
        } else if (node.hydraulicType == kTotalFluxType) {
            colour = DrawingColourTable[kColourBlue];
        }
        if (monochrome) add(shape, black, review ? white : black);
        else add(shape, colour, review ? white : colour);
        // Alters the layer added just above, so it has to run before the thermal and gas symbols
        // are appended.
        if (densityDependent && IsHeadType(node.hydraulicType) && node.concentration != 0.0f) {
            symbols.layers[symbols.count - 1].pen = black;
            symbols.layers[symbols.count - 1].enlarged = true;
        }
    }
    if (node.thermalType != 0)
        add(NodeSymbolShape::DownTriangle, monochrome ? black : DrawingColourTable[kColourMagenta], white);
    if (node.gasType != 0) {
        const ColourRef colour = monochrome ? black : DrawingColourTable[kColourCyan];
        add(node.gasType == kGasConcentrationType ? NodeSymbolShape::Circle : NodeSymbolShape::DownTriangle, colour,
            colour);
    }
    return symbols;
}

void SymbolTriangle(NodeSymbolShape shape, PagePoint p, int s, PagePoint corners[3]) {
    // The tip of the down triangle has the smaller y, so page y is taken to grow upwards: p =
    // (100,100) with s = 7 gives the tip (100,93) and a base at y = 107.
    if (shape == NodeSymbolShape::DownTriangle) {
        corners[0] = {p.x, p.y - s};
        corners[1] = {p.x - s, p.y + s};
        corners[2] = {p.x + s, p.y + s};
    } else {
        corners[0] = {p.x - s, p.y - s};
        corners[1] = {p.x, p.y + s};
        corners[2] = {p.x + s, p.y - s};
    }
}

EdgeDrawing ClassifyEdge(const ContourEdge& edge, const pellora::RecordTable<ContourElement>& elements,
                         const pellora::RecordTable<ContourNode>& nodes, const EdgeSwitches& on) {
    EdgeDrawing d;
    const ContourElement* first = ElementByNumber(elements, edge.element1);
    const ContourElement* second = ElementByNumber(elements, edge.element2);
    const bool boundary = on.boundaryConditions && (edge.hydraulicFlag != 0 || edge.gasFlag != 0);
    const bool climate = ClimateNode(nodes, edge.node1) && ClimateNode(nodes, edge.node2);
    // A side without a second element is an outer side and counts as a material boundary. This
    // flag is independent of the look and survives the early return below.
    d.materialBoundary = on.materialBoundaries &&
                         (second == nullptr || (first != nullptr && first->material != second->material));
    const bool farSide = on.infiniteSymbols && (IsFarSide(edge, first) || IsFarSide(edge, second));
    if (!boundary && !climate && !farSide) return d;
    // boundary and farSide already include their switches, but climate does not, so it is joined
    // with the switch here. Climate then wins over hydraulic, and hydraulic over gas.
    const bool magenta = climate && on.boundaryConditions;
    if (!farSide) {
        if (magenta) d.look = EdgeLook::ThickMagenta;
        else if (boundary && edge.hydraulicFlag != 0) d.look = EdgeLook::ThickDarkGreen;
        else if (boundary) d.look = EdgeLook::ThickCyan;
    } else {
        // On a far side the hydraulic and gas flags share the dark green look; black remains when
        // neither flag nor climate is to be shown.
        d.look = magenta ? EdgeLook::FarSideMagenta : (boundary ? EdgeLook::FarSideDarkGreen : EdgeLook::FarSideBlack);
    }
    return d;
}

FluxLabelPlacement PlaceFluxLabel(PagePoint p1, PagePoint p2, PagePoint labelPoint, int textWidth, int fontHeight) {
    FluxLabelPlacement place;
    place.angle = LabelTextAngle(p1, p2);
    // The font height may be negative, so its size alone is used for the distances.
    const int height = std::abs(fontHeight);
    place.anchor = PolarPoint(labelPoint.x, labelPoint.y, static_cast<float>(900 - place.angle) / 10.0f, height / 2);
    // The offsets go round the box, so the corners form an outline that does not cross itself.
    // With an angle of 300 the anchor lies in direction 60.0 degrees and the box is turned by
    // -30.0.
    const int w = textWidth / 2, h = height / 2;
    const PagePoint offsets[4] = {{w, h}, {-w, h}, {-w, -h}, {w, -h}};
    for (int k = 0; k < 4; ++k)
        place.corners[k] = RotatePagePoint(labelPoint, -place.angle / 10.0,
                                           PagePoint{labelPoint.x + offsets[k].x, labelPoint.y + offsets[k].y});
    return place;
}

std::vector<std::array<int, 4>> IntegrationRegionCorners(int points) {
    switch (points) {
    case 3:
        return {{0, 4, 3, 6}, {1, 5, 3, 4}, {2, 6, 3, 5}};
    case 4:
    case 9: {
        // Entry n - 1 is region n of ElementRegionAtPoint, so both grids must keep the same order.
        // With 4 points side is 3, and r = 1, c = 0 gives {3, 4, 7, 6} as entry 2, region 3.
        const int side = points == 4 ? 3 : 4;
        std::vector<std::array<int, 4>> regions;
        for (int r = 0; r + 1 < side; ++r)
            for (int c = 0; c + 1 < side; ++c)
                regions.push_back({r * side + c, r * side + c + 1, (r + 1) * side + c + 1, (r + 1) * side + c});
        return regions;
    }
    default:
        return {};
    }
}
