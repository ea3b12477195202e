#include "numerics/points/HeatPointTerms.h"

#include <algorithm>
#include <cmath>

#include "numerics/NumericsConstants.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/ThermalProperties.h"

int EvaluateGaussThermalConductivity(double lambda[2][2], const double N[8], long element, int index) {
    lambda[0][0] = lambda[0][1] = lambda[1][0] = lambda[1][1] = 0.0;
    SoilPoint point;
    return OpenSoilPoint(point, N, element, index) ? EvaluateGaussThermalConductivity(lambda, point) : 0;
}

int EvaluateGaussThermalConductivity(double lambda[2][2], SoilPoint& point) {
    lambda[0][0] = lambda[0][1] = lambda[1][0] = lambda[1][1] = 0.0;
    if (!LoadPointWaterContent(point)) return 0;
    const SoilSettings& s = point.Settings();
    const SoilRunState& run = point.model->RunState();
    const bool restart = s.initialConditionSource == 2 && run.iterationNumber == 1 &&
                         run.currentStepNumber <= run.startStepNumber;
    double l = 0.0;
    if (restart && point.Heat(HeatBlock::RestartConductivity) > 0.0) {
        l = point.Heat(HeatBlock::RestartConductivity);
    } else {
        // Also the first iteration of a restart whose files hold no thermal conductivity: evaluated from
        // the restored water and ice contents rather than taken as 0.
        const double theta = PointWaterContent(point, point.pp, point.pc, WaterContentChoice::Mean);
        l = EvaluateThermalConductivity(point.record.material, theta, point.Heat(HeatBlock::IceContent));
    }
    lambda[0][0] = l;
    lambda[1][1] = l;
    return 1;
}

double EvaluateHeatStorage(const double N[8], long element, int index) {
    SoilPoint point;
    return OpenSoilPoint(point, N, element, index) ? EvaluateHeatStorage(point) : -1.0;
}

double EvaluateHeatStorage(SoilPoint& point) {
    if (!LoadPointWaterContent(point)) return -1.0;
    if (!point.hasWaterContent) {
        ShowStringMessage(point.model->MessageOwner(), kNoWaterContentFunctionMessage);
        return -1.0;
    }
    const SoilSettings& s = point.Settings();
    SoilRunState& run = point.model->RunState();
    GaussPointTables& tables = *point.tables;
    const double Tf = s.phaseChangeTemperature;
    const double Tc = point.Tc, Tp = point.Tp;
    const double totalWater = point.Water(WaterBlock::WaterContent);
    const double meanTemperature = 0.5 * (Tc + Tp);
    const bool transient = s.analysisType == AnalysisType::Transient;

    // Below the phase-change temperature the unfrozen water is in equilibrium with the freezing suction.
    const double rate = FreezingSuctionRate(s.unitSystem);
    double pc = point.pc, pp = point.pp;
    if (Tc < Tf) pc = -rate * std::fabs(Tf - Tc);
    if (Tp < Tf) pp = -rate * std::fabs(Tf - Tp);
    const double unfrozenNow = PointWaterContent(point, pp, pc, WaterContentChoice::Second);
    const double unfrozenBefore = PointWaterContent(point, pp, pc, WaterContentChoice::First);
    const double unfrozenMean = 0.5 * (unfrozenNow + unfrozenBefore);

    // Block 1 holds the change made so far in the step, so the ice at the start of the step is block 2
    // less block 1 in every iteration.
    if (run.iterationNumber == 1) point.Heat(HeatBlock::StepIceChange) = 0.0;
    double startIce = point.Heat(HeatBlock::IceContent) - point.Heat(HeatBlock::StepIceChange);
    if (startIce < 0.0) startIce = 0.0;
    // The water still liquid at the start of the step: a point that froze in part while it stayed just
    // above the phase-change temperature holds more ice than that temperature says.
    const double liquidBefore = std::min(unfrozenBefore, totalWater - startIce / kIceExpansion);

    // At points in phase change the ice follows the rate of change of unfrozen water with temperature g:
    // the chord over the step, kept at least at the largest value the step has used so far. A point whose
    // latent heat holds it just above freezing sees no chord there; without the largest value its
    // iterations would swing between freezing it and not, and so never settle. A point that warms but stays
    // frozen melts what the curve gives between the two temperatures, from the curve's liquid water at the
    // start: ice frozen ahead of the curve would otherwise melt at the first hundredth of a degree, taking
    // up latent heat the heat equation never sees. A point that thaws melts all its ice over the step, so
    // that its ice falls steadily to none at the step's end whichever side of freezing an iteration ends.
    double ice = startIce;
    bool inPhaseChange = false;
    if (transient) {
        const std::size_t seq = static_cast<std::size_t>(point.sequence);
        if (seq >= tables.phaseChangeMarker.Count() || seq >= tables.peakFreezingSlope.Count()) {
            ShowStringMessage(point.model->MessageOwner(), kGaussTablesNotReadyMessage);
            return -1.0;
        }
        PhaseChangeMarker& marker = tables.phaseChangeMarker[seq];
        const bool completed = run.phaseChangeSearchState == PhaseChangeSearchState::Completed;
        double g = 0.0;
        inPhaseChange = marker != PhaseChangeMarker::None || completed;
        if (Tc != Tp && inPhaseChange) {
            const double chord = (unfrozenNow - (Tc > Tp && Tc <= Tf ? unfrozenBefore : liquidBefore)) / (Tc - Tp);
            if (chord > kSmallestFreezingSlope) g = chord;
        }
        if (completed) {
            if (marker == PhaseChangeMarker::Thawed && Tc < Tf) marker = PhaseChangeMarker::None;
            if (marker == PhaseChangeMarker::Frozen && Tc > Tf) marker = PhaseChangeMarker::None;
        }
        double& peak = tables.peakFreezingSlope[seq];
        if (g > peak) peak = g;
        g = peak;
        if (g > kSmallestFreezingSlope && Tc != Tp) ice = startIce - kIceExpansion * g * (Tc - Tp);
    }

    const double capacityIce = Tp > Tf ? 0.0 : ice;
    // Ice melts above the phase-change temperature; in a transient step only while the point warms, since
    // a point that cools there is still giving up its latent heat and keeps the ice that heat has made,
    // and only once its latent heat counts (the search has marked it or completed): a point melted before
    // then takes its latent heat into one iteration, falls back below freezing in the next, freezes again
    // without it, and swings so for ever.
    if (Tc > Tf && (!transient || (Tc >= Tp && inPhaseChange)) && ice > 0.0) ice = 0.0;
    // The ice holds no more than the water the point has beyond its unfrozen water: in a transient step
    // the water that stays unfrozen at the maximum suction (the ice may run ahead of the temperature
    // while the latent heat is given up), otherwise the unfrozen water at the end of the step.
    const double coldest = -s.maximumSuction;
    const double unfrozenLeast =
        transient ? PointWaterContent(point, coldest, coldest, WaterContentChoice::First) : unfrozenNow;
    const double mostIce = (totalWater - unfrozenLeast) * kIceExpansion;
    if (ice > mostIce) ice = mostIce;
    if (ice < 0.0) ice = 0.0;
    point.Heat(HeatBlock::StepIceChange) = ice - startIce;
    point.Heat(HeatBlock::IceContent) = ice;

    // The latent term carries the heat of the ice actually formed or melted over the step; a change
    // against the direction of the temperature (ice removed for want of water) carries none.
    double slope = 0.0;
    if (transient && Tc != Tp) {
        const double effective = -(ice - startIce) / (kIceExpansion * (Tc - Tp));
        if (effective > 0.0) slope = effective;
    }
    const double latent = s.latentHeatOfWater * slope;
    point.Heat(HeatBlock::UnfrozenSlope) = slope;
    point.Heat(HeatBlock::MeanTemperature) = meanTemperature;

    const double saturated = point.waterContent.saturatedWaterContent;
    const double openPores = saturated - ice;
    if (point.KeepsGas()) {
        point.Gas(GasBlock::OpenPores) = openPores < 0.0 ? 0.0 : openPores;
        point.Gas(GasBlock::Temperature) = meanTemperature;
        point.Gas(GasBlock::WaterContent) = unfrozenMean;
        point.Gas(GasBlock::AirContent) = openPores - unfrozenMean < 0.0 ? 0.0 : openPores - unfrozenMean;
    }

    return EvaluateHeatCapacity(point.record.material, unfrozenMean, capacityIce) + latent;
}
