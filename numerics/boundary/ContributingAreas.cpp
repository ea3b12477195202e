/*
 * Works out the area each unit-flux node stands for by integrating shape-function products over
 * the elements around it and lumping the result onto the nodes. The sums build up in a local copy
 * of the node list, which goes back to the store only after the last element has succeeded, so a
 * bad element leaves the stored values unchanged.
 */
#include "numerics/boundary/ContributingAreas.h"

#include <vector>

#include "numerics/boundary/BoundaryModel.h"
#include "numerics/elements/ElementGeometry.h"
#include "numerics/elements/ElementMessages.h"
#include "numerics/properties/SoilMessages.h"
#include "shapes/GaussPoints.h"

namespace {

bool IsUnitFluxNode(const std::vector<BoundaryNode>& nodes, int number) {
    // An unused element slot holds 0, which must not become index -1.
    if (number < 1 || static_cast<std::size_t>(number) > nodes.size()) return false;
    const int type = nodes[static_cast<std::size_t>(number - 1)].hydraulicType;
    return type == static_cast<int>(HydraulicBoundaryType::UnitFlux) ||
           type == static_cast<int>(HydraulicBoundaryType::UnitFluxHeadAtElevation);
}

bool HasConductivityPoints(CSoilModel& soil, int materialNumber) {
    SoilMaterial material{};
    std::vector<SolverCurvePoint> points;
    return soil.ReadMaterial(materialNumber, material) && material.conductivityFunction > 0 &&
           soil.ReadFunctionPoints(SoilFunctionKind::Conductivity, material.conductivityFunction, points) &&
           !points.empty();
}

// The lumped diagonal of the integral of N^T N over element e; false after a message.
bool LumpedAreas(long e, double diagonal[8]) {
    KernelElement element{};
    double X[8][2] = {};
    if (!ReadKernelElement(e, element)) return false;
    const int n = element.pointCount;
    // Checked before the rule is filled, so only these four point counts reach FillGaussPoints.
    if (n != 1 && n != 3 && n != 4 && n != 9) {
        ShowFormattedMessage(SoilMessageOwner(), kInvalidPointCountMessage, e + 1, n);
        return false;
    }
    if (!GetElementCoordinates(e, X)) return false;
    GaussPoint rule[kMaxGaussPoints];
    FillGaussPoints(rule, n);
    double M[8][8] = {};
    for (int p = 0; p < n; ++p) {
        PointGeometry g{};
        if (!ComputeElementPointGeometry(g, X, element, rule[p].r, rule[p].s)) {
            ShowElementAreaMessage(e + 1, false);
            return false;
        }
        const double w = g.detJ * rule[p].wr * rule[p].ws;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) M[i][j] += g.N[i] * g.N[j] * w;
    }
    double total = 0.0, trace = 0.0;
    for (int i = 0; i < 8; ++i) {
        trace += M[i][i];
        for (int j = 0; j < 8; ++j) total += M[i][j];
    }
    // Scales the diagonal so that its sum equals the sum of the whole matrix. With four diagonal
    // entries of 4 and a full sum of 36, the factor is 36 / 16 = 2.25 and each node gets 9. A zero
    // trace gives zero areas instead of a division by zero.
    const double factor = trace != 0.0 ? total / trace : 0.0;
    for (int i = 0; i < 8; ++i) diagonal[i] = M[i][i] * factor;
    return true;
}

}  // namespace

int ComputeNodeContributingAreas() {
    BoundaryViews views;
    std::vector<BoundaryNode> nodes;
    if (!ReadyBoundaryViews(views) || !ReadAllBoundaryNodes(views, nodes)) return 0;
    CSoilModel* soil = views.soil;
    // Cleared first because the loop below only adds; a second run would otherwise double the
    // areas.
    for (BoundaryNode& node : nodes) node.contributingLength = 0.0;
    const long elements = soil->ElementCount();
    for (long e = 0; e < elements; ++e) {
        SoilElement element{};
        if (!soil->ReadElement(e, element)) {
            ShowFormattedMessage(SoilMessageOwner(), kSoilMissingElementMessage, e + 1);
            return 0;
        }
        bool loaded = false;
        for (int slot = 0; slot < 8; ++slot) loaded = loaded || IsUnitFluxNode(nodes, element.nodes[slot]);
        // Skips the integration for elements that would add nothing or whose material has no
        // conductivity points.
        if (!loaded || !HasConductivityPoints(*soil, element.material)) continue;
        double diagonal[8];
        if (!LumpedAreas(e, diagonal)) return 0;
        for (int slot = 0; slot < 8; ++slot) {
            const int number = element.nodes[slot];
            // The shares of the element's other nodes are dropped, not passed on to the unit-flux
            // nodes.
            if (IsUnitFluxNode(nodes, number))
                nodes[static_cast<std::size_t>(number - 1)].contributingLength += diagonal[slot];
        }
    }
    return WriteAllBoundaryNodes(views, nodes) ? 1 : 0;
}
