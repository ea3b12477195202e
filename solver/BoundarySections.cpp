// The data file's sections attached to the mesh, as the solver reads them: FLUX, DENSITY, WATERTABLE,
// qBOUNDARY, SOLVEINFO, THERMOSYPHON and PIPESURFACE.

#include <algorithm>
#include <cmath>
#include <deque>
#include <new>
#include <vector>

#include "framework/FileExists.h"
#include "framework/FiniteScan.h"
#include "framework/MessageBox.h"
#include "framework/OfficeFile.h"
#include "solver/DataFileSections.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

bool ReadFluxSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    int count = 0;
    // Sections may be left out of the numbering: the count bounds the lines only loosely.
    if (!ReadSectionCount(in, count, 1)) return false;
    ReleaseFluxSections(store.fluxSections);
    ReleaseFluxResults(store.fluxResults);
    const std::size_t size = static_cast<std::size_t>(count);
    if (!AllocateSolverTable(store.fluxSections, size) || !AllocateSolverTable(store.fluxResults, size))
        return false;
    for (std::size_t i = 0; i < store.fluxResults.Capacity(); ++i) {
        store.fluxResults[i].crossings = new (std::nothrow) FluxSectionCrossing[1]();
        if (!store.fluxResults[i].crossings) return ShowSolverMemoryMessage();
    }

    int number = 0;
    while (count > 0 && number != count) {
        if (!in.Require()) return false;
        int segments = 0;
        if (ScanFinite(in.Line(), "%d %d", &number, &segments) != 2 || number < 1 || number > count ||
            !in.CountFits(segments, 10))
            return in.Refuse();
        SolverFluxSection& section = store.fluxSections[static_cast<std::size_t>(number - 1)];
        delete[] section.segments;
        section.segments = nullptr;
        section.segmentCount = 0;
        if (segments > 0) {
            section.segments = new (std::nothrow) SolverFluxSegment[static_cast<std::size_t>(segments)]();
            if (!section.segments) return ShowSolverMemoryMessage();
        }
        section.segmentCount = segments;
        for (int k = 0; k < segments; ++k) {
            if (!in.Require()) return false;
            SolverFluxSegment& s = section.segments[k];
            if (ScanFinite(in.Line(), "%*d %lf %lf %lf %lf", &s.x1, &s.y1, &s.x2, &s.y2) != 4)
                return in.Refuse();
        }
    }
    return true;
}

bool ReadDensitySection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    if (!in.Require()) return false;
    double first = 0.0, second = 0.0;
    if (ScanFinite(in.Line(), "%le %le", &first, &second) != 2) return in.Refuse();
    store.density[0] = first == 0.0 ? 1.0 : first;
    store.density[1] = second;
    return true;
}

namespace {

// Puts the points of a water table in ascending x. Points that share an x (a vertical step) keep the
// order that exchanging every pair of neighbours not in ascending x, equal ones too, pass after pass,
// leaves them in; doing those exchanges takes hours on a long table. A pass carries the leftmost
// largest point met so far over every point that is not larger, so each point has one larger point
// fewer before it per pass until none is left; from then on it is in the run of its x in front of all
// larger points, whose first point each pass moves to the run's end. When the larger points have all
// gone, the run goes to the end one point a pass, first point first: it ends reversed.
void OrderWaterTable(WaterTablePoint* points, std::size_t count) {
    std::vector<double> xs(count);
    for (std::size_t i = 0; i < count; ++i) xs[i] = points[i].x;
    std::vector<double> distinct = xs;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

    // Rank of each point's x, and the points of larger x before it (a Fenwick tree of the ranks seen).
    std::vector<std::size_t> rank(count), largerBefore(count), seen(distinct.size() + 1, 0);
    std::vector<std::size_t> atOrBelow(distinct.size(), 0);  // points of rank <= r
    for (std::size_t i = 0; i < count; ++i) {
        rank[i] = static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), xs[i]) -
                                           distinct.begin());
        std::size_t notLarger = 0;
        for (std::size_t r = rank[i] + 1; r > 0; r -= r & (~r + 1)) notLarger += seen[r];
        largerBefore[i] = i - notLarger;
        for (std::size_t r = rank[i] + 1; r <= distinct.size(); r += r & (~r + 1)) ++seen[r];
        ++atOrBelow[rank[i]];
    }
    for (std::size_t r = 1; r < distinct.size(); ++r) atOrBelow[r] += atOrBelow[r - 1];

    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rank[a] != rank[b]) return rank[a] < rank[b];
        if (largerBefore[a] != largerBefore[b]) return largerBefore[a] < largerBefore[b];
        return a < b;
    });

    std::vector<WaterTablePoint> sorted;
    sorted.reserve(count);
    std::deque<std::size_t> run;
    // Moves the run's first point to its end `passes` times, or the last to the front when fewer moves.
    auto pass = [&run](std::size_t passes) {
        if (run.size() < 2) return;
        const std::size_t forward = passes % run.size();
        if (forward <= run.size() - forward) {
            for (std::size_t k = 0; k < forward; ++k) {
                run.push_back(run.front());
                run.pop_front();
            }
        } else {
            for (std::size_t k = forward; k < run.size(); ++k) {
                run.push_front(run.back());
                run.pop_back();
            }
        }
    };
    // Each x in turn: a point joins the run after as many passes as it has larger points before it, and
    // the run goes to the end after as many passes as there are larger points.
    for (std::size_t first = 0; first < count;) {
        const std::size_t r = rank[order[first]];
        const std::size_t larger = count - atOrBelow[r];
        std::size_t last = first, passes = 0;
        run.clear();
        for (; last < count && rank[order[last]] == r; ++last) {
            const std::size_t joins = largerBefore[order[last]];
            pass(joins - passes);
            passes = joins;
            run.push_back(order[last]);
        }
        pass(larger - passes);
        for (auto k = run.rbegin(); k != run.rend(); ++k) sorted.push_back(points[*k]);
        first = last;
    }
    std::copy(sorted.begin(), sorted.end(), points);
}

}  // namespace

bool ReadWaterTableSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    int count = 0;
    if (!ReadSectionCount(in, count)) return false;
    store.waterTablePointCount = 0;
    store.waterTableMaximumSuctionHead = 0.0;
    if (!AllocateSolverTable(store.waterTable, 0)) return false;
    if (count == 0) return true;
    if (count > 1) {
        // The run starts from one water table; taking one of several would start it silently from
        // another initial state than the model's.
        ShowFormattedMessage(SolverMessageOwner(), kSeveralWaterTablesMessage, count);
        return false;
    }
    if (!in.Require()) return false;
    int segments = 0;
    double maximumHead = 0.0;
    if (ScanFinite(in.Line(), "%*d %d %lf", &segments, &maximumHead) != 2 || segments < 0 ||
        !in.CountFits(segments, 10))
        return in.Refuse();
    // A line keyed in as one point is saved without segments: there is no water table to start from.
    if (segments == 0) return true;
    store.waterTableMaximumSuctionHead = -std::fabs(maximumHead);
    store.waterTablePointCount = segments + 1;
    if (!AllocateSolverTable(store.waterTable, static_cast<std::size_t>(segments) + 1)) return false;
    for (int i = 0; i < segments; ++i) {
        if (!in.Require()) return false;
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        if (ScanFinite(in.Line(), "%*d %lf %lf %lf %lf", &x1, &y1, &x2, &y2) != 4) return in.Refuse();
        store.waterTable[static_cast<std::size_t>(i)] = {x1, y1};
        if (i == segments - 1) store.waterTable[static_cast<std::size_t>(segments)] = {x2, y2};
    }
    // Ascending x for the interpolation.
    try {
        OrderWaterTable(&store.waterTable[0], static_cast<std::size_t>(segments) + 1);
    } catch (const std::bad_alloc&) {
        return ShowSolverMemoryMessage();
    }
    return true;
}

namespace {

bool InRange(long long number, long long lowest, std::size_t count) {
    return number >= lowest && number <= static_cast<long long>(count);
}

}  // namespace

bool ReadEdgeBoundarySection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    store.waterEdges.SetCount(0);
    store.gasEdges.SetCount(0);
    store.spareEdges.SetCount(0);
    int count = 0;
    if (!ReadSectionCount(in, count, 14)) return false;
    const std::size_t size = static_cast<std::size_t>(count);
    if (!AllocateSolverTable(store.waterEdges, size) || !AllocateSolverTable(store.gasEdges, size) ||
        !AllocateSolverTable(store.spareEdges, size))
        return false;
    store.waterEdges.SetCount(0);
    store.gasEdges.SetCount(0);
    store.spareEdges.SetCount(0);

    const std::size_t nodes = store.nodes.Count();
    const std::size_t elements = store.elements.Count();
    for (int row = 0; row < count; ++row) {
        if (!in.Require()) return false;
        int node1 = 0, node2 = 0, element1 = 0, element2 = 0, function = 0, modifier = 0, hydraulic = 1;
        int gasFunction = 0, gasModifier = 0, gas = 0;
        double value = 0.0, gasValue = 0.0;
        int values = ScanFinite(in.Line(), "%d %d %d %d %lf %d %d %d %lf %d %d %d", &node1, &node2, &element1,
                                &element2, &value, &function, &modifier, &hydraulic, &gasValue, &gasFunction,
                                &gasModifier, &gas);
        if (values < 7 || node1 == 0 || node2 == 0 || element1 == 0) return in.Refuse();
        // Every number a row gives is one the model has.
        if (!InRange(node1, 1, nodes) || !InRange(node2, 1, nodes) || !InRange(element1, 1, elements) ||
            !InRange(element2, 0, elements) || !FunctionWithPoints(function, store.bFunctions) ||
            !FunctionWithPoints(modifier, store.mFunctions) ||
            !FunctionWithPoints(gasFunction, store.bFunctions) ||
            !FunctionWithPoints(gasModifier, store.mFunctions))
            return in.Refuse();
        if (hydraulic == 1) {
            std::size_t k = store.waterEdges.Count();
            store.waterEdges[k] = {node1, 0, node2, element1, element2, function, modifier, value};
            store.waterEdges.SetCount(k + 1);
        }
        if (gas == 1) {
            std::size_t k = store.gasEdges.Count();
            store.gasEdges[k] = {node1, 0, node2, element1, element2, gasFunction, gasModifier, gasValue};
            store.gasEdges.SetCount(k + 1);
        }
    }
    return true;
}

bool ReadSolveInfoSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    SolveInfoReference& info = store.solveInfo;
    if (!in.Require()) return false;
    if (ScanFinite(in.Line(), "%5d", &info.startStep) != 1) return in.Refuse();
    info.initialHeadFile.clear();
    info.materialPropertyFile.clear();
    info.pwpFile.clear();

    // The earlier run's file must exist: a run never starts silently from other initial conditions.
    CMVOfficeFile earlier;
    if (!earlier.ReadReference(in.File(), true)) {
        in.TakeLastLine();
        return in.Refuse();
    }
    in.TakeLastLine();
    info.initialConditionChoice = 0;
    if (earlier.GetPath().empty()) return true;
    info.initialHeadFile = earlier.BuildStepFileName(".qh*", -1);
    info.namesEarlierRun = 1;
    info.earlierDataFile = earlier.GetPath();
    if (info.startStep >= 2) {
        info.materialPropertyFile = earlier.BuildStepFileName(".qm*", -1);
        info.initialConditionChoice =
            FileExists(info.initialHeadFile) && FileExists(info.materialPropertyFile) ? 1 : 0;
    }
    return true;
}

namespace {

// Records of THERMOSYPHON and PIPESURFACE: a line that is not used, then the data line.
template <class R, class Parse>
bool ReadTwoLineRecords(CSolverDataInput& in, RecordTable<R>& table, Parse parse) {
    int count = 0;
    if (!ReadSectionCount(in, count, 8)) return false;
    if (!AllocateSolverTable(table, static_cast<std::size_t>(count))) return false;
    for (int i = 0; i < count; ++i) {
        if (!in.Require() || !in.Require()) return false;
        if (!parse(in.Line(), table[static_cast<std::size_t>(i)])) return in.Refuse();
    }
    return true;
}

}  // namespace

bool ReadThermosyphonSection(CSolverDataInput& in) {
    return ReadTwoLineRecords(in, SolverStore().thermosyphons,
                              [](const std::string& line, ThermosyphonRecord& r) {
                                  return ScanFinite(line, "%d %lf %lf %lf %lf %lf %d", &r.number, &r.divisor,
                                                    &r.activationTemperature, &r.deadBand, &r.conductance,
                                                    &r.exchangeArea, &r.conductanceMode) == 7;
                              });
}

bool ReadPipeSurfaceSection(CSolverDataInput& in) {
    return ReadTwoLineRecords(
        in, SolverStore().pipeSurfaces, [](const std::string& line, PipeSurfaceRecord& r) {
            return ScanFinite(line, "%d %lf %lf %lf  %d", &r.number, &r.diameter, &r.heatTransferCoefficient,
                              &r.airTemperature, &r.spare) == 5;
        });
}
