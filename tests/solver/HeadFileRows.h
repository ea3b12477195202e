#pragma once
// Reading back what a run wrote: the heads of a head file, and a value as the data file stores it.

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "framework/TextScan.h"

// Heads of every node from a head file, in node order.
inline std::vector<double> HeadsOf(const std::string& text) {
    std::vector<double> heads;
    std::istringstream in(text);
    std::string line;
    int row = 0;
    while (std::getline(in, line)) {
        if (++row <= 8) continue;
        int node = 0;
        double head = 0.0;
        if (ScanText(line.c_str(), "%d %lf", &node, &head) == 2) heads.push_back(head);
    }
    return heads;
}

// The value as the data file stores it (five significant digits).
inline double AsWritten(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%+12.4e", value);
    return std::strtod(text, nullptr);
}
