#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <Eigen/Sparse>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EquationTestSupport.h"
#include "numerics/equations/SolveVectors.h"

using namespace equation_test;

namespace {

// A direct solve's answer is exact to a few units of rounding, whichever factors served.
void ExpectSolvedToRounding(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_DOUBLE_EQ(actual[i], expected[i]) << i;
}

// The four-node elements of a grid of n x n nodes, row by row, the conduction matrix of a unit square, and
// a system of their structure.
std::vector<std::vector<int>> GridOfSquares(int n) {
    std::vector<std::vector<int>> elements;
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
            elements.push_back({j * n + i, j * n + i + 1, (j + 1) * n + i + 1, (j + 1) * n + i});
    return elements;
}
struct SquareGridSystem {
    explicit SquareGridSystem(int n) : elements(GridOfSquares(n)), lists(elements) {
        EXPECT_EQ(system.SetStructure(lists.lists), 1);
    }
    const std::vector<std::vector<double>> k = {
        {4, -1, -2, -1}, {-1, 4, -1, -2}, {-2, -1, 4, -1}, {-1, -2, -1, 4}};
    std::vector<std::vector<int>> elements;
    OwnedLists lists;
    CSparseSystem system;
};

class SparseSolveTest : public MessageFixture {};

// A random structurally symmetric, numerically unsymmetric, diagonally dominant system: every equation
// has an element of its own, and random elements of 2 to 6 equations couple equations within a window
// (as the nodes of a mesh do). The reference matrix is accumulated independently from the same blocks.
struct RandomSystem {
    std::vector<std::vector<int>> elements;
    std::vector<std::vector<std::vector<double>>> blocks;
    std::vector<double> b;
    Eigen::SparseMatrix<double> reference;

    RandomSystem(int m, unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        const int window = std::min(m, 40);
        std::uniform_int_distribution<int> size(2, 6);
        std::uniform_int_distribution<int> base(0, m - window);
        std::uniform_int_distribution<int> offset(0, window - 1);
        std::vector<Eigen::Triplet<double>> triplets;
        auto add = [&](const std::vector<int>& list, const std::vector<std::vector<double>>& block) {
            elements.push_back(list);
            blocks.push_back(block);
            for (std::size_t i = 0; i < list.size(); ++i)
                for (std::size_t j = 0; j < list.size(); ++j)
                    triplets.emplace_back(list[i], list[j], block[i][j]);
        };
        for (int e = 0; e < m / 2; ++e) {
            std::vector<int> list;
            int from = base(random);
            for (int k = size(random); k > 0; --k) list.push_back(from + offset(random));
            std::vector<std::vector<double>> block(list.size(), std::vector<double>(list.size()));
            for (auto& row : block)
                for (double& v : row) v = value(random);
            add(list, block);
        }
        Eigen::SparseMatrix<double> coupling(m, m);
        coupling.setFromTriplets(triplets.begin(), triplets.end());
        Eigen::VectorXd rowSums = Eigen::VectorXd::Zero(m);
        for (int c = 0; c < m; ++c)
            for (Eigen::SparseMatrix<double>::InnerIterator it(coupling, c); it; ++it)
                if (it.row() != it.col()) rowSums(it.row()) += std::fabs(it.value());
        for (int i = 0; i < m; ++i) {
            double diagonal = (1.0 + 0.5 * (value(random) + 1.0)) * rowSums(i) + 1.0;
            if (i % 3 == 1) diagonal = -diagonal;  // dominant, but not all positive
            add({i}, {{diagonal - coupling.coeff(i, i)}});
        }
        reference.resize(m, m);
        reference.setFromTriplets(triplets.begin(), triplets.end());
        b.resize(m);
        for (double& v : b) v = 10.0 * value(random);
    }

    void Fill(CSparseSystem& system) const {
        for (std::size_t e = 0; e < elements.size(); ++e) {
            ASSERT_TRUE(AddBlock(system, elements[e], blocks[e]));
        }
        std::vector<int> all(b.size());
        for (std::size_t i = 0; i < b.size(); ++i) all[i] = static_cast<int>(i);
        ASSERT_TRUE(AddLoads(system, all, b));
    }

    Eigen::VectorXd ReferenceSolution() const {
        Eigen::Map<const Eigen::VectorXd> rhs(b.data(), static_cast<Eigen::Index>(b.size()));
        if (reference.rows() <= 600) return Eigen::MatrixXd(reference).partialPivLu().solve(rhs);
        // A dense factorisation of thousands of equations takes minutes in the sanitised build.
        Eigen::SparseLU<Eigen::SparseMatrix<double>> lu(reference);
        return lu.solve(rhs);
    }

    double RelativeResidual(const std::vector<double>& x) const {
        Eigen::Map<const Eigen::VectorXd> ex(x.data(), static_cast<Eigen::Index>(x.size()));
        Eigen::Map<const Eigen::VectorXd> rhs(b.data(), static_cast<Eigen::Index>(b.size()));
        return (rhs - reference * ex).norm() / rhs.norm();
    }
};

double RelativeDifference(const std::vector<double>& x, const Eigen::VectorXd& expected) {
    double worst = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) worst = std::max(worst, std::fabs(x[i] - expected(i)));
    return worst / expected.cwiseAbs().maxCoeff();
}

IterativeSolveOutcome SolveFresh(const OwnedLists& lists, const RandomSystem& source, int limit,
                                 int& iterations, double& residual) {
    CSparseSystem system;
    EXPECT_EQ(system.SetStructure(lists.lists), 1);
    source.Fill(system);
    IterativeSolveOutcome outcome = system.SolveIterative(1e-12, limit);
    system.GetIterationResult(iterations, residual);
    return outcome;
}

// A 1-D chain of n two-node conduction elements: singular until some value is prescribed.
std::vector<std::vector<int>> Chain(int n) {
    std::vector<std::vector<int>> elements;
    for (int e = 0; e < n; ++e) elements.push_back({e, e + 1});
    return elements;
}

}  // namespace

TEST_F(SparseSolveTest, RandomSystemsMatchTheDenseReference) {
    for (int m : {1, 2, 3, 10, 57, 300, 600, 1500, 5000}) {
        SCOPED_TRACE(m);
        RandomSystem source(m, 1000u + static_cast<unsigned>(m));
        OwnedLists lists(source.elements);
        const Eigen::VectorXd expected = source.ReferenceSolution();

        CSparseSystem direct;
        ASSERT_EQ(direct.SetStructure(lists.lists), 1);
        ASSERT_EQ(direct.EquationCount(), m);
        source.Fill(direct);
        ASSERT_EQ(direct.SolveDirect(), 1);
        std::vector<double> x = SolutionOf(direct);
        EXPECT_LE(RelativeDifference(x, expected), 1e-10);

        CSparseSystem iterative;
        ASSERT_EQ(iterative.SetStructure(lists.lists), 1);
        source.Fill(iterative);
        ASSERT_EQ(iterative.SolveIterative(1e-12, 500), IterativeSolveOutcome::Converged);
        int iterations = 0;
        double residual = 1.0;
        iterative.GetIterationResult(iterations, residual);
        EXPECT_LT(residual, 1e-12);
        EXPECT_LE(iterations, 500);
        std::vector<double> xi = SolutionOf(iterative);
        EXPECT_LT(source.RelativeResidual(xi), 1e-11);  // the true residual, not the recurrence
        EXPECT_LE(RelativeDifference(xi, expected), 1e-10);
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(SparseSolveTest, IterationCountsAtTheStartAndAtTheLimit) {
    RandomSystem source(200, 7u);
    OwnedLists lists(source.elements);
    int needed = 0, iterations = 0;
    double residual = 0;
    ASSERT_EQ(SolveFresh(lists, source, 500, needed, residual), IterativeSolveOutcome::Converged);
    ASSERT_GT(needed, 2);
    // Converging exactly at the limit is convergence; one iteration fewer is not.
    EXPECT_EQ(SolveFresh(lists, source, needed, iterations, residual), IterativeSolveOutcome::Converged);
    EXPECT_EQ(iterations, needed);
    EXPECT_LT(residual, 1e-12);
    EXPECT_EQ(SolveFresh(lists, source, needed - 1, iterations, residual),
              IterativeSolveOutcome::LimitReached);
    EXPECT_EQ(iterations, needed - 1);
    EXPECT_GE(residual, 1e-12);
    // A limit below 1 keeps the starting residual.
    EXPECT_EQ(SolveFresh(lists, source, 0, iterations, residual), IterativeSolveOutcome::LimitReached);
    EXPECT_EQ(iterations, 0);
    EXPECT_DOUBLE_EQ(residual, 1.0);

    // A start that already satisfies the tolerance is returned untouched.
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    source.Fill(system);
    ASSERT_EQ(system.SolveIterative(1e-12, 500), IterativeSolveOutcome::Converged);
    const std::vector<double> solved = system.Solution();
    ASSERT_EQ(system.SolveIterative(1e-12, 500), IterativeSolveOutcome::Converged);
    system.GetIterationResult(iterations, residual);
    EXPECT_EQ(iterations, 0);
    EXPECT_EQ(system.Solution(), solved);

    // b = 0 from x = 0: nothing to do.
    CSparseSystem empty;
    ASSERT_EQ(empty.SetStructure(lists.lists), 1);
    EXPECT_EQ(empty.SolveIterative(1e-12, 500), IterativeSolveOutcome::Converged);
    empty.GetIterationResult(iterations, residual);
    EXPECT_EQ(iterations, 0);
    EXPECT_EQ(residual, 0.0);
}

// Held equations (temperatures fixed while the water moves) with values far larger than the free loads:
// measured over every equation, |b| would be theirs and the iteration would stop before the free unknowns
// had moved. Measured over the free equations it reaches the direct solve's answer, from a start far off
// as well as from zero, and the held values come back exactly.
TEST_F(SparseSolveTest, HeldEquationsDoNotCountInTheStoppingTest) {
    RandomSystem source(300, 11u);
    OwnedLists lists(source.elements);
    std::vector<int> held;
    std::vector<double> values;
    for (int i = 1; i < 300; i += 2) {
        held.push_back(i);
        values.push_back(1e9 * (1.0 + 0.001 * i));
    }
    CSparseSystem direct;
    ASSERT_EQ(direct.SetStructure(lists.lists), 1);
    source.Fill(direct);
    ASSERT_TRUE(Prescribe(direct, held, values));
    ASSERT_EQ(direct.SolveDirect(), 1);
    const std::vector<double> expected = SolutionOf(direct);
    double scale = 0.0;
    for (int i = 0; i < 300; i += 2)
        scale = std::max(scale, std::fabs(expected[static_cast<std::size_t>(i)]));
    ASSERT_GT(scale, 0.0);

    for (double start : {0.0, 1e6}) {
        SCOPED_TRACE(start);
        CSparseSystem iterative;
        ASSERT_EQ(iterative.SetStructure(lists.lists), 1);
        if (start != 0.0) {  // a first solve leaves x at `start` everywhere
            std::vector<int> all(300);
            for (int i = 0; i < 300; ++i) all[static_cast<std::size_t>(i)] = i;
            ASSERT_TRUE(Prescribe(iterative, all, std::vector<double>(300, start)));
            ASSERT_EQ(iterative.SolveIterative(1e-10, 10), IterativeSolveOutcome::Converged);
            iterative.Zero();
        }
        source.Fill(iterative);
        ASSERT_TRUE(Prescribe(iterative, held, values));
        ASSERT_EQ(iterative.SolveIterative(1e-10, 2000), IterativeSolveOutcome::Converged);
        int iterations = 0;
        double residual = 1.0;
        iterative.GetIterationResult(iterations, residual);
        EXPECT_GT(iterations, 5);
        EXPECT_LT(residual, 1e-10);
        const std::vector<double> x = SolutionOf(iterative);
        for (int i = 0; i < 300; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (i % 2 == 1)
                EXPECT_EQ(x[k], expected[k]) << i;
            else
                EXPECT_NEAR(x[k], expected[k], 1e-8 * scale) << i;
        }
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(SparseSolveTest, BreakdownIsReportedAndTheDirectSolveTakesOver) {
    // With diagonal (1, -1) and b = (1, 1) the first rho = z . r~ = 1 - 1 = 0.
    OwnedLists lists({{0}, {1}});
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    ASSERT_TRUE(AddBlock(system, {0}, {{1.0}}));
    ASSERT_TRUE(AddBlock(system, {1}, {{-1.0}}));
    ASSERT_TRUE(AddLoads(system, {0, 1}, {1.0, 1.0}));
    EXPECT_EQ(system.SolveIterative(1e-12, 500), IterativeSolveOutcome::Breakdown);
    EXPECT_EQ(system.LastIterativeOutcome(), IterativeSolveOutcome::Breakdown);
    int iterations = 0;
    double residual = 0;
    system.GetIterationResult(iterations, residual);
    EXPECT_EQ(iterations, 1);
    EXPECT_DOUBLE_EQ(residual, 1.0);
    ASSERT_EQ(system.SolveDirect(), 1);
    ExpectSolvedToRounding(SolutionOf(system), {1.0, -1.0});
}

TEST_F(SparseSolveTest, ZeroDiagonalLeavesItsRowUnpreconditioned) {
    OwnedLists lists({{0, 1}});
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    ASSERT_TRUE(AddBlock(system, {0, 1}, {{0.0, 2.0}, {2.0, 1.0}}));
    ASSERT_TRUE(AddLoads(system, {0, 1}, {2.0, 3.0}));
    ASSERT_EQ(system.SolveIterative(1e-12, 10), IterativeSolveOutcome::Converged);
    std::vector<double> x = SolutionOf(system);
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(x[1], 1.0, 1e-12);
}

TEST_F(SparseSolveTest, SingularModelsAreReportedAndLeaveTheSolutionAlone) {
    // Conduction along a chain with nothing prescribed: the last pivot cancels.
    OwnedLists chain(Chain(50));
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(chain.lists), 1);
    for (int e = 0; e < 50; ++e) ASSERT_TRUE(AddBlock(system, {e, e + 1}, {{0.3, -0.3}, {-0.3, 0.3}}));
    ASSERT_TRUE(AddLoads(system, {0, 50}, {1.0, -1.0}));
    EXPECT_EQ(system.SolveDirect(), 0);
    EXPECT_EQ(system.Solution(), std::vector<double>(51, 0.0));
    // Fixing one end makes it solvable: a constant flux gives a linear profile, 1 / 0.3 per element.
    ASSERT_TRUE(Prescribe(system, {50}, {2.0}));
    ASSERT_EQ(system.SolveDirect(), 1);
    std::vector<double> x = SolutionOf(system);
    for (int i = 0; i <= 50; ++i) EXPECT_NEAR(x[i], 2.0 + (50 - i) / 0.3, 1e-9);

    // No pivoting: a zero first pivot is reported even though the matrix is regular.
    OwnedLists pair({{0, 1}});
    CSparseSystem swapped;
    ASSERT_EQ(swapped.SetStructure(pair.lists), 1);
    ASSERT_TRUE(AddBlock(swapped, {0, 1}, {{0.0, 1.0}, {1.0, 0.0}}));
    EXPECT_EQ(swapped.SolveDirect(), 0);

    // A region of zero conductivity.
    CSparseSystem empty;
    ASSERT_EQ(empty.SetStructure(pair.lists), 1);
    EXPECT_EQ(empty.SolveDirect(), 0);

    const std::string tail =
        " has a zero or negligible pivot.\nCheck the boundary conditions and the material properties.";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"The equation system is singular: equation 51" + tail,
                                                 "The equation system is singular: equation 1" + tail,
                                                 "The equation system is singular: equation 1" + tail}));
}

TEST_F(SparseSolveTest, SingularMeshWithoutFixedValuesIsReported) {
    // Bilinear conduction on a 30 x 30 grid of unit squares, no prescribed value.
    const int n = 31;
    SquareGridSystem grid(n);
    const std::vector<std::vector<int>>& elements = grid.elements;
    const std::vector<std::vector<double>>& k = grid.k;
    CSparseSystem& system = grid.system;
    for (const auto& e : elements) ASSERT_TRUE(AddBlock(system, e, k));
    EXPECT_EQ(system.SolveDirect(), 0);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_NE(Texts()[0].find("singular"), std::string::npos);
    // One fixed value anywhere makes the same mesh solvable; with no load the field is uniform.
    sink->Clear();
    ASSERT_TRUE(Prescribe(system, {n * n / 2}, {4.0}));
    ASSERT_EQ(system.SolveDirect(), 1);
    for (double v : SolutionOf(system)) EXPECT_NEAR(v, 4.0, 1e-9);
    EXPECT_TRUE(Texts().empty());
}

// The direct solve keeps its factors for the solves after it; a mesh that loses the link between a part
// and its fixed value since then is singular all the same, and is reported as a fresh system would be.
TEST_F(SparseSolveTest, AMeshCutFromItsFixedValueAfterASolveIsReported) {
    const int n = 31;
    SquareGridSystem grid(n);
    const std::vector<std::vector<int>>& elements = grid.elements;
    const std::vector<std::vector<double>>& k = grid.k;
    CSparseSystem& system = grid.system;
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "whole");
        system.Zero();
        for (std::size_t e = 0; e < elements.size(); ++e) {
            if (!cut || e % (n - 1) != 15) {
                ASSERT_TRUE(AddBlock(system, elements[e], k));
            }
        }
        ASSERT_TRUE(AddLoads(system, {n}, {0.5}));  // none in the part the cut leaves alone
        ASSERT_TRUE(Prescribe(system, {0}, {4.0}));
        EXPECT_EQ(system.SolveDirect(), cut ? 0 : 1);
    }
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_NE(Texts()[0].find("singular"), std::string::npos);
}

TEST_F(SparseSolveTest, NumbersThatAreNotFiniteAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<std::vector<double>> block;
        std::vector<double> loads;
        int equation;
    };
    const std::vector<Case> cases = {
        {{{2.0, 1.0}, {1.0, 2.0}}, {1.0, nan}, 2},
        {{{2.0, inf}, {1.0, 2.0}}, {1.0, 1.0}, 1},
        {{{2.0, 1.0}, {-inf, 2.0}}, {1.0, 1.0}, 2},
        {{{nan, 1.0}, {1.0, 2.0}}, {1.0, 1.0}, 1},
    };
    OwnedLists lists({{0, 1}});
    for (const Case& c : cases) {
        CSparseSystem system;
        ASSERT_EQ(system.SetStructure(lists.lists), 1);
        ASSERT_TRUE(AddBlock(system, {0, 1}, c.block));
        ASSERT_TRUE(AddLoads(system, {0, 1}, c.loads));
        sink->Clear();
        EXPECT_EQ(system.SolveDirect(), 0);
        EXPECT_EQ(system.SolveIterative(1e-12, 10), IterativeSolveOutcome::Failed);
        const std::string text = "The equation system holds a number that is not finite in equation " +
                                 std::to_string(c.equation) + ".";
        EXPECT_EQ(Texts(), (std::vector<std::string>{text, text}));
        EXPECT_EQ(system.Solution(), (std::vector<double>{0.0, 0.0}));
    }

    // A prescribed value that was not finite comes back through GetSolution; the next iterative solve
    // of a sound system must not start from it.
    CSparseSystem restart;
    ASSERT_EQ(restart.SetStructure(lists.lists), 1);
    ASSERT_TRUE(AddBlock(restart, {0, 1}, {{2.0, 1.0}, {1.0, 2.0}}));
    ASSERT_TRUE(Prescribe(restart, {1}, {nan}));
    sink->Clear();
    EXPECT_EQ(restart.SolveIterative(1e-12, 10), IterativeSolveOutcome::Failed);
    EXPECT_TRUE(std::isnan(SolutionOf(restart)[1]));
    restart.Zero();
    ASSERT_TRUE(AddBlock(restart, {0, 1}, {{2.0, 1.0}, {1.0, 2.0}}));
    ASSERT_TRUE(AddLoads(restart, {0, 1}, {3.0, 3.0}));
    ASSERT_EQ(restart.SolveIterative(1e-12, 10), IterativeSolveOutcome::Converged);
    for (double v : SolutionOf(restart)) EXPECT_NEAR(v, 1.0, 1e-12);
    EXPECT_EQ(Texts().size(), 1u);

    // Finite input whose solution overflows.
    CSparseSystem huge;
    ASSERT_EQ(huge.SetStructure(lists.lists), 1);
    ASSERT_TRUE(AddBlock(huge, {0, 1}, {{1e-300, 0.0}, {0.0, 1.0}}));
    ASSERT_TRUE(AddLoads(huge, {0, 1}, {1e300, 1.0}));
    sink->Clear();
    EXPECT_EQ(huge.SolveDirect(), 0);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"The solution of the equation system is not finite in equation 1."});
    EXPECT_EQ(huge.Solution(), (std::vector<double>{0.0, 0.0}));
}

TEST_F(SparseSolveTest, DiagonalSystemAndRepeatedDirectSolvesOnOnePattern) {
    OwnedLists lists({{0}, {1}, {2}});
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    EXPECT_TRUE(system.NeedsProfileLayout());
    ASSERT_TRUE(AddBlock(system, {0}, {{2.0}}));
    ASSERT_TRUE(AddBlock(system, {1}, {{-4.0}}));
    ASSERT_TRUE(AddBlock(system, {2}, {{0.5}}));
    ASSERT_TRUE(AddLoads(system, {0, 1, 2}, {1.0, 1.0, 1.0}));
    ASSERT_EQ(system.SolveDirect(), 1);
    EXPECT_FALSE(system.NeedsProfileLayout());
    ExpectSolvedToRounding(SolutionOf(system), {0.5, -0.25, 2.0});

    // New values, same pattern: the profile is refilled from A, which the first solve left untouched.
    ASSERT_TRUE(AddBlock(system, {0}, {{2.0}}));
    ASSERT_EQ(system.SolveDirect(), 1);
    ExpectSolvedToRounding(SolutionOf(system), {0.25, -0.25, 2.0});

    OwnedLists chain(Chain(4));
    ASSERT_EQ(system.SetStructure(chain.lists), 1);  // a new structure lays the profile out again
    EXPECT_TRUE(system.NeedsProfileLayout());
}

namespace {

// The solution of the system with `fixed` prescribed, from the reduced dense system
// A_FF x_F = b_F - A_FP v.
std::vector<double> ReducedSolution(const RandomSystem& source, const std::vector<int>& fixed, double value) {
    const Eigen::MatrixXd dense(source.reference);
    const int m = static_cast<int>(source.b.size());
    std::vector<int> free;
    for (int i = 0; i < m; ++i)
        if (std::find(fixed.begin(), fixed.end(), i) == fixed.end()) free.push_back(i);
    const int nf = static_cast<int>(free.size());
    Eigen::MatrixXd reduced(nf, nf);
    Eigen::VectorXd rhs(nf);
    for (int r = 0; r < nf; ++r) {
        rhs(r) = source.b[free[r]];
        for (int p : fixed) rhs(r) -= dense(free[r], p) * value;
        for (int c = 0; c < nf; ++c) reduced(r, c) = dense(free[r], free[c]);
    }
    const Eigen::VectorXd solved = reduced.partialPivLu().solve(rhs);
    std::vector<double> x(static_cast<std::size_t>(m), value);
    for (int r = 0; r < nf; ++r) x[free[r]] = solved(r);
    return x;
}

}  // namespace

TEST_F(SparseSolveTest, PrescribedSetsMayChangeBetweenSolvesOfOnePattern) {
    // The same pattern, unsymmetric and made symmetric, solved directly and iteratively with changing
    // prescribed equations: each set of free equations is analysed (or gathered) afresh and kept while it
    // lasts.
    for (const auto& [symmetric, iterative] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        SCOPED_TRACE(std::string(symmetric ? "symmetric" : "unsymmetric") +
                     (iterative ? ", iterative" : ", direct"));
        RandomSystem source(300, 31u);
        if (symmetric) {
            std::vector<Eigen::Triplet<double>> triplets;
            for (std::size_t e = 0; e < source.elements.size(); ++e) {
                auto& block = source.blocks[e];
                for (std::size_t i = 0; i < block.size(); ++i)
                    for (std::size_t j = 0; j < i; ++j) block[i][j] = block[j][i] = 0.5 * (block[i][j] + block[j][i]);
                for (std::size_t i = 0; i < block.size(); ++i)
                    for (std::size_t j = 0; j < block.size(); ++j)
                        triplets.emplace_back(source.elements[e][i], source.elements[e][j], block[i][j]);
            }
            source.reference.setFromTriplets(triplets.begin(), triplets.end());
        }
        OwnedLists lists(source.elements);
        CSparseSystem system;
        ASSERT_EQ(system.SetStructure(lists.lists), 1);
        std::vector<int> everySeventh, everyFifth, all(300);
        for (int i = 0; i < 300; ++i) {
            if (i % 7 == 3) everySeventh.push_back(i);
            if (i % 5 == 0) everyFifth.push_back(i);
            all[i] = i;
        }
        for (const std::vector<int>* fixed : {&everySeventh, &everyFifth, &everySeventh, &all}) {
            system.Zero();
            source.Fill(system);
            ASSERT_TRUE(Prescribe(system, *fixed, std::vector<double>(fixed->size(), 0.75)));
            if (iterative)
                ASSERT_EQ(system.SolveIterative(1e-13, 500), IterativeSolveOutcome::Converged);
            else
                ASSERT_EQ(system.SolveDirect(), 1);
            const std::vector<double> expected = ReducedSolution(source, *fixed, 0.75);
            const std::vector<double> x = SolutionOf(system);
            double scale = 0.0;
            for (double v : expected) scale = std::max(scale, std::fabs(v));
            for (int i = 0; i < 300; ++i) EXPECT_NEAR(x[i], expected[i], 1e-10 * scale) << i;
        }
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(SparseSolveTest, RowsHeldAtTheirDiagonalsSolveAsTheWholePattern) {
    // Every fourth equation prescribed for good, its row held at its diagonal while its column stays in
    // the other rows (what a run without free temperatures does with the heat rows): solved directly and
    // iteratively, with an ascending list (one sweep) and a descending one (equation by equation), A
    // cleared or kept as assembled, it gives the whole pattern's solution to the bit.
    constexpr int m = 300;
    std::vector<char> held(m, 0);
    std::vector<int> fixed;
    for (int i = 0; i < m; ++i) {
        held[i] = i % 4 == 1;
        if (held[i] || i % 7 == 3) fixed.push_back(i);
    }
    for (const auto& [iterative, descending, keep] :
         {std::tuple{false, false, false}, std::tuple{false, true, false}, std::tuple{false, false, true},
          std::tuple{true, false, false}, std::tuple{true, true, false}, std::tuple{true, false, true}}) {
        SCOPED_TRACE(std::string(iterative ? "iterative" : "direct") + (descending ? ", descending" : "") +
                     (keep ? ", kept" : ""));
        RandomSystem source(m, 37u);
        OwnedLists lists(source.elements);
        CSparseSystem whole, heldRows;
        ASSERT_EQ(whole.SetStructure(lists.lists), 1);
        ASSERT_EQ(heldRows.SetStructure(lists.lists, held), 1);
        for (int i = 0; i < m; ++i) {
            const CCsrMatrix& a = heldRows.Matrix();
            if (held[i]) {
                EXPECT_EQ(a.rowStarts[i + 1] - a.rowStarts[i], 1) << i;
            }
        }
        std::vector<int> list = fixed;
        if (descending) std::reverse(list.begin(), list.end());
        std::vector<std::vector<double>> solutions;
        for (CSparseSystem* system : {&whole, &heldRows}) {
            system->KeepAssembledMatrix(keep);
            for (int pass = 0; pass < 2; ++pass) {  // the second pass meets the first one's kept state
                system->Zero();
                source.Fill(*system);
                ASSERT_TRUE(Prescribe(*system, list, std::vector<double>(list.size(), 0.75)));
                if (iterative)
                    ASSERT_EQ(system->SolveIterative(1e-13, 500), IterativeSolveOutcome::Converged);
                else
                    ASSERT_EQ(system->SolveDirect(), 1);
            }
            solutions.push_back(SolutionOf(*system));
        }
        const std::vector<double> expected = ReducedSolution(source, fixed, 0.75);
        double scale = 0.0;
        for (double v : expected) scale = std::max(scale, std::fabs(v));
        for (int i = 0; i < m; ++i) {
            EXPECT_NEAR(solutions[1][i], expected[i], 1e-10 * scale) << i;
            EXPECT_EQ(solutions[1][i], solutions[0][i]) << i;
        }
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(SparseSolveTest, EliminationInEquationOrderTakesAHeldRowsColumn) {
    // Equation 1 couples to equation 0 alone and has a zero diagonal: the fill-reducing order takes it
    // first and meets the zero, elimination in equation order gets past it. Its profile must reach up
    // the column of the held row 4 as far as rows 0 and 1, which hold it.
    const std::vector<std::vector<int>> elements = {{0, 1}, {0, 2}, {0, 3}, {2, 3}, {0, 4}, {1, 4}};
    const std::vector<std::vector<std::vector<double>>> blocks = {
        {{1.0, 1.0}, {1.0, 0.0}}, {{1.0, 1.0}, {1.0, 2.0}}, {{2.0, 1.0}, {1.0, 2.0}},
        {{2.0, 1.0}, {1.0, 2.0}}, {{0.0, 0.5}, {0.0, 1.0}}, {{0.0, 0.25}, {0.0, 1.0}}};
    const std::vector<double> expected = {1.0, 2.0, 3.0, 4.0, 5.0};
    OwnedLists lists(elements);
    // b = A x over the free rows, the held value's column included.
    std::vector<double> b(4, 0.0);
    for (std::size_t e = 0; e < elements.size(); ++e)
        for (std::size_t i = 0; i < elements[e].size(); ++i)
            for (std::size_t j = 0; j < elements[e].size(); ++j)
                if (elements[e][i] < 4) b[elements[e][i]] += blocks[e][i][j] * expected[elements[e][j]];
    for (bool heldRow : {false, true}) {
        SCOPED_TRACE(heldRow ? "held row" : "whole pattern");
        CSparseSystem system;
        const std::vector<char> held = heldRow ? std::vector<char>{0, 0, 0, 0, 1} : std::vector<char>{};
        ASSERT_EQ(system.SetStructure(lists.lists, held), 1);
        for (std::size_t e = 0; e < elements.size(); ++e) {
            ASSERT_TRUE(AddBlock(system, elements[e], blocks[e]));
        }
        ASSERT_TRUE(AddLoads(system, {0, 1, 2, 3}, b));
        ASSERT_TRUE(Prescribe(system, {4}, {5.0}));
        ASSERT_EQ(system.SolveDirect(), 1);
        const std::vector<double> x = SolutionOf(system);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(x[i], expected[i], 1e-13) << i;
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(SparseSolveTest, ZeroDiagonalsThatEliminationInEquationOrderGetsPastAreSolved) {
    // Regular systems with a zero diagonal: a reordering may meet it as a pivot, equation order does not.
    OwnedLists lists({{0, 1}});
    for (double lower : {1.0, 3.0}) {
        SCOPED_TRACE(lower);
        CSparseSystem system;
        ASSERT_EQ(system.SetStructure(lists.lists), 1);
        ASSERT_TRUE(AddBlock(system, {0, 1}, {{2.0, 1.0}, {lower, 0.0}}));
        ASSERT_TRUE(AddLoads(system, {0, 1}, {4.0, 2.0 * lower}));
        ASSERT_EQ(system.SolveDirect(), 1);
        const std::vector<double> x = SolutionOf(system);
        EXPECT_NEAR(x[0], 2.0, 1e-14);
        EXPECT_NEAR(x[1], 0.0, 1e-14);
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(SparseSolveTest, VectorOperationsRefuseDifferentLengths) {
    std::vector<double> a(3, 1.0), b(2, 1.0), out;
    double dot = 0;
    EXPECT_EQ(SubtractVectors(0, out, a, b), 0);
    EXPECT_EQ(AddScaledVector(0, a, 2.0, b), 0);
    EXPECT_EQ(SubtractScaledVector(0, a, 2.0, b), 0);
    EXPECT_EQ(ScaleAndAddVector(0, a, 2.0, b), 0);
    EXPECT_EQ(DotVectors(0, a, b, dot), 0);
    EXPECT_EQ(a, std::vector<double>(3, 1.0));
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Incompatible vector lengths in -.", "Incompatible vector lengths in +.",
                           "Incompatible vector lengths in -.", "Incompatible vector lengths in +.",
                           "Incompatible vector lengths in a dot product."}));
    std::vector<double> c = {1.0, 2.0, 3.0};
    ASSERT_EQ(SubtractVectors(0, out, a, c), 1);
    EXPECT_EQ(out, (std::vector<double>{0.0, -1.0, -2.0}));
    ASSERT_EQ(ScaleAndAddVector(0, a, 2.0, c), 1);  // a = c + 2 a
    EXPECT_EQ(a, (std::vector<double>{3.0, 4.0, 5.0}));
    ASSERT_EQ(DotVectors(0, a, c, dot), 1);
    EXPECT_EQ(dot, 26.0);
}

namespace {

// A wetting front on a grid of four-node elements, as a transient step of the water and heat equations
// poses it: water equation 2k and heat equation 2k + 1 at node k; conductances falling by six orders of
// magnitude across the front, lumped storage, an unsymmetric term (the change of the gravity flux with
// the pressures) and a weak water-heat coupling; every heat equation held, and a few heads on the left.
struct WettingFront {
    std::vector<std::vector<int>> elements;
    std::vector<std::vector<std::vector<double>>> blocks;
    std::vector<int> held;
    std::vector<double> heldValues, loads;

    explicit WettingFront(int side) {
        // The conductance of a unit square element (bilinear shape functions).
        const double kLaplace[4][4] = {{2.0 / 3, -1.0 / 6, -1.0 / 3, -1.0 / 6},
                                       {-1.0 / 6, 2.0 / 3, -1.0 / 6, -1.0 / 3},
                                       {-1.0 / 3, -1.0 / 6, 2.0 / 3, -1.0 / 6},
                                       {-1.0 / 6, -1.0 / 3, -1.0 / 6, 2.0 / 3}};
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i) {
                const int nodes[4] = {j * side + i, j * side + i + 1, (j + 1) * side + i + 1, (j + 1) * side + i};
                const double front = 0.3 * side - std::hypot(i, side - 1 - j);  // > 0 inside the wet zone
                const double k = std::pow(10.0, -6.0 / (1.0 + std::exp(-front)));
                std::vector<int> list;
                for (int n : nodes) list.push_back(2 * n);
                for (int n : nodes) list.push_back(2 * n + 1);
                std::vector<std::vector<double>> block(8, std::vector<double>(8, 0.0));
                for (int r = 0; r < 4; ++r) {
                    for (int c = 0; c < 4; ++c) {
                        block[r][c] = k * kLaplace[r][c];
                        block[4 + r][4 + c] = 2.0 * kLaplace[r][c];
                        block[r][4 + c] = 1e-3 * k * kLaplace[r][c];
                        block[4 + r][c] = 0.1 * k * kLaplace[r][c];
                    }
                    block[r][r] += 0.25e-3;  // storage
                    // Gravity's change with pressure: column of the upper node into the rows below it.
                    if (r < 2) block[r][3 - r] -= 0.2 * k;
                    if (r >= 2) block[r][r] += 0.2 * k;
                    block[4 + r][4 + r] += 0.25;
                }
                elements.push_back(list);
                blocks.push_back(block);
            }
        const int nodes = side * side;
        loads.assign(static_cast<std::size_t>(2 * nodes), 0.0);
        for (int n = 0; n < nodes; ++n) {
            held.push_back(2 * n + 1);
            heldValues.push_back(20.0);
            loads[static_cast<std::size_t>(2 * n)] = -1e-4 * std::sin(0.37 * n);
            if (n % side == 0 && n / side >= 3 * side / 4) {
                held.push_back(2 * n);
                heldValues.push_back(0.0);
            }
        }
    }

    void Fill(CSparseSystem& system) const {
        for (std::size_t e = 0; e < elements.size(); ++e) ASSERT_TRUE(AddBlock(system, elements[e], blocks[e]));
        std::vector<int> all(loads.size());
        for (std::size_t i = 0; i < loads.size(); ++i) all[i] = static_cast<int>(i);
        ASSERT_TRUE(AddLoads(system, all, loads));
        ASSERT_TRUE(Prescribe(system, held, heldValues));
    }
};

}  // namespace

// On a wetting front the preconditioned iteration reaches the direct solve's answer within its tolerance
// in a few dozen iterations (the diagonal alone needs four times as many), and the next solve of a changed
// system starts from that answer and needs fewer.
TEST_F(SparseSolveTest, WettingFrontIterativeSolveMatchesTheDirectOne) {
    const int side = 30;
    WettingFront front(side);
    OwnedLists lists(front.elements);
    CSparseSystem direct, iterative;
    ASSERT_EQ(direct.SetStructure(lists.lists), 1);
    ASSERT_EQ(iterative.SetStructure(lists.lists), 1);
    front.Fill(direct);
    front.Fill(iterative);
    ASSERT_EQ(direct.SolveDirect(), 1);
    ASSERT_EQ(iterative.SolveIterative(1e-10, 2000), IterativeSolveOutcome::Converged);
    int fromZero = 0;
    double residual = 0.0;
    iterative.GetIterationResult(fromZero, residual);
    EXPECT_LE(fromZero, 60);
    const std::vector<double> expected = SolutionOf(direct), x = SolutionOf(iterative);
    double scale = 0.0, worst = 0.0;
    for (std::size_t i = 0; i < x.size(); i += 2) {
        scale = std::max(scale, std::fabs(expected[i]));
        worst = std::max(worst, std::fabs(x[i] - expected[i]));
    }
    EXPECT_LT(worst, 1e-9 * scale);
    for (std::size_t i = 1; i < x.size(); i += 2) EXPECT_EQ(x[i], 20.0);

    // The next iteration of the step: the loads move a little.
    iterative.Zero();
    WettingFront next = front;
    for (double& load : next.loads) load *= 1.01;
    next.Fill(iterative);
    ASSERT_EQ(iterative.SolveIterative(1e-10, 2000), IterativeSolveOutcome::Converged);
    int warm = 0;
    iterative.GetIterationResult(warm, residual);
    EXPECT_LT(warm, fromZero);
    EXPECT_TRUE(Texts().empty());
}
