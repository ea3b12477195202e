/*
 * Formats the graph tables as text, once as cells for display and once as joined lines. Both forms
 * start from GraphDataCells; GraphDataRowLine then replaces some fields before joining them, and
 * GraphDataLines puts the heading line in front. The allData flag decides the layout throughout,
 * including whether a row 0 exists, so headings, cells and lines have to agree on it.
 */
#include "presentation/GraphDataTable.h"

#include <cstdio>

#include "framework/StringTable.h"
#include "presentation/GraphSeries.h"
#include "presentation/PresentationMessages.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsModel.h"

namespace {

std::string Number(const char* format, double value) {
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Count(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%5d", value);
    return text;
}

std::string LabelOf(std::span<const ResultParameter> list, std::int32_t code, bool shortLabel) {
    for (const ResultParameter& entry : list)
        if (entry.code == code) return LoadProgramString(shortLabel ? entry.shortLabelId : entry.labelId);
    return std::string();
}

// Goes from series to result step through the graph's step list; `s` must have an entry there,
// which is not checked.
const ResultStep& StepOf(int s) {
    return TheResultsModel().steps[static_cast<std::size_t>(TheGraphData().steps[static_cast<std::size_t>(s)])];
}

std::string SeriesHeading(int s) {
    const GraphData& g = TheGraphData();
    std::string heading = LabelOf(GraphYParameters(), g.yCode, true);
    // In the all-data form the items are the nodes of the rows, so the series is named by its step
    // instead. A negative step number is shown as 0.
    if (g.allData || IsAlongNodesCode(g.xCode)) {
        const int number = StepOf(s).stepNumber;
        return heading + std::to_string(number < 0 ? 0 : number);
    }
    // A series without an item keeps the bare label.
    if (static_cast<std::size_t>(s) < g.items.size()) heading += std::to_string(g.items[static_cast<std::size_t>(s)]);
    return heading;
}

// Fields are joined as they are, without quoting, and no delimiter follows the last one.
std::string Joined(const std::vector<std::string>& fields, char delimiter) {
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0 && delimiter != 0) line += delimiter;
        line += fields[k];
    }
    return line;
}

}  // namespace

int GraphDataFirstRow() {
    return TheGraphData().allData ? 0 : 1;
}

int GraphDataLastRow() {
    return TheGraphData().points;
}

std::vector<std::string> GraphDataHeadings() {
    const GraphData& g = TheGraphData();
    std::vector<std::string> headings;
    if (g.allData) {
        headings = {LoadProgramString(kNodeColumnText), LoadProgramString(kXCoordinateColumnText),
                    LoadProgramString(kYCoordinateColumnText)};
    } else {
        headings = {LoadProgramString(kPointColumnText), LabelOf(GraphXParameters(), g.xCode, false)};
    }
    for (int s = 0; s < g.series; ++s) headings.push_back(SeriesHeading(s));
    return headings;
}

// A row outside the table gives no cells, which GraphDataRowLine turns into an empty line. Row 0
// passes only in the all-data form.
std::vector<std::string> GraphDataCells(int row) {
    const GraphData& g = TheGraphData();
    std::vector<std::string> cells;
    if (row < GraphDataFirstRow() || row > g.points) return cells;
    if (g.allData && row == 0) {
        cells = {"    -", LoadProgramString(kElapsedColumnText), LoadProgramString(kTimeColumnText)};
        for (int s = 0; s < g.series; ++s) cells.push_back(Number("%+11.5e", StepOf(s).elapsedTime));
        return cells;
    }
    const int p = row - 1;
    if (g.allData) {
        // The positions hold all x coordinates followed by all y coordinates: with 3 points, row 2
        // reads entries 1 and 4.
        cells = {Count(g.items[static_cast<std::size_t>(p)]), Number("%+11.4e", g.positions[static_cast<std::size_t>(p)]),
                 Number("%+11.4e", g.positions[static_cast<std::size_t>(g.points + p)])};
    } else {
        // The single axis column is taken from series 0, whatever the number of series.
        cells = {Count(row), Number("%+11.4e", g.Position(p, 0))};
    }
    for (int s = 0; s < g.series; ++s) cells.push_back(Number("%+11.4e", g.Value(p, s)));
    return cells;
}

std::string GraphDataHeaderLine(char delimiter) {
    return Joined(GraphDataHeadings(), delimiter);
}

std::string GraphDataRowLine(int row, char delimiter) {
    const GraphData& g = TheGraphData();
    std::vector<std::string> fields = GraphDataCells(row);
    if (fields.empty()) return std::string();
    if (g.allData && row == 0) {
        // The node column holds "-", or the digit 0 when the fields are joined without a delimiter.
        fields[0] = delimiter != 0 ? "-" : "0";
        // Rewrites the times with one decimal less than the dialog shows, giving them the width of
        // the values below: 86400 becomes +8.6400e+04 instead of +8.64000e+04. The times start at
        // field 3, after the three leading columns.
        for (int s = 0; s < g.series; ++s) fields[static_cast<std::size_t>(3 + s)] = Number("%+11.4e", StepOf(s).elapsedTime);
    } else {
        // Replaces the padded number of the cell by its bare digits.
        fields[0] = std::to_string(g.allData ? g.items[static_cast<std::size_t>(row - 1)] : row);
    }
    return Joined(fields, delimiter);
}

// `selected` receives table row numbers, so in the all-data form it is also asked about row 0. The
// heading line is included even when no row is selected.
std::vector<std::string> GraphDataLines(char delimiter, const std::function<bool(int row)>& selected) {
    std::vector<std::string> lines{GraphDataHeaderLine(delimiter)};
    for (int row = GraphDataFirstRow(); row <= GraphDataLastRow(); ++row)
        if (!selected || selected(row)) lines.push_back(GraphDataRowLine(row, delimiter));
    return lines;
}
