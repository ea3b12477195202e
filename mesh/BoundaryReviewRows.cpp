/*
 * Turns the boundary conditions of nodes and element sides into display text. A node gives an
 * array of seven cells, with "---" where a value does not apply, while a side gives one finished
 * tab-separated line for each kind of flux it carries. The records are only read.
 */
#include "mesh/BoundaryReviewRows.h"

#include "framework/FormatLine.h"
#include "framework/StringTable.h"
#include "mesh/BoundaryConditionStrings.h"
#include "mesh/BoundaryConditionTemplate.h"

namespace {

std::string Number(int value) {
    return std::to_string(value);
}

std::string EdgeRow(const DefineEdge& e, float flux, int function, int modifier) {
    return FormatLine("%d\t%d\t%d\t%d\t%11.4e\t%d\t%d", e.node1, e.node2, e.element1, e.element2,
                      static_cast<double>(flux), function, modifier);
}

}  // namespace

bool ReviewShowsConcentration(std::int32_t analysisType) {
    return analysisType == kDensityDependentAnalysis;
}

NodeReviewRow NodeReviewTexts(const DefineNode& node, std::int32_t analysisType, bool planView) {
    const std::string none = LoadProgramString(kNotApplicableText);
    const HydraulicBoundaryType type = node.hydraulicType;
    // Looks at the hydraulic type alone. IsEdgeBoundaryType would also answer true for a gas flux,
    // and that must not blank the hydraulic cells of a node.
    const bool onSides = !planView && (type == HydraulicBoundaryType::UnitFlux ||
                                       type == HydraulicBoundaryType::UnitFluxHeadAtElevation);
    NodeReviewRow row;
    row[0] = FormatLine("%5d", node.number);
    row[1] = HydraulicTypeName(type);
    // With function 4, for example, Action reads "---" and the next cell shows 4, because the
    // function supplies the value.
    row[2] = onSides || node.hydraulicFunction != 0
                 ? none
                 : FormatLine("%11.4e", static_cast<double>(node.hydraulicValue));
    row[3] = onSides ? none : Number(node.hydraulicFunction);
    row[4] = onSides ? none : Number(node.hydraulicModifier);
    // The flag names have consecutive string ids, so a review value above 2 is shown as 0 to stay
    // within them.
    row[5] = LoadProgramString(kReviewFlagNameBase + (node.review <= 2 ? node.review : 0));
    if (ReviewShowsConcentration(analysisType)) {
        const bool carries =
            type == HydraulicBoundaryType::Head || type == HydraulicBoundaryType::HeadNoOutflow ||
            type == HydraulicBoundaryType::HeadVolume || type == HydraulicBoundaryType::HeadVolumeNoOutflow;
        row[6] = carries ? FormatLine("%11.4e", static_cast<double>(node.concentration)) : none;
    }
    return row;
}

std::vector<std::string> EdgeReviewRows(const EdgeTable& edges) {
    std::vector<std::string> rows;
    // Two passes keep all water rows ahead of the gas rows; a side with both fluxes appears once
    // in each.
    for (const DefineEdge& e : edges)
        if (e.hasWaterFlux) rows.push_back(EdgeRow(e, e.waterFlux, e.waterFunction, e.waterModifier));
    for (const DefineEdge& e : edges)
        if (e.hasGasFlux) rows.push_back(EdgeRow(e, e.gasFlux, e.gasFunction, e.gasModifier));
    return rows;
}
