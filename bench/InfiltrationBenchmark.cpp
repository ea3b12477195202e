// Infiltration into dry soil through the whole run (data file, calculation thread, result files), on
// models generated here: the cumulative infiltration at 900 s and the water balance of each mesh.
//
// Soil: a loam after van Genuchten (theta_s 0.43, theta_r 0.08, alpha 4 1/m, n 1.6) with Mualem's
// conductivity (Ks 5.787e-6 m/s), given to the solver as curves of 241 points; uniform initial pressure
// head -10 m (a water table far below whose suction is capped at 10 m); temperature held at 20 C at every
// node; 60 fixed steps of 15 s.
//   column  a column 0.01 m wide and 0.5 m deep, pressure head 0 on its top, element heights 10 mm down
//           to 0.16 mm. A fully implicit reference converged in space and time gives 1.60e-4 m3 per m.
//   probe   a 2 m x 2 m vertical section, pressure head 0 on the top 0.5 m of its left side, other sides
//           no flow, 49 to 201 nodes a side. A finite-difference code extrapolated under refinement gives
//           about 8.05e-3 m3 per m (a sorptivity estimate about 8.0e-3); on 101 and 201 nodes a side the
//           same code gives 9.55e-3 and 8.79e-3.
//
// Usage: bench_infiltration [column|probe] [size ...] [--iterative] [--log FILE]
//   sizes are element heights in mm for the column and nodes a side for the probe; without sizes the
//   column runs 10 5 2.5 1.25 0.625 0.3125 0.15625 and the probe 49 73 101. --iterative solves with the
//   bi-conjugate gradients instead of the direct solve; --log keeps the lines of the last run in FILE.
//
// Figures (RelWithDebInfo, one core; m3 per m at 900 s, its departure from the reference, iterations
// over the 60 steps; the water balance closes to 1e-14 of the infiltration with the direct solve and to
// 1e-9 with the iterative one, and every step converges):
//   column   10 mm  1.840e-4 +15.0 %  279      before the change  2.27e-5 -86 %
//             5 mm  1.704e-4  +6.5 %  334                          4.30e-5 -73 %
//           2.5 mm  1.642e-4  +2.6 %  410                          7.30e-5 -54 %
//          1.25 mm  1.616e-4  +1.0 %  536                          8.31e-5 -48 %
//         0.625 mm  1.606e-4  +0.4 %  751                          7.24e-5 -55 %
//        0.3125 mm  1.603e-4  +0.2 %  864                          5.8e-5  -64 %
//         0.156 mm  1.602e-4  +0.1 %  938                          5.3e-5  -67 %
//   probe       49  1.369e-2 +70 %    245    8 s (9 s --iterative) 7.77e-4 -90 %
//               73  1.157e-2 +44 %    253   22 s                   5.4e-4  -93 %
//              101  1.035e-2 +28.5 %  255   49 s (54 s --iterative) 4.2e-4  -95 %
//              201  8.769e-3  +8.9 %  285  273 s (201 s --iterative) 1.1e-3 -86 %
// Run times are with the sparse factorisation over the free equations (the 101 and 201 runs shared a
// busy machine). The iterative solve gives the direct one's figure to the five digits printed on 49, 101
// and 201 nodes a side (1.3689e-2, 1.0347e-2, 8.7692e-3) with the same iteration counts: the two differ
// by less than the solve's tolerance. An element-wise arithmetic mean of the nodal K gives the same column
// figures (the same conductance on linear elements) and 1.0315e-2 on 101 nodes; K of the element's
// wettest node (full upstream weighting) misses the column's 3 % at 1.25 mm (+5.4 %; +10.2 % at
// 2.5 mm). The element's Kirchhoff mean (K integrated over the range of its nodal pressures, divided by
// the range; exact for steady capillary flow between two nodes) gives the column 1.594e-4 -0.4 %,
// 1.599e-4 -0.1 %, 1.601e-4 0.0 % and 1.601e-4 +0.1 % at 10, 5, 2.5 and 1.25 mm, but the probe moves away
// from the reference under refinement and levels off below it: 7.72e-3 -4.2 %, 7.64e-3 -5.1 %, 7.56e-3
// -6.1 %, 7.48e-3 -7.1 %, 7.47e-3 -7.2 % at 49, 73, 101, 201, 301 nodes a side (301: 800 s), so K stays
// interpolated from the nodes until that is understood (the range over an element's four nodes is not
// the range along the flow; the probe's reference may carry a time-step error the column's does not).
// Before the change, K was taken at the step's mean pressure interpolated to the integration points,
// the water stored at the points and the iterations were Picard's with the K change limited.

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
    std::snprintf(suffix, sizeof suffix, ".QEF%02d", DryLoam::kSteps);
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

void Report(const char* label, const Outcome& o, double reference) {
    std::printf(
        "%-16s %s  infiltration %.4e (%+6.1f %%)  storage %.4e  balance error %+.2e (%.1e of it)  "
        "iterations %5d  not converged %d  %.1f s\n",
        label, o.solved ? "solved" : "FAILED", o.boundary, 100.0 * (o.boundary / reference - 1.0), o.storage,
        o.error, o.boundary != 0.0 ? std::fabs(o.error / o.boundary) : 0.0, o.iterations, o.notConverged,
        o.seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string which = "column";
    std::vector<double> sizes;
    bool iterative = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--iterative")
            iterative = true;
        else if (a == "--log" && i + 1 < argc)
            g_logFile = argv[++i];
        else if (a == "column" || a == "probe")
            which = a;
        else
            sizes.push_back(std::atof(a.c_str()));
    }
    if (sizes.empty())
        sizes = which == "column" ? std::vector<double>{10, 5, 2.5, 1.25, 0.625, 0.3125, 0.15625}
                                  : std::vector<double>{49, 73, 101};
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
            o = Run(DryLoamColumn(size, iterative), folder, "column");
            Report(label, o, 1.60e-4);
        } else {
            std::snprintf(label, sizeof label, "probe %d", static_cast<int>(size));
            o = Run(DryLoamSection(static_cast<int>(size), iterative), folder, "probe");
            Report(label, o, 8.05e-3);
        }
        allSolved = allSolved && o.solved;
    }
    std::filesystem::remove_all(folder);
    return allSolved ? 0 : 1;
}
