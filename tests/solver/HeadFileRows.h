#pragma once
// Reading back what a run wrote: the columns of a head file, the first point of a material-property file,
// the totals of a water-balance file, and a value as the data file stores it.

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "framework/TextScan.h"

namespace pellora::test {

// One column of every node's row of a head file, in node order: 1 the head, 4 the temperature, 5 the
// concentration, 6 the gas flux (the node number is column 0; the rows begin after the eight heading
// lines).
inline std::vector<double> HeadFileColumn(const std::string& text, int column) {
    std::vector<double> values;
    std::istringstream in(text);
    std::string line;
    int row = 0;
    while (std::getline(in, line)) {
        if (++row <= 8) continue;
        int node = 0;
        double v[6] = {};
        const int read = ScanText(line.c_str(), "%d %lf %lf %lf %lf %lf %lf", &node, &v[0], &v[1], &v[2],
                                  &v[3], &v[4], &v[5]);
        if (read > column && column >= 1) values.push_back(v[column - 1]);
    }
    return values;
}

// The values of the first integration point of a material-property file: pore-water pressure,
// conductivity, slope of the water-content function, water content, ice content, vapour pressure and gas
// diffusion coefficient; empty when it has no row.
inline std::vector<double> FirstMaterialRow(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    for (int row = 1; std::getline(in, line); ++row) {
        int element = 0, point = 0;
        std::vector<double> v(7, 0.0);
        if (row > 8 && ScanText(line.c_str(), "%d %d %lf %lf %lf %lf %lf %lf %lf", &element, &point, &v[0],
                                &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) == 9)
            return v;
    }
    return {};
}

// Heads of every node from a head file, in node order.
inline std::vector<double> HeadsOf(const std::string& text) {
    return HeadFileColumn(text, 1);
}

// The seven water-balance totals of a ".QEF" file (its tenth line); empty when it has none.
inline std::vector<double> BalanceTotals(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    for (int row = 0; row < 10 && std::getline(in, line); ++row) {
    }
    std::vector<double> totals(7, 0.0);
    if (ScanText(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &totals[0], &totals[1], &totals[2], &totals[3],
                 &totals[4], &totals[5], &totals[6]) != 7)
        totals.clear();
    return totals;
}

// A climate node's row of a ".QEF" file: its node and net radiation, precipitation, runoff, infiltration,
// potential and actual evaporation, transpiration (millimetres), snow depth, snow water equivalent and
// surface water.
struct ClimateBalanceRow {
    int node = 0;
    double v[10] = {};
    double precipitation() const { return v[1]; }
    double runoff() const { return v[2]; }
    double infiltration() const { return v[3]; }
    double potentialEvaporation() const { return v[4]; }
    double evaporation() const { return v[5]; }
    double transpiration() const { return v[6]; }
};

// The climate rows of a ".QEF" file: those of the interval since the last saved step, or the cumulative
// ones.
inline std::vector<ClimateBalanceRow> ClimateBalanceRows(const std::string& text, bool cumulative) {
    std::istringstream in(text);
    std::string line;
    const char* heading = cumulative ? "CUMULATIVE DATA FLUXES" : "INTERVAL DATA FLUXES";
    bool inBlock = false;
    std::vector<ClimateBalanceRow> rows;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find(heading) != std::string::npos) {
            inBlock = true;
            continue;
        }
        if (!inBlock) continue;
        ClimateBalanceRow r;
        const int read =
            ScanText(line.c_str(), "%d %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &r.node, &r.v[0], &r.v[1],
                     &r.v[2], &r.v[3], &r.v[4], &r.v[5], &r.v[6], &r.v[7], &r.v[8], &r.v[9]);
        if (read == 11)
            rows.push_back(r);
        else if (!rows.empty())
            break;
    }
    return rows;
}

// The value as the data file stores it (five significant digits).
inline double AsWritten(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%+12.4e", value);
    return std::strtod(text, nullptr);
}

}  // namespace pellora::test
