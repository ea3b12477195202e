#pragma once
// What the gas routines read and write of the solver's model store beyond the soil model (elements,
// materials, node states, settings, integration-point tables), the element mesh (coordinates), the
// equation model (statuses, equation numbers), the assembly model (thickness, time increments, the gas
// block of NodalFluxTable) and the boundary model (boundary functions, the gas edges, the elapsed time).
// The store implements CGasModel and installs it for the life of its tables; tests install a small model
// of their own. Node and material numbers count from 1, node indexes from 0.
//
// The gas equation, its unknown and its units: numerics/EquationsAndUnits.h.

#include "numerics/equations/EquationNumbering.h"
#include "numerics/equations/SparseSystem.h"

// The gas of a run; the values are the ANALYSIS line's codes.
enum class GasSpeciesCode : int { None = 0, Oxygen = 1, Radon = 2 };

// Gas boundary types of the solver's nodes.
enum class GasBoundaryCode : int { None = 0, Concentration = 1, TotalFlux = 2, UnitFlux = 3 };

// The gas fields of one solver node, read whole and written back whole.
struct GasNode {
    int type;                 // GasBoundaryCode
    int function;             // boundary function, 0 = none
    int modifier;             // modifier function, 0 = none
    double value;             // the value in force for the step: a concentration or a nodal flux
    double carried;           // the value carried between steps; the data file's value to begin with
    double edgeLoad;          // the nodal flux the unit fluxes give the node
    double contributingArea;  // the plan-view area the node represents (read only)
};

// The run's gas settings.
struct GasSettings {
    GasSpeciesCode species = GasSpeciesCode::None;
    double diffusionInWater = 0.0;  // oxygen in water, m2/s
    double diffusionInAir = 0.0;    // oxygen in air, m2/s
    double referenceHenry = 0.0;    // the oxygen Henry constant at the reference temperature
    bool iterativeSolver = false;   // else the direct solve
    double solverTolerance = 0.0;
    int solverIterations = 0;
};

class CGasModel {
public:
    virtual ~CGasModel() = default;
    virtual const GasSettings& ReadGasSettings() const = 0;
    // The gas fields of the node with a 1-based number; false when there is no such node.
    virtual bool ReadGasNode(long number, GasNode& node) const = 0;
    virtual bool WriteGasNode(long number, const GasNode& node) = 0;
    // GasNodeState of a node (index from 0): the current concentration and that of the start of the step.
    virtual bool ReadConcentration(int node, double& current, double& previous) const = 0;
    virtual bool WriteConcentration(int node, double current, double previous) = 0;
    // Switches a node (index from 0) between Free and Prescribed; the equation model reads the status.
    virtual void SetGasStatus(int node, EquationStatus status) = 0;
    // The decay constant of a material (from 1) in model time units; 0 without decay or material.
    virtual double GasDecayConstant(int material) const = 0;
    // GasSystem: the run's while a run is in progress, null otherwise.
    virtual CSparseSystem* GasSystem() = 0;
};

// The installed model, or nullptr.
CGasModel* CurrentGasModel();
// Installs a model (nullptr removes it) and returns the one it replaces.
CGasModel* InstallGasModel(CGasModel* model);
