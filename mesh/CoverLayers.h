#pragma once
// Cover layers: a stack of soil layers meshed on top of an existing mesh. The user picks two nodes on
// the ground surface; the chain of element sides between them is the surface the first layer is built
// on, and each later layer is built on the top of the ones before it. Every layer is meshed segment by
// segment (runs of sides of equal length and gradient) with the region mesh generator, and nodes and
// elements carry the layer they belong to, so that a cover can be recognised and regenerated:
//   node cover code: 0 plain, 99 (SurfaceNodeCode) on the cover's top, +k on the base of layer k,
//                    -k made by layer k;
//   element cover-layer number (DefineElement::reserved): k for an element of layer k, else 0.
//
// Everything works on the process-wide model (Model()) on the user-interface thread; comparisons of
// coordinates are fuzzy with the relative tolerance 2^-16.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "mesh/RegionMeshSettings.h"

struct CoverPoint {
    double x = 0.0;
    double y = 0.0;
};

// One layer of the cover, one row of the Draw Cover Layers list.
struct CoverLayer {
    int layer = 0;  // k > 0
    int material = 0;
    int yDivisions = 0;       // elements across the thickness, >= 2
    double depthLeft = 0.0;   // thickness at the left end of the surface chain, >= 0
    double depthRight = 0.0;  // thickness at the right end; not both 0
};

// The list text of a row, "%d\t%d\t\t%d\t%.5g\t%.5g".
std::string FormatCoverLayerRow(const CoverLayer& row);
// Reads a row's text back: true when it gives all five values.
bool ReadCoverLayerRow(const std::string& text, CoverLayer& row);

// A straight, evenly divided piece of the surface chain: 0-based first and last node and its sides.
struct CoverLayerSegment {
    long firstNode = 0;
    long lastNode = 0;
    int sideCount = 0;
};

// The tool's picks, shared by the view's mouse code and the dialog: the two end points of the surface
// (left first once the dialog is open) and the chain of edge rows between them.
struct CoverLayerToolState {
    std::vector<CoverPoint> points;
    std::vector<std::size_t> surfaceEdges;
};
CoverLayerToolState& CoverLayerTool();

// The chain of outer sides between the x of `a` and `b`, as edge-table rows ordered left to right:
// mode 0 the top of the mesh without its cover, mode 99 the top of everything. The chain stops before
// the first side that does not share an end point with the one before it (a vertical step).
std::vector<std::size_t> CollectSurfaceEdges(CoverPoint a, CoverPoint b, int mode);
std::vector<std::size_t> CollectSurfaceEdgesBetween(CoverPoint a, CoverPoint b);  // mode 0
std::vector<std::size_t> CollectTopSurfaceEdges(CoverPoint a, CoverPoint b);      // mode 99

// The left node of the first side and the right node of the last side (0-based).
std::pair<long, long> GetCoverLayerEndNodes(std::size_t firstRow, std::size_t lastRow);

// The chain cut into runs of sides of equal x-length and equal gradient.
std::vector<CoverLayerSegment> SplitSurfaceIntoSegments(const std::vector<std::size_t>& chain);

// The Y-divisions a layer that thins out to nothing over a segment of `sides` sides can use: the
// divisor (or multiple) of the side count nearest to `yDivisions`, the lower one on a tie. Never 1:
// without a divisor from 2 below `yDivisions` it is the one above; never a multiple beyond INT_MAX.
int AdjustPinchedDivisions(int sides, int yDivisions);

// Removes the cover elements whose corners all lie between the x of the tool's two points, with the
// nodes only they used. 1; 0 after a message when the tables cannot be changed.
int DeleteCoverLayerElements();

// The region that meshes one segment between the 0-based nodes `left` and `right`, whose tops are the
// nodes `topLeft` and `topRight` (-1 at an end where the layer is 0 thick): four corners over
// `sides` x `yDivisions` when both ends are thick, else three corners in the mixed pattern ordered so
// that side 1 carries the smaller count.
RegionMeshSettings CoverSegmentRegion(long left, long right, long topLeft, long topRight, int material,
                                      int sides, int yDivisions, int secondaryNodes);

// Meshes one segment between the 0-based nodes `left` and `right` with a layer `thicknessLeft` and
// `thicknessRight` thick: a four-corner region when both ends are thick, a three-corner mixed region
// when one end is 0. The region mesh generator's result (1 or 0 after its message).
int MeshCoverSegment(long left, long right, int material, int sides, int yDivisions, double thicknessLeft,
                     double thicknessRight, int secondaryNodes);

// Builds the cover of `rows` (their list texts) on the surface between the tool's two points, in
// ascending layer order, replacing the cover elements that lay there, and marks the layers. A layer has
// mid-side nodes when the sides it is built on have them; those of its base are marked with the base.
// Returns 1; 0 when a row cannot be read, or after the message of the generator or the sorts when the
// mesh cannot be made or joined; the model is then as it was before the call.
int GenerateCoverLayers(const std::vector<std::string>& rows);

// Joins the generated layers to the model (rounding, merging, numbering and sorting as a region mesh
// is joined). 1; 0 after a message, the last generated segment then discarded.
int FinishCoverLayers();

// The 0-based nodes with a cover code at `x`, lowest first; mid-side nodes are left out.
std::vector<long> CoverNodesAtX(double x);
