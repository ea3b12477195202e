#include "solver/RestartTables.h"

#include <cctype>
#include <cmath>
#include <new>
#include <vector>

#include "framework/FiniteScan.h"
#include "framework/MessageBox.h"
#include "solver/ClimateNodeFields.h"
#include "solver/ResultFileReader.h"
#include "solver/RunMessages.h"
#include "solver/SolverConstants.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

// The water-balance file writes climate values in millimetres, or in inches with the net radiation
// scaled by 88.055; these are the exact inverses.
// The quantities of a climate row before its snow and surface water.
constexpr int kReportedClimateQuantities = 7;

int Refuse(int message) {
    ShowStringMessage(SolverMessageOwner(), message);
    return 0;
}

int RefuseLine(const std::string& line) {
    ShowStringMessageWithText(SolverMessageOwner(), kCannotReadDataFileMessage, line.c_str());
    return 0;
}

bool IsBlank(const std::string& line) {
    for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Flux file: the cumulative volume of every flux section, from its summary line. The summary shows it in
// the direction of the section's flow at that step, which the signs of the crossing rows give.
int ReadFluxSectionVolumes(const std::string& path) {
    SolverModelStore& store = SolverStore();
    CResultFileReader file;
    if (!file.Open(path, kCannotOpenDataFileMessage)) return 0;
    std::string line;
    if (!file.SkipToRule(true) || file.Next(line) != 1) return RefuseLine(file.LastLine());
    const std::size_t sections = store.fluxResults.Count();
    for (std::size_t s = 0; s < sections; ++s) {
        double volume = 0.0;
        if (file.Next(line) != 1 || ScanFinite(line, "%*s %*s %*s %*f %*f %*f %*f %lf", &volume) != 1)
            return RefuseLine(file.LastLine());
        store.fluxResults[s].cumulativeVolume = volume;
        if (file.Next(line) != 1) return RefuseLine(file.LastLine());
    }

    std::vector<double> flows;
    try {
        flows.assign(sections, 0.0);
    } catch (const std::bad_alloc&) {
        return Refuse(kSolverNoMemoryMessage);
    }
    if (!file.SkipToRule(true)) return RefuseLine(file.LastLine());
    int read;
    while ((read = file.Next(line)) == 1) {
        if (IsBlank(line)) continue;
        int section = 0, element = 0;
        double total = 0.0;
        if (ScanFinite(line, "%d %d %lf", &section, &element, &total) != 3) return RefuseLine(line);
        if (section < 1 || static_cast<std::size_t>(section) > sections) return Refuse(kMeshDiffersMessage);
        flows[static_cast<std::size_t>(section - 1)] += total;
    }
    if (read < 0) return RefuseLine(file.LastLine());
    for (std::size_t s = 0; s < sections; ++s)
        if (flows[s] < 0.0 && store.fluxResults[s].cumulativeVolume != 0.0)
            store.fluxResults[s].cumulativeVolume = -store.fluxResults[s].cumulativeVolume;
    return 1;
}

// The climate node of a node number, or null.
ClimateNode* FindClimateNode(int node) {
    SolverModelStore& store = SolverStore();
    for (std::size_t i = 0; i < store.climateNodes.Count(); ++i)
        if (store.climateNodes[i].node == node) return &store.climateNodes[i];
    return nullptr;
}

// Water-balance file: the seven totals, then the cumulative rows of the climate nodes, each matched to
// its climate node by number (the file lists only the nodes that were climate nodes at that step).
int ReadWaterBalance(const std::string& path) {
    SolverModelStore& store = SolverStore();
    CResultFileReader file;
    if (!file.Open(path, kCannotOpenDataFileMessage)) return 0;
    std::string line;
    WaterBalanceTotals totals{};
    if (!file.SkipToRule(true) || file.Next(line) != 1 ||
        ScanFinite(line, "%lf %lf %lf %lf %lf %lf %lf", &totals.values[0], &totals.values[1],
                   &totals.values[2], &totals.values[3], &totals.values[4], &totals.values[5],
                   &totals.values[6]) != 7)
        return RefuseLine(file.LastLine());
    store.waterBalance = totals;
    if (!file.SkipToRule(true) || !file.SkipToRule(true)) return RefuseLine(file.LastLine());

    const bool imperial = store.units.lengthUnit == kFeetLengthUnit;
    int read;
    while ((read = file.Next(line)) == 1) {
        if (IsBlank(line)) continue;
        int node = 0;
        double v[10] = {};
        if (ScanFinite(line, "%d %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &node, &v[0], &v[1], &v[2], &v[3],
                       &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]) != 11)
            return RefuseLine(line);
        ClimateNode* climate = FindClimateNode(node);
        if (!climate) return Refuse(kMeshDiffersMessage);
        if (imperial) {
            v[0] /= kImperialNetRadiation;
            for (int k = 1; k < kReportedClimateQuantities; ++k) v[k] *= kMillimetresPerInch;
            v[7] *= kMetresPerInch;
            v[8] *= kMetresPerInch;
        } else {
            v[7] *= kMetresPerMillimetre;
            v[8] *= kMetresPerMillimetre;
        }
        for (double value : v)
            if (!std::isfinite(value)) return RefuseLine(line);  // a huge value beyond the unit conversion
        for (int k = 0; k < kReportedClimateQuantities; ++k) climate->surface[kClimateCumulativeBase + k] = v[k];
        climate->surface[kSnowDepth] = v[7];
        climate->surface[kSnowWaterEquivalent] = v[8];
        climate->surface[kSurfaceWater] = v[9];
    }
    if (read < 0) return RefuseLine(file.LastLine());
    return 1;
}

// Cover-flux file: the cumulative liquid, vapour and total volumes and gas mass of every listed node.
int ReadCoverFluxes(const std::string& path) {
    SolverModelStore& store = SolverStore();
    CResultFileReader file;
    if (!file.Open(path, kCannotOpenDataFileMessage)) return 0;
    if (!file.SkipToRule(true) || !file.SkipToRule(true)) return RefuseLine(file.LastLine());
    std::string line;
    int read;
    while ((read = file.Next(line)) == 1) {
        if (IsBlank(line)) continue;
        int node = 0;
        double liquid = 0.0, vapour = 0.0, total = 0.0, gas = 0.0;
        if (ScanFinite(line, "%d %*f %*f %*f %lf %lf %lf %lf", &node, &liquid, &vapour, &total, &gas) != 5)
            return RefuseLine(line);
        if (node < 1 || static_cast<std::size_t>(node) > store.coverFlux.Count()) return Refuse(kMeshDiffersMessage);
        NodeCoverFlux& flux = store.coverFlux[static_cast<std::size_t>(node - 1)];
        flux.values[3] = liquid;
        flux.values[4] = vapour;
        flux.values[5] = total;
        flux.values[7] = gas;
    }
    if (read < 0) return RefuseLine(file.LastLine());
    return 1;
}

}  // namespace

int ReadRestartTables(const std::string& headFile) {
    std::string flux, balance, cover;
    if (!ChangeResultExtension(headFile, "qf", flux) || !ChangeResultExtension(headFile, "qef", balance) ||
        !ChangeResultExtension(headFile, "qcf", cover))
        return Refuse(kFileDoesNotExistMessage);
    return ReadFluxSectionVolumes(flux) && ReadWaterBalance(balance) && ReadCoverFluxes(cover);
}
