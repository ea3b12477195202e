#include "numerics/vegetation/RootUptake.h"

#include <algorithm>

#include "numerics/boundary/BoundaryModel.h"
#include "numerics/vegetation/VegetationConstants.h"
#include "numerics/vegetation/VegetationMessages.h"
#include "numerics/vegetation/VegetationModel.h"

namespace {

bool Is(int code, ThermalBoundaryCode type) {
    return code == static_cast<int>(type);
}

// Whether a node gives water to the roots: one that already does, or one that neither takes part in the
// boundary review nor has a boundary condition of its own (which the uptake would replace for the rest
// of the run).
bool GivesWaterToRoots(const BoundaryNode& node) {
    if (Is(node.thermalType, ThermalBoundaryCode::RootUptake)) return true;
    return node.reviewFlag == 0 && node.hydraulicType == static_cast<int>(HydraulicBoundaryType::None) &&
           Is(node.thermalType, ThermalBoundaryCode::None);
}

}  // namespace

const std::vector<ColumnNode>* CRootUptakeRun::Column(int node, double halfWidth) {
    auto found = columns_.find(node);
    if (found != columns_.end()) return &found->second;
    std::vector<ColumnNode> column;
    if (!FindRootColumn(node, halfWidth, column)) return nullptr;
    return &columns_.emplace(node, std::move(column)).first->second;
}

int SetUpRootUptake(int node, int day, double increment, ClimateTranspiration& climate, CRootUptakeRun& run) {
    BoundaryViews views;
    if (!ReadyBoundaryViews(views)) return 0;
    BoundaryNode surface{};
    SoilNode surfaceState{};
    if (!ReadBoundaryNodeAt(views, node, surface, surfaceState)) return 0;
    if (views.boundary->Options().vegetation == 0 || surface.laiFunction == 0) {
        climate.cumulativeTranspiration = 0.0;
        return 1;
    }
    if (!CurrentVegetationModel()) {
        ShowStringMessage(SoilMessageOwner(), kVegetationModelMissingMessage);
        return 0;
    }

    const double leafAreaIndex = EvaluateLeafAreaIndex(day, node);
    const double potential =
        std::min(TranspirationFraction(leafAreaIndex) * climate.stepPotentialEvaporation, 0.0);
    climate.stepTranspiration = 0.0;
    RootDistribution distribution = RootDistribution::Triangular;
    double rootDepth = EvaluateRootDepth(node, day, distribution);
    // Roots do not reach below the cover.
    if (climate.coverThickness > 0.0 && -rootDepth > climate.coverThickness)
        rootDepth = -climate.coverThickness;
    if (potential < 0.0 && rootDepth == 0.0 && run.FirstNodeWithoutRoots())
        ShowFormattedMessage(SoilMessageOwner(), kNoRootDepthMessage, node + 1L, day);

    if (potential < 0.0 && rootDepth < 0.0 && increment > 0.0) {
        const std::vector<ColumnNode>* column = run.Column(node, 0.5 * climate.contributingLength);
        if (!column) return 0;
        const double toLength = views.soil->Settings().unitSystem == AnalysisUnitSystem::BtuHrftF
                                    ? kFeetPerMillimetre
                                    : kMetresPerMillimetre;
        for (const RootZoneNode& root : RootZoneStretches(surfaceState.y, *column, -rootDepth)) {
            BoundaryNode given{};
            SoilNode state{};
            if (!ReadBoundaryNodeAt(views, root.node, given, state)) return 0;
            if (!GivesWaterToRoots(given)) continue;
            double uptake =
                ComputeRootUptakeShare(root.top, root.bottom, potential, -rootDepth, distribution) *
                EvaluatePlantMoistureLimit(node, root.node);
            // Soil and plants together lose no more than the potential evaporation.
            const double left =
                climate.stepPotentialEvaporation - climate.stepTranspiration - climate.stepEvaporation;
            if (uptake < left) uptake = std::min(left, 0.0);
            climate.stepTranspiration += uptake;

            const double flux = uptake * toLength * climate.contributingLength / increment;
            // A node below two climate nodes gives water to both; the hydraulic set-up cleared the flux
            // of a root-uptake node at the start of the step.
            const bool giving = Is(given.thermalType, ThermalBoundaryCode::RootUptake);
            views.boundary->SetEquationStatus(root.node, EquationField::Water, EquationStatus::Free);
            given.hydraulicStepValue = giving ? given.hydraulicStepValue + flux : flux;
            given.hydraulicType = static_cast<int>(HydraulicBoundaryType::TotalFlux);
            given.thermalType = static_cast<int>(ThermalBoundaryCode::RootUptake);
            if (!WriteBoundaryNodeAt(views, root.node, given)) return 0;
        }
    }
    climate.cumulativeTranspiration += climate.stepTranspiration;
    return 1;
}
