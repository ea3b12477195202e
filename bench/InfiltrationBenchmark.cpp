// Infiltration into dry soil through the whole run (data file, calculation thread, result files), on
// models generated here: the cumulative infiltration at 900 s and the water balance of each mesh.
//
// Soil: a loam after van Genuchten (theta_s 0.43, theta_r 0.08, alpha 4 1/m, n 1.6) with Mualem's
// conductivity (Ks 5.787e-6 m/s), given to the solver as curves of 241 points; uniform initial pressure
// head -10 m (a water table far below whose suction is capped at 10 m); temperature held at 20 C at every
// node; 60 fixed steps of 15 s.
//   column  a column 0.01 m wide and 0.5 m deep, pressure head 0 on its top, element heights 10 mm down
//           to 0.16 mm. A fully implicit reference converged in space and time gives 1.60e-4 m3 per m.
//   probe   a 2 m x 2 m vertical section, pressure head 0 on its top from the left corner to 0.5 m,
//           other sides no flow, 49 to 401 nodes a side. A finite-difference code extrapolated under
//           refinement gives about 8.05e-3 m3 per m (a sorptivity estimate about 8.0e-3); on 101 and 201
//           nodes a side the same code gives 9.55e-3 and 8.79e-3. bench_infiltration_reference,
//           converged, gives 8.23e-3 (below); the run prints the departure from both.
//
// Usage: bench_infiltration [column|probe] [size ...] [--iterative] [--mean M] [--increment S] [--region W D]
//                           [--log FILE]
//   sizes are element heights in mm for the column and nodes a side for the probe; without sizes the
//   column runs 10 5 2.5 1.25 0.625 0.3125 0.15625 and the probe 49 73 101. --iterative solves with the
//   bi-conjugate gradients instead of the direct solve; --mean takes K between node pairs as their
//   kirchhoff (the default) or arithmetic mean, or at the integration points from the nodal K (points);
//   --increment takes steps of S seconds up to 900 s; --region meshes only the probe's top left corner,
//   W m wide and D m deep (the water reaches 0.6 m across and 0.1 m down); --log keeps the lines of the
//   last run in FILE.
//
// Figures (RelWithDebInfo, one core; m3 per m at 900 s, its departure from the reference, iterations
// over the 60 steps; every step converges and the water balance closes to 1e-10 of the infiltration or
// better with the direct solve, to 1e-9 with the iterative one). K between node pairs as their Kirchhoff
// mean (the default), against K interpolated from the nodal K to the points (--mean points; the
// arithmetic pair mean gives the column the same figures to five digits) and, before both, K at the
// step's mean pressure at the points:
//                   Kirchhoff pair mean        K from the nodal K         step's mean at the points
//   column   10 mm  1.593e-4  -0.4 %  290      1.840e-4 +15.0 %  279      2.27e-5 -86 %
//             5 mm  1.599e-4  -0.1 %  358      1.704e-4  +6.5 %  334      4.30e-5 -73 %
//           2.5 mm  1.601e-4   0.0 %  470      1.642e-4  +2.6 %  410      7.30e-5 -54 %
//          1.25 mm  1.601e-4  +0.1 %  673      1.616e-4  +1.0 %  536      8.31e-5 -48 %
//         0.625 mm  1.601e-4  +0.1 %  851      1.606e-4  +0.4 %  751      7.24e-5 -55 %
//        0.3125 mm  1.601e-4  +0.1 %  846      1.603e-4  +0.2 %  864      5.8e-5  -64 %
//         0.156 mm  1.601e-4  +0.1 %  863      1.602e-4  +0.1 %  938      5.3e-5  -67 %
//   probe       49  7.911e-3  -1.7 %  227      1.445e-2 +79.5 %  246      7.8e-4  -90 %
//               73  8.105e-3  +0.7 %  247      1.235e-2 +53.4 %  253      5.4e-4  -93 %
//              101  8.184e-3  +1.7 %  252      1.113e-2 +38.3 %  255      4.2e-4  -95 %
//              201  8.222e-3  +2.1 %  303      9.559e-3 +18.7 %  302      1.1e-3  -86 %
//              301  8.232e-3  +2.3 %  338      9.046e-3 +12.4 %  327
//              401  8.235e-3  +2.3 %  372      8.797e-3  +9.3 %  342      (iterative solve)
//              601  8.235e-3  +2.3 %  442      8.562e-3  +6.4 %  377      (iterative solve)
//              801  8.234e-3  +2.3 %  516
//             1601  8.232e-3  +2.3 %  740
//             3201  8.231e-3  +2.2 %  960
// (the last column as the run that found the fault reported it; 801 to 3201 with --region 0.75 0.25 or
// 0.6 0.1, which give the whole section's figures to five digits from 49 to 401 nodes a side). Both pair
// means converge on the column to the same 1.6013e-4 (+0.08 %), the Kirchhoff mean from 10 mm on;
// bench_infiltration_reference (--region 0.01 0.3) gives 1.6011e-4 and 1.6013e-4 for it at 1.25 and 0.31 mm.
// On the probe the Kirchhoff pair mean comes up from below (+0.194e-3, +0.079e-3, +0.038e-3, +0.010e-3 and
// +0.003e-3 from 49 to 401 nodes a side) and then comes down slowly (-0.0004e-3 to 801, -0.0021e-3 to 1601,
// -0.0015e-3 to 3201). K from the nodal K comes down from above. The arithmetic pair mean gives 1.120e-2
// (+39.1 %) and 9.590e-3 (+19.1 %) on 101 and 201 nodes a side.
//
// The reference 8.05e-3 is low: it extrapolates the finite-difference code's 9.55e-3 and 8.79e-3 as a
// first-order error. bench_infiltration_reference, finite volumes written apart from the solver, gives
// 9.541e-3 and 8.779e-3 on those grids with the arithmetic mean of the nodal K, counting the water that
// crosses the surface: that code's figures. Refined further, the same scheme gives 8.412e-3, 8.261e-3,
// 8.214e-3, 8.208e-3 and 8.213e-3 on 401 to 6401 nodes a side, in steps that shrink 2.1, 2.4, 3.2 and
// 7.7 times before they turn: much faster than a first-order error's, because the water that fills the ponded
// nodes' own volumes, which that figure leaves out, is an error of first order and of the other sign. The
// Kirchhoff mean's figures, and both means' with that water counted as this solver's balance counts it,
// settle on 8.228e-3 give or take 0.05 % on up to 6401 nodes a side (see its source), taken here as 8.23e-3.
// Against that, the probe gives -0.55 % on 101 nodes a side, -0.10 % on 201 and +0.01 % on 3201. The
// sorptivity estimate, 0.5 x 1.60e-4 / 0.01 = 8.0e-3, is the strip without the water that spreads sideways
// from its edge.
//
// The iterative solve gives the direct one's figure to the five digits printed on 101 and 201 nodes a side
// (8.1844e-3 and 8.2217e-3) with the same iteration counts. K of the element's wettest node (full upstream
// weighting) missed the column's 3 % at 1.25 mm (+5.4 %; +10.2 % at 2.5 mm). The element's Kirchhoff mean
// over the range of its four nodal pressures gave the column what the pair mean gives. On a column four
// elements wide whose inner rows of nodes zigzag up and down by 0.4 of an element (DryLoamZigzagColumn), the
// Kirchhoff pair mean takes in -0.4 %, -0.1 % and 0.0 % of the reference at 10, 5 and 2.5 mm, as on the
// straight column, and K from the nodal K +18.5 %, +8.3 %, +3.5 % and +1.3 % at 10 to 1.25 mm. Halving and
// quartering the step moved the pair mean's 49-node figure by 1e-4 of itself: no time-step error. Run times
// (release build, the direct solve, a machine shared with other runs): 4, 11, 17, 144 and 419 s on 49 to 301
// nodes a side; the iterative solve 83 s on 201, 450 s on 401 and 1330 s on 601 (970 s with K from the nodal
// K); with --region, 103, 657 and 1445 s on 801, 1601 and 3201.

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/assembly/PairConductance.h"
#include "solver/DryLoamModels.h"
#include "solver/HeadlessRun.h"

using namespace pellora::test;

namespace {

struct Outcome {
    bool solved = false;
    double boundary = 0.0, storage = 0.0, error = 0.0;
    int iterations = 0, notConverged = 0;
    double seconds = 0.0;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The run's lines of the last model go here when --log names a file.
std::string g_logFile;

Outcome Run(const DataFileModel& m, const std::filesystem::path& folder, const std::string& name) {
    const int steps = static_cast<int>(m.steps.size());
    Outcome o;
    const std::filesystem::path file = folder / (name + ".qnd");
    std::ofstream(file, std::ios::binary) << DataFileText(m);
    std::ostringstream lines;
    CHeadlessRunBridge bridge(lines);
    const auto start = std::chrono::steady_clock::now();
    o.solved = RunDataFileHeadless(file.string(), bridge) == 1;
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!g_logFile.empty()) std::ofstream(g_logFile, std::ios::binary) << lines.str();
    std::istringstream log(lines.str());
    for (std::string line; std::getline(log, line);) {
        int step = 0, review = 0, iteration = 0;
        double residual = 0.0;
        if (std::sscanf(line.c_str(), "%d %d %d %lf", &step, &review, &iteration, &residual) == 4)
            ++o.iterations;
        if (line.rfind("Not converged", 0) == 0) ++o.notConverged;
    }
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".QEF%02d", steps);
    std::istringstream balance(ReadFile(folder / (name + suffix)));
    std::string line;
    for (int row = 0; row < 10 && std::getline(balance, line); ++row) {
    }
    double t[7] = {};
    if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &t[0], &t[1], &t[2], &t[3], &t[4], &t[5],
                    &t[6]) == 7) {
        o.boundary = t[2];
        o.storage = t[5];
        o.error = t[6];
    } else {
        o.solved = false;
    }
    return o;
}

// The probe's figures against the finite-difference code's extrapolation and against the converged
// finite volumes of bench_infiltration_reference.
constexpr double kProbeReference = 8.05e-3, kProbeFiniteVolumes = 8.23e-3;

// `second`, when not 0, is a further reference whose departure follows the first's.
void Report(const char* label, const Outcome& o, double reference, double second = 0.0) {
    char departure[64];
    const int used = std::snprintf(departure, sizeof departure, "%+6.1f %% of %.2e",
                                   100.0 * (o.boundary / reference - 1.0), reference);
    if (second != 0.0)
        std::snprintf(departure + used, sizeof departure - used, ", %+5.2f %% of %.2e",
                      100.0 * (o.boundary / second - 1.0), second);
    std::printf(
        "%-16s %s  infiltration %.4e (%s)  storage %.4e  balance error %+.2e (%.1e of it)  "
        "iterations %5d  not converged %d  %.1f s\n",
        label, o.solved ? "solved" : "FAILED", o.boundary, departure, o.storage, o.error,
        o.boundary != 0.0 ? std::fabs(o.error / o.boundary) : 0.0, o.iterations, o.notConverged, o.seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string which = "column";
    std::vector<double> sizes;
    bool iterative = false;
    double increment = DryLoam::kIncrement, width = 2.0, depth = 2.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--iterative")
            iterative = true;
        else if (a == "--increment" && i + 1 < argc)
            increment = std::atof(argv[++i]);
        else if (a == "--region" && i + 2 < argc) {
            width = std::atof(argv[++i]);
            depth = std::atof(argv[++i]);
        } else if (a == "--log" && i + 1 < argc)
            g_logFile = argv[++i];
        else if (a == "--mean" && i + 1 < argc) {
            const std::string mean = argv[++i];
            if (mean == "kirchhoff")
                SetConductivityMean(ConductivityMean::Kirchhoff);
            else if (mean == "arithmetic")
                SetConductivityMean(ConductivityMean::Arithmetic);
            else if (mean == "points")
                SetConductivityMean(ConductivityMean::Points);
            else {
                std::fprintf(stderr, "--mean takes kirchhoff, arithmetic or points, not %s\n", mean.c_str());
                return 2;
            }
        } else if (a == "column" || a == "probe")
            which = a;
        else
            sizes.push_back(std::atof(a.c_str()));
    }
    if (sizes.empty())
        sizes = which == "column" ? std::vector<double>{10, 5, 2.5, 1.25, 0.625, 0.3125, 0.15625}
                                  : std::vector<double>{49, 73, 101};
    // Steps of `increment` seconds up to 900 s.
    const double total = DryLoam::kSteps * DryLoam::kIncrement;
    const int steps =
        increment > 0.0 && increment <= total ? static_cast<int>(std::lround(total / increment)) : 0;
    if (steps < 1 || steps > 100000) {
        std::fprintf(stderr, "--increment takes a step in seconds of at most 900\n");
        return 2;
    }
    if (!(width > 0.5 && width <= 2.0 && depth > 0.0 && depth <= 2.0)) {
        std::fprintf(stderr, "--region takes a width above 0.5 m and a depth, both at most 2 m\n");
        return 2;
    }
    char pattern[] = "/tmp/bench_infiltration_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    bool allSolved = true;
    for (double size : sizes) {
        char label[32];
        Outcome o;
        if (which == "column") {
            std::snprintf(label, sizeof label, "column %.4g mm", size);
            o = Run(DryLoamColumn(size, iterative, steps, increment), folder, "column");
            Report(label, o, 1.60e-4);
        } else {
            std::snprintf(label, sizeof label, "probe %d", static_cast<int>(size));
            o = Run(DryLoamSection(static_cast<int>(size), iterative, steps, increment, width, depth), folder,
                    "probe");
            Report(label, o, kProbeReference, kProbeFiniteVolumes);
        }
        allSolved = allSolved && o.solved;
    }
    std::filesystem::remove_all(folder);
    return allSolved ? 0 : 1;
}
