/*
 * Turns the solute concentration at the nodes into buoyancy loads on the water equation.
 * AddDensityBodyForceLoads drives one iteration: it assembles the element loads at the nodes,
 * multiplies them by the time increment and adds them to the water fluxes. Each element load is an
 * integral of dN/dy scaled once by element means. This path works on the coupling passed to it,
 * whereas ElementDensityExcess looks up the installed one. Node numbers count from 1 and the
 * arrays from 0, with 0 marking an empty slot.
 */
#include "numerics/coupling/DensityBodyForce.h"

#include <atomic>

#include "framework/MessageBox.h"
#include "numerics/assembly/AssemblyModel.h"
#include "numerics/assembly/ElementCarrier.h"
#include "numerics/assembly/ElementIntegration.h"
#include "numerics/elements/ElementMessages.h"
#include "numerics/equations/EquationMessages.h"
#include "numerics/points/ConductivityTensor.h"
#include "numerics/properties/SoilMessages.h"

namespace {

// The atomic covers the pointer alone. Nothing here deletes the coupling, so whoever installs it
// must keep it alive until it has been replaced.
std::atomic<DensityCoupling*> g_coupling{nullptr};

constexpr int kSlots = 8;

}  // namespace

DensityCoupling* InstallDensityCoupling(DensityCoupling* coupling) {
    return g_coupling.exchange(coupling);
}

DensityCoupling* CurrentDensityCoupling() {
    return g_coupling.load();
}

void GetNodalRelativeConcentrations(const DensityCoupling& coupling, const int nodes[8], double c[8]) {
    const std::size_t count = coupling.relativeConcentration.size();
    for (int k = 0; k < kSlots; ++k) {
        const int n = nodes[k];
        // The n >= 1 test has to come first: an empty slot's 0 would pass the comparison with
        // count and then index at -1. With 3 known nodes, node 3 reads entry 2 and node 4 gives 0.
        c[k] = n >= 1 && static_cast<std::size_t>(n) <= count
                   ? coupling.relativeConcentration[static_cast<std::size_t>(n - 1)]
                   : 0.0;
    }
}

double InterpolateRelativeDensity(const DensityCoupling& coupling, const int nodes[8], const double N[8]) {
    double c[kSlots];
    GetNodalRelativeConcentrations(coupling, nodes, c);
    double sum = 0.0;
    for (int k = 0; k < kSlots; ++k) sum += N[k] * c[k];
    return sum;
}

namespace {

// The mean c / c0 over the occupied slots.
double MeanRelativeConcentration(const DensityCoupling& coupling, const int nodes[8]) {
    double c[kSlots];
    GetNodalRelativeConcentrations(coupling, nodes, c);
    double sum = 0.0;
    int occupied = 0;
    for (int k = 0; k < kSlots; ++k) {
        // Empty slots are left out of the mean, but an occupied slot whose node the coupling does
        // not know counts with 0. Values 0.6, 0.3 and one unknown node give 0.3, not 0.45.
        if (nodes[k] <= 0) continue;
        sum += c[k];
        ++occupied;
    }
    return occupied > 0 ? sum / occupied : 0.0;
}

}  // namespace

int ComputeDensityBodyForce(long element, const DensityCoupling& coupling, double F[8]) {
    for (int k = 0; k < kSlots; ++k) F[k] = 0.0;
    ElementIntegration e;
    if (!OpenElementIntegration(element, e)) return 0;
    // An element without integration points succeeds with zero loads, and the means below never
    // divide by 0.
    if (e.count < 1) return 1;
    double Ksum = 0.0, rsum = 0.0;
    for (int i = 0; i < e.count; ++i) {
        const GaussPoint& p = e.rule[i];
        PointGeometry g;
        // Leaving here or at the conductivity read keeps unscaled partial sums in F, so a caller
        // must not use F after a 0.
        if (!ComputeElementPointGeometry(g, e.X, e.element, p.r, p.s))
            return ShowElementAreaMessage(element + 1, false);
        // In a plane model each point adds 1, which makes rmean exactly 1 and drops the radius
        // from the scale.
        rsum += e.axisymmetric ? g.x : 1.0;
        double K[2][2];
        if (!ComputeConductivityTensor(K, element, i)) return 0;
        Ksum += K[1][1];
        const double w = g.detJ * p.wr * p.ws;
        for (int k = 0; k < kSlots; ++k) F[k] += g.B[1][k] * w;
    }
    const double Kmean = Ksum / e.count, rmean = rsum / e.count;
    // The means multiply the finished integral instead of entering at each point, which keeps the
    // element's loads summing to zero. With Kmean 2, rmean 1, excess 0.025, thickness 1 and mean
    // concentration 0.5 the scale is -0.025, so an integral of 0.5 becomes a load of -0.0125.
    const double scale = -(Kmean * rmean * coupling.densityExcess * e.thickness *
                           MeanRelativeConcentration(coupling, e.element.nodes));
    for (int k = 0; k < kSlots; ++k) F[k] = e.element.nodes[k] > 0 ? F[k] * scale : 0.0;
    return 1;
}

int AssembleDensityBodyForce(const DensityCoupling& coupling, std::vector<double>& loads) {
    CSoilModel* soil = CurrentSoilModel();
    CEquationModel* equations = CurrentEquationModel();
    if (soil == nullptr || equations == nullptr) {
        ShowStringMessage(SoilMessageOwner(), kMessageEquationModelMissing);
        return 0;
    }
    // Sizing and zeroing on each call keeps the loads of the previous iteration out of the new
    // sum.
    loads.assign(static_cast<std::size_t>(equations->NodeCount()), 0.0);
    const long elements = soil->ElementCount();
    for (long e = 0; e < elements; ++e) {
        SoilElement record{};
        bool active = false;
        if (!ReadAssemblyElement(*soil, SoilMessageOwner(), e, record, active)) return 0;
        if (!active) continue;
        double F[kSlots];
        if (!ComputeDensityBodyForce(e, coupling, F)) return 0;
        for (int k = 0; k < kSlots; ++k) {
            const int n = record.nodes[k];
            if (n >= 1 && static_cast<std::size_t>(n) <= loads.size())
                loads[static_cast<std::size_t>(n - 1)] += F[k];
        }
    }
    return 1;
}

int AddDensityBodyForceLoads(DensityCoupling& coupling, int step) {
    CAssemblyModel* model = CurrentAssemblyModel();
    CEquationModel* equations = CurrentEquationModel();
    double* waterFlux = model != nullptr ? model->NodalFluxBlock(EquationField::Water) : nullptr;
    double dt = 0.0;
    // A non-null waterFlux implies a model, so the test order lets the increment be read through
    // model without another check.
    if (equations == nullptr || waterFlux == nullptr || !model->ReadTimeIncrement(step, dt)) {
        ShowStringMessage(SoilMessageOwner(), kMessageEquationModelMissing);
        return 0;
    }
    // The coupling is passed as const while its own loads are rewritten; this works because the
    // assembly reads only the concentrations and the excess. A failure returns before any water
    // flux has changed.
    if (!AssembleDensityBodyForce(coupling, coupling.loads)) return 0;
    coupling.loadIncrement = dt;
    for (std::size_t i = 0; i < coupling.loads.size(); ++i) {
        // Every load is scaled, also at nodes that are not Free, so the stored loads all match
        // loadIncrement. A load of -0.0125 with an increment of 4 is kept as -0.05.
        coupling.loads[i] *= dt;
        if (equations->GetEquationStatus(static_cast<int>(i), EquationField::Water) == EquationStatus::Free)
            waterFlux[i] += coupling.loads[i];
    }
    return 1;
}

double ElementDensityExcess(long element) {
    const DensityCoupling* coupling = CurrentDensityCoupling();
    CSoilModel* soil = CurrentSoilModel();
    SoilElement record{};
    if (coupling == nullptr || soil == nullptr || !soil->ReadElement(element, record)) return 0.0;
    return coupling->densityExcess * MeanRelativeConcentration(*coupling, record.nodes);
}
