/*
 * Runs the surface boundaries of a run by installing itself as the current handler and answering
 * calls for one node at a time. For a climate node, the computed surface result becomes a
 * prescribed temperature and a water flux, ponding may turn that flux into a prescribed head, and
 * root uptake then updates the transpiration in the climate record. The boundary node is written
 * before the uptake, the climate record after it.
 */
#include "numerics/climate/SurfaceBoundaryRun.h"

#include "numerics/boundary/BoundaryModel.h"
#include "numerics/boundary/HeatExchangeBoundaries.h"
#include "numerics/climate/ClimateMessages.h"
#include "numerics/climate/ClimateModel.h"
#include "numerics/climate/ClimateSurface.h"

// The log and root columns are declared ahead of previous_, so both are constructed before this
// object is installed.
CSurfaceBoundaryRun::CSurfaceBoundaryRun() : previous_(InstallSurfaceBoundaries(this)) {}

CSurfaceBoundaryRun::~CSurfaceBoundaryRun() {
    // Restores only while this object is still the installed one, so a handler installed later
    // stays in place.
    if (CurrentSurfaceBoundaries() == this) InstallSurfaceBoundaries(previous_);
}

int CSurfaceBoundaryRun::SetUpClimateNode(int node) {
    BoundaryViews views;
    if (!ReadyBoundaryViews(views)) return 0;
    ClimateSurfaceResult surface{};
    if (!ComputeClimateSurface(node, surface, &log_)) return 0;
    CClimateModel* model = CurrentClimateModel();
    ClimateSurfaceNode climate{};
    double increment = 0.0, elapsed = 0.0;
    if (!model->ReadClimateNode(surface.climateIndex, climate) ||
        !model->ReadCurrentStep(increment, elapsed)) {
        ShowStringMessage(SoilMessageOwner(), kClimateModelMissingMessage);
        return 0;
    }
    BoundaryNode boundary{};
    SoilNode state{};
    if (!ReadBoundaryNodeAt(views, node, boundary, state)) return 0;

    views.boundary->SetEquationStatus(node, EquationField::Heat, EquationStatus::Prescribed);
    boundary.thermalStepValue = surface.surfaceTemperature;
    views.boundary->SetEquationStatus(node, EquationField::Water, EquationStatus::Free);
    boundary.hydraulicStepValue = surface.unitFlux * climate.contributingLength;
    // Taken before the ponding test, so the review value stays a flux even where the step value
    // becomes a head.
    if (boundary.reviewFlag != 0) boundary.reviewValue = boundary.hydraulicStepValue;

    const SoilSettings& settings = views.soil->Settings();
    const double elevation = NodeElevation(state, settings);
    // Zero pressure already counts as ponded: head 10.0 at elevation 10.0 gives 0 and, with runoff
    // on, switches the water equation from flux to head.
    if ((state.head - elevation) * settings.unitWeightOfWater >= 0.0 &&
        views.boundary->Options().runoff != 0) {
        boundary.hydraulicStepValue = PondedSurfaceHead(climate, elevation);
        views.boundary->SetEquationStatus(node, EquationField::Water, EquationStatus::Prescribed);
    }
    if (!WriteBoundaryNodeAt(views, node, boundary)) return 0;

    ClimateTranspiration plants{climate.stepPotentialEvaporation, climate.stepEvaporation,
                                climate.stepTranspiration,        climate.intervalTranspiration,
                                climate.contributingLength,       climate.coverThickness};
    if (!SetUpRootUptake(node, surface.day, increment, plants, roots_)) return 0;
    climate.stepTranspiration = plants.stepTranspiration;
    climate.intervalTranspiration = plants.cumulativeTranspiration;
    if (!model->WriteClimateNode(surface.climateIndex, climate)) {
        ShowStringMessage(SoilMessageOwner(), kClimateModelMissingMessage);
        return 0;
    }
    return 1;
}

double CSurfaceBoundaryRun::ThermosyphonHeatFlux(int node) {
    // The leading :: selects the free function; without it the method would call itself endlessly.
    return ::ThermosyphonHeatFlux(node);
}

double CSurfaceBoundaryRun::ConvectiveSurfaceHeatFlux(int node) {
    return ::ConvectiveSurfaceHeatFlux(node);
}
