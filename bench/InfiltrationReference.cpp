// A reference for the dry-loam probe made apart from the solver: the same soil, start, boundary and steps
// solved by vertex-centred finite volumes on a square grid (five-point stencil), fully implicit in the
// mass-conservative form, by Newton's method with a sparse L U. It shares only the soil's formulas with
// the models of bench_infiltration, and takes the exact van Genuchten and Mualem functions, not the
// solver's curves of 241 points.
//
// Node (i, j) of a square of n nodes a side stands at (i h, 2 - j h), h = 2 / (n - 1); the top nodes with
// x <= 0.5 m hold pressure head 0 from the first step on, every other node starts at -10 m, other sides
// have no flow. The flux across the face between neighbours is K_f (H_a - H_b) times the face's length
// over h, with H the total head and K_f the Kirchhoff mean of K between the two pressures (the integral
// of K over that range of pressure, divided by it) or, with --mean arithmetic, the mean of the two
// nodal K. Only the corner that the water reaches in 900 s is modelled (--region, 0.75 m wide and 0.25 m
// deep by default; on 49, 101 and 201 nodes a side it gives the whole square's figures to the five digits
// printed): the run prints how far across and down the water reached (its head rose by 0.01 m or more),
// which must stay well inside the region. A region at most 0.5 m wide is a column ponded across its top:
// --region 0.01 0.3 is bench_infiltration's column. Two figures per grid, m3 per m at the end:
//   surface   the water that came in across the faces of the ponded nodes;
//   +ponded   that plus the filling of the ponded nodes' own volumes from -10 m to saturation, the water
//             the solver's nodal balance counts.
// Both converge to the same limit as h halves: their difference, (0.5 m + h / 2) x h / 2 x 0.312, is of
// order h.
//
// Usage: bench_infiltration_reference [n ...] [--mean kirchhoff|arithmetic] [--increment S]
//                                     [--region W D]
//   default n: 101 201 401 801 (square grids of 2 m; 1601 and 3201 take minutes and tens of minutes).
//
// Figures (15 s steps; m3 per m at 900 s; 1e-3 units; 1601 to 6401 with --region 0.75 0.25 or 0.6 0.1,
// which give the default region's figures to five digits on 201 to 801 nodes a side; 6401 takes an hour):
//   n        Kirchhoff mean: surface  +ponded    arithmetic mean: surface  +ponded
//   101                      6.648    8.238                       9.541    11.131
//   201                      7.460    8.247                       8.779     9.566
//   401                      7.855    8.247                       8.412     8.804
//   801                      8.045    8.240                       8.261     8.457
//   1601                     8.137    8.235                       8.214     8.311
//   3201                     8.183    8.232                       8.208     8.256
//   6401                     8.206    8.230                       8.213     8.238
// The Kirchhoff mean's surface figures rise in steps that halve with h (0.190, 0.093, 0.046, 0.023 from
// 401 on): an error of first order, nearly all of it the ponded volumes' share, that leaves a limit of
// 8.228e-3; counted with the ponded water, the same figures come down to it slowly (8.230e-3 on 6401). The
// arithmetic mean's surface figures on 101 and 201 nodes a side are those of the finite-difference code
// whose extrapolation as a first-order error bench_infiltration's reference (8.05e-3) is: 9.55e-3 and
// 8.79e-3. Refined further they fall in steps that shrink far faster than halving (0.367, 0.151, 0.047,
// 0.006) and then turn (+0.005): two errors of opposite sign passing each other. Counted with the ponded
// water they come down in steps that shrink 2.4, 2.6 and 2.9 times, to 8.238e-3 on 6401, which leaves
// 8.227e-3 to 8.230e-3. The limit is 8.228e-3, give or take 0.05 %; bench_infiltration takes it as
// 8.23e-3. Steps of 1.5 s instead of 15 s raise the Kirchhoff mean's figures by 0.02 % at most on 101 to
// 401 nodes a side; steps of 3.75 s raise the arithmetic mean's by 0.6 % on 401.

#include <Eigen/Sparse>
#include <Eigen/SparseLU>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "solver/DryLoamModels.h"

using pellora::test::DryLoam;

namespace {

constexpr double kPondedWidth = 0.5;  // m of the top from the left corner
// A node whose head rose by more than this (m) counts as reached by the water. Gravity alone moves the
// heads of the top and bottom rows too (K at -10 m is 2e-12 m/s), by 2.5e-3 m in 900 s on 3201 nodes a
// side and twice that on 6401, whose half volumes there are half as high.
constexpr double kWetted = 0.01;

double Conductivity(double p) {
    return DryLoam::Conductivity(p);
}

// dK/dp from the dry side, where K is smooth up to saturation.
double ConductivitySlope(double p) {
    const double d = 1e-7 * std::max(1e-3, std::fabs(p));
    return (Conductivity(p) - Conductivity(p - d)) / d;
}

double WaterContentSlope(double p) {
    if (p >= 0.0) return 0.0;
    const double m = 1.0 - 1.0 / DryLoam::kN, s = -p, u = std::pow(DryLoam::kAlpha * s, DryLoam::kN);
    return (DryLoam::kThetaS - DryLoam::kThetaR) * m * DryLoam::kN * u * std::pow(1.0 + u, -m - 1.0) / s;
}

// The Kirchhoff potential, the integral of K from the dry end up to p, tabulated in the logarithm of the
// suction (Simpson's rule on each of 400 000 intervals from 1e-9 m to 1e4 m) and read linearly.
class KirchhoffPotential {
public:
    KirchhoffPotential() : step_((kLast - kFirst) / kIntervals), table_(kIntervals + 1, 0.0) {
        auto integrand = [](double t) { return Conductivity(-std::exp(t)) * std::exp(t); };
        for (int i = kIntervals - 1; i >= 0; --i) {
            const double a = kFirst + i * step_;
            table_[i] =
                table_[i + 1] +
                step_ / 6.0 * (integrand(a) + 4.0 * integrand(a + 0.5 * step_) + integrand(a + step_));
        }
    }
    double operator()(double p) const {
        const double wettest = std::exp(kFirst);
        if (p >= -wettest) return table_[0] + DryLoam::kKs * (wettest + p);
        const double x = (std::log(-p) - kFirst) / step_;
        if (x >= kIntervals) return 0.0;
        const int i = std::min(static_cast<int>(x), kIntervals - 1);
        const double f = x - i;
        return table_[i] * (1.0 - f) + table_[i + 1] * f;
    }

private:
    static constexpr int kIntervals = 400000;
    static constexpr double kFirst = -20.723265836946411;  // ln 1e-9
    static constexpr double kLast = 9.2103403719761836;    // ln 1e4
    double step_;
    std::vector<double> table_;
};

enum class Mean { Kirchhoff, Arithmetic };

struct FaceConductivity {
    double K, slopeA, slopeB;  // the mean and its derivatives by the two pressures
};

FaceConductivity MeanConductivity(Mean mean, const KirchhoffPotential& phi, double a, double b) {
    if (mean == Mean::Arithmetic)
        return {0.5 * (Conductivity(a) + Conductivity(b)), 0.5 * ConductivitySlope(a),
                0.5 * ConductivitySlope(b)};
    const double d = a - b;
    if (std::fabs(d) < 1e-4 * (std::max(std::fabs(a), std::fabs(b)) + 1e-3)) {
        // Too close for the difference of the potentials: K in the middle.
        const double mid = 0.5 * (a + b);
        return {Conductivity(mid), 0.5 * ConductivitySlope(mid), 0.5 * ConductivitySlope(mid)};
    }
    const double K = (phi(a) - phi(b)) / d;
    return {K, (Conductivity(a) - K) / d, (K - Conductivity(b)) / d};
}

struct Grid {
    int columns = 0, rows = 0;  // row 0 at the top
    double h = 0.0;
    std::vector<double> volume, elevation;
    std::vector<int> equation;  // -1 for a ponded node
    int unknowns = 0;
    struct Face {
        int a, b;
        double share;  // face length over h
    };
    std::vector<Face> faces;
    int Index(int i, int j) const { return j * columns + i; }
};

Grid MakeGrid(int n, double width, double depth) {
    Grid g;
    g.h = 2.0 / (n - 1);
    const int nx = static_cast<int>(std::lround(width / g.h)),
              ny = static_cast<int>(std::lround(depth / g.h));
    g.columns = nx + 1;
    g.rows = ny + 1;
    const int count = g.columns * g.rows;
    g.volume.resize(count);
    g.elevation.resize(count);
    g.equation.assign(count, -1);
    for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.columns; ++i) {
            const int k = g.Index(i, j);
            const double across = (i == 0 || i == nx) ? 0.5 : 1.0, down = (j == 0 || j == ny) ? 0.5 : 1.0;
            g.volume[k] = g.h * g.h * across * down;
            g.elevation[k] = -j * g.h;
            if (!(j == 0 && i * g.h <= kPondedWidth + 1e-9)) g.equation[k] = g.unknowns++;
            if (i < nx) g.faces.push_back({k, g.Index(i + 1, j), (j == 0 || j == ny) ? 0.5 : 1.0});
            if (j < ny) g.faces.push_back({k, g.Index(i, j + 1), (i == 0 || i == nx) ? 0.5 : 1.0});
        }
    return g;
}

struct Outcome {
    bool solved = false;
    double surface = 0.0, ponded = 0.0, balance = 0.0;
    double reachAcross = 0.0, reachDown = 0.0;  // of the nodes the water reached
    int iterations = 0;
};

Outcome Solve(const Grid& g, Mean mean, const KirchhoffPotential& phi, double increment, int steps) {
    Outcome o;
    const int count = static_cast<int>(g.volume.size());
    std::vector<double> p(count, DryLoam::kInitialHead), before(count);
    double pondedVolume = 0.0;
    for (int k = 0; k < count; ++k)
        if (g.equation[k] < 0) {
            p[k] = 0.0;
            pondedVolume += g.volume[k];
        }
    Eigen::SparseMatrix<double> J(g.unknowns, g.unknowns);
    std::vector<Eigen::Triplet<double>> entries;
    Eigen::SparseLU<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> lu;
    Eigen::VectorXd r(g.unknowns), change(g.unknowns);
    bool analysed = false;
    for (int step = 1; step <= steps; ++step) {
        before = p;
        double inflow = 0.0, lastNorm = 0.0, taken = 1.0;
        int halvings = 0;
        for (int iteration = 0;; ++iteration) {
            if (iteration > 400) return o;
            entries.clear();
            r.setZero();
            for (int k = 0; k < count; ++k) {
                const int e = g.equation[k];
                if (e < 0) continue;
                r[e] = g.volume[k] * (DryLoam::WaterContent(p[k]) - DryLoam::WaterContent(before[k])) /
                       increment;
                entries.emplace_back(e, e, g.volume[k] * WaterContentSlope(p[k]) / increment);
            }
            inflow = 0.0;
            for (const Grid::Face& f : g.faces) {
                const FaceConductivity K = MeanConductivity(mean, phi, p[f.a], p[f.b]);
                const double dH = p[f.a] + g.elevation[f.a] - p[f.b] - g.elevation[f.b];
                const double q = f.share * K.K * dH;  // from a to b
                const double byA = f.share * (K.slopeA * dH + K.K), byB = f.share * (K.slopeB * dH - K.K);
                const int a = g.equation[f.a], b = g.equation[f.b];
                if (a >= 0) {
                    r[a] += q;
                    entries.emplace_back(a, a, byA);
                    if (b >= 0) entries.emplace_back(a, b, byB);
                } else {
                    inflow += q;
                }
                if (b >= 0) {
                    r[b] -= q;
                    entries.emplace_back(b, b, -byB);
                    if (a >= 0) entries.emplace_back(b, a, -byA);
                } else {
                    inflow -= q;
                }
            }
            // Converged when every volume balances to 1e-11 of water content over the step.
            double worst = 0.0, norm = 0.0;
            for (int k = 0; k < count; ++k) {
                const int e = g.equation[k];
                if (e < 0) continue;
                const double misfit = std::fabs(r[e]) * increment / g.volume[k];
                worst = std::max(worst, misfit);
                norm += misfit * misfit;
            }
            if (iteration > 0 && worst < 1e-11) {
                o.iterations += iteration;
                break;
            }
            // A change that made the balance worse is halved.
            if (iteration > 0 && norm > lastNorm && halvings < 30) {
                ++halvings;
                taken *= 0.5;
                for (int k = 0; k < count; ++k)
                    if (g.equation[k] >= 0) p[k] -= taken * change[g.equation[k]];
                continue;
            }
            halvings = 0;
            lastNorm = norm;
            J.setFromTriplets(entries.begin(), entries.end());
            if (!analysed) {
                lu.analyzePattern(J);
                analysed = true;
            }
            lu.factorize(J);
            if (lu.info() != Eigen::Success) return o;
            change = lu.solve(-r);
            // At most 5 m of head at once, so that Newton stays within reach of the curves' bends.
            const double largest = change.cwiseAbs().maxCoeff();
            taken = largest > 5.0 ? 5.0 / largest : 1.0;
            for (int k = 0; k < count; ++k)
                if (g.equation[k] >= 0) p[k] += taken * change[g.equation[k]];
        }
        o.surface += inflow * increment;
    }
    double stored = 0.0;
    for (int k = 0; k < count; ++k)
        stored += g.volume[k] * (DryLoam::WaterContent(p[k]) - DryLoam::WaterContent(DryLoam::kInitialHead));
    o.ponded = o.surface + pondedVolume * (DryLoam::kThetaS - DryLoam::WaterContent(DryLoam::kInitialHead));
    o.balance = stored - o.ponded;
    for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.columns; ++i)
            if (p[g.Index(i, j)] > DryLoam::kInitialHead + kWetted) {
                o.reachAcross = std::max(o.reachAcross, i * g.h);
                o.reachDown = std::max(o.reachDown, j * g.h);
            }
    o.solved = true;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    Mean mean = Mean::Kirchhoff;
    double increment = DryLoam::kIncrement, width = 0.75, depth = 0.25;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--mean" && i + 1 < argc) {
            const std::string m = argv[++i];
            if (m != "kirchhoff" && m != "arithmetic") {
                std::fprintf(stderr, "--mean takes kirchhoff or arithmetic, not %s\n", m.c_str());
                return 2;
            }
            mean = m == "kirchhoff" ? Mean::Kirchhoff : Mean::Arithmetic;
        } else if (a == "--increment" && i + 1 < argc) {
            increment = std::atof(argv[++i]);
        } else if (a == "--region" && i + 2 < argc) {
            width = std::atof(argv[++i]);
            depth = std::atof(argv[++i]);
        } else {
            sizes.push_back(std::atoi(a.c_str()));
        }
    }
    if (sizes.empty()) sizes = {101, 201, 401, 801};
    const double total = DryLoam::kSteps * DryLoam::kIncrement;
    if (!(increment > 0.0 && increment <= total)) {
        std::fprintf(stderr, "--increment takes a step in seconds of at most %g\n", total);
        return 2;
    }
    if (!(width > 0.0 && width <= 2.0 && depth > 0.0 && depth <= 2.0)) {
        std::fprintf(stderr, "--region takes a width and a depth above 0 and at most 2 m\n");
        return 2;
    }
    // A region no wider than the ponded half metre is a column ponded across its whole top.
    const bool column = width <= kPondedWidth;
    const int steps = static_cast<int>(std::lround(total / increment));
    const KirchhoffPotential phi;
    bool allSolved = true;
    for (int n : sizes) {
        if (n < 5 || (n - 1) % 4 != 0) {
            std::fprintf(stderr, "%d nodes a side: take 4k + 1, so that a node ends the ponded half metre\n",
                         n);
            return 2;
        }
        const double spacings = width / (2.0 / (n - 1));
        if (column && (spacings < 0.999 || std::fabs(spacings - std::round(spacings)) > 1e-6)) {
            std::fprintf(stderr, "%d nodes a side: a column must be a whole number of spacings wide\n", n);
            return 2;
        }
        const auto start = std::chrono::steady_clock::now();
        const Grid grid = MakeGrid(n, width, depth);
        Outcome o = Solve(grid, mean, phi, increment, steps);
        // Water within three nodes of a cut side would be held back by it (a column's sides are its own).
        const bool cut = (!column && o.reachAcross > (grid.columns - 4) * grid.h) ||
                         o.reachDown > (grid.rows - 4) * grid.h;
        if (o.solved && cut) {
            std::fprintf(stderr,
                         "%d nodes a side: the water reached the region's edge; take a larger --region\n", n);
            o.solved = false;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "n %5d  h %.5f m  %s  surface %.4e  +ponded %.4e  balance %+.1e  reached %.3f m across, %.3f m "
            "down  iterations %d  %.0f s\n",
            n, grid.h, o.solved ? "solved" : "FAILED", o.surface, o.ponded, o.balance, o.reachAcross,
            o.reachDown, o.iterations, seconds);
        std::fflush(stdout);
        allSolved = allSolved && o.solved;
    }
    return allSolved ? 0 : 1;
}
