/*
 * Decides whether two stores hold the same model by comparing them member by member.
 * ModelStoresEqual takes the settings first, then the tables, and stops at the first difference.
 * TablesEqual and BlocksEqual walk the records and leave the comparison of a single record to a
 * function passed in. Owned blocks and curve models are compared by content, not by address, so a
 * deep copy can equal its source.
 */
#include "model/SnapshotEquality.h"

#include <cstring>

#include "curves/CFuncFredXing.h"
#include "framework/RealValue.h"

namespace {

// The comparison ends at the terminator, so leftover characters behind a shorter text do not
// matter; `size` bounds it when a text fills its whole array.
bool SameText(const char* a, const char* b, std::size_t size) {
    return std::strncmp(a, b, size) == 0;
}

// Records are compared by position, so the same records in another order are different. The
// capacities must match too: two tables of 10 records with room for 10 and 16 are not equal. Slots
// past the count are not looked at.
template <class T, class Equal>
bool TablesEqual(const pellora::RecordTable<T>& a, const pellora::RecordTable<T>& b, Equal equal) {
    if (a.Count() != b.Count()) return false;
    if (&a == &b) return true;
    if (a.Capacity() != b.Capacity()) return false;
    for (std::size_t i = 0; i < a.Count(); ++i)
        if (!equal(a[i], b[i])) return false;
    return true;
}

// The capacities must agree, and either both blocks exist or neither does. Of the records, only
// the first `count` are compared, and no more than the block holds: a count of 5 with a capacity
// of 3 compares 3. Callers make sure beforehand that both owners have the same count.
template <class T, class Equal>
bool BlocksEqual(const RecordBlock<T>& a, const RecordBlock<T>& b, std::size_t count, Equal equal) {
    if (a.capacity != b.capacity || static_cast<bool>(a) != static_cast<bool>(b)) return false;
    if (!a) return true;
    for (std::size_t i = 0; i < count && i < a.capacity; ++i)
        if (!equal(a[i], b[i])) return false;
    return true;
}

// The phase change temperature and the latent heat may differ within kRealTolerance; the other
// settings must match exactly.
bool AnalysisEqual(const AnalysisSettings& a, const AnalysisSettings& b) {
    return a.analysisType == b.analysisType && a.analysisView == b.analysisView &&
           a.thirdIdentifier == b.thirdIdentifier && a.sortOrder == b.sortOrder &&
           a.waterUnitWeight == b.waterUnitWeight && a.density1 == b.density1 && a.density2 == b.density2 &&
           CompareWithTolerance(a.phaseChangeTemperature, b.phaseChangeTemperature, kRealTolerance) == 0 &&
           CompareWithTolerance(a.latentHeat, b.latentHeat, kRealTolerance) == 0 &&
           a.groundFreezing == b.groundFreezing && a.gaussRegions == b.gaussRegions &&
           a.vegetation == b.vegetation && a.runoff == b.runoff && a.gasDiffusion == b.gasDiffusion;
}

// Values are compared without a tolerance, so even the smallest stored change counts as a
// difference.
bool ConvergenceEqual(const ConvergenceSettings& a, const ConvergenceSettings& b) {
    return a.maxIterations == b.maxIterations && a.tolerance == b.tolerance && a.maxKChange == b.maxKChange &&
           a.kChangeRate == b.kChangeRate && a.minKChange == b.minKChange &&
           a.solverMaxIterations == b.solverMaxIterations && a.solverTolerance == b.solverTolerance &&
           a.maxReviews == b.maxReviews && a.iterativeSolver == b.iterativeSolver;
}

bool TimeEqual(const TimeSettings& a, const TimeSettings& b) {
    bool header = a.startTime == b.startTime && a.initialIncrement == b.initialIncrement &&
                  a.maxIncrement == b.maxIncrement && a.expansionFactor == b.expansionFactor &&
                  a.generateCount == b.generateCount && a.saveStart == b.saveStart &&
                  a.saveMultiple == b.saveMultiple && a.adaptive == b.adaptive &&
                  a.maxHeadChange == b.maxHeadChange && a.adaptiveMethod == b.adaptiveMethod &&
                  a.minIncrement == b.minIncrement;
    // The time steps are compared only when the header values agree. Each step must match in
    // place, including its elapsed time and save mark.
    return header && TablesEqual(a.steps, b.steps, [](const TimeStep& x, const TimeStep& y) {
               return x.increment == y.increment && x.elapsed == y.elapsed && x.save == y.save &&
                      x.spare == y.spare;
           });
}

// The colour takes part, so recolouring a material is enough to make two models differ.
bool MaterialEqual(const MaterialRecord& a, const MaterialRecord& b) {
    return a.kRatio == b.kRatio && a.kDirection == b.kDirection && a.spare == b.spare &&
           a.number == b.number && a.conductivityFunction == b.conductivityFunction &&
           a.waterContentFunction == b.waterContentFunction &&
           a.thermalConductivityFunction == b.thermalConductivityFunction &&
           a.specificHeatFunction == b.specificHeatFunction && a.colour == b.colour &&
           a.gasDecayTime == b.gasDecayTime;
}

// The fields are compared whatever the kind of function, without asking which of them that kind
// uses.
bool EstimationEqual(const FunctionEstimation& a, const FunctionEstimation& b) {
    return a.kindByteA == b.kindByteA && a.kindByteB == b.kindByteB && a.kindIntA == b.kindIntA &&
           a.kindRealA == b.kindRealA && a.kindRealB == b.kindRealB && a.kindIntB == b.kindIntB &&
           a.kindIntC == b.kindIntC && a.kindRealC == b.kindRealC && a.kindRealD == b.kindRealD &&
           a.kindRealE == b.kindRealE && a.kindRealF == b.kindRealF &&
           a.estimatedSaturatedValue == b.estimatedSaturatedValue;
}

bool CurveModelsEqual(const mvx::CFunc2D* a, const mvx::CFunc2D* b) {
    // When either pointer is null, the two are equal only if both are. Otherwise the parameter
    // texts decide, because a cloned curve model has another address than its source; the
    // comparison is as fine as that text.
    if (!a || !b) return a == b;
    return a->FormatParameters() == b->FormatParameters();
}

bool FunctionEqual(const FunctionCurve& a, const FunctionCurve& b) {
    bool fields = a.number == b.number && SameText(a.description, b.description, sizeof a.description) &&
                  a.pointCount == b.pointCount && a.spare == b.spare && a.curveFit == b.curveFit &&
                  a.curveSegments == b.curveSegments && a.boundaryType == b.boundaryType &&
                  EstimationEqual(a.estimation, b.estimation) && a.kindIntD == b.kindIntD &&
                  a.kindIntE == b.kindIntE && a.kindIntF == b.kindIntF && a.kindRealG == b.kindRealG &&
                  a.kindRealH == b.kindRealH && a.liquidLimitAsRead == b.liquidLimitAsRead &&
                  a.kindIntG == b.kindIntG;
    // Returning here also guarantees that both functions have the same point count, so the count
    // of `a` serves for both blocks below.
    if (!fields) return false;
    // A negative count becomes 0. The blocks must then still agree in presence and capacity,
    // though no point is compared.
    std::size_t points = a.pointCount > 0 ? static_cast<std::size_t>(a.pointCount) : 0;
    return BlocksEqual(a.points, b.points, points,
                       [](const CurvePoint& x, const CurvePoint& y) {
                           return x.x == y.x && x.y == y.y && x.slope == y.slope;
                       }) &&
           CurveModelsEqual(a.curveModel, b.curveModel);
}

// Serves both flux sections and water-table lines. The direction counts: (0, 0) to (5, 0) is not
// equal to (5, 0) to (0, 0).
template <class Segment>
bool SegmentEqual(const Segment& a, const Segment& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// A negative count converted directly would become a huge unsigned number; here it means no
// segments.
std::size_t SegmentsOf(std::int32_t count) {
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

// The segment counts are compared before BlocksEqual is reached, so the count of `a` holds for `b`
// as well.
bool FluxSectionEqual(const FluxSection& a, const FluxSection& b) {
    return a.number == b.number && a.segmentCount == b.segmentCount && a.spare == b.spare &&
           BlocksEqual(a.segments, b.segments, SegmentsOf(a.segmentCount), SegmentEqual<FluxSegment>);
}

// As with flux sections, the order of the tests matters: equal counts are established before the
// segments are walked.
bool WaterTableEqual(const WaterTableLine& a, const WaterTableLine& b) {
    return a.number == b.number && a.segmentCount == b.segmentCount &&
           a.maxNegativePressureHead == b.maxNegativePressureHead && a.spare == b.spare &&
           BlocksEqual(a.segments, b.segments, SegmentsOf(a.segmentCount), SegmentEqual<WaterTableSegment>);
}

// Every field but the cached page position and the work mark.
bool NodeEqual(const DefineNode& a, const DefineNode& b) {
    // The selection is part of the comparison, so two models that differ only in which nodes are
    // selected are not equal.
    return a.number == b.number && a.x == b.x && a.y == b.y && a.z == b.z && a.coverLayer == b.coverLayer &&
           a.hydraulicValue == b.hydraulicValue && a.initialValue == b.initialValue &&
           a.concentration == b.concentration && a.initialType == b.initialType &&
           a.hydraulicType == b.hydraulicType && a.hydraulicFunction == b.hydraulicFunction &&
           a.hydraulicModifier == b.hydraulicModifier && a.review == b.review &&
           a.thermalType == b.thermalType && a.thermalFunction == b.thermalFunction &&
           a.thermalModifier == b.thermalModifier && a.thermalValue == b.thermalValue &&
           a.climateDataSet == b.climateDataSet && a.laiFunction == b.laiFunction &&
           a.pmlFunction == b.pmlFunction && a.rdFunction == b.rdFunction && a.laiScale == b.laiScale &&
           a.gasInitialValue == b.gasInitialValue && a.gasInitialType == b.gasInitialType &&
           a.gasType == b.gasType && a.gasFunction == b.gasFunction && a.gasModifier == b.gasModifier &&
           a.gasValue == b.gasValue && a.selected == b.selected;
}

// The whole node array is compared in order. Nodes 1, 2, 3, 4 and 2, 3, 4, 1 name the same corners
// but make different elements here.
bool ElementEqual(const DefineElement& a, const DefineElement& b) {
    return a.number == b.number && std::memcmp(a.nodes, b.nodes, sizeof a.nodes) == 0 &&
           a.reserved == b.reserved && a.material == b.material && a.integrationOrder == b.integrationOrder &&
           a.thickness == b.thickness && a.xInfinity == b.xInfinity && a.yInfinity == b.yInfinity &&
           a.selected == b.selected;
}

// The end nodes and the two elements are compared in their stored order, so an edge from 3 to 7
// does not equal one from 7 to 3. The highlight counts as well.
bool EdgeEqual(const DefineEdge& a, const DefineEdge& b) {
    return a.node1 == b.node1 && a.node2 == b.node2 && a.element1 == b.element1 && a.element2 == b.element2 &&
           a.waterFlux == b.waterFlux && a.waterFunction == b.waterFunction &&
           a.waterModifier == b.waterModifier && a.hasWaterFlux == b.hasWaterFlux &&
           a.highlight == b.highlight && a.gasFlux == b.gasFlux && a.gasFunction == b.gasFunction &&
           a.gasModifier == b.gasModifier && a.hasGasFlux == b.hasGasFlux;
}

// The tool words are compared byte for byte over the whole array, whatever the pole count is.
bool PoleEqual(const InfiniteElementPole& a, const InfiniteElementPole& b) {
    return a.poleCount == b.poleCount && a.x == b.x && a.y == b.y &&
           std::memcmp(a.toolWords, b.toolWords, sizeof a.toolWords) == 0;
}

bool ClimateDayEqual(const ClimateDay& a, const ClimateDay& b) {
    return a.day == b.day && a.maxTemperature == b.maxTemperature && a.minTemperature == b.minTemperature &&
           a.maxHumidity == b.maxHumidity && a.minHumidity == b.minHumidity && a.windSpeed == b.windSpeed &&
           a.precipitation == b.precipitation && a.energy == b.energy;
}

bool ClimateEqual(const ClimateDataSet& a, const ClimateDataSet& b) {
    bool header = a.legacyValue == b.legacyValue && a.latitude == b.latitude &&
                  a.maxSnowTemperature == b.maxSnowTemperature &&
                  a.minRainTemperature == b.minRainTemperature && a.startMonth == b.startMonth &&
                  a.startDay == b.startDay && a.startYear == b.startYear &&
                  a.distributionPattern == b.distributionPattern && a.rainfallPeriod == b.rainfallPeriod &&
                  a.energySource == b.energySource;
    // `header` in the loop conditions ends both loops at the first difference, and the daily
    // records are then not compared at all.
    for (int k = 0; header && k < 4; ++k) header = a.offsets[k] == b.offsets[k];
    for (int k = 0; header && k < 3; ++k) header = a.scales[k] == b.scales[k];
    return header && TablesEqual(a.days, b.days, ClimateDayEqual);
}

}  // namespace

// Left out are the data file path, its filter, the page file extension and the `modified` and
// `allocated` marks, so a model still equals its copy after being saved under another name. The
// function tables are compared kind by kind, so the same curve under another kind is a difference.
// Nodes, elements and edges come after the settings, materials and functions, which spares walking
// them when those already differ.
bool ModelStoresEqual(const DefineModelStore& a, const DefineModelStore& b) {
    if (!AnalysisEqual(a.analysis, b.analysis) || !ConvergenceEqual(a.convergence, b.convergence) ||
        !TimeEqual(a.time, b.time) || !TablesEqual(a.materials, b.materials, MaterialEqual))
        return false;
    for (int k = 0; k < kFunctionKindCount; ++k)
        if (!TablesEqual(a.functions[k], b.functions[k], FunctionEqual)) return false;
    return TablesEqual(a.fluxSections, b.fluxSections, FluxSectionEqual) &&
           TablesEqual(a.waterTableLines, b.waterTableLines, WaterTableEqual) &&
           TablesEqual(a.nodes, b.nodes, NodeEqual) && TablesEqual(a.elements, b.elements, ElementEqual) &&
           TablesEqual(a.edges, b.edges, EdgeEqual) && PoleEqual(a.pole, b.pole) &&
           ClimateEqual(a.climate, b.climate);
}
