#pragma once
// The buoyancy of dissolved solute in a transport-coupled run. The flow equation stays in fresh-water
// head h; the extra weight of the pore fluid enters as a body force, the Darcy flux being
//   q = -K (grad h + (rho - rho0) / rho0 e_y),   (rho - rho0) / rho0 = (RelativeDensity - 1) c / c0,
// c the nodal concentration the transport partner gives and c0 the ReferenceConcentration. Its weak
// form adds to the water equation of node i the load
//   F_i = -(RelativeDensity - 1) K_yy c / c0 r t  integral of dN_i/dy,
// with K_yy, the radius r (axisymmetric view, else 1) and c / c0 taken as element means. The loads of
// one element sum to zero, since the y-derivatives of the shape functions sum to zero at every point.
// The same term enters the integration-point velocities, the nodal fluxes and the flux sections.

#include <cstdint>
#include <vector>

// What the body force of a run works from; the transport-coupled driver installs it for its run.
struct DensityCoupling {
    // c / ReferenceConcentration per node (index from 0), from the partner's latest hand-off.
    std::vector<double> relativeConcentration;
    double densityExcess = 0.0;  // RelativeDensity - 1
    // The body-force loads of the last iteration, already multiplied by its time increment, per node.
    std::vector<double> loads;
    double loadIncrement = 0.0;  // the increment `loads` were multiplied by
};

// Installs the coupling (null removes it) and returns the one replaced. Without one, nothing in the
// velocities, nodal fluxes or flux sections changes.
DensityCoupling* InstallDensityCoupling(DensityCoupling* coupling);
DensityCoupling* CurrentDensityCoupling();

// c / c0 of the occupied slots of an element, 0 for empty slots or nodes the coupling does not know.
void GetNodalRelativeConcentrations(const DensityCoupling& coupling, const int nodes[8], double c[8]);

// The relative concentration at a point: the sum over the slots of N_i times the slot's c / c0.
double InterpolateRelativeDensity(const DensityCoupling& coupling, const int nodes[8], const double N[8]);

// The loads F of element `element` (index from 0) in slot order. 1, or 0 after a message when the
// element cannot be read or its Jacobian is not positive ("Area of finite element #..." for every
// element, infinite ones included). Reads the conductivity the last assembly recorded at each point.
[[nodiscard]] int ComputeDensityBodyForce(long element, const DensityCoupling& coupling, double F[8]);

// The loads of every active element gathered at the nodes into `loads` (one per node, zeroed first).
// 1, or 0 after the failing element's message.
[[nodiscard]] int AssembleDensityBodyForce(const DensityCoupling& coupling, std::vector<double>& loads);

// The body force of one iteration of step `step`: assembles it into coupling.loads, multiplies by the
// step's increment and adds it to the water loads of NodalFluxTable of every node whose water equation
// is Free (a prescribed node's entry holds its prescribed head). Called between the assembly and
// ApplyBoundaryConditions. 1, or 0 after a message.
[[nodiscard]] int AddDensityBodyForceLoads(DensityCoupling& coupling, int step);

// (RelativeDensity - 1) c / c0 at the element's mean concentration: the share of the element's gravity
// term the solute adds. 0 without an installed coupling or for an element that cannot be read.
double ElementDensityExcess(long element);
