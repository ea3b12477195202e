/*
 * Checks how CSparseSystem builds its sparsity pattern, assembles element matrices and loads,
 * holds prescribed values and solves, against numbers derived by hand or by a dense calculation.
 * SetStructure comes first, since it fixes the pattern and the equation count that the later calls
 * are checked against. Matrix blocks and loads are then accumulated, and Prescribe follows them
 * because it moves the columns assembled so far to the right-hand side. Solving comes last.
 * Refused input shows up as a 0 or false result together with a message that the tests read
 * through Texts().
 */
#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "EquationTestSupport.h"

using namespace equation_test;

namespace {

// Two 4-node quadrilaterals sharing a side, nodes numbered
//   4 5 6
//   1 2 3
// A = (1, 2, 5, 4), B = (2, 3, 6, 5); node k has water equation 2(k - 1) and heat equation 2(k - 1) + 1.
const std::vector<std::vector<int>> kTwoQuadsWaterHeat = {{0, 1, 2, 3, 8, 9, 6, 7},
                                                          {2, 3, 4, 5, 10, 11, 8, 9}};
// One equation per node, so node k has equation k - 1 and A = (1, 2, 5, 4) becomes {0, 1, 4, 3}.
// The node order goes round the element, so the lists are not ascending, while the pattern's
// columns must be.
const std::vector<std::vector<int>> kTwoQuadsGas = {{0, 1, 4, 3}, {1, 2, 5, 4}};

class SparseSystemTest : public MessageFixture {};

}  // namespace

// An equation couples to every equation of each element that contains it. Nodes 2 and 5 lie in
// both quadrilaterals, so their four rows hold all 12 columns; the other eight rows hold 8. That
// gives 4 * 12 + 8 * 8 = 112 entries.
TEST_F(SparseSystemTest, PatternOfTwoQuadrilateralsIsTheHandDerivedOne) {
    OwnedLists lists(kTwoQuadsWaterHeat);
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    const CCsrMatrix& a = system.Matrix();
    const std::vector<int> nodeA = {0, 1, 2, 3, 6, 7, 8, 9};
    const std::vector<int> nodeB = {2, 3, 4, 5, 8, 9, 10, 11};
    const std::vector<int> shared = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Rows of nodes 1..6, two rows per node.
    const std::vector<std::vector<int>> rows = {nodeA, nodeA, shared, shared, nodeB, nodeB,
                                                nodeA, nodeA, shared, shared, nodeB, nodeB};
    // The columns of all rows are joined end to end, as the compressed row format stores them; the
    // row starts are the running sums of the row lengths 8, 8, 12, 12, 8 and so on.
    std::vector<int> columns;
    for (const auto& row : rows) columns.insert(columns.end(), row.begin(), row.end());
    EXPECT_EQ(a.rowStarts, (std::vector<int>{0, 8, 16, 28, 40, 48, 56, 64, 72, 84, 96, 104, 112}));
    EXPECT_EQ(a.columnIndices, columns);
    EXPECT_EQ(a.nnz, 112);
    EXPECT_EQ(a.rows, 12);
    EXPECT_EQ(a.columns, 12);
    EXPECT_EQ(system.EquationCount(), 12);
    EXPECT_EQ(a.values, std::vector<double>(112, 0.0));
    EXPECT_EQ(system.RightHandSide(), std::vector<double>(12, 0.0));
    // Both start at -1 so that the zeros expected below must have been written by the call. Before
    // any solve the result reads as no iterations and no residual.
    int iterations = -1;
    double residual = -1;
    system.GetIterationResult(iterations, residual);
    EXPECT_EQ(iterations, 0);
    EXPECT_EQ(residual, 0.0);

    // The same mesh with one equation per node has rows of 4, 6, 4, 4, 6 and 4 entries, 28 in all.
    // Equations 0 and 3 lie in the same element and so have equal rows, as do 1 and 4, and 2 and
    // 5.
    OwnedLists gasLists(kTwoQuadsGas);
    CSparseSystem gas;
    ASSERT_EQ(gas.SetStructure(gasLists.lists), 1);
    EXPECT_EQ(gas.Matrix().rowStarts, (std::vector<int>{0, 4, 10, 14, 18, 24, 28}));
    EXPECT_EQ(gas.Matrix().columnIndices, (std::vector<int>{0, 1, 3, 4, 0, 1, 2, 3, 4, 5, 1, 2, 4, 5,  //
                                                            0, 1, 3, 4, 0, 1, 2, 3, 4, 5, 1, 2, 4, 5}));
}

TEST_F(SparseSystemTest, SingleEntryListsAndRepeatedCouplingsCollapse) {
    // Equations 0 and 1 are coupled by two lists in opposite order, and {2, 2} names one equation
    // twice. Each pair must still be stored once: rows 0 and 1 hold columns 0 and 1, row 2 only
    // its diagonal, which gives the starts 0, 2, 4, 5.
    OwnedLists lists({{1}, {0, 1}, {1, 0}, {2}, {2, 2}});
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    EXPECT_EQ(system.Matrix().rowStarts, (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(system.Matrix().columnIndices, (std::vector<int>{0, 1, 0, 1, 2}));
}

TEST_F(SparseSystemTest, AdditionsOutsideThePatternChangeNothing) {
    OwnedLists lists(kTwoQuadsWaterHeat);
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    // Equations 0 (node 1) and 4 (node 3) share no element.
    ASSERT_TRUE(AddBlock(system, {0, 4}, {{1.0, 2.0}, {3.0, 4.0}}));
    const CCsrMatrix& a = system.Matrix();
    EXPECT_EQ(a.Get(0, 0), 1.0);
    EXPECT_EQ(a.Get(4, 4), 4.0);
    EXPECT_EQ(a.Find(0, 4), -1);
    EXPECT_EQ(a.Find(4, 0), -1);
    // Only the diagonal entries 1 and 4 have a place in the pattern. The couplings 2 and 3 are
    // dropped although the call succeeds, so the sum over all stored values is 5 and not 10, and
    // the entry count stays at 112.
    double sum = 0;
    for (double v : a.values) sum += v;
    EXPECT_EQ(sum, 5.0);
    EXPECT_EQ(a.nnz, 112);
}

// AddStoredElementMatrix takes a zero-based element index and uses the equation list given to
// SetStructure, so the caller passes only the matrix.
TEST_F(SparseSystemTest, StoredElementListsCarryTheGasMatrices) {
    OwnedLists lists(kTwoQuadsGas);
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    OwnedMatrix m;
    m.m.Resize(4, 4);
    // The entry 10 * i + j spells out its local row and column, so a value that lands in the wrong
    // place or is transposed can be recognised from the number alone.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.m.Set(i, j, 10 * i + j);
    ASSERT_EQ(system.AddStoredElementMatrix(1, m.m), 1);  // element B: equations 1, 2, 5, 4
    // The second addition must add to the first and not replace it, hence the factor 2 below.
    ASSERT_EQ(system.AddStoredElementMatrix(1, m.m), 1);
    const CCsrMatrix& a = system.Matrix();
    EXPECT_EQ(a.Get(1, 1), 0.0 * 2);
    // Local row 1 and column 2 of element B are equations 2 and 5, so the entry 12 arrives there
    // twice. In the same way (4, 1) is local (3, 0) with 30, and (5, 4) is local (2, 3) with 23.
    EXPECT_EQ(a.Get(2, 5), 2.0 * 12);
    EXPECT_EQ(a.Get(4, 1), 2.0 * 30);
    EXPECT_EQ(a.Get(5, 4), 2.0 * 23);
    // Equation 0 belongs to element A alone, so the additions for element B must leave it at zero.
    EXPECT_EQ(a.Get(0, 0), 0.0);
}

TEST_F(SparseSystemTest, InvalidListsAreRefusedWithAMessage) {
    struct Case {
        std::vector<int> starts;
        std::vector<int> equations;
        std::string message;
    };
    // In order: a negative equation, a start that falls from 2 to 1, a start beyond the three
    // entries, more equations than entries can cover, an equation in no list, and an index whose
    // successor does not fit into an int. Messages count from one, so the missing index 1 is
    // reported as equation 2.
    const std::vector<Case> cases = {
        {{0, 2, 3}, {0, 1, -1}, "The equation list of element 2 is not valid."},
        {{0, 2, 1}, {0, 1, 1}, "The equation list of element 2 is not valid."},
        {{0, 2, 5}, {0, 1, 1}, "The equation list of element 2 is not valid."},
        {{0, 2}, {0, 2}, "The equation list of element 1 is not valid."},  // 3 equations from 2 entries
        {{0, 2, 4, 5}, {0, 2, 2, 0, 0}, "Equation 2 belongs to no element."},
        {{0, 1}, {2147483647}, "The equation list of element 1 is not valid."},
    };
    for (const Case& c : cases) {
        OwnedVector<int> starts(c.starts), equations(c.equations);
        ElementEquationLists lists{starts.v, equations.v};
        CSparseSystem system;
        // Messages from the previous case would otherwise still be in the list, and the comparison
        // below expects exactly one.
        sink->Clear();
        EXPECT_EQ(system.SetStructure(lists), 0);
        // A refused structure leaves a system without equations, not a partly built one.
        EXPECT_EQ(system.EquationCount(), 0);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(SparseSystemTest, AdditionsThatDoNotFitAreRefusedWhole) {
    OwnedLists lists(kTwoQuadsGas);
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    // Equation 0 is valid and 6 is not. The valid part must not be added either, which the zero
    // matrix at the end confirms; the loads and the prescription below mix a valid and an invalid
    // index for the same reason.
    EXPECT_FALSE(AddBlock(system, {0, 6}, {{1, 1}, {1, 1}}));
    EXPECT_FALSE(AddLoads(system, {1, -1}, {1.0, 1.0}));
    EXPECT_FALSE(Prescribe(system, {2, 9}, {1.0, 1.0}));
    OwnedVector<int> shortList{0, 1};
    OwnedMatrix big;
    big.m.ResizeFill(3, 3, 1.0);
    // Two equations against a 3 by 3 matrix: every index is valid, so only the sizes are at fault
    // here. The single load value below fails in the same way.
    EXPECT_EQ(system.AddElementMatrix(shortList.v, big.m), 0);
    // Index 2 is one past the last of the two stored elements, and the message counts it as
    // element 3.
    EXPECT_EQ(system.AddStoredElementMatrix(2, big.m), 0);
    OwnedVector<double> oneValue{1.0};
    EXPECT_EQ(system.AddToRightHandSide(shortList.v, oneValue.v), 0);
    // One message per refused call, in call order. The equation messages quote the index just as
    // it was passed.
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Equation 6 is not in the equation system.",
                           "Equation -1 is not in the equation system.",
                           "Equation 9 is not in the equation system.",
                           "An element matrix or a list of values does not match its equation list.",
                           "The equation list of element 3 is not valid.",
                           "An element matrix or a list of values does not match its equation list.",
                       }));
    EXPECT_EQ(system.Matrix().values, std::vector<double>(system.Matrix().nnz, 0.0));
    EXPECT_EQ(system.RightHandSide(), std::vector<double>(6, 0.0));
    // Equation 2 was the valid half of the refused list {2, 9}, so it must not be left marked as
    // held.
    EXPECT_FALSE(system.IsPrescribed(2));
}

TEST_F(SparseSystemTest, PrescribedValueMovesItsColumnToTheOtherRightHandSides) {
    OwnedLists lists({{0, 1}});
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    ASSERT_TRUE(AddBlock(system, {0, 1}, {{4.0, -1.0}, {-2.0, 5.0}}));
    ASSERT_TRUE(AddLoads(system, {0, 1}, {1.0, 2.0}));
    ASSERT_TRUE(Prescribe(system, {1}, {3.0}));
    const CCsrMatrix& a = system.Matrix();
    // With x1 = 3, row 0 becomes 4 * x0 = 1 - (-1) * 3 = 4. Row 1 keeps its diagonal 5 and gets 5
    // * 3 = 15, so it yields the value 3 by itself and its old load 2 is lost.
    EXPECT_EQ(system.RightHandSide(), (std::vector<double>{1.0 + 3.0, 5.0 * 3.0}));
    EXPECT_EQ(a.Get(0, 1), 0.0);
    EXPECT_EQ(a.Get(1, 0), 0.0);
    EXPECT_EQ(a.Get(0, 0), 4.0);
    EXPECT_EQ(a.Get(1, 1), 5.0);

    ASSERT_TRUE(Prescribe(system, {1}, {7.0}));  // the second value is in force
    // The first call zeroed the coupling, so nothing more moves into row 0 and it stays at 4. Only
    // the held row changes, to 5 * 7 = 35, and the solution is 4 / 4 = 1 and 35 / 5 = 7.
    EXPECT_EQ(system.RightHandSide(), (std::vector<double>{4.0, 35.0}));
    ASSERT_EQ(system.SolveDirect(), 1);
    EXPECT_EQ(SolutionOf(system), (std::vector<double>{1.0, 7.0}));
}

TEST_F(SparseSystemTest, PrescribedEquationWithZeroDiagonalGetsOne) {
    OwnedLists lists({{0, 1}});
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    ASSERT_TRUE(AddBlock(system, {0, 1}, {{2.0, 1.0}, {1.0, 0.0}}));
    ASSERT_TRUE(Prescribe(system, {1}, {-4.0}));
    // A zero pivot could not carry the value, so 1 takes its place and the right-hand side becomes
    // 1 * -4. Row 0 gets 0 - 1 * (-4) = 4, hence x0 = 4 / 2 = 2.
    EXPECT_EQ(system.Matrix().Get(1, 1), 1.0);
    EXPECT_EQ(system.RightHandSide(), (std::vector<double>{4.0, -4.0}));
    ASSERT_EQ(system.SolveDirect(), 1);
    EXPECT_EQ(SolutionOf(system), (std::vector<double>{2.0, -4.0}));
    EXPECT_TRUE(Texts().empty());
}

// The reduced system A_FF x_F = b_F - A_FP v, solved by Eigen, against the prescribed full system.
TEST_F(SparseSystemTest, PrescribedValuesGiveTheReducedSystemsSolutionAndComeBackExactly) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const int nodesX = 5, nodesY = 4;
    const std::vector<std::vector<int>> elements = GridWaterHeatElements(nodesX, nodesY);
    OwnedLists lists(elements);
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    const int m = system.EquationCount();
    Eigen::MatrixXd dense = Eigen::MatrixXd::Zero(m, m);
    for (const auto& list : elements) {
        std::vector<std::vector<double>> block(8, std::vector<double>(8));
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                // Within a block the diagonal is at least 19 and the seven other entries of a row
                // add up to less than 7 in magnitude. The assembled matrix is therefore strictly
                // diagonally dominant, and so is any reduced system cut from it, which makes both
                // solvable.
                block[i][j] = i == j ? 20.0 + value(random) : value(random);
                dense(list[i], list[j]) += block[i][j];
            }
        ASSERT_TRUE(AddBlock(system, list, block));
    }
    std::vector<double> loads(m);
    std::vector<int> all(m);
    for (int i = 0; i < m; ++i) {
        loads[i] = value(random);
        all[i] = i;
    }
    ASSERT_TRUE(AddLoads(system, all, loads));
    // Includes the first and the last equation, and 38 and 39, which belong to one node and are
    // coupled to each other.
    const std::vector<int> fixed = {0, 7, 19, 38, 39};
    const std::vector<double> fixedValues = {1.5, -2.0, 0.125, 3.0, 1.0 / 3.0};
    ASSERT_TRUE(Prescribe(system, fixed, fixedValues));

    std::vector<int> free;
    for (int i = 0; i < m; ++i)
        if (std::find(fixed.begin(), fixed.end(), i) == fixed.end()) free.push_back(i);
    const int nf = static_cast<int>(free.size());
    Eigen::MatrixXd reduced(nf, nf);
    Eigen::VectorXd rhs(nf);
    for (int r = 0; r < nf; ++r) {
        rhs(r) = loads[free[r]];
        // The dense matrix still holds the couplings that Prescribe removed from the sparse one,
        // so the expected right-hand side is formed independently of the code under test.
        for (std::size_t p = 0; p < fixed.size(); ++p) rhs(r) -= dense(free[r], fixed[p]) * fixedValues[p];
        for (int c = 0; c < nf; ++c) reduced(r, c) = dense(free[r], free[c]);
    }
    Eigen::VectorXd expected = reduced.partialPivLu().solve(rhs);

    ASSERT_EQ(system.SolveDirect(), 1);
    std::vector<double> x = SolutionOf(system);
    for (int r = 0; r < nf; ++r) EXPECT_NEAR(x[free[r]], expected(r), 1e-12 * expected.cwiseAbs().maxCoeff());
    // Exact equality is intended: pivot * (1.0 / 3.0) divided by the pivot may differ from 1.0 /
    // 3.0 in the last bit, and such a difference would fail here.
    for (std::size_t p = 0; p < fixed.size(); ++p) EXPECT_EQ(x[fixed[p]], fixedValues[p]);

    // A loose iterative solve leaves errors in x, yet the prescribed values come back exactly.
    CSparseSystem loose;
    ASSERT_EQ(loose.SetStructure(lists.lists), 1);
    for (const auto& list : elements) {
        std::vector<std::vector<double>> block(8, std::vector<double>(8));
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) block[i][j] = dense(list[i], list[j]) / 4;  // any values will do
        ASSERT_TRUE(AddBlock(loose, list, block));
    }
    ASSERT_TRUE(AddLoads(loose, all, loads));
    ASSERT_TRUE(Prescribe(loose, fixed, fixedValues));
    // The outcome is not checked, because the prescribed values must be exact whether or not the
    // solver reaches its tolerance.
    loose.SolveIterative(1e-2, 500);
    std::vector<double> rough = SolutionOf(loose);
    for (std::size_t p = 0; p < fixed.size(); ++p) EXPECT_EQ(rough[fixed[p]], fixedValues[p]);
    EXPECT_TRUE(Texts().empty());
}

// Whatever order the prescribed equations come in, the elimination leaves A and b as the reduced system
// has them. Every number is a small integer or a half, so every order of the sums gives them exactly.
TEST_F(SparseSystemTest, EveryOrderOfThePrescribedListEliminatesAlike) {
    const int nodesX = 4, nodesY = 3;
    const std::vector<std::vector<int>> elements = GridWaterHeatElements(nodesX, nodesY);
    OwnedLists lists(elements);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> entry(-4, 4);
    // Equation 5 is assembled with a zero diagonal.
    std::vector<std::vector<std::vector<double>>> blocks;
    for (const auto& list : elements) {
        std::vector<std::vector<double>> block(8, std::vector<double>(8));
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                block[i][j] = list[i] == 5 && list[j] == 5 ? 0.0 : (i == j ? 30.0 : 0.0) + entry(random);
        blocks.push_back(block);
    }
    const int m = 2 * nodesX * nodesY;
    std::vector<int> all(m);
    std::vector<double> loads(m);
    for (int i = 0; i < m; ++i) {
        all[i] = i;
        loads[i] = entry(random);
    }
    struct Case {
        const char* name;
        std::vector<int> equations;
        std::vector<double> values;
    };
    // The first three cases hold the same equations with the same values in different orders, so
    // they must give the same system. The last holds both equations of one node. Equation 5 is in
    // every case, so its zero diagonal is always replaced.
    const std::vector<Case> cases = {
        {"ascending", {1, 3, 5, 10, 11, 23}, {0.5, -2.0, 3.0, 1.0, -1.5, 2.0}},
        {"descending", {23, 11, 10, 5, 3, 1}, {2.0, -1.5, 1.0, 3.0, -2.0, 0.5}},
        {"shuffled", {10, 1, 23, 5, 11, 3}, {1.0, 0.5, 2.0, 3.0, -1.5, -2.0}},
        {"neighbours only", {4, 5}, {1.0, -1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSparseSystem system;
        ASSERT_EQ(system.SetStructure(lists.lists), 1);
        std::vector<std::vector<double>> dense(m, std::vector<double>(m, 0.0));
        for (std::size_t e = 0; e < elements.size(); ++e) {
            ASSERT_TRUE(AddBlock(system, elements[e], blocks[e]));
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 8; ++j) dense[elements[e][i]][elements[e][j]] += blocks[e][i][j];
        }
        ASSERT_TRUE(AddLoads(system, all, loads));
        ASSERT_TRUE(Prescribe(system, c.equations, c.values));

        std::vector<double> value(m, 0.0);
        std::vector<bool> held(m, false);
        for (std::size_t n = 0; n < c.equations.size(); ++n) {
            value[c.equations[n]] = c.values[n];
            held[c.equations[n]] = true;
        }
        const CCsrMatrix& a = system.Matrix();
        for (int i = 0; i < m; ++i) {
            double b = loads[i];
            // Walking the stored pattern is enough for the sum in b, since the dense copy is zero
            // wherever no element couples two equations.
            for (int k = a.rowStarts[i]; k < a.rowStarts[i + 1]; ++k) {
                const int j = a.columnIndices[k];
                double expected = dense[i][j];
                // A held diagonal stays as assembled unless it is zero, then it is 1. A coupling
                // vanishes if either side is held, and only a free row with a held column moves a
                // term to its right-hand side.
                if (i == j && held[i] && expected == 0.0) expected = 1.0;
                if (i != j && (held[i] || held[j])) expected = 0.0;
                EXPECT_EQ(a.values[k], expected) << "row " << i << " column " << j;
                if (!held[i] && held[j]) b -= dense[i][j] * value[j];
            }
            // Replaces the load of a held row by pivot times value. For equation 5 with the value
            // 3 this is 1 * 3 = 3.
            if (held[i]) b = a.Get(i, i) * value[i];
            EXPECT_EQ(system.RightHandSide()[i], b) << "row " << i;
            EXPECT_EQ(system.IsPrescribed(i), held[i]);
        }
    }
    EXPECT_TRUE(Texts().empty());
}

// The one sweep over an ascending list and the elimination one equation at a time (which a repeated
// last equation makes the list take) round every sum alike.
TEST_F(SparseSystemTest, TheSweepAndTheOneByOneEliminationAgreeToTheBit) {
    const std::vector<std::vector<int>> elements = GridWaterHeatElements(5, 4);
    OwnedLists lists(elements);
    std::mt19937 random(23);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<std::vector<std::vector<double>>> blocks;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        std::vector<std::vector<double>> block(8, std::vector<double>(8));
        for (auto& row : block)
            for (double& entry : row) entry = value(random) / 3.0;
        blocks.push_back(block);
    }
    std::vector<int> held = {0, 3, 7, 8, 9, 19, 22, 38, 39};  // 38 and 39 share a node
    std::vector<double> heldValues;
    for (std::size_t n = 0; n < held.size(); ++n) heldValues.push_back(value(random) * 7.0);
    // A value that is not finite, or a negative one after a zero (b = -0), reaches the held rows before it.
    struct Case {
        const char* name;
        double last, beforeLast;
    };
    // The last two held values belong to equations 39 and 38. The zeroed coupling between them
    // still takes part: 0 * NaN is NaN and spoils row 38, while 0 * -1.5 is -0, and -0 - (-0)
    // gives +0.
    const std::vector<Case> cases = {
        {"finite", heldValues[8], heldValues[7]},
        {"a NaN after a held equation", std::numeric_limits<double>::quiet_NaN(), heldValues[7]},
        {"-0 before a negative value", -1.5, -0.0},  // one of the two zeros times the pivot is -0
        {"+0 before a negative value", -1.5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets both entries, so nothing carries over from the case before. The finite
        // case copied the drawn values when the table was built.
        heldValues[8] = c.last;
        heldValues[7] = c.beforeLast;
        std::vector<std::vector<double>> matrices, rightHandSides;
        // The first pass gives the strictly ascending list. The second repeats equation 39 with
        // its own value, which changes only the route taken, not the system asked for.
        for (const bool repeat : {false, true}) {
            CSparseSystem system;
            ASSERT_EQ(system.SetStructure(lists.lists), 1);
            for (std::size_t e = 0; e < elements.size(); ++e)
                ASSERT_TRUE(AddBlock(system, elements[e], blocks[e]));
            std::vector<int> list = held;
            std::vector<double> values = heldValues;
            if (repeat) {
                list.push_back(held.back());
                values.push_back(heldValues.back());
            }
            ASSERT_TRUE(Prescribe(system, list, values));
            matrices.push_back(system.Matrix().values);
            rightHandSides.push_back(system.RightHandSide());
        }
        // Prescribed values enter only the right-hand side, so the matrices must compare equal
        // even in the NaN case; a NaN entry would make this comparison fail.
        EXPECT_EQ(matrices[0], matrices[1]);
        // A NaN's sign may differ; whether an entry is NaN, and every other bit, may not.
        for (std::size_t i = 0; i < rightHandSides[0].size(); ++i) {
            const double a = rightHandSides[0][i], b = rightHandSides[1][i];
            EXPECT_EQ(std::isnan(a), std::isnan(b)) << i;
            if (!std::isnan(a)) {
                // Comparing the bits tells -0 from +0, which a comparison with == treats as equal.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)) << i;
            }
        }
        if (std::isnan(c.last)) {
            EXPECT_TRUE(std::isnan(rightHandSides[0][38]));
        }
        // True for both zero cases, since -0.0 == 0.0. Index 1 is the one-by-one run, where
        // subtracting the -0 product must have turned a possible -0 in row 38 into +0.
        if (c.beforeLast == 0.0) {
            EXPECT_FALSE(std::signbit(rightHandSides[1][38]));
        }
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(SparseSystemTest, ZeroClearsTheSystemButKeepsTheSolution) {
    OwnedLists lists({{0, 1}});
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    // Zero comes first so that a second call does not add to the first. A failed ASSERT inside the
    // lambda leaves only the lambda, not the test.
    auto fill = [&] {
        system.Zero();
        ASSERT_TRUE(AddBlock(system, {0, 1}, {{3.0, 1.0}, {1.0, 2.0}}));
        ASSERT_TRUE(AddLoads(system, {0, 1}, {5.0, 5.0}));
    };
    fill();
    ASSERT_TRUE(Prescribe(system, {0}, {1.0}));
    ASSERT_EQ(system.SolveIterative(1e-12, 50), IterativeSolveOutcome::Converged);
    const std::vector<double> first = SolutionOf(system);
    EXPECT_EQ(first[0], 1.0);
    // Holding x0 = 1 leaves 2 * x1 = 5 - 1 * 1 = 4, so x1 = 2. It comes from the iteration and is
    // compared with a tolerance, whereas the held value is compared exactly.
    EXPECT_NEAR(first[1], 2.0, 1e-12);
    system.Zero();
    EXPECT_EQ(system.Matrix().values, std::vector<double>(4, 0.0));
    EXPECT_EQ(system.RightHandSide(), std::vector<double>(2, 0.0));
    // Zero also releases the prescribed equations, so Prescribe has to be called again after each
    // refill.
    EXPECT_FALSE(system.IsPrescribed(0));
    EXPECT_EQ(system.Solution(), first);
    // The next solve starts from the previous solution: the same system again needs no iteration.
    fill();
    ASSERT_TRUE(Prescribe(system, {0}, {1.0}));
    ASSERT_EQ(system.SolveIterative(1e-12, 50), IterativeSolveOutcome::Converged);
    int iterations = -1;
    double residual = -1;
    system.GetIterationResult(iterations, residual);
    // Only a start from the kept solution meets the tolerance at once; if Zero cleared the
    // solution, the solver would have to iterate again.
    EXPECT_EQ(iterations, 0);
}
