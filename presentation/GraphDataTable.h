#pragma once
// The graph tables as text: the Graph Data dialog's column headings and cells, and the lines it copies
// or saves with the chosen delimiter (0: none, the fixed-width numbers keep the fields apart). The
// series form has one row per point; the all-data form starts with a row of elapsed times and then
// lists every node with its coordinates.

#include <functional>
#include <string>
#include <vector>

// The rows of the table: points, plus the elapsed-time row 0 in the all-data form. Row r of the
// series form is point r - 1.
int GraphDataFirstRow();
int GraphDataLastRow();

// Column headings: "Pt #" and the axis, or "Node", "X Coordinate", "Y Coordinate"; then one per series.
std::vector<std::string> GraphDataHeadings();
// The cells of row `row` as the dialog draws them.
std::vector<std::string> GraphDataCells(int row);

// The header line and the line of one row with `delimiter`.
std::string GraphDataHeaderLine(char delimiter);
std::string GraphDataRowLine(int row, char delimiter);
// Every line: the header, then the rows for which `selected` holds (every row without it).
std::vector<std::string> GraphDataLines(char delimiter, const std::function<bool(int row)>& selected = {});
