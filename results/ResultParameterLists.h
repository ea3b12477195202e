#pragma once
// The five fixed lists in which the results program offers its result quantities: the rows of the node
// and element information, the quantity and the abscissa of a graph, and the contoured quantity. Each
// entry names its quantity by its ResultParameterCode; readers walk a list in its order, and a dialog
// that stores a choice stores the entry's position or its code.

#include <cstdint>
#include <span>

struct ResultParameter {
    std::int32_t labelId;       // the full label of lists and reports
    std::int32_t shortLabelId;  // the label of graph axes; the full label in the lists that need none
    std::int32_t code;          // ResultParameterCode
    std::int32_t graphKind;     // GraphYParameters only: the data source the entry belongs to
};

// The data sources under which the Draw Graph dialog offers a GraphYParameters entry.
enum GraphKind : std::int32_t {
    kGraphNodeValues = 1,
    kGraphCoverNodeFluxes = 2,
    kGraphNodeClimate = 3,
    kGraphLayerFluxes = 4,
    kGraphMeshTotals = 5,
};

std::span<const ResultParameter> NodeInfoParameters();     // 52 entries
std::span<const ResultParameter> ElementInfoParameters();  // 22 entries
std::span<const ResultParameter> GraphYParameters();       // 62 entries
std::span<const ResultParameter> GraphXParameters();       // 4 entries
std::span<const ResultParameter> ContourParameters();      // 23 entries; the first is contoured after a reset
