/*
 * Turns the solved nodal heads, pressures and temperatures into liquid and vapour flow at the
 * integration points. For each element it first appends one zeroed record per point, then forms
 * gradients with the point's B matrix, multiplies them by coefficients evaluated there and writes
 * the negated results into those records. The records of inactive elements therefore keep their
 * place in the order. The points of one element share a single reading of its entries and nodes.
 */
#include "numerics/points/GaussVelocities.h"

#include <algorithm>
#include <cstring>

#include "framework/MessageBox.h"
#include "numerics/coupling/DensityBodyForce.h"
#include "numerics/elements/ElementGeometry.h"
#include "numerics/elements/ElementMessages.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/points/ConductivityTensor.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/points/WaterPointTerms.h"
#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/SoilModel.h"
#include "shapes/GaussPoints.h"

namespace {

// v = M (B u): the 2-vector of a 2 x 2 coefficient times the gradient of nodal values u.
void Gradient(const double B[2][8], const double u[8], double g[2]) {
    // u is 0 in the slot of an absent node, so that slot adds nothing to the sum.
    g[0] = g[1] = 0.0;
    for (int k = 0; k < 8; ++k) {
        g[0] += B[0][k] * u[k];
        g[1] += B[1][k] * u[k];
    }
}

void Times(const double M[2][2], const double g[2], double v[2]) {
    v[0] = M[0][0] * g[0] + M[0][1] * g[1];
    v[1] = M[1][0] * g[0] + M[1][1] * g[1];
}

}  // namespace

int ComputeGaussVelocities(std::vector<PointVelocity>& points) {
    CSoilModel* model = CurrentSoilModel();
    // Without a model the range is empty, but the ranged version still reports it, because it
    // tests for the model before it looks at the range.
    return ComputeGaussVelocities(points, 0, model != nullptr ? model->ElementCount() : 0);
}

int ComputeGaussVelocities(std::vector<PointVelocity>& points, long from, long to) {
    points.clear();
    CSoilModel* model = CurrentSoilModel();
    if (model == nullptr || CurrentElementMesh() == nullptr) {
        ShowFormattedMessage(SoilMessageOwner(), kSoilMissingElementMessage, 1L);
        return 0;
    }
    // The range is clipped to the table: of 10 elements, from 8 to 12 gives elements 8 and 9. An
    // empty range leaves the vector empty and returns 1.
    const long elements = std::min(to, model->ElementCount());
    from = std::max(from, 0L);
    // Sized once: grown point by point, the vector would need twice its size while it moves.
    std::size_t total = 0;
    for (long e = from; e < elements; ++e) {
        SoilElement element{};
        // An element that cannot be read is passed over here; the second loop reports it. The
        // total only sets the capacity.
        if (model->ReadElement(e, element) && element.pointCount > 0)
            total += static_cast<std::size_t>(element.pointCount);
    }
    points.reserve(total);
    for (long e = from; e < elements; ++e) {
        SoilElement element{};
        KernelElement kernel{};
        if (!model->ReadElement(e, element) || !ReadKernelElement(e, kernel)) {
            ShowFormattedMessage(SoilMessageOwner(), kSoilMissingElementMessage, e + 1);
            return 0;
        }
        const int n = element.pointCount;
        SoilMaterial material{};
        const bool active = model->ReadMaterial(element.material, material) && material.conductivityFunction != 0;
        // Index of the element's first record; point k is found at first + k.
        const std::size_t first = points.size();
        for (int k = 0; k < n; ++k) {
            PointVelocity record{};
            record.element = static_cast<std::int32_t>(e + 1);
            record.point = k + 1;
            points.push_back(record);
        }
        if (!active || n < 1) continue;

        double H[8] = {}, p[8] = {}, T[8] = {};
        for (int s = 0; s < 8; ++s) {
            const int node = element.nodes[s];
            SoilNode state{};
            // Node numbers count from 1 and 0 marks an absent slot, while HeadToPressure takes an
            // index from 0.
            if (node <= 0 || !model->ReadNode(node, state)) continue;
            H[s] = state.head;
            p[s] = HeadToPressure(node - 1, state.head);
            T[s] = state.temperature;
        }
        double X[8][2];
        if (!GetElementCoordinates(e, X)) return 0;
        GaussPoint rule[kMaxGaussPoints]{};
        FillGaussPoints(rule, n);
        // Declared outside the point loop so that the first point reads the element and the later
        // ones reuse it.
        ElementPointShare share;
        for (int k = 0; k < n; ++k) {
            PointGeometry g{};
            if (!ComputeElementPointGeometry(g, X, kernel, rule[k].r, rule[k].s))
                return ShowElementAreaMessage(e + 1, IsInfiniteElement(kernel));
            double K[2][2], Dv[2][2], Dt[2][2];
            SoilPoint point;
            // The order matters: the two evaluations work on the point that OpenElementSoilPoint
            // fills, and || stops at the first failure.
            if (!ComputeConductivityTensor(K, e, k) ||
                !OpenElementSoilPoint(point, g.N, e, k, nullptr, share) ||
                !EvaluateWaterGaussTerms(Dv, point) || !EvaluateHeatGaussTerms(Dt, point))
                return 0;
            double gH[2], gp[2], gT[2], q[2], vp[2], vT[2];
            Gradient(g.B, H, gH);
            Gradient(g.B, p, gp);
            Gradient(g.B, T, gT);
            Times(K, gH, q);
            // The solute's buoyancy in a transport-coupled run: K (rho - rho0) / rho0 e_y.
            if (const DensityCoupling* coupling = CurrentDensityCoupling()) {
                // The buoyancy acts along y, so only the second column of K enters. Added before
                // the sign change, it makes the liquid velocity -K (grad H + d e_y), while the
                // hydraulic gradient stored below stays without it.
                const double d =
                    coupling->densityExcess * InterpolateRelativeDensity(*coupling, kernel.nodes, g.N);
                q[0] += K[0][1] * d;
                q[1] += K[1][1] * d;
            }
            Times(Dv, gp, vp);
            Times(Dt, gT, vT);
            double* v = points[first + static_cast<std::size_t>(k)].values;
            // With K = 2 in both directions, no coupling and grad H = (0.5, 0), the liquid
            // velocity is (-1, 0) and the stored gradient (-0.5, 0).
            v[0] = -q[0];
            v[1] = -q[1];
            v[2] = -gH[0];
            v[3] = -gH[1];
            v[4] = -(vp[0] + vT[0]);
            v[5] = -(vp[1] + vT[1]);
            v[6] = -gp[0];
            v[7] = -gp[1];
            v[8] = -gT[0];
            v[9] = -gT[1];
        }
    }
    return 1;
}
