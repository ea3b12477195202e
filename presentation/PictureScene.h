#pragma once
// The decisions of the results picture that need no device: the symbol and line sizes at a zoom, which
// nodes are near enough to the area being drawn, which symbols a node's boundary conditions get, how
// an element side is drawn, where a flux label goes and the box it covers, and the pole mark. The
// picture (ResultsPicture) draws what these say.

#include <array>
#include <cstdint>
#include <vector>

#include "drawing/PoleMark.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/RecordTable.h"
#include "results/ResultsRecords.h"

using pellora::PagePoint;
using pellora::PageRect;

// Sizes in page units, computed once per drawing.
struct PictureSizes {
    int symbol = 5;       // S: half the extent of a boundary-condition symbol
    int half = 2;         // h: half the side of a node mark
    int thick = 3;        // W: width of thick lines
    int fine = 1;         // F: width of the fine pen
    int thickPixels = 1;  // P: device pixels of a thick line
};

// The sizes at `zoom` on a device of `pixelsPerUnit` device pixels per page unit; a metafile target
// takes page-unit minimums instead of device-pixel ones.
PictureSizes ComputePictureSizes(float zoom, double pixelsPerUnit, bool metafile);

// Whether a node at `p` is drawn: inside `clip` widened by the symbol size on every side, and towards
// smaller x and y also by the width and height of the widest node number.
bool NodeNearClip(PagePoint p, const PageRect& clip, int symbol, int numberWidth, int numberHeight);

// The symbols drawn on a node that carries boundary conditions, bottom to top.
enum class NodeSymbolShape { None, UpTriangle, DownTriangle, Circle };
struct NodeSymbol {
    NodeSymbolShape shape = NodeSymbolShape::None;
    pellora::ColourRef pen = 0;
    pellora::ColourRef fill = 0;
    bool enlarged = false;  // a quarter of its size larger each way
};
struct NodeSymbols {
    NodeSymbol layers[3];  // hydraulic or climate, thermal, gas
    int count = 0;
};
// Whether the node carries any boundary condition (a hydraulic, thermal or gas type, or climate).
bool NodeHasBoundaryCondition(const ContourNode& node);
// In a density-dependent run a head node that holds a concentration has a black outline and is enlarged.
NodeSymbols ChooseNodeSymbols(const ContourNode& node, bool monochrome, bool densityDependent = false);
// Whether the model's run couples flow with the transport partner (its heads carry concentrations).
bool DensityDependentRun();
// The corners of a symbol of size S centred on p (triangles) or its box (circles).
void SymbolTriangle(NodeSymbolShape shape, PagePoint p, int s, PagePoint corners[3]);

// How an element side is drawn: a material boundary (thick black) first, then at most one of the
// boundary looks.
enum class EdgeLook { None, ThickMagenta, ThickDarkGreen, ThickCyan, FarSideMagenta, FarSideDarkGreen, FarSideBlack };
struct EdgeDrawing {
    bool materialBoundary = false;
    EdgeLook look = EdgeLook::None;
};
struct EdgeSwitches {
    bool boundaryConditions = false;
    bool infiniteSymbols = false;
    bool materialBoundaries = false;
};
// `elements` is the element table, `nodes` the node table (for the climate of the end nodes).
EdgeDrawing ClassifyEdge(const ContourEdge& edge, const pellora::RecordTable<ContourElement>& elements,
                         const pellora::RecordTable<ContourNode>& nodes, const EdgeSwitches& on);

// A flux label on the segment p1 -> p2 at `labelPoint`: the text angle (tenths of a degree, -900 .. 899,
// -900 for a vertical segment), the anchor for centre-top text of the font height `fontHeight` (half
// of it across the text from the label point) and the four corners of the box the text covers
// (`textWidth` by `fontHeight`, centred on the label point, turned with the text). The escapement the
// text is drawn with is -angle on this platform (see ContourDrawing.h).
struct FluxLabelPlacement {
    int angle = 0;
    PagePoint anchor{0, 0};
    PagePoint corners[4]{};
};
FluxLabelPlacement PlaceFluxLabel(PagePoint p1, PagePoint p2, PagePoint labelPoint, int textWidth, int fontHeight);

// The pole mark: drawing/PoleMark.h (PoleMarkRadius, DrawPoleMark).

// The quadrilaterals of the integration regions of an element with `points` points (3, 4 or 9), as
// indexes of its outline points; none for other counts.
std::vector<std::array<int, 4>> IntegrationRegionCorners(int points);
