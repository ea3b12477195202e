#pragma once
// A square grid model for the definition program's benchmarks: `side` x `side` nodes one unit apart,
// numbered column by column, and (side - 1)^2 quadrilaterals of material 1, with the edge table and the
// default page layout fitted to it.

#include <cstddef>

#include "drawing/PageSettings.h"
#include "editor/PageSettingsConnection.h"
#include "mesh/EdgeTable.h"
#include "mesh/EdgeTableConnection.h"
#include "model/ModelStore.h"

// The node at column i and row j (0-based).
inline DefineNode& GridNode(int side, int i, int j) {
    return Model().nodes[static_cast<std::size_t>(i * side + j)];
}

inline void MakeGridModel(int side) {
    ConnectEdgeTableToModel();
    ConnectPageSettingsToModel();
    NewModel(0, 0);
    DefineModelStore& m = Model();
    m.nodes.SetCount(static_cast<std::size_t>(side * side));
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            DefineNode& node = GridNode(side, i, j);
            node = DefineNode{};
            node.number = i * side + j + 1;
            node.x = static_cast<float>(i);
            node.y = static_cast<float>(j);
        }
    const int cells = side - 1;
    m.elements.SetCount(static_cast<std::size_t>(cells * cells));
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            DefineElement& e = m.elements[static_cast<std::size_t>(i * cells + j)];
            e = DefineElement{};
            e.number = i * cells + j + 1;
            auto at = [side](int a, int b) { return a * side + b + 1; };
            const int corners[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            for (int k = 0; k < 4; ++k) e.nodes[k] = corners[k];
            e.material = 1;
            e.integrationOrder = 4;
        }
    AddElementEdges(1, 0);
    ApplyDefaultPageLayout();
}
