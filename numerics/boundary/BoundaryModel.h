#pragma once
// What the boundary routines read and write of the solver's model store beyond the soil model's view
// (numerics/properties/SoilModel.h: settings, elements, materials, node elevations and states), the element
// kernel's view (numerics/elements/ElementMesh.h: node coordinates, infinite elements), the equation
// model (numerics/equations/EquationNumbering.h: node count, equation statuses) and the assembly's view
// (numerics/assembly/AssemblyModel.h: element thickness). The store
// implements CBoundaryModel and installs it for the life of its tables; tests install a small model of
// their own. Each call reads or writes under the store's own locking, so these routines never hold a
// table between calls. Node, element, function and time-step numbers count from 1, list indexes from 0.

#include <vector>

#include "numerics/equations/EquationNumbering.h"
#include "numerics/properties/SoilModel.h"

// The boundary fields of one solver node. Read whole and written back whole by the set-up routines.
struct BoundaryNode {
    double concentration;       // Concentration, for the density correction of prescribed heads
    double hydraulicValue;      // HydraulicValue: the constant value of the data file
    double hydraulicStepValue;  // HydraulicStepValue: the step's prescribed head or nodal flux
    double contributingLength;  // ContributingLength: boundary length, or the plan-view area
    double edgeFlux;            // EdgeFlux: nodal flux collected from the water edges
    double edgeShare;           // EdgeShare: sum of the edge weights collected at the node
    double reviewValue;         // ReviewValue: copy of the step value for the boundary review
    double thermalValue;        // ThermalValue
    double thermalStepValue;    // ThermalStepValue: the step's temperature or nodal heat flux
    double thermalEdgeFlux;     // ThermalEdgeFlux
    int hydraulicType;          // HydraulicBoundaryType code
    int hydraulicFunction;      // boundary-function number, 0 = none
    int hydraulicModifier;      // modifier-function number, 0 = none
    int reviewFlag;             // non-zero: the node takes part in the boundary review
    int thermalType;            // thermal type code (ThermalBoundaryCode)
    int thermalFunction;
    int thermalModifier;
    int laiFunction;  // leaf-area-index function of a climate node, 0 = no vegetation
};

// Hydraulic boundary types of the solver's nodes.
enum class HydraulicBoundaryType : int {
    None = 0,
    Head = 1,
    TotalFlux = 2,
    UnitFlux = 3,
    HeadNoOutflow = 4,  // head from a function while it is not below the node, else no flow
    UnitFluxHeadAtElevation =
        5,           // unit flux until it exceeds the saturated conductivity, then head = elevation
    HeadVolume = 6,  // head as a function of the volume that has passed the boundary
    HeadVolumeNoOutflow = 7,
};

// Thermal type codes of the solver's nodes.
enum class ThermalBoundaryCode : int {
    None = 0,
    Temperature = 1,
    TotalFlux = 2,
    UnitFlux = 3,
    Climate = 4,
    Thermosyphon = 5,
    ConvectiveSurface = 6,
    RootUptake = 8,  // a node below a vegetated climate node that received root uptake
};

// The header of one boundary function of BFunctionTable; its points come separately.
struct BoundaryFunctionHeader {
    int cyclic;                // 1: repeats with the period `period`
    int stepFunction;          // 1: a staircase, otherwise a spline
    double period;             // x of the last point
    double accumulatedVolume;  // volume through the head-versus-volume nodes that use the function
};

// The three edge lists of the qBOUNDARY section.
enum class EdgeList : int { Water = 0, Gas = 1, Thermal = 2 };

// One row of an edge list (SolverEdgeFlux).
struct BoundaryEdge {
    int node1;        // first end node
    int midsideNode;  // 0 = none; filled by the edge matching
    int node2;        // second end node
    int element;      // the element the edge belongs to, 0 = none
    int neighbour;    // the element across the edge, 0 on the outer boundary
    int function;     // boundary-function number, 0 = constant
    int modifier;     // modifier-function number, 0 = none
    double unitFlux;
};

// DENSITY, RUNOFF and vegetation values of the data file.
struct BoundaryOptions {
    double referenceConcentration = 1.0;  // 1 when the file gives 0
    double relativeDensity = 1.0;
    int runoff = 0;
    int vegetation = 0;
};

class CBoundaryModel {
public:
    virtual ~CBoundaryModel() = default;
    // The boundary fields of the node with a 1-based number; false when there is no such node.
    virtual bool ReadBoundaryNode(long number, BoundaryNode& node) const = 0;
    // Nodes first .. first + count - 1 into nodes[0 .. count), as ReadBoundaryNode reads each, up to the
    // first one missing; gives how many were read.
    virtual long ReadBoundaryNodes(long first, long count, BoundaryNode* nodes) const {
        for (long k = 0; k < count; ++k)
            if (!ReadBoundaryNode(first + k, nodes[k])) return k;
        return count > 0 ? count : 0;
    }
    virtual bool WriteBoundaryNode(long number, const BoundaryNode& node) = 0;
    // Switches a node (index from 0) between Free and Prescribed; the equation model reads the status.
    virtual void SetEquationStatus(int node, EquationField field, EquationStatus status) = 0;
    // WaterNodeState's cumulative nodal volume.
    virtual bool ReadCumulativeVolume(long number, double& volume) const = 0;

    // Boundary functions: the header and a copy of the points; false when there is no such function.
    virtual int BoundaryFunctionCount() const = 0;
    virtual bool ReadBoundaryFunction(int number, BoundaryFunctionHeader& header,
                                      std::vector<SolverCurvePoint>& points) const = 0;
    virtual bool SetAccumulatedVolume(int number, double volume) = 0;

    virtual long EdgeCount(EdgeList list) const = 0;
    virtual bool ReadEdge(EdgeList list, long index, BoundaryEdge& edge) const = 0;
    virtual bool SetEdgeMidsideNode(EdgeList list, long index, int node) = 0;

    // The WATERTABLE points, sorted by x.
    virtual int WaterTablePointCount() const = 0;
    virtual bool ReadWaterTablePoint(int index, double& x, double& elevation) const = 0;

    // ClimateNodeTable, in node order.
    virtual int ClimateNodeCount() const = 0;
    virtual bool SetClimateContributingLength(int index, double length) = 0;

    // The elapsed time at the end of a time step; false when there is no such step.
    virtual bool ReadElapsedTime(int step, double& elapsedTime) const = 0;

    virtual const BoundaryOptions& Options() const = 0;
};

// The installed model, or nullptr.
CBoundaryModel* CurrentBoundaryModel();
// Installs a model (nullptr removes it) and returns the one it replaces.
CBoundaryModel* InstallBoundaryModel(CBoundaryModel* model);

// The elevation a node's heads are measured from: Y, or Z in the plan view.
double NodeElevation(const SoilNode& node, const SoilSettings& settings);

// The three views the boundary routines work through.
struct BoundaryViews {
    CSoilModel* soil = nullptr;
    CBoundaryModel* boundary = nullptr;
    CEquationModel* equations = nullptr;
    int NodeCount() const { return equations->NodeCount(); }
};

// The installed views; false after a message when one is missing.
[[nodiscard]] bool ReadyBoundaryViews(BoundaryViews& views);

// The boundary fields and the soil state of the node with a 0-based index, and back; false after a
// message when the node cannot be read or written.
[[nodiscard]] bool ReadBoundaryNodeAt(const BoundaryViews& views, int index, BoundaryNode& node,
                                      SoilNode& state);
// The boundary fields alone, for a set-up that does not need the node's state.
[[nodiscard]] bool ReadBoundaryNodeAt(const BoundaryViews& views, int index, BoundaryNode& node);
[[nodiscard]] bool WriteBoundaryNodeAt(const BoundaryViews& views, int index, const BoundaryNode& node);

// Every node's boundary fields in node order, and back; false after a message when a node cannot be read
// or written or the list cannot be held.
[[nodiscard]] bool ReadAllBoundaryNodes(const BoundaryViews& views, std::vector<BoundaryNode>& nodes);
[[nodiscard]] bool WriteAllBoundaryNodes(const BoundaryViews& views, const std::vector<BoundaryNode>& nodes);

// The time the boundary functions are evaluated at: the elapsed time at the end of the current step, or
// 0 in a steady-state analysis. 1, or 0 after a message when a time-stepping analysis has no such step.
[[nodiscard]] int ReadBoundaryTime(double& time);
