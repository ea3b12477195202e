/*
 * Maps a quantity's code to the place where its value is kept and fetches that value for one node.
 * A constant table, sorted by code, gives each quantity its source, its index within that source
 * and the file that fills it. FindResultCode searches the table, and GetResultValue uses the row
 * found to read either a named field of the node record or a numbered word of the node's results.
 * Mesh totals and cover-layer values are described in the table but not fetched here, since they
 * do not belong to a single node number.
 */
#include "results/ResultQuantities.h"

#include <algorithm>
#include <iterator>

namespace {

// Rows must stay in ascending order of code, with no code twice, because FindResultCode searches
// by halving. The meaning of index depends on the source: 1 is the pressure head as a result word,
// but the runoff as a mesh balance volume. Word numbers do not follow the codes (XVelocity is word
// 3, XYVelocity word 40), so they cannot be computed from them, and a new quantity needs a word no
// other row uses. Velocities and conductivities are the only rows marked logarithmic; gradients
// are not.
constexpr ResultCodeInfo kCodes[] = {
    {ResultParameterCode::Node, 480, ResultSource::None, 0, 0, false},
    {ResultParameterCode::Element, 490, ResultSource::None, 0, 0, false},
    {ResultParameterCode::GaussPoint, 491, ResultSource::None, 0, 0, false},
    {ResultParameterCode::XCoordinate, 481, ResultSource::NodeField, kContourNodeX, 0, false},
    {ResultParameterCode::YCoordinate, 482, ResultSource::NodeField, kContourNodeY, 0, false},
    {ResultParameterCode::ZCoordinate, 483, ResultSource::NodeField, kContourNodeZ, 0, false},
    {ResultParameterCode::TotalHead, 380, ResultSource::NodeField, kContourNodeTotalHead, kHeadFileFlag,
     false},
    {ResultParameterCode::Pressure, 381, ResultSource::ResultWord, 0, kHeadFileFlag, false},
    {ResultParameterCode::PressureHead, 382, ResultSource::ResultWord, 1, kHeadFileFlag, false},
    {ResultParameterCode::BoundaryFlux, 383, ResultSource::ResultWord, 2, kHeadFileFlag, false},
    {ResultParameterCode::XVelocity, 384, ResultSource::ResultWord, 3, kVelocityFileFlag, true},
    {ResultParameterCode::YVelocity, 385, ResultSource::ResultWord, 4, kVelocityFileFlag, true},
    {ResultParameterCode::XYVelocity, 386, ResultSource::ResultWord, 40, kVelocityFileFlag, true},
    {ResultParameterCode::XGradient, 387, ResultSource::ResultWord, 41, kVelocityFileFlag, false},
    {ResultParameterCode::YGradient, 388, ResultSource::ResultWord, 42, kVelocityFileFlag, false},
    {ResultParameterCode::XYGradient, 389, ResultSource::ResultWord, 43, kVelocityFileFlag, false},
    {ResultParameterCode::XConductivity, 390, ResultSource::ResultWord, 44, kMaterialPropertyFileFlag, true},
    {ResultParameterCode::YConductivity, 391, ResultSource::ResultWord, 45, kMaterialPropertyFileFlag, true},
    {ResultParameterCode::VolWaterContent, 392, ResultSource::ResultWord, 46, kMaterialPropertyFileFlag,
     false},
    {ResultParameterCode::VwcSlope, 393, ResultSource::ResultWord, 47, kMaterialPropertyFileFlag, false},
    {ResultParameterCode::Temperature, 394, ResultSource::NodeField, kContourNodeTemperature, kHeadFileFlag,
     false},
    {ResultParameterCode::IntervalSnowDepth, 0, ResultSource::ResultWord, 26, kWaterBalanceFileFlag, false},
    {ResultParameterCode::LiquidXVelocity, 395, ResultSource::ResultWord, 7, kVelocityFileFlag, true},
    {ResultParameterCode::LiquidYVelocity, 396, ResultSource::ResultWord, 8, kVelocityFileFlag, true},
    {ResultParameterCode::LiquidXYVelocity, 399, ResultSource::ResultWord, 9, kVelocityFileFlag, true},
    {ResultParameterCode::VapourXVelocity, 397, ResultSource::ResultWord, 10, kVelocityFileFlag, true},
    {ResultParameterCode::VapourYVelocity, 398, ResultSource::ResultWord, 11, kVelocityFileFlag, true},
    {ResultParameterCode::VapourXYVelocity, 400, ResultSource::ResultWord, 12, kVelocityFileFlag, true},
    {ResultParameterCode::CoverLiquidFlux, 484, ResultSource::ResultWord, 13, kCoverFluxFileFlag, false},
    {ResultParameterCode::CoverVapourFlux, 485, ResultSource::ResultWord, 14, kCoverFluxFileFlag, false},
    {ResultParameterCode::CoverTotalFlux, 486, ResultSource::ResultWord, 15, kCoverFluxFileFlag, false},
    {ResultParameterCode::CoverCumulativeLiquidFlux, 487, ResultSource::ResultWord, 16, kCoverFluxFileFlag,
     false},
    {ResultParameterCode::CoverCumulativeVapourFlux, 488, ResultSource::ResultWord, 17, kCoverFluxFileFlag,
     false},
    {ResultParameterCode::CoverCumulativeTotalFlux, 489, ResultSource::ResultWord, 18, kCoverFluxFileFlag,
     false},
    {ResultParameterCode::IntervalNetRadiation, 503, ResultSource::ResultWord, 19, kWaterBalanceFileFlag,
     false},
    {ResultParameterCode::IntervalPrecipitation, 504, ResultSource::ResultWord, 20, kWaterBalanceFileFlag,
     false},
    {ResultParameterCode::IntervalRunoff, 505, ResultSource::ResultWord, 21, kWaterBalanceFileFlag, false},
    {ResultParameterCode::IntervalInfiltration, 506, ResultSource::ResultWord, 22, kWaterBalanceFileFlag,
     false},
    {ResultParameterCode::IntervalPotentialEvaporation, 507, ResultSource::ResultWord, 23,
     kWaterBalanceFileFlag, false},
    {ResultParameterCode::IntervalActualEvaporation, 508, ResultSource::ResultWord, 24, kWaterBalanceFileFlag,
     false},
    {ResultParameterCode::IntervalActualTranspiration, 517, ResultSource::ResultWord, 25,
     kWaterBalanceFileFlag, false},
    {ResultParameterCode::CumulativeRadiation, 510, ResultSource::ResultWord, 27, kWaterBalanceFileFlag,
     false},
    {ResultParameterCode::CumulativePrecipitation, 511, ResultSource::ResultWord, 28, kWaterBalanceFileFlag,
     false},
    {ResultParameterCode::CumulativeRunoff, 512, ResultSource::ResultWord, 29, kWaterBalanceFileFlag, false},
    {ResultParameterCode::CumulativeInfiltration, 513, ResultSource::ResultWord, 30, kWaterBalanceFileFlag,
     false},
    {ResultParameterCode::CumulativePotentialEvaporation, 514, ResultSource::ResultWord, 31,
     kWaterBalanceFileFlag, false},
    {ResultParameterCode::CumulativeActualEvaporation, 515, ResultSource::ResultWord, 32,
     kWaterBalanceFileFlag, false},
    {ResultParameterCode::CumulativeActualTranspiration, 518, ResultSource::ResultWord, 33,
     kWaterBalanceFileFlag, false},
    {ResultParameterCode::CumulativeSnowDepth, 516, ResultSource::ResultWord, 34, kWaterBalanceFileFlag,
     false},
    {ResultParameterCode::MeshCumulativePrecipitation, 427, ResultSource::MeshBalance, 0,
     kWaterBalanceFileFlag, false},
    {ResultParameterCode::MeshCumulativeRunoff, 428, ResultSource::MeshBalance, 1, kWaterBalanceFileFlag,
     false},
    {ResultParameterCode::MeshCumulativeBoundaryFlux, 429, ResultSource::MeshBalance, 2,
     kWaterBalanceFileFlag, false},
    {ResultParameterCode::MeshCumulativeSurfaceEvaporation, 430, ResultSource::MeshBalance, 3,
     kWaterBalanceFileFlag, false},
    {ResultParameterCode::MeshCumulativePlantTranspiration, 445, ResultSource::MeshBalance, 4,
     kWaterBalanceFileFlag, false},
    {ResultParameterCode::MeshCumulativeStorage, 446, ResultSource::MeshBalance, 5, kWaterBalanceFileFlag,
     false},
    {ResultParameterCode::MeshCumulativeWaterBalance, 447, ResultSource::MeshBalance, 6,
     kWaterBalanceFileFlag, false},
    {ResultParameterCode::IceContent, 448, ResultSource::ResultWord, 35, kMaterialPropertyFileFlag, false},
    {ResultParameterCode::VapourPressure, 449, ResultSource::ResultWord, 36, kMaterialPropertyFileFlag,
     false},
    {ResultParameterCode::LayerLiquidFlux, 450, ResultSource::CoverNodeValue, 0, kCoverFluxFileFlag, false},
    {ResultParameterCode::LayerVapourFlux, 451, ResultSource::CoverNodeValue, 1, kCoverFluxFileFlag, false},
    {ResultParameterCode::LayerTotalFlux, 452, ResultSource::CoverNodeValue, 2, kCoverFluxFileFlag, false},
    {ResultParameterCode::LayerCumulativeLiquidFlux, 453, ResultSource::CoverNodeValue, 3, kCoverFluxFileFlag,
     false},
    {ResultParameterCode::LayerCumulativeVapourFlux, 454, ResultSource::CoverNodeValue, 4, kCoverFluxFileFlag,
     false},
    {ResultParameterCode::LayerCumulativeTotalFlux, 455, ResultSource::CoverNodeValue, 5, kCoverFluxFileFlag,
     false},
    {ResultParameterCode::GasConcentration, 61240, ResultSource::NodeField, kContourNodeGasConcentration,
     kHeadFileFlag, false},
    {ResultParameterCode::GasFlux, 61241, ResultSource::ResultWord, 5, kHeadFileFlag, false},
    {ResultParameterCode::GasDiffusion, 61242, ResultSource::ResultWord, 37, kMaterialPropertyFileFlag,
     false},
    {ResultParameterCode::LayerCumulativeGasFlux, 61252, ResultSource::CoverNodeValue, 6, kCoverFluxFileFlag,
     false},
    {ResultParameterCode::CoverCumulativeGasFlux, 61243, ResultSource::ResultWord, 6, kCoverFluxFileFlag,
     false},
};

// Turns a field number from the table into a member of the node record. The members are named, not
// held in an array like the result words, so a new ContourNodeField needs a case here as well as a
// row in the table.
float NodeFieldValue(const ContourNode& node, int field) {
    switch (field) {
        case kContourNodeX:
            return node.x;
        case kContourNodeY:
            return node.y;
        case kContourNodeZ:
            return node.z;
        case kContourNodeTotalHead:
            return node.totalHead;
        case kContourNodeTemperature:
            return node.temperature;
        case kContourNodeGasConcentration:
            return node.gasConcentration;
        // The table's NodeField rows use only the six fields above, so a lookup through the table
        // does not get here. A field added without its case would read as 0, which looks like a
        // real value.
        default:
            return 0.0f;
    }
}

}  // namespace

// Gives the whole table to callers that walk all quantities, for example to collect those filled
// by one file. Whatever count held before is overwritten; the pointer refers to static storage and
// is not to be freed.
const ResultCodeInfo* ResultCodeTable(std::size_t& count) {
    count = std::size(kCodes);
    return kCodes;
}

// Returns a pointer into the constant table, so it stays valid and the caller does not own it. Any
// integer may be passed, including a stored code that no row has.
const ResultCodeInfo* FindResultCode(std::int32_t code) {
    // Finds the first row whose code is not below the one sought, which is an exact match only if
    // that code exists. Code 50 stops at IntervalSnowDepth, 101, and code 20 at Temperature, 22.
    const auto* found = std::lower_bound(
        std::begin(kCodes), std::end(kCodes), code,
        [](const ResultCodeInfo& info, std::int32_t c) { return static_cast<std::int32_t>(info.code) < c; });
    // The end test has to come first: for code 155 the search ends behind the last row, 154, where
    // there is nothing to read. The comparison after it turns a mere next-higher row, as for code
    // 50, into null.
    return found != std::end(kCodes) && static_cast<std::int32_t>(found->code) == code ? found : nullptr;
}

// The order of the tests below counts: the lower bound is checked before the conversion to an
// unsigned type, where a negative number would become a huge one. The result tells only whether
// the node exists, not whether a value was written. For code 12 at node 3 the table gives result
// word 40, so out becomes word 40 of results[2].
int GetResultValue(const pellora::RecordTable<ContourNode>& nodes,
                   const pellora::RecordTable<NodeResults>& results, std::int32_t code, long nodeNumber,
                   float& out) {
    // A node number the tables do not hold would read outside them.
    if (!nodes.IsAllocated() || !results.IsAllocated() || nodeNumber < 1 ||
        static_cast<std::size_t>(nodeNumber) > nodes.Capacity() ||
        static_cast<std::size_t>(nodeNumber) > results.Capacity())
        return 0;
    // Looked up after the node check, so a bad node number gives 0 whatever the code is, while an
    // unknown code at a valid node gives 1.
    const ResultCodeInfo* info = FindResultCode(code);
    if (info == nullptr) return 1;
    // Node numbers start at 1 and the tables at 0. A number equal to the capacity passes the
    // checks above and reaches the last record.
    const std::size_t i = static_cast<std::size_t>(nodeNumber - 1);
    // Only these two sources are indexed by node. The others must not fall into the word branch:
    // MeshCumulativeRunoff has index 1 and would return the node's pressure head.
    if (info->source == ResultSource::NodeField)
        out = NodeFieldValue(nodes[i], info->index);
    else if (info->source == ResultSource::ResultWord)
        out = results[i].words[info->index];
    return 1;
}
