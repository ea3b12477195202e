#pragma once
// Equation numbering, boundary loading and the head-pressure conversions of a run. They read the solver's
// model store through two installed views: the soil model (elements, node elevations, unit weight of
// water; numerics/properties/SoilModel.h) and CEquationModel below (statuses, equation numbers, nodal
// loads). The water-heat system is the one the equation model gives (WaterHeatSystem below): the run's,
// which the calculation thread creates and keeps in the solver's run state.
//
// Layout: the n-th node with equations (node-table order, from 0) has water equation 2n and heat equation
// 2n + 1 in WaterHeatSystem and gas equation n in GasSystem; nodes without equations leave no gaps.

#include "framework/MessageBox.h"
#include "numerics/equations/SparseSystem.h"

// Whether a degree of freedom of a node has an equation and how it is loaded.
enum class EquationStatus : int {
    Free = 0,        // loaded by a flux
    Prescribed = 1,  // fixed value
    NoEquation = 9,  // the node is in no active element
};

enum class EquationField : int { Water = 0, Heat = 1, Gas = 2 };

// The equation numbers of one node, -1 for none.
struct NodeEquations {
    int Water;
    int Heat;
    int Gas;
};

// What numbering and loading use of the solver's model store beyond the soil model's view. Nodes and
// elements are addressed by index from 0.
class CEquationModel {
public:
    virtual ~CEquationModel() = default;
    virtual int NodeCount() const = 0;
    virtual EquationStatus GetEquationStatus(int node, EquationField field) const = 0;
    virtual NodeEquations* NodeEquationTable() = 0;                     // NodeCount() records, or null
    virtual double NodalFlux(int node, EquationField field) const = 0;  // NodalFluxTable water / heat block
    // The same for every node at once, NodeCount() of them, or null where the model does not hold them in
    // one table: the per-iteration loops over every node then ask node by node.
    virtual const EquationStatus* EquationStatusTable(EquationField) const { return nullptr; }
    virtual const double* NodalFluxTable(EquationField) const { return nullptr; }
    virtual void SetElementEquationCount(int element, int count) = 0;   // the element's water-heat count
    // The system the water and heat equations are assembled into: the run's while a run is in progress,
    // null otherwise (a model without one).
    virtual CSparseSystem* WaterHeatSystem() { return nullptr; }
};

// Installs the model numbering and loading work on (nullptr: none) and returns the previous one.
CEquationModel* InstallEquationModel(CEquationModel* model);
CEquationModel* CurrentEquationModel();

// Numbers the equations of every node and stores each element's water-heat equation count (twice its
// occupied slots whose node has equations, null materials included). 1, or 0 after a message when a view
// is not installed, the node-equation table is missing, or an element is missing or names a node that
// does not exist.
[[nodiscard]] int NumberEquations();

// Moves the nodal loads of Free nodes and the prescribed heads (as pressures) and temperatures of
// Prescribed nodes from the NodalFluxTable into the model's WaterHeatSystem; loads first, so a prescribed row
// ends with its prescribed value. 1, or 0 after a message.
[[nodiscard]] int ApplyBoundaryConditions();

// (head - y) x unit weight of water at node `node` (from 0), y being its elevation outside the plan view,
// and back.
// Without the views, or for a node that does not exist, a message and NaN (which the next solve refuses).
double HeadToPressure(int node, double head);
double PressureToHead(int node, double pressure);
// The same for a node of elevation y, where the caller holds y and the unit weight already.
inline double PressureOfHead(double head, double y, double unitWeight) {
    return (head - y) * unitWeight;
}
inline double HeadOfPressure(double pressure, double y, double unitWeight) {
    return pressure / unitWeight + y;
}
