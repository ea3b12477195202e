#pragma once
// Builders of the columns and strips of the solver tests' data files: two nodes at each level (or
// station), one four-node element between neighbouring levels. The builders place nodes and elements;
// the caller gives each node its conditions.

#include <cstddef>
#include <vector>

#include "solver/DataFileText.h"

namespace pellora::test {

// A vertical column `width` wide: at each of `levels` (rising or falling) a node at x = 0 and one at
// x = width, numbered level by level, and `each(node, level)` called for both. Each element goes
// counter-clockwise: its lower pair left to right, then its upper pair right to left.
template <class EachNode>
void AddColumn(DataFileModel& m, const std::vector<double>& levels, double width, EachNode each) {
    for (int j = 0; j < static_cast<int>(levels.size()); ++j) {
        const double y = levels[static_cast<std::size_t>(j)];
        const int left = m.AddNode(0.0, y), right = m.AddNode(width, y);
        for (int n : {left, right}) each(m.Node(n), j);
        if (j == 0) continue;
        if (y > levels[static_cast<std::size_t>(j) - 1])
            m.AddElement({left - 2, right - 2, right, left});
        else
            m.AddElement({left, right, right - 2, left - 2});
    }
}

// A column `width` wide over the water table: the head held at 0 at its base, `flux` entering at its top
// (half at each top node), 10 degrees held at both ends.
inline void AddColumnOverWaterTable(DataFileModel& m, const std::vector<double>& levels, double width,
                                    double flux) {
    const int top = static_cast<int>(levels.size()) - 1;
    AddColumn(m, levels, width, [top, flux](DataFileNode& node, int j) {
        if (j == 0) {
            node.hydraulicType = 1;  // the water table
            node.hydraulicValue = 0.0;
        }
        if (j == top) {
            node.hydraulicType = 2;  // half the column's flux at each top node
            node.hydraulicValue = flux / 2.0;
        }
        if (j == 0 || j == top) {
            node.thermalType = 1;
            node.thermalValue = 10.0;
        }
    });
}

// A horizontal strip `length` long and `height` high of `columns` elements: at each station x a node at
// y = 0 and one at y = height, and `each(node, station)` called for both.
template <class EachNode>
void AddStrip(DataFileModel& m, int columns, double length, double height, EachNode each) {
    for (int i = 0; i <= columns; ++i) {
        const double x = length * i / columns;
        const int bottom = m.AddNode(x, 0.0), top = m.AddNode(x, height);
        for (int n : {bottom, top}) each(m.Node(n), i);
        if (i > 0) m.AddElement({top, top - 2, bottom - 2, bottom});
    }
}

// One material of a stiff saturated soil: K = `conductivity` at every pressure, a water content of 0.4
// that barely changes with pressure (m_v = 1e-5), and constant thermal properties.
inline void AddStiffSoil(DataFileModel& m, double conductivity = 1e-5) {
    m.materials.push_back({1, 1, 1, 1});
    const double k = conductivity;
    m.conductivity.push_back({"K", {{-100.0, k}, {0.0, k}, {100.0, k}}, k, 0.0});
    m.waterContent.push_back({"Stiff", {{-100.0, 0.399}, {0.0, 0.4}, {100.0, 0.401}}, 0.4, 1e-5});
    m.thermalConductivity.push_back({"Thermal K", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
}

// A transient model of a horizontal strip 1 m long and 0.1 m high of `columns` elements at zero
// pressure, saturated and compressible (K = `conductivity` everywhere, m_v = 1e-5), with a pressure head
// of 1 m held at its left end from t = 0 and 10 degrees at both ends: the pressure diffuses along it.
// The caller adds the time steps.
inline DataFileModel SaturatedStrip(int columns, double conductivity = 1e-5) {
    DataFileModel m;
    m.title = "Transient strip";
    m.analysisType = 2;
    m.maxIterations = 20;
    m.tolerance = 1e-9;
    AddStiffSoil(m, conductivity);
    AddStrip(m, columns, 1.0, 0.1, [columns](DataFileNode& node, int i) {
        if (i == 0) {
            node.hydraulicType = 1;
            node.hydraulicValue = node.y + 1.0;
        }
        if (i == 0 || i == columns) {
            node.thermalType = 1;
            node.thermalValue = 10.0;
        }
    });
    return m;
}

// Evenly spaced levels from 0 to `height`, `rows` intervals.
inline std::vector<double> EvenLevels(double height, int rows) {
    std::vector<double> levels;
    for (int j = 0; j <= rows; ++j) levels.push_back(height * j / rows);
    return levels;
}

}  // namespace pellora::test
