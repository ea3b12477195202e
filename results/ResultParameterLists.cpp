/*
 * Holds five constant tables that say which result quantities are offered in which place, in what
 * order and under which label ids, and hands each one out as a read-only view. A row carries
 * neither a value nor a storage place; its code leads through FindResultCode to where the loaded
 * step keeps the number. One code may stand in several lists under different labels: XVelocity,
 * code 10, is 384 for nodes, 493 for elements and 323 for contours. Nothing here changes at run
 * time, so the accessors can be called at any time and in any order.
 */
#include "results/ResultParameterLists.h"

#include "results/ResultQuantities.h"

namespace {

// A scoped enumeration does not convert to an integer by itself, so each row needs this cast to
// fill ResultParameter::code. The enumeration is declared on std::int32_t, so no value is lost.
// The function must stay constexpr because the tables that call it are compile-time constants.
constexpr std::int32_t Code(ResultParameterCode code) {
    return static_cast<std::int32_t>(code);
}

// Rows are filled in the order label, short label, code, graph kind; both labels are equal here
// and the kind is 0 because only the graph quantities use it. The Node row has no stored value:
// GetResultValue leaves its output untouched for code 0, so a reader has to supply the node number
// itself. Every other row is a node field or a result word. The label ids agree with the labelId
// of the same code in the table behind FindResultCode, so a changed label has to be changed in
// both places.
constexpr ResultParameter kNodeInfoParameters[] = {
    {480, 480, Code(ResultParameterCode::Node), 0},
    {481, 481, Code(ResultParameterCode::XCoordinate), 0},
    {482, 482, Code(ResultParameterCode::YCoordinate), 0},
    {483, 483, Code(ResultParameterCode::ZCoordinate), 0},
    {394, 394, Code(ResultParameterCode::Temperature), 0},
    {61240, 61240, Code(ResultParameterCode::GasConcentration), 0},
    {61241, 61241, Code(ResultParameterCode::GasFlux), 0},
    {380, 380, Code(ResultParameterCode::TotalHead), 0},
    {381, 381, Code(ResultParameterCode::Pressure), 0},
    {382, 382, Code(ResultParameterCode::PressureHead), 0},
    {383, 383, Code(ResultParameterCode::BoundaryFlux), 0},
    {384, 384, Code(ResultParameterCode::XVelocity), 0},
    {385, 385, Code(ResultParameterCode::YVelocity), 0},
    {386, 386, Code(ResultParameterCode::XYVelocity), 0},
    {395, 395, Code(ResultParameterCode::LiquidXVelocity), 0},
    {396, 396, Code(ResultParameterCode::LiquidYVelocity), 0},
    {399, 399, Code(ResultParameterCode::LiquidXYVelocity), 0},
    {397, 397, Code(ResultParameterCode::VapourXVelocity), 0},
    {398, 398, Code(ResultParameterCode::VapourYVelocity), 0},
    {400, 400, Code(ResultParameterCode::VapourXYVelocity), 0},
    {448, 448, Code(ResultParameterCode::IceContent), 0},
    {449, 449, Code(ResultParameterCode::VapourPressure), 0},
    {61242, 61242, Code(ResultParameterCode::GasDiffusion), 0},
    {387, 387, Code(ResultParameterCode::XGradient), 0},
    {388, 388, Code(ResultParameterCode::YGradient), 0},
    {389, 389, Code(ResultParameterCode::XYGradient), 0},
    {390, 390, Code(ResultParameterCode::XConductivity), 0},
    {391, 391, Code(ResultParameterCode::YConductivity), 0},
    {392, 392, Code(ResultParameterCode::VolWaterContent), 0},
    {393, 393, Code(ResultParameterCode::VwcSlope), 0},
    {484, 484, Code(ResultParameterCode::CoverLiquidFlux), 0},
    {485, 485, Code(ResultParameterCode::CoverVapourFlux), 0},
    {486, 486, Code(ResultParameterCode::CoverTotalFlux), 0},
    {487, 487, Code(ResultParameterCode::CoverCumulativeLiquidFlux), 0},
    {488, 488, Code(ResultParameterCode::CoverCumulativeVapourFlux), 0},
    {489, 489, Code(ResultParameterCode::CoverCumulativeTotalFlux), 0},
    {61243, 61243, Code(ResultParameterCode::CoverCumulativeGasFlux), 0},
    {503, 503, Code(ResultParameterCode::IntervalNetRadiation), 0},
    {504, 504, Code(ResultParameterCode::IntervalPrecipitation), 0},
    {505, 505, Code(ResultParameterCode::IntervalRunoff), 0},
    {506, 506, Code(ResultParameterCode::IntervalInfiltration), 0},
    {507, 507, Code(ResultParameterCode::IntervalPotentialEvaporation), 0},
    {508, 508, Code(ResultParameterCode::IntervalActualEvaporation), 0},
    {517, 517, Code(ResultParameterCode::IntervalActualTranspiration), 0},
    {510, 510, Code(ResultParameterCode::CumulativeRadiation), 0},
    {511, 511, Code(ResultParameterCode::CumulativePrecipitation), 0},
    {512, 512, Code(ResultParameterCode::CumulativeRunoff), 0},
    {513, 513, Code(ResultParameterCode::CumulativeInfiltration), 0},
    {514, 514, Code(ResultParameterCode::CumulativePotentialEvaporation), 0},
    {515, 515, Code(ResultParameterCode::CumulativeActualEvaporation), 0},
    {518, 518, Code(ResultParameterCode::CumulativeActualTranspiration), 0},
    {516, 516, Code(ResultParameterCode::CumulativeSnowDepth), 0},
};

// Only quantities with a value at an integration point stand here, so total head, temperature and
// the climate sums are absent. Some rows have label ids of their own (Pressure is 492 here, 381
// for nodes), while the liquid, vapour, ice and gas-diffusion rows share the ids of the node list.
// A label therefore cannot be used to tell the two lists apart, nor to find the code. Element and
// GaussPoint identify the row being listed and have no stored value in the code table.
constexpr ResultParameter kElementInfoParameters[] = {
    {490, 490, Code(ResultParameterCode::Element), 0},
    {491, 491, Code(ResultParameterCode::GaussPoint), 0},
    {492, 492, Code(ResultParameterCode::Pressure), 0},
    {493, 493, Code(ResultParameterCode::XVelocity), 0},
    {494, 494, Code(ResultParameterCode::YVelocity), 0},
    {495, 495, Code(ResultParameterCode::XYVelocity), 0},
    {395, 395, Code(ResultParameterCode::LiquidXVelocity), 0},
    {396, 396, Code(ResultParameterCode::LiquidYVelocity), 0},
    {399, 399, Code(ResultParameterCode::LiquidXYVelocity), 0},
    {397, 397, Code(ResultParameterCode::VapourXVelocity), 0},
    {398, 398, Code(ResultParameterCode::VapourYVelocity), 0},
    {400, 400, Code(ResultParameterCode::VapourXYVelocity), 0},
    {448, 448, Code(ResultParameterCode::IceContent), 0},
    {449, 449, Code(ResultParameterCode::VapourPressure), 0},
    {61242, 61242, Code(ResultParameterCode::GasDiffusion), 0},
    {496, 496, Code(ResultParameterCode::XGradient), 0},
    {497, 497, Code(ResultParameterCode::YGradient), 0},
    {498, 498, Code(ResultParameterCode::XYGradient), 0},
    {499, 499, Code(ResultParameterCode::XConductivity), 0},
    {500, 500, Code(ResultParameterCode::YConductivity), 0},
    {501, 501, Code(ResultParameterCode::VolWaterContent), 0},
    {502, 502, Code(ResultParameterCode::VwcSlope), 0},
};

// The mesh totals stand before the cover-layer interface fluxes.
constexpr ResultParameter kGraphYParameters[] = {
    {394, 862, Code(ResultParameterCode::Temperature), kGraphNodeValues},
    {380, 431, Code(ResultParameterCode::TotalHead), kGraphNodeValues},
    {61249, 61250, Code(ResultParameterCode::GasConcentration), kGraphNodeValues},
    {381, 432, Code(ResultParameterCode::Pressure), kGraphNodeValues},
    {382, 433, Code(ResultParameterCode::PressureHead), kGraphNodeValues},
    {383, 434, Code(ResultParameterCode::BoundaryFlux), kGraphNodeValues},
    {384, 435, Code(ResultParameterCode::XVelocity), kGraphNodeValues},
    {385, 436, Code(ResultParameterCode::YVelocity), kGraphNodeValues},
    {386, 437, Code(ResultParameterCode::XYVelocity), kGraphNodeValues},
    {395, 820, Code(ResultParameterCode::LiquidXVelocity), kGraphNodeValues},
    {396, 821, Code(ResultParameterCode::LiquidYVelocity), kGraphNodeValues},
    {399, 824, Code(ResultParameterCode::LiquidXYVelocity), kGraphNodeValues},
    {397, 822, Code(ResultParameterCode::VapourXVelocity), kGraphNodeValues},
    {398, 823, Code(ResultParameterCode::VapourYVelocity), kGraphNodeValues},
    {400, 825, Code(ResultParameterCode::VapourXYVelocity), kGraphNodeValues},
    {448, 854, Code(ResultParameterCode::IceContent), kGraphNodeValues},
    {449, 855, Code(ResultParameterCode::VapourPressure), kGraphNodeValues},
    {61241, 61253, Code(ResultParameterCode::GasFlux), kGraphNodeValues},
    {61242, 61244, Code(ResultParameterCode::GasDiffusion), kGraphNodeValues},
    {387, 438, Code(ResultParameterCode::XGradient), kGraphNodeValues},
    {388, 439, Code(ResultParameterCode::YGradient), kGraphNodeValues},
    {389, 440, Code(ResultParameterCode::XYGradient), kGraphNodeValues},
    {390, 441, Code(ResultParameterCode::XConductivity), kGraphNodeValues},
    {391, 442, Code(ResultParameterCode::YConductivity), kGraphNodeValues},
    {392, 443, Code(ResultParameterCode::VolWaterContent), kGraphNodeValues},
    {393, 444, Code(ResultParameterCode::VwcSlope), kGraphNodeValues},
    {401, 826, Code(ResultParameterCode::CoverLiquidFlux), kGraphCoverNodeFluxes},
    {402, 827, Code(ResultParameterCode::CoverVapourFlux), kGraphCoverNodeFluxes},
    {403, 828, Code(ResultParameterCode::CoverTotalFlux), kGraphCoverNodeFluxes},
    {404, 829, Code(ResultParameterCode::CoverCumulativeLiquidFlux), kGraphCoverNodeFluxes},
    {405, 830, Code(ResultParameterCode::CoverCumulativeVapourFlux), kGraphCoverNodeFluxes},
    {406, 831, Code(ResultParameterCode::CoverCumulativeTotalFlux), kGraphCoverNodeFluxes},
    {61245, 61246, Code(ResultParameterCode::CoverCumulativeGasFlux), kGraphCoverNodeFluxes},
    {407, 832, Code(ResultParameterCode::IntervalNetRadiation), kGraphNodeClimate},
    {408, 833, Code(ResultParameterCode::IntervalPrecipitation), kGraphNodeClimate},
    {409, 834, Code(ResultParameterCode::IntervalRunoff), kGraphNodeClimate},
    {414, 835, Code(ResultParameterCode::IntervalInfiltration), kGraphNodeClimate},
    {415, 836, Code(ResultParameterCode::IntervalPotentialEvaporation), kGraphNodeClimate},
    {416, 837, Code(ResultParameterCode::IntervalActualEvaporation), kGraphNodeClimate},
    {417, 838, Code(ResultParameterCode::IntervalActualTranspiration), kGraphNodeClimate},
    {419, 839, Code(ResultParameterCode::CumulativeRadiation), kGraphNodeClimate},
    {420, 840, Code(ResultParameterCode::CumulativePrecipitation), kGraphNodeClimate},
    {421, 841, Code(ResultParameterCode::CumulativeRunoff), kGraphNodeClimate},
    {422, 842, Code(ResultParameterCode::CumulativeInfiltration), kGraphNodeClimate},
    {423, 843, Code(ResultParameterCode::CumulativePotentialEvaporation), kGraphNodeClimate},
    {424, 844, Code(ResultParameterCode::CumulativeActualEvaporation), kGraphNodeClimate},
    {425, 845, Code(ResultParameterCode::CumulativeActualTranspiration), kGraphNodeClimate},
    {426, 846, Code(ResultParameterCode::CumulativeSnowDepth), kGraphNodeClimate},
    {427, 847, Code(ResultParameterCode::MeshCumulativePrecipitation), kGraphMeshTotals},
    {428, 848, Code(ResultParameterCode::MeshCumulativeRunoff), kGraphMeshTotals},
    {429, 849, Code(ResultParameterCode::MeshCumulativeBoundaryFlux), kGraphMeshTotals},
    {430, 850, Code(ResultParameterCode::MeshCumulativeSurfaceEvaporation), kGraphMeshTotals},
    {445, 851, Code(ResultParameterCode::MeshCumulativePlantTranspiration), kGraphMeshTotals},
    {446, 852, Code(ResultParameterCode::MeshCumulativeStorage), kGraphMeshTotals},
    {447, 853, Code(ResultParameterCode::MeshCumulativeWaterBalance), kGraphMeshTotals},
    {450, 856, Code(ResultParameterCode::LayerLiquidFlux), kGraphLayerFluxes},
    {451, 857, Code(ResultParameterCode::LayerVapourFlux), kGraphLayerFluxes},
    {452, 858, Code(ResultParameterCode::LayerTotalFlux), kGraphLayerFluxes},
    {453, 859, Code(ResultParameterCode::LayerCumulativeLiquidFlux), kGraphLayerFluxes},
    {454, 860, Code(ResultParameterCode::LayerCumulativeVapourFlux), kGraphLayerFluxes},
    {455, 861, Code(ResultParameterCode::LayerCumulativeTotalFlux), kGraphLayerFluxes},
    {61252, 61251, Code(ResultParameterCode::LayerCumulativeGasFlux), kGraphLayerFluxes},
};

// The short label is the full one plus 50 throughout this list, for example 410 and 460 for
// Distance, but that does not hold for the graph quantities, so read both fields rather than
// computing one. Distance and Time have no row in the code table: FindResultCode returns null for
// codes 20 and 21, and GetResultValue then returns 1 without setting its output. Code that draws a
// graph must work out these two abscissas itself; XCoordinate and YCoordinate can be fetched as
// node fields.
constexpr ResultParameter kGraphXParameters[] = {
    {410, 460, Code(ResultParameterCode::Distance), 0},
    {411, 461, Code(ResultParameterCode::XCoordinate), 0},
    {412, 462, Code(ResultParameterCode::YCoordinate), 0},
    {413, 463, Code(ResultParameterCode::Time), 0},
};

// Boundary flux, gas flux and the slope of the water-content function are never contoured.
constexpr ResultParameter kContourParameters[] = {
    {332, 332, Code(ResultParameterCode::Temperature), 0},
    {61247, 61247, Code(ResultParameterCode::GasConcentration), 0},
    {320, 320, Code(ResultParameterCode::TotalHead), 0},
    {321, 321, Code(ResultParameterCode::Pressure), 0},
    {322, 322, Code(ResultParameterCode::PressureHead), 0},
    {323, 323, Code(ResultParameterCode::XVelocity), 0},
    {324, 324, Code(ResultParameterCode::YVelocity), 0},
    {325, 325, Code(ResultParameterCode::XYVelocity), 0},
    {333, 333, Code(ResultParameterCode::LiquidXVelocity), 0},
    {334, 334, Code(ResultParameterCode::LiquidYVelocity), 0},
    {337, 337, Code(ResultParameterCode::LiquidXYVelocity), 0},
    {335, 335, Code(ResultParameterCode::VapourXVelocity), 0},
    {336, 336, Code(ResultParameterCode::VapourYVelocity), 0},
    {338, 338, Code(ResultParameterCode::VapourXYVelocity), 0},
    {448, 448, Code(ResultParameterCode::IceContent), 0},
    {449, 449, Code(ResultParameterCode::VapourPressure), 0},
    {61242, 61242, Code(ResultParameterCode::GasDiffusion), 0},
    {326, 326, Code(ResultParameterCode::XGradient), 0},
    {327, 327, Code(ResultParameterCode::YGradient), 0},
    {328, 328, Code(ResultParameterCode::XYGradient), 0},
    {329, 329, Code(ResultParameterCode::XConductivity), 0},
    {330, 330, Code(ResultParameterCode::YConductivity), 0},
    {331, 331, Code(ResultParameterCode::VolWaterContent), 0},
};

}  // namespace

// The span takes its length from the array, so a row added to the table reaches every reader
// without a count being changed in the code. It points at static storage: it stays valid for the
// whole run, and the caller neither frees nor copies it. The same holds for the four accessors
// below.
std::span<const ResultParameter> NodeInfoParameters() {
    return kNodeInfoParameters;
}

// The positions in this list are unrelated to those in the node list: position 2 is Pressure here
// but YCoordinate there. A position is meaningful only together with the list it was taken from,
// whereas a code means the same quantity in all of them.
std::span<const ResultParameter> ElementInfoParameters() {
    return kElementInfoParameters;
}

// The rows of one graph kind stand together, but the kinds do not ascend: positions 0 to 25 are
// node values, 26 to 32 cover node fluxes, 33 to 47 climate values, 48 to 54 mesh totals (kind 5)
// and 55 to 61 layer fluxes (kind 4). Filter on graphKind instead of assuming sorted kinds, and
// remember that a position within a filtered selection differs from the position in the whole
// list. The first mesh total, for instance, is entry 0 of its kind but entry 48 here.
std::span<const ResultParameter> GraphYParameters() {
    return kGraphYParameters;
}

// A graph pairs one entry of this list with one of GraphYParameters. The graph kind is 0 in all
// four rows, which is no GraphKind value, so filtering this list by a data source would leave
// nothing.
std::span<const ResultParameter> GraphXParameters() {
    return kGraphXParameters;
}

// The order matters beyond display, because the first row, Temperature, is the quantity contoured
// after a reset; putting another row in front changes that default. Each row here is a node field
// or a result word, so GetResultValue can deliver it for every node. A new row should keep to
// that: a mesh total or layer flux would leave the output unchanged at each node. Whether a
// quantity is drawn on a logarithmic scale is not stored here but in the code table's logarithmic
// field.
std::span<const ResultParameter> ContourParameters() {
    return kContourParameters;
}
