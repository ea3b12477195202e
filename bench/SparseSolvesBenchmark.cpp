// Factor-and-solve of the direct solve and a bi-conjugate-gradient solve on the water-heat system of a
// structured mesh: n x n nodes of unit-square bilinear elements, two equations per node (water and heat,
// interleaved node by node, nodes numbered row by row), the bottom row of nodes fixed in both fields.
// Sizes of about 10k, 40k and 90k equations. The direct solve is timed on the coupled system (unsymmetric:
// factored as L U) and on the same system with every heat equation prescribed, which leaves the
// symmetric water equations (factored as L D L^T); its pattern is analysed before the timing, once, as a
// run does. Assembly is outside the timings; each benchmark reports the equations, the stored entries,
// its iterations and the peak resident memory of the process while it ran.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "numerics/equations/SparseSystem.h"

namespace {

// The bilinear conduction matrix of a unit square, times 6.
constexpr double kSquare[4][4] = {{4, -1, -2, -1}, {-1, 4, -1, -2}, {-2, -1, 4, -1}, {-1, -2, -1, 4}};

struct Mesh {
    int n = 0;
    ElementEquationLists lists;

    explicit Mesh(int nodesPerSide) : n(nodesPerSide) {
        const int elements = (n - 1) * (n - 1);
        lists.ElementStarts.Resize(elements + 1);
        lists.EquationList.Resize(8 * elements);
        int k = 0, e = 0;
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                lists.ElementStarts.At(e++) = k;
                for (int node : {j * n + i, j * n + i + 1, (j + 1) * n + i + 1, (j + 1) * n + i}) {
                    lists.EquationList.At(k++) = 2 * node;
                    lists.EquationList.At(k++) = 2 * node + 1;
                }
            }
        lists.ElementStarts.At(e) = k;
    }
    ~Mesh() { lists.FreeStorage(); }
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
};

// One iteration's system: conduction of water and heat with unsymmetric vapour couplings, a storage term
// of a time step (zero for a steady system), a uniform water load and the bottom row fixed; with
// `heatFixed` every temperature is prescribed.
void Fill(CSparseSystem& system, const Mesh& mesh, double storage, bool heatFixed = false) {
    system.Zero();
    CDenseVector<int> list;
    list.Resize(8);
    CDenseMatrix matrix;
    matrix.Resize(8, 8);
    const int* starts = mesh.lists.ElementStarts.Data();
    for (int e = 0; e + 1 < mesh.lists.ElementStarts.Size(); ++e) {
        for (int k = 0; k < 8; ++k) list.At(k) = mesh.lists.EquationList.At(starts[e] + k);
        matrix.Fill(0.0);
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) {
                const double k = kSquare[a][b] / 6.0;
                matrix.Set(2 * a, 2 * b, 1.0 * k);          // water conduction
                matrix.Set(2 * a, 2 * b + 1, 0.02 * k);     // thermal vapour
                matrix.Set(2 * a + 1, 2 * b, 0.05 * k);     // latent heat of vapour flow
                matrix.Set(2 * a + 1, 2 * b + 1, 2.5 * k);  // heat conduction
            }
        for (int a = 0; a < 8; ++a) matrix.Add(a, a, 0.25 * storage);
        system.AddElementMatrix(list, matrix);
    }
    const int m = system.EquationCount();
    CDenseVector<int> equations;
    CDenseVector<double> values;
    equations.Resize(m / 2);
    values.Resize(m / 2);
    for (int node = 0; node < m / 2; ++node) {
        equations.At(node) = 2 * node;
        values.At(node) = 1e-3;
    }
    system.AddToRightHandSide(equations, values);
    equations.Resize(2 * mesh.n);
    values.Resize(2 * mesh.n);
    for (int i = 0; i < mesh.n; ++i) {
        equations.At(2 * i) = 2 * i;
        values.At(2 * i) = 10.0;
        equations.At(2 * i + 1) = 2 * i + 1;
        values.At(2 * i + 1) = 5.0;
    }
    system.ApplyPrescribedValues(equations, values);
    if (heatFixed) {
        equations.Resize(m / 2);
        values.Resize(m / 2);
        for (int node = 0; node < m / 2; ++node) {
            equations.At(node) = 2 * node + 1;
            values.At(node) = 5.0;
        }
        system.ApplyPrescribedValues(equations, values);
    }
    equations.FreeStorage();
    values.FreeStorage();
    list.FreeStorage();
    matrix.FreeStorage();
}

// The peak resident memory is reset at the start of each benchmark, so that it shows that benchmark's
// own high-water mark (the memory still held from before counts in it).
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

void SetCounters(benchmark::State& state, const CSparseSystem& system) {
    state.counters["equations"] = system.EquationCount();
    state.counters["entries"] = system.Matrix().nnz;
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

void DirectFactorAndSolve(benchmark::State& state, bool heatFixed) {
    ResetPeakMemory();
    Mesh mesh(static_cast<int>(state.range(0)));
    CSparseSystem system;
    if (!system.SetStructure(mesh.lists)) return state.SkipWithError("structure");
    Fill(system, mesh, 0.0, heatFixed);
    if (!system.SolveDirect()) return state.SkipWithError("solve");  // analyses the pattern once
    for (auto _ : state) {
        if (!system.SolveDirect()) return state.SkipWithError("solve");
        benchmark::DoNotOptimize(system.Solution().data());
    }
    SetCounters(state, system);
}

// Water and heat coupled.
void BM_DirectFactorAndSolve(benchmark::State& state) {
    DirectFactorAndSolve(state, false);
}
// Every temperature prescribed: the water equations alone.
void BM_DirectWaterOnly(benchmark::State& state) {
    DirectFactorAndSolve(state, true);
}

void BiCG(benchmark::State& state, double storage) {
    ResetPeakMemory();
    Mesh mesh(static_cast<int>(state.range(0)));
    int iterations = 0;
    double residual = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto system = std::make_unique<CSparseSystem>();  // a zero start vector for every solve
        if (!system->SetStructure(mesh.lists)) return state.SkipWithError("structure");
        Fill(*system, mesh, storage);
        state.ResumeTiming();
        if (system->SolveIterative(1e-12, 20000) != IterativeSolveOutcome::Converged)
            return state.SkipWithError("not converged");
        state.PauseTiming();
        system->GetIterationResult(iterations, residual);
        SetCounters(state, *system);
        system.reset();
        state.ResumeTiming();
    }
    state.counters["iterations"] = iterations;
}

// A transient step: storage on the diagonal, as most iterations of a run see it.
void BM_BiCGTransient(benchmark::State& state) {
    BiCG(state, 1.0);
}
// A steady iteration: conduction only.
void BM_BiCGSteady(benchmark::State& state) {
    BiCG(state, 0.0);
}

// 71 x 71, 142 x 142 and 212 x 212 nodes: 10 082, 40 328 and 89 888 equations.
BENCHMARK(BM_DirectFactorAndSolve)->Arg(71)->Arg(142)->Arg(212)->Unit(benchmark::kSecond);
BENCHMARK(BM_DirectWaterOnly)->Arg(71)->Arg(142)->Arg(212)->Unit(benchmark::kSecond);
BENCHMARK(BM_BiCGTransient)->Arg(71)->Arg(142)->Arg(212)->Unit(benchmark::kSecond);
BENCHMARK(BM_BiCGSteady)->Arg(71)->Arg(142)->Arg(212)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    // A fixed threshold keeps large blocks out of the heap, so that memory freed by one benchmark goes
    // back to the system and does not count in the next one's peak.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
