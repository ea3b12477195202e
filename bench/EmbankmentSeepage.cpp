// The seepage of a solved steady model: the flow across each of its flux sections, summed by the
// solver's own flux-section code from the heads of the run's head file (a steady run writes no flux
// file). Used by scripts/region-mesh-embankment to compare meshes of the embankment example.
//
// Usage: embankment_seepage <model.qnd> <model.qh00>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "numerics/properties/SoilModel.h"
#include "resources/StringResources.h"
#include "solver/AnalysisStart.h"
#include "solver/FluxSections.h"
#include "solver/HeadFileRows.h"
#include "solver/InitialConditions.h"
#include "solver/MaterialFunctions.h"
#include "solver/SolverDataFile.h"
#include "solver/SolverModelStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <model.qnd> <model.qh00>\n", argv[0]);
        return 2;
    }
    InstallSolveStrings();
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::EmptyTables);
    SolverModelStore& s = SolverStore();
    s.currentDataFile = argv[1];
    if (ReadSolverModelDataFile() != 1 || AllocateRunWorkTables() != 1 || PrepareMaterialFunctions() != 1 ||
        ReadInitialConditions(InitialConditionFileSet::None) != 1)
        return 1;
    CurrentSoilModel()->RunState() = SoilRunState{};
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<double> heads = pellora::test::HeadsOf(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    if (heads.size() != s.nodes.Count()) {
        std::fprintf(stderr, "%zu heads for %zu nodes\n", heads.size(), s.nodes.Count());
        return 1;
    }
    s.currentStep = 1;
    for (std::size_t i = 0; i < heads.size(); ++i)
        s.waterStates[i].head = s.waterStates[i].previousStepHead = heads[i];
    if (BuildFluxSections() != 1 || ComputeFluxSectionFluxes() != 1) return 1;
    for (std::size_t k = 0; k < s.fluxResults.Count(); ++k) std::printf("%.6e\n", s.fluxResults[k].flow);
    return 0;
}
