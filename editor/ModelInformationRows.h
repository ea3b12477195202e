#pragma once
// The rows of the View Information dialog for one node, element or element side: each row a label, a
// TAB and the value, the label taken from the program's string table by the row's number. A row that
// does not apply to the object or the analysis is empty and not shown.

#include <cstddef>
#include <string>

constexpr int kNodeInfoRows = 28;     // rows 0-27
constexpr int kElementInfoRows = 15;  // rows 0-14
constexpr int kEdgeInfoRows = 16;     // rows 0-15

// Row `row` of the 0-based node, element or edge-table row `index` into `text` (empty for a row not
// shown, row 0 included: its label is the dialog's title). False once `row` is past the last row or
// `index` names no record.
bool NodeInfoRow(std::size_t index, int row, std::string& text);
bool ElementInfoRow(std::size_t index, int row, std::string& text);
bool EdgeInfoRow(std::size_t index, int row, std::string& text);

// The secondary node on the side from `node1` to `node2` of the 0-based element; 0 when it has none.
int SideSecondaryNode(std::size_t element, int node1, int node2);
