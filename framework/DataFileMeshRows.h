#pragma once
// The rows of the mesh sections of the data file, NODE and ELEMENT, as one reader knows them: the node
// row of version 4 and later (28 columns), the node row of older files (the boundary codes packed into
// six digits), and the element row. The definition program, the solver and the results program each
// take a row from here and keep what they need of it; what a program accepts beyond the row's form
// (the columns it requires, its ranges) stays with the program.
//
// A row is scanned field after field; the scan stops at the first field that is no number, and a
// number that cannot be used (an integer beyond 32 bits, a real that is not finite) refuses the row.

#include <cstdint>
#include <string>

// From this version on nodes have the 28-column row.
inline constexpr float kNodeColumnsVersion = 4.0f;

// The columns of a node row, in file order.
template <class Real>
struct NodeRow {
    std::int32_t number = 0;
    Real x = 0, y = 0, z = 0;
    Real hydraulicValue = 0;
    std::int32_t hydraulicType = 0, hydraulicFunction = 0, review = 0, hydraulicModifier = 0;
    std::int32_t coverCode = 0;
    Real concentration = 0;
    Real thermalValue = 0;
    std::int32_t thermalType = 0, thermalFunction = 0, thermalModifier = 0, climateDataSet = 0,
                 laiFunction = 0, rootDepthFunction = 0, pmlFunction = 0;
    std::int32_t initialType = 0;  // 1 when an initial temperature is given
    Real initialValue = 0;         // the initial temperature
    Real laiScale = 100;           // percent; a row that stops before it has the full leaf area index
    std::int32_t gasType = 0, gasFunction = 0, gasModifier = 0;
    Real gasValue = 0;
    std::int32_t gasInitialType = 0;  // 1 when an initial concentration is given
    Real gasInitialValue = 0;
};

// The values a node row of version 4 and later must give to be solved: up to the leaf-area-index scale
// (older files of that form end there).
inline constexpr int kNodeRowSolvedColumns = 22;

// The result of a scan: how many columns were read from the first on, and whether a column held a
// number that cannot be used.
struct RowScan {
    int columns = 0;
    bool refused = false;
    // Read at least `columns`, and nothing refused.
    bool Gives(int least) const { return !refused && columns >= least; }
};

// A node row of version 4 and later (the 28 columns).
RowScan ScanNodeRow(const std::string& line, NodeRow<float>& row);
RowScan ScanNodeRow(const std::string& line, NodeRow<double>& row);

// A node row of older files: number, x, y, z, the hydraulic value, a value no program keeps, then the
// hydraulic type, function, review code and modifier as 1, 2, 1 and 2 digits without separators. The
// scan counts the kept value's column too (all 10 columns make a whole row).
RowScan ScanPackedNodeRow(const std::string& line, NodeRow<float>& row);
inline constexpr int kPackedNodeRowColumns = 10;

// The columns of an element row, in file order.
template <class Real>
struct ElementRow {
    std::int32_t number = 0;
    std::int32_t nodes[8] = {};  // corners 1-4 (4 is 0 for a triangle), then the mid-side nodes
    std::int32_t material = 0;
    std::int32_t integrationPoints = 0;
    Real thickness = 0;
    std::int32_t xInfinity = 0, yInfinity = 0;  // -1, 0 or 1
    std::int32_t coverLayer = 0;                // the layer of an element the cover-layer generator made
};

// Number, eight nodes, material, integration points and thickness: the columns every element row has.
inline constexpr int kElementRowColumns = 12;

RowScan ScanElementRow(const std::string& line, ElementRow<float>& row);
RowScan ScanElementRow(const std::string& line, ElementRow<double>& row);
