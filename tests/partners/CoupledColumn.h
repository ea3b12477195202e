#pragma once
// The model the runs with a transport partner share: a saturated column of two elements between equal
// heads, density-dependent, and the partner's data file of two day-long saved steps.

#include "solver/DataFileText.h"
#include "support/DataFileColumns.h"

namespace pellora::test {

inline DataFileModel CoupledColumn() {
    DataFileModel m;
    m.title = "Coupled column";
    m.analysisType = 4;
    m.density[1] = 1.1;
    AddStiffSoil(m);
    AddColumn(m, EvenLevels(1.0, 2), 0.5, [](DataFileNode& node, int level) {
        if (level != 1) {
            node.hydraulicType = 1;
            node.hydraulicValue = 2.0;
            node.thermalType = 1;
            node.thermalValue = 10.0;
        }
    });
    m.steps.push_back({1.0e6, 1.0e6, 1});
    return m;
}

inline constexpr const char* kCoupledPartnerFile =
    "CTIME 2\r\n1 1e6 1e6 1\r\n2 1e6 2e6 1\r\nCONVERGE\r\n20 0.001\r\n";

}  // namespace pellora::test
