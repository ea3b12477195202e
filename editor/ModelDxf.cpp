/*
 * Turns the model into DXF entities in one forward pass. WriteModelDxf takes the extents box,
 * derives the text and symbol sizes from it, and puts them with the model and the view options
 * into a Writer that the layer functions share. Each layer function walks one table of the model,
 * skips rows numbered 0 where rows carry a number, and writes in model coordinates without
 * scaling. Header, entities section and end of file must follow in that order, and within the
 * section the later layers are meant to lie over the earlier ones.
 */
#include "editor/ModelDxf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "drawing/DrawingState.h"
#include "drawing/DxfWriter.h"
#include "drawing/PageSettings.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SketchDrawing.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/ModelDrawing.h"
#include "editor/ModelPicking.h"
#include "model/ModelStore.h"

namespace {

constexpr double kTextFraction = 0.01;  // the smaller number text is 1 % of the drawing's mean dimension
// Both factors multiply the symbol size, which is half the node number height, so the arrow head
// size passed on is two text heights and the pole mark size one and a half.
constexpr double kArrowPerSymbol = 4.0;
constexpr double kPoleMarkPerSymbol = 3.0;

// Goes through the RGB value of the palette slot, so the export follows the same colour table as
// the page.
int Dxf(int slot) {
    return DxfColourOfRgb(DrawingColourTable[slot]);
}

// The context of one export. It owns nothing: the output, the model and the view options must
// outlive it, and the sizes are computed once so that all layers agree.
struct Writer {
    DxfOutput* out;
    DefineModelStore& m;
    const ViewOptions& view;
    ModelDxfSizes sizes;

    bool On(ViewOption option) const { return view[option] != 0; }
    // A step divides element and node numbers in a remainder, so 0 or a negative setting is raised
    // to 1, which labels every number.
    int Step(ViewOption option) const { return std::max(view[option], 1); }
    const DefineNode* Node(std::int32_t number) const { return ExistingNode(m.nodes, number); }
};

// The fill of an element's material: the material's colour when it has a conductivity function, the
// light grey otherwise; -1 without a material.
int MaterialFill(const Writer& w, std::uint8_t material) {
    if (material == 0) return -1;
    // Material numbers are 1-based: material 3 is row 2. A number beyond the table leaves the
    // record null and falls through to light grey, whereas -1 is kept for elements with no
    // material at all.
    const MaterialRecord* record = material <= w.m.materials.Count() ? &w.m.materials[material - 1u] : nullptr;
    const bool own = record != nullptr && record->number != 0 && record->conductivityFunction != 0;
    return own ? DxfColourOfRgb(record->colour) : Dxf(kColourLightGrey);
}

void WriteElements(Writer& w) {
    const bool outlines = w.On(ViewOption::Elements), fills = w.On(ViewOption::MaterialColours);
    const bool infinite = w.On(ViewOption::InfiniteSymbols), cover = w.On(ViewOption::CoverDetail);
    // Element numbers are not in this test: with these four layers off, no number is written
    // either.
    if (!outlines && !fills && !infinite && !cover) return;
    const bool numbers = w.On(ViewOption::ElementNumbers);
    const int step = w.Step(ViewOption::ElementNumberStep);
    const int hatch = NearestDxfColour(192, 192, 192);
    std::vector<double> xs, ys;
    for (std::size_t k = 0; k < w.m.elements.Count(); ++k) {
        const DefineElement& e = w.m.elements[k];
        if (e.number == 0) continue;
        // This count also guards the loop below: it is 0 when a listed corner is not a numbered
        // node, so the corners can be dereferenced there without a null check.
        const int n = ElementCornerCount(w.m, e);
        if (n < 3) continue;
        xs.clear();
        ys.clear();
        for (int c = 0; c < n; ++c) {
            const DefineNode* corner = w.Node(e.nodes[c]);
            xs.push_back(corner->x);
            ys.push_back(corner->y);
            // Slot 4 + c holds the node on the side that starts at corner c, and adding it right
            // after that corner keeps the ring in order. A triangle with a middle node on its
            // second side alone gives corner 1, corner 2, middle, corner 3.
            if (const DefineNode* mid = w.Node(e.nodes[4 + c])) {
                xs.push_back(mid->x);
                ys.push_back(mid->y);
            }
        }
        if (fills)
            if (const int fill = MaterialFill(w, e.material); fill >= 0) WriteDxfSolid(w.out, -1, fill, xs, ys);
        // Stands in for the hatching with a plain grey fill. It follows the material fill and
        // precedes the outline, so the outline is not covered by it.
        if (infinite && (e.xInfinity != InfinityDirection::None || e.yInfinity != InfinityDirection::None))
            WriteDxfSolid(w.out, -1, hatch, xs, ys);
        // Elements with a nonzero reserved value get an outline only while the cover detail is on;
        // their fills do not depend on it.
        if (outlines && (e.reserved == 0 || cover)) WriteDxfPolyline(w.out, 0, xs, ys, true);
        const auto number = static_cast<std::int32_t>(k + 1);
        // With a step of 5 the labels are 5, 10, 15 and so on.
        if (numbers && number % step == 0) {
            float cx = 0.0f, cy = 0.0f;
            ElementCentroid(number, cx, cy);
            WriteDxfText(w.out, std::to_string(number), Dxf(kColourBlue), cx, cy, w.sizes.elementText, 0.0, 1, 2);
        }
    }
}

// Gives 0 for a number outside the table, the same value as for an element without material, so a
// comparison treats the two alike.
std::uint8_t MaterialOf(const Writer& w, std::int32_t element) {
    if (element <= 0 || static_cast<std::size_t>(element) > w.m.elements.Count()) return 0;
    return w.m.elements[static_cast<std::size_t>(element) - 1].material;
}

void WriteEdges(Writer& w) {
    const bool conditions = w.On(ViewOption::BoundaryConditions), infinite = w.On(ViewOption::InfiniteSymbols);
    const bool materials = w.On(ViewOption::MaterialBoundaries);
    if (!conditions && !infinite && !materials) return;
    for (const DefineEdge& edge : w.m.edges) {
        const DefineNode* a = w.Node(edge.node1);
        const DefineNode* b = w.Node(edge.node2);
        if (a == nullptr || b == nullptr) continue;
        const bool boundary = conditions && (edge.hasWaterFlux != 0 || edge.hasGasFlux != 0);
        // A side without a second element is an outer side and always counts. Between two elements
        // the materials must differ: 2 against 3 gives a line, 2 against 2 or 0 against 0 gives
        // none.
        const bool materialBoundary = materials && (edge.element2 == 0 || MaterialOf(w, edge.element1) !=
                                                                              MaterialOf(w, edge.element2));
        const bool far = infinite && (IsInfiniteElementSide(w.m, edge, edge.element1) ||
                                      IsInfiniteElementSide(w.m, edge, edge.element2));
        // Written before the coloured line on the same two points, so that a condition or far side
        // comes later in the file.
        if (materialBoundary) WriteDxfLine(w.out, Dxf(kColourBlack), a->x, a->y, b->x, b->y);
        if (!boundary && !far) continue;  // climate sides have no colour of their own here
        int colour = Dxf(kColourBlack);
        // Dark green wins when a side has a water flux or is also a far side; cyan is left for a
        // gas flux alone. A far side without a flux stays black.
        if (boundary) colour = edge.hasWaterFlux != 0 || far ? Dxf(kColourDarkGreen) : Dxf(kColourCyan);
        WriteDxfLine(w.out, colour, a->x, a->y, b->x, b->y);
    }
}

void UpTriangle(const Writer& w, double x, double y, int outline, int fill) {
    // The symbol size is the distance from the centre to each edge of the symbol. With d = 2 at
    // (10, 5) the corners are (8, 3), (10, 7) and (12, 3).
    const double d = w.sizes.symbol;
    WriteDxfSolid(w.out, outline, fill, {x - d, x, x + d}, {y - d, y + d, y - d});
}

void DownTriangle(const Writer& w, double x, double y, int outline, int fill) {
    const double d = w.sizes.symbol;
    WriteDxfSolid(w.out, outline, fill, {x, x - d, x + d}, {y - d, y + d, y + d});
}

void WriteConditionSymbols(const Writer& w, const DefineNode& node) {
    // Hydraulic, thermal and gas conditions are tested independently, so one node can receive
    // three symbols on the same centre, the gas symbol last.
    const double x = node.x, y = node.y, d = w.sizes.symbol;
    const int white = Dxf(kColourWhite);
    const bool review = node.review != 0;
    if (IsHeadBoundaryType(node.hydraulicType)) {
        // A concentration at a head node changes the outline to black and leaves the fill rule as
        // it is.
        const bool dense = w.m.analysis.analysisType == kDensityDependentAnalysis && node.concentration != 0.0f;
        WriteDxfOctagon(w.out, Dxf(dense ? kColourBlack : kColourRed), review ? white : Dxf(kColourRed), x, y, d);
    } else if (node.hydraulicType == HydraulicBoundaryType::TotalFlux) {
        UpTriangle(w, x, y, Dxf(kColourBlue), review ? white : Dxf(kColourBlue));
    } else if (node.hydraulicType == HydraulicBoundaryType::UnitFlux ||
               node.hydraulicType == HydraulicBoundaryType::UnitFluxHeadAtElevation) {
        UpTriangle(w, x, y, Dxf(kColourDarkGreen), review ? white : Dxf(kColourDarkGreen));
    }
    // Drawn as an open outline, so a hydraulic symbol beneath it stays visible.
    if (node.thermalType != ThermalBoundaryType::None && node.climateDataSet == 0)
        WriteDxfPolyline(w.out, Dxf(kColourMagenta), {x, x - d, x + d}, {y - d, y + d, y + d}, true);
    if (node.gasType == GasBoundaryType::Concentration)
        WriteDxfOctagon(w.out, Dxf(kColourCyan), Dxf(kColourCyan), x, y, d);
    else if (node.gasType != GasBoundaryType::None)
        DownTriangle(w, x, y, Dxf(kColourCyan), Dxf(kColourCyan));
}

void WriteNodes(Writer& w) {
    const bool conditions = w.On(ViewOption::BoundaryConditions), numbers = w.On(ViewOption::NodeNumbers);
    const int step = w.Step(ViewOption::NodeNumberStep);
    // The plain node square runs this far to each side, so it is one symbol size wide, half the
    // width of a condition symbol.
    const double half = w.sizes.symbol / 2.0;
    for (std::size_t i = 0; i < w.m.nodes.Count(); ++i) {
        const DefineNode& node = w.m.nodes[i];
        if (node.number == 0) continue;
        const double x = node.x, y = node.y;
        const bool passes = NodePassesCategoryFilter(node.coverLayer);
        const bool carries = node.hydraulicType != HydraulicBoundaryType::None ||
                             node.thermalType != ThermalBoundaryType::None || node.climateDataSet != 0 ||
                             node.gasType != GasBoundaryType::None;
        // A node shows either its condition symbols or the plain square. With the conditions layer
        // off, nodes that carry a condition fall back to the square.
        if (conditions && carries && passes)
            WriteConditionSymbols(w, node);
        else if (passes)
            WriteDxfSolid(w.out, -1, 0, {x - half, x + half, x + half, x - half},
                          {y - half, y - half, y + half, y + half});
        if (numbers && node.number % step == 0)
            WriteDxfText(w.out, std::to_string(i + 1), 0, x + half, y + half, w.sizes.nodeText, 0.0, 0, 0);
    }
}

// The segments a line holds: its count, within its block (none without one).
template <typename Segment>
std::size_t SegmentCount(std::int32_t count, const RecordBlock<Segment>& block) {
    if (!block) return 0;
    // The count is raised to 0 before the cast, since a negative one would become a huge unsigned
    // value. A count of 12 in a block of 10 gives 10, so loops stay within the block.
    return std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), block.capacity);
}

void WriteFluxSections(Writer& w) {
    const int blue = Dxf(kColourBlue);
    for (const FluxSection& section : w.m.fluxSections) {
        if (section.number == 0) continue;
        for (std::size_t s = 0; s < SegmentCount(section.segmentCount, section.segments); ++s) {
            const auto& seg = section.segments[s];
            WriteDxfLine(w.out, blue, seg.x1, seg.y1, seg.x2, seg.y2);
            // Each segment gets its own head, not just the last one of the section.
            WriteDxfArrowHead(w.out, blue, blue, seg.x1, seg.y1, seg.x2, seg.y2, kArrowPerSymbol * w.sizes.symbol);
        }
    }
}

void WriteWaterTable(Writer& w) {
    const int blue = Dxf(kColourBlue);
    for (const WaterTableLine& line : w.m.waterTableLines) {
        if (line.number == 0) continue;
        for (std::size_t s = 0; s < SegmentCount(line.segmentCount, line.segments); ++s) {
            const auto& seg = line.segments[s];
            WriteDxfLine(w.out, blue, seg.x1, seg.y1, seg.x2, seg.y2);
        }
    }
}

}  // namespace

ModelDxfSizes ComputeModelDxfSizes(const float box[4]) {
    double width = static_cast<double>(box[2]) - box[0], height = static_cast<double>(box[3]) - box[1];
    // Written as a negated comparison so that a NaN width is replaced as well as a zero or
    // negative one.
    if (!(width > 0.0)) width = 1.0;
    if (!(height > 0.0)) height = 1.0;
    const PageFont& font = ThePageSettings().font;
    const double smallest = std::min(font.nodeNumberSize, font.elementNumberSize);
    // Sizes of 0 would give no scale: the mean dimension then stands for the smaller text.
    const double g = std::sqrt(width * height) * kTextFraction / (smallest > 0.0 ? smallest : 1.0);
    ModelDxfSizes sizes;
    // For a box of 100 by 25 the mean dimension is 50. With font sizes 8 for nodes and 10 for
    // elements, g is 0.5 / 8 = 0.0625, giving heights 0.5 and 0.625 and a symbol of 0.25.
    sizes.nodeText = font.nodeNumberSize * g;
    sizes.elementText = font.elementNumberSize * g;
    sizes.symbol = sizes.nodeText / 2.0;
    return sizes;
}

void ModelDxfExtents(float box[4]) {
    // Any result other than 1 overwrites the whole box, so partly filled values never reach the
    // header or the sizes.
    if (GetDrawingExtents(box) == 1) return;
    box[0] = 0.0f;
    box[1] = 0.0f;
    box[2] = 1.0f;
    box[3] = 1.0f;
}

void WriteModelDxf(DxfOutput* out) {
    DefineModelStore& m = Model();
    if (!out || m.allocated == 0) return;
    float box[4] = {0, 0, 0, 0};
    ModelDxfExtents(box);
    Writer w{out, m, ThePageSettings().view, ComputeModelDxfSizes(box)};
    WriteDxfHeader(out, box[0], box[1], box[2], box[3]);
    // Everything up to EndDxfSection belongs to this section; a new layer must be written between
    // the two calls.
    BeginDxfEntities(out);
    WriteElements(w);
    WriteEdges(w);
    WriteNodes(w);
    if (w.On(ViewOption::SketchObjects)) {
        // The sketch objects need a device context to measure with, which is held just for this
        // block.
        std::unique_ptr<pellora::DeviceContext> measuring = ViewMeasuringContext();
        WriteSketchObjectsDxf(out, *measuring);
    }
    if (w.On(ViewOption::FluxSections)) WriteFluxSections(w);
    if (w.On(ViewOption::InitialWaterTable)) WriteWaterTable(w);
    if (w.On(ViewOption::Axes)) WriteSegmentsDxf(out, kPageAxesOwnerKey, w.sizes.symbol);
    if (w.On(ViewOption::InfiniteSymbols) && m.pole.poleCount > 0)
        WriteDxfSectorMarker(out, m.pole.x, m.pole.y, kPoleMarkPerSymbol * w.sizes.symbol);
    EndDxfSection(out);
    EndDxfFile(out);
}

int ExportModelDxf(const std::string& path) {
    // WriteModelDxf reports nothing back, so the result is that of the file writing alone.
    return WriteDxfFile(path, [](DxfOutput& out) { WriteModelDxf(&out); });
}
