/*
 * Stops a run whose vegetated climate nodes refer to unusable functions. CheckVegetationFunctions
 * walks the nodes and looks up the three function numbers of a vegetated climate node in their
 * tables, before CheckFunction scans the points behind them. The first failure shows its message
 * and ends the walk, so a second fault shows up only at the next check. The store is only read.
 */
#include "solver/VegetationFunctionCheck.h"

#include <set>
#include <utility>

#include "framework/MessageBox.h"
#include "numerics/vegetation/VegetationMessages.h"
#include "solver/SolverModelStore.h"

namespace {

struct VegetationTable {
    const RecordTable<SolverFunction>& functions;
    // Points to the node field that holds the function number, so one loop body serves all three
    // tables.
    std::int32_t SolverNode::*number;
    const char* name;
    bool negativeRefused;  // root depths are negative by nature
};

// The function's points rise in x and, where refused, hold no negative value.
int CheckFunction(const VegetationTable& table, int number) {
    const SolverFunction& f = table.functions[static_cast<std::size_t>(number - 1)];
    for (int k = 0; k < f.pointCount; ++k) {
        if (table.negativeRefused && f.points[k].y < 0.0)
            return ShowFormattedMessage(SolverMessageOwner(), kNegativeVegetationValueMessage, table.name,
                                        number);
        // Equal neighbours pass: days 1, 5, 5 are accepted, while 1, 5, 4 fail at k = 2.
        if (k > 0 && f.points[k].x < f.points[k - 1].x)
            return ShowFormattedMessage(SolverMessageOwner(), kVegetationPointsOutOfOrderMessage, table.name,
                                        number);
    }
    return 1;
}

}  // namespace

int CheckVegetationFunctions() {
    const SolverModelStore& store = SolverStore();
    if (store.analysis.includeVegetation == 0) return 1;
    const VegetationTable tables[] = {
        {store.laiFunctions, &SolverNode::laiFunction, "Leaf Area Index", true},
        {store.rdFunctions, &SolverNode::rootDepthFunction, "Root Depth", false},
        {store.pmlFunctions, &SolverNode::pmlFunction, "Plant Moisture Limiting", true},
    };
    // Keyed by table and number, because function 2 of one table is not function 2 of another;
    // nodes that share a function cost one scan.
    std::set<std::pair<const void*, int>> checked;
    for (std::size_t i = 0; i < store.nodes.Count(); ++i) {
        const SolverNode& node = store.nodes[i];
        // A leaf-area number of 0 marks the node as bare; a negative one goes on and is reported
        // as missing.
        if (node.thermalType != kClimateNodeThermalType || node.laiFunction == 0) continue;
        for (const VegetationTable& table : tables) {
            const int number = node.*table.number;
            const bool present = number >= 1 && static_cast<std::size_t>(number) <= table.functions.Count() &&
                                 table.functions[static_cast<std::size_t>(number - 1)].points != nullptr &&
                                 table.functions[static_cast<std::size_t>(number - 1)].pointCount > 0;
            if (!present)
                return ShowFormattedMessage(SolverMessageOwner(), kVegetationFunctionMissingMessage,
                                            static_cast<long>(i + 1), table.name, number);
            if (checked.insert({&table.functions, number}).second && !CheckFunction(table, number)) return 0;
        }
    }
    return 1;
}
