#pragma once
// What the vegetation and runoff routines read and write of the solver's model store beyond the views of
// the soil model (node states, settings), the element mesh (node coordinates), the equation model
// (statuses) and the boundary model (boundary fields, options). The store implements CVegetationModel and
// installs it for the life of its tables; tests install a small model of their own. Each call reads or
// writes under the store's own locking. Node and function numbers count from 1, climate-node indexes
// from 0.

#include <vector>

#include "numerics/properties/SolverCurvePoint.h"

// The vegetation of one climate node: its three function numbers (0 = none) and the leaf-area-index
// scale.
struct VegetationNode {
    int laiFunction;
    int rootDepthFunction;
    int pmlFunction;
    double laiScale;  // percent
};

// The three vegetation function tables: the leaf area index and the root depth against the day (the
// climate day numbering, day 1 the first day of the climate data), the plant moisture limiting factor
// against the pore-water pressure.
enum class VegetationFunctionKind : int { LeafAreaIndex = 0, RootDepth = 1, PlantMoistureLimit = 2 };

// What the runoff routing reads and writes of one climate node. Volumes are per unit thickness.
struct RunoffNode {
    int nodeNumber;               // the node whose x and y give the surface profile
    double x, y;                  // that node's coordinates (read only)
    double stepRunoff;            // runoff of the step, mm
    double contributingLength;    // boundary length of the node
    double incomingSurfaceWater;  // volume routed to the node by the routing
    double surfaceWater;          // volume available to the node in the next step
    double pondingHead;           // water level of the pond over the node's catchment
    bool pondLevelSet;            // the routing has given the node's catchment a pond level
};

class CVegetationModel {
public:
    virtual ~CVegetationModel() = default;
    // The vegetation fields of the node with a 1-based number; false when there is no such node.
    virtual bool ReadVegetationNode(long number, VegetationNode& node) const = 0;
    // A copy of a function's points and, for a root-depth function, its distribution code as stored
    // (0 elsewhere); false when the table has no such function.
    virtual bool ReadVegetationFunction(VegetationFunctionKind kind, int number,
                                        std::vector<SolverCurvePoint>& points,
                                        double& distribution) const = 0;

    // ClimateNodeTable, in node order.
    virtual int RunoffNodeCount() const = 0;
    virtual bool ReadRunoffNode(int index, RunoffNode& node) const = 0;
    // Writes back every field but the coordinates.
    virtual bool WriteRunoffNode(int index, const RunoffNode& node) = 0;
};

// The installed model, or nullptr.
CVegetationModel* CurrentVegetationModel();
// Installs a model (nullptr removes it) and returns the one it replaces.
CVegetationModel* InstallVegetationModel(CVegetationModel* model);
