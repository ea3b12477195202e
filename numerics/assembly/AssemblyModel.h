#pragma once
// What the water-heat element matrices and assemblies read and write of the solver's model store beyond
// the element kernel's mesh (CElementMesh), the soil model (CSoilModel) and the equation model
// (CEquationModel). The store implements this view and installs it for the life of its tables; tests
// install a small model of their own. Nodes and elements are addressed by index from 0, time steps by
// their number from 1.

#include "numerics/equations/EquationNumbering.h"
#include "numerics/properties/SoilModel.h"

class CAssemblyModel {
public:
    virtual ~CAssemblyModel() = default;
    // The element's thickness (the first field of its record); false when there is no such element.
    virtual bool ReadElementThickness(long element, double& thickness) const = 0;
    // The step's prescribed temperature or heat flux of a node (its ThermalStepValue).
    virtual double ThermalStepValue(int node) const = 0;
    // Every node's step values at once: its hydraulic one (the soil node's hydraulicStepValue) into
    // `water` and its ThermalStepValue into `heat`, `nodes` of each. False when the view cannot give them
    // so (the caller then reads them node by node), as by default.
    virtual bool ReadStepValues(double* /*water*/, double* /*heat*/, int /*nodes*/) const { return false; }
    // The water or heat block of NodalFluxTable: one double per node of the equation model, or null.
    virtual double* NodalFluxBlock(EquationField field) = 0;
    // The node's water or heat value of PreviousNodalFluxTable.
    virtual double PreviousNodalFlux(int node, EquationField field) const = 0;
    // The time increment of a step; false when the time-step table has no such step.
    virtual bool ReadTimeIncrement(int step, double& increment) const = 0;
    // TimeWeightingFactor: the weight of the end of a step in the transient equations (1 = fully implicit).
    virtual double TimeWeightingFactor() const = 0;
};

// Installs the view (nullptr removes it) and returns the one it replaces.
CAssemblyModel* InstallAssemblyModel(CAssemblyModel* model);
// The installed view, or nullptr.
CAssemblyModel* CurrentAssemblyModel();

// The latent heat of vaporisation per unit volume of liquid water (VapourLatentHeat) in the run's units.
double VapourLatentHeatOf(AnalysisUnitSystem units);
