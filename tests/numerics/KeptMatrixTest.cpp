#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "EquationTestSupport.h"

using namespace equation_test;

namespace {

using Block = std::vector<std::vector<double>>;

// The bits of each value: -0 and 0 differ, as they do to a later product.
std::vector<std::uint64_t> BitsOf(const std::vector<double>& values) {
    std::vector<std::uint64_t> bits(values.size());
    std::memcpy(bits.data(), values.data(), sizeof(double) * values.size());
    return bits;
}

// Diagonally dominant blocks of values that round in every sum; equation 5 has a zero diagonal.
std::vector<Block> RandomBlocks(const std::vector<std::vector<int>>& elements, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<Block> blocks;
    for (const auto& list : elements) {
        Block block(8, std::vector<double>(8));
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                block[i][j] = list[i] == 5 && list[j] == 5 ? 0.0 : (i == j ? 20.0 : 0.0) + value(random);
        blocks.push_back(block);
    }
    return blocks;
}

class KeptMatrixTest : public MessageFixture {
protected:
    void Assemble(CSparseSystem& system, const std::vector<Block>& blocks, bool keep) {
        system.KeepAssembledMatrix(keep);
        ASSERT_EQ(system.SetStructure(lists_.lists), 1);
        for (std::size_t e = 0; e < elements_.size(); ++e)
            ASSERT_TRUE(AddBlock(system, elements_[e], blocks[e]));
        std::vector<int> all(24);
        std::vector<double> loads(24);
        for (int i = 0; i < 24; ++i) {
            all[i] = i;
            loads[i] = 0.25 * (i % 7) - 0.5;
        }
        ASSERT_TRUE(AddLoads(system, all, loads));
    }

    // Zeroes `rows` and adds to them again the rows of every block that reaches them.
    void Renew(CSparseSystem& system, const std::vector<Block>& blocks, const std::set<int>& rows) {
        for (int row : rows) system.ZeroRow(row);
        for (std::size_t e = 0; e < elements_.size(); ++e) {
            std::vector<int> which;
            std::vector<double> flat;
            for (int i = 0; i < 8; ++i) {
                if (rows.count(elements_[e][i])) which.push_back(i);
                flat.insert(flat.end(), blocks[e][i].begin(), blocks[e][i].end());
            }
            if (!which.empty()) {
                ASSERT_EQ(system.AddBlockRows(elements_[e].data(), 8, 8, which.data(),
                                              static_cast<int>(which.size()), 8, flat.data()),
                          1);
            }
        }
    }

    std::vector<std::vector<int>> elements_ = GridWaterHeatElements(4, 3);  // six elements
    OwnedLists lists_{elements_};
};

}  // namespace

// A matrix kept as assembled gives the right-hand sides and the solutions of one whose prescribed rows and
// columns were cleared, to the last bit, whichever solve and however the values are prescribed; neither
// solve clears it.
TEST_F(KeptMatrixTest, AKeptMatrixSolvesAsAClearedOne) {
    const std::vector<Block> blocks = RandomBlocks(elements_, 3);
    struct Case {
        const char* name;
        std::vector<std::vector<int>> lists;  // applied one after the other
        bool direct;
    };
    const std::vector<Case> cases = {
        {"ascending, iterative", {{1, 3, 5, 10, 11, 23}}, false},
        {"ascending, direct", {{1, 3, 5, 10, 11, 23}}, true},
        {"unordered, iterative", {{10, 1, 23, 5}}, false},
        {"two lists, iterative", {{1, 3}, {3, 5, 11}}, false},
        {"two lists, direct", {{1, 3}, {3, 5, 11}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSparseSystem cleared, kept;
        Assemble(cleared, blocks, false);
        Assemble(kept, blocks, true);
        const std::vector<double> assembled = kept.Matrix().values;
        const unsigned long long stamp = kept.MatrixStamp();
        for (std::size_t n = 0; n < c.lists.size(); ++n) {
            std::vector<double> values;
            for (int equation : c.lists[n]) values.push_back(0.5 * equation - 3.0 + static_cast<double>(n));
            ASSERT_TRUE(Prescribe(cleared, c.lists[n], values));
            ASSERT_TRUE(Prescribe(kept, c.lists[n], values));
        }
        EXPECT_EQ(kept.RightHandSide(), cleared.RightHandSide());
        const bool inPlace = c.lists.size() > 1 || std::string(c.name).starts_with("unordered");
        if (!inPlace) {
            EXPECT_EQ(kept.Matrix().values, assembled);
            EXPECT_EQ(kept.MatrixStamp(), stamp);
        }
        if (c.direct) {
            ASSERT_EQ(cleared.SolveDirect(), 1);
            ASSERT_EQ(kept.SolveDirect(), 1);
        } else {
            ASSERT_EQ(cleared.SolveIterative(1e-12, 200), IterativeSolveOutcome::Converged);
            ASSERT_EQ(kept.SolveIterative(1e-12, 200), IterativeSolveOutcome::Converged);
        }
        if (!inPlace) {
            EXPECT_EQ(kept.Matrix().values, assembled);
            EXPECT_EQ(kept.MatrixStamp(), stamp);
        }
        EXPECT_EQ(SolutionOf(kept), SolutionOf(cleared));
    }
    EXPECT_TRUE(Texts().empty());
}

// A system used again, iteration after iteration, eliminates as a fresh one to the last bit when the
// prescribed equations change, as many as before or fewer, and after a new structure of as many
// equations, whether A is kept or cleared, and solves as a fresh one to rounding (its direct solve may
// take the factors of the step before). Equation 5, assembled with a zero diagonal, is always held.
TEST_F(KeptMatrixTest, ASystemUsedAgainEliminatesAsAFreshOne) {
    const std::vector<std::vector<int>> tall = GridWaterHeatElements(3, 4);  // 24 equations, as elements_
    OwnedLists tallLists(tall);
    const std::vector<int> heat = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
    std::vector<int> shifted = heat;
    shifted[3] = 6;
    struct Step {
        bool tall;  // the structure of `tall`, else of elements_
        std::vector<int> prescribed;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"the same equations again", {{false, heat}, {false, heat}}},
        {"as many equations, one of them another", {{false, heat}, {false, shifted}}},
        {"fewer equations, then the first ones", {{false, heat}, {false, {1, 5}}, {false, heat}}},
        {"a new structure of as many equations", {{false, heat}, {true, heat}}},
    };
    for (const Case& c : cases) {
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (keep ? ", kept" : ", cleared"));
            CSparseSystem reused;
            reused.KeepAssembledMatrix(keep);
            for (std::size_t n = 0; n < c.steps.size(); ++n) {
                const Step& step = c.steps[n];
                const std::vector<std::vector<int>>& elements = step.tall ? tall : elements_;
                const std::vector<Block> blocks = RandomBlocks(elements, 30 + static_cast<unsigned>(n));
                std::vector<double> values;
                for (int equation : step.prescribed)
                    values.push_back(0.25 * equation - 2.0 + static_cast<double>(n));
                CSparseSystem fresh;
                fresh.KeepAssembledMatrix(keep);
                ASSERT_EQ(fresh.SetStructure(step.tall ? tallLists.lists : lists_.lists), 1);
                if (n == 0 || step.tall != c.steps[n - 1].tall) {
                    ASSERT_EQ(reused.SetStructure(step.tall ? tallLists.lists : lists_.lists), 1);
                } else {
                    reused.Zero();
                }
                for (CSparseSystem* system : {&reused, &fresh}) {
                    for (std::size_t e = 0; e < elements.size(); ++e)
                        ASSERT_TRUE(AddBlock(*system, elements[e], blocks[e]));
                    ASSERT_TRUE(AddLoads(*system, {0, 2, 5, 6}, {1.0, -0.5, 0.75, 2.0}));
                    ASSERT_TRUE(Prescribe(*system, step.prescribed, values));
                }
                EXPECT_EQ(reused.RightHandSide(), fresh.RightHandSide()) << "step " << n;
                EXPECT_EQ(reused.Matrix().values, fresh.Matrix().values) << "step " << n;
                ASSERT_EQ(reused.SolveDirect(), 1);
                ASSERT_EQ(fresh.SolveDirect(), 1);
                EXPECT_LT(RelativeDifference(SolutionOf(reused), SolutionOf(fresh)), 1e-14) << "step " << n;
            }
        }
    }
    EXPECT_TRUE(Texts().empty());
}

// Only what the solves read counts as a number that is not finite: an entry that clearing would remove
// does not stop a kept matrix's iterative solve, as it does not stop a cleared one's.
TEST_F(KeptMatrixTest, EntriesThatClearingRemovesAreNotCheckedForNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int element, row, column;  // the entry of that element's block made NaN
        IterativeSolveOutcome outcome;
    };
    // Element 0 holds equations 0-3 and 8-11; equation 1 is prescribed.
    const std::vector<Case> cases = {
        {"a prescribed row", 0, 1, 0, IterativeSolveOutcome::Converged},
        {"a free row", 0, 0, 2, IterativeSolveOutcome::Failed},
    };
    for (const Case& c : cases) {
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (keep ? ", kept" : ", cleared"));
            std::vector<Block> blocks = RandomBlocks(elements_, 9);
            blocks[c.element][c.row][c.column] = nan;
            CSparseSystem system;
            Assemble(system, blocks, keep);
            ASSERT_TRUE(Prescribe(system, {1}, {2.0}));
            EXPECT_EQ(system.SolveIterative(1e-10, 200), c.outcome);
            EXPECT_EQ(Texts().size(), c.outcome == IterativeSolveOutcome::Failed ? 1u : 0u);
            sink->Clear();
        }
    }
}

// After one element's block changes, zeroing the rows of its equations and adding to them again the rows
// of every block that reaches them gives the sums a whole new assembly gives, to the last bit.
TEST_F(KeptMatrixTest, RenewedRowsGiveTheSumsOfAWholeAssembly) {
    std::vector<Block> blocks = RandomBlocks(elements_, 4);
    CSparseSystem renewed;
    Assemble(renewed, blocks, true);
    const unsigned long long stamp = renewed.MatrixStamp();

    const int changed = 4;
    blocks[changed] = RandomBlocks(elements_, 5)[changed];
    Renew(renewed, blocks, std::set<int>(elements_[changed].begin(), elements_[changed].end()));
    EXPECT_NE(renewed.MatrixStamp(), stamp);
    CSparseSystem whole;
    Assemble(whole, blocks, false);
    EXPECT_EQ(renewed.Matrix().values, whole.Matrix().values);
    EXPECT_TRUE(Texts().empty());
}

// Either solve after some rows were renewed keeps what it gathered (and the iterative solve what it
// factored) of the other rows: its solution is that of a solve after a whole new assembly to the last
// bit, whether the changed element comes early or late in the numbering, with prescribed equations or
// none, and when the prescribed equations change with the rows.
TEST_F(KeptMatrixTest, ASolveAfterRenewedRowsMatchesOneAfterAWholeAssembly) {
    const std::vector<int> heat = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
    struct Case {
        const char* name;
        int changed;  // the element whose block changes
        std::vector<int> prescribed;
        std::vector<int> prescribedAfter;  // after the change
    };
    const std::vector<Case> cases = {
        {"late element, heat held", 5, heat, heat},
        {"early element, heat held", 0, heat, heat},
        {"late element, all free", 4, {}, {}},
        {"late element, one more held", 5, heat, {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23}},
    };
    auto solve = [](CSparseSystem& system, bool direct) {
        return direct ? system.SolveDirect() == 1
                      : system.SolveIterative(1e-12, 200) == IterativeSolveOutcome::Converged;
    };
    for (const bool direct : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direct ? ", direct" : ", iterative"));
            std::vector<Block> blocks = RandomBlocks(elements_, 6);
            for (Block& block : blocks)
                for (int i = 0; i < 8; ++i) block[i][i] += 5.0;  // every diagonal away from zero
            auto valuesOf = [](const std::vector<int>& list) {
                std::vector<double> values;
                for (int equation : list) values.push_back(0.1 * equation - 1.0);
                return values;
            };
            std::vector<int> all(24);
            std::vector<double> loads(24);
            for (int i = 0; i < 24; ++i) {
                all[i] = i;
                loads[i] = 0.25 * (i % 7) - 0.5;
            }
            CSparseSystem renewed, whole;
            for (CSparseSystem* system : {&renewed, &whole}) {
                Assemble(*system, blocks, true);
                ASSERT_TRUE(Prescribe(*system, c.prescribed, valuesOf(c.prescribed)));
                ASSERT_TRUE(solve(*system, direct));
            }
            blocks[c.changed] = RandomBlocks(elements_, 7)[c.changed];
            for (int i = 0; i < 8; ++i) blocks[c.changed][i][i] += 5.0;

            renewed.ZeroRightHandSide();
            Renew(renewed, blocks, std::set<int>(elements_[c.changed].begin(), elements_[c.changed].end()));
            whole.Zero();
            for (std::size_t e = 0; e < elements_.size(); ++e)
                ASSERT_TRUE(AddBlock(whole, elements_[e], blocks[e]));
            for (CSparseSystem* system : {&renewed, &whole}) {
                ASSERT_TRUE(AddLoads(*system, all, loads));
                ASSERT_TRUE(Prescribe(*system, c.prescribedAfter, valuesOf(c.prescribedAfter)));
                ASSERT_TRUE(solve(*system, direct));
            }
            EXPECT_EQ(renewed.Matrix().values, whole.Matrix().values);
            EXPECT_EQ(SolutionOf(renewed), SolutionOf(whole));
        }
    EXPECT_TRUE(Texts().empty());
}

// An iteration that renews some rows of a kept matrix, or none, and prescribes the same equations again
// gives the right-hand sides of a fresh system to the last bit and its solution, whatever changed: the held
// values, a load of a row whose entries stayed, the rows of an early or a late element, an element's block
// added once more without zeroing its rows, or several at once.
TEST_F(KeptMatrixTest, AnIterationAgainGivesTheLoadsAndSolutionOfAFreshSystem) {
    const std::vector<int> heat = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
    struct Case {
        const char* name;
        int changed = -1;         // the element whose block changes
        double valueShift = 0.0;  // added to every held value
        int loadRow = -1;         // a row whose load changes
        int addedAgain = -1;      // the element whose block is added on top of A
        int zeroedRow = -1;       // a held row zeroed and left so
    };
    const std::vector<Case> cases = {
        {.name = "nothing"},
        {.name = "the held values", .valueShift = 0.125},
        {.name = "an unchanged row's load", .loadRow = 20},
        {.name = "an early element", .changed = 0},
        {.name = "a late element", .changed = 5},
        {.name = "an element added again", .addedAgain = 1},
        {.name = "a held row zeroed", .zeroedRow = 3},
        {.name = "an early element, the held values and a load",
         .changed = 0,
         .valueShift = 0.5,
         .loadRow = 22},
    };
    auto valuesOf = [&](double shift) {
        std::vector<double> values;
        for (int equation : heat) values.push_back(0.1 * equation - 1.0 + shift);
        return values;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Block> blocks = RandomBlocks(elements_, 12);
        for (Block& block : blocks)
            for (int i = 0; i < 8; ++i) block[i][i] += 5.0;
        std::vector<int> all(24);
        std::vector<double> loads(24);
        for (int i = 0; i < 24; ++i) {
            all[i] = i;
            loads[i] = 0.25 * (i % 7) - 0.5;
        }
        CSparseSystem reused;
        Assemble(reused, blocks, true);
        ASSERT_TRUE(Prescribe(reused, heat, valuesOf(0.0)));
        ASSERT_EQ(reused.SolveIterative(1e-12, 200), IterativeSolveOutcome::Converged);

        reused.ZeroRightHandSide();
        if (c.changed >= 0) {
            blocks[c.changed] = RandomBlocks(elements_, 13)[c.changed];
            for (int i = 0; i < 8; ++i) blocks[c.changed][i][i] += 5.0;
            Renew(reused, blocks, std::set<int>(elements_[c.changed].begin(), elements_[c.changed].end()));
        }
        if (c.loadRow >= 0) loads[c.loadRow] += 1.5;
        CSparseSystem fresh;
        Assemble(fresh, blocks, true);
        fresh.ZeroRightHandSide();
        for (CSparseSystem* system : {&reused, &fresh}) {
            if (c.addedAgain >= 0) {
                ASSERT_TRUE(AddBlock(*system, elements_[c.addedAgain], blocks[c.addedAgain]));
            }
            if (c.zeroedRow >= 0) system->ZeroRow(c.zeroedRow);
        }
        for (CSparseSystem* system : {&reused, &fresh}) {
            ASSERT_TRUE(AddLoads(*system, all, loads));
            ASSERT_TRUE(Prescribe(*system, heat, valuesOf(c.valueShift)));
        }
        EXPECT_EQ(BitsOf(reused.RightHandSide()), BitsOf(fresh.RightHandSide()));
        // From another start the iterations round otherwise: the fresh system is solved directly.
        ASSERT_EQ(reused.SolveIterative(1e-14, 200), IterativeSolveOutcome::Converged);
        ASSERT_EQ(fresh.SolveDirect(), 1);
        const std::vector<double> solved = SolutionOf(reused), expected = SolutionOf(fresh);
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(solved[i], expected[i], 1e-10 * (1.0 + std::fabs(expected[i]))) << "equation " << i;
    }
    EXPECT_TRUE(Texts().empty());
}

// A solve whose start already solves the system iterates none and factors nothing: the next solve that
// iterates factors again every row changed since the last factorisation, so that it solves as one that
// never met the solve between, to the last bit.
TEST_F(KeptMatrixTest, ASolveWithoutIterationsLeavesTheChangedRowsToTheNextFactorisation) {
    const std::vector<int> heat = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
    const std::vector<double> held(heat.size(), 0.25);
    std::vector<Block> blocks = RandomBlocks(elements_, 14);
    for (Block& block : blocks)
        for (int i = 0; i < 8; ++i) block[i][i] += 5.0;
    std::vector<int> all(24);
    for (int i = 0; i < 24; ++i) all[i] = i;
    CSparseSystem between, without;
    for (CSparseSystem* system : {&between, &without}) {
        Assemble(*system, blocks, true);
        ASSERT_TRUE(Prescribe(*system, heat, held));
        ASSERT_EQ(system->SolveIterative(1e-12, 200), IterativeSolveOutcome::Converged);
    }
    // The first element's rows change, early in the numbering.
    blocks[0] = RandomBlocks(elements_, 15)[0];
    for (int i = 0; i < 8; ++i) blocks[0][i][i] += 5.0;
    for (CSparseSystem* system : {&between, &without}) {
        system->ZeroRightHandSide();
        Renew(*system, blocks, std::set<int>(elements_[0].begin(), elements_[0].end()));
    }
    // Loads that the last solution solves in the changed system: A x, the held values in x.
    const std::vector<double> x = SolutionOf(between);
    std::vector<double> solved(24, 0.0);
    const CCsrMatrix& a = between.Matrix();
    for (int i = 0; i < 24; ++i)
        for (int k = a.rowStarts[i]; k < a.rowStarts[i + 1]; ++k)
            solved[i] += a.values[k] * x[a.columnIndices[k]];
    ASSERT_TRUE(AddLoads(between, all, solved));
    ASSERT_TRUE(Prescribe(between, heat, held));
    ASSERT_EQ(between.SolveIterative(1e-10, 200), IterativeSolveOutcome::Converged);
    int iterations = -1;
    double residual = 0.0;
    between.GetIterationResult(iterations, residual);
    ASSERT_EQ(iterations, 0);

    std::vector<double> loads(24);
    for (int i = 0; i < 24; ++i) loads[i] = 0.5 - 0.125 * (i % 5);
    between.ZeroRightHandSide();
    for (CSparseSystem* system : {&between, &without}) {
        ASSERT_TRUE(AddLoads(*system, all, loads));
        ASSERT_TRUE(Prescribe(*system, heat, held));
        ASSERT_EQ(system->SolveIterative(1e-12, 200), IterativeSolveOutcome::Converged);
    }
    EXPECT_EQ(BitsOf(SolutionOf(between)), BitsOf(SolutionOf(without)));
    EXPECT_TRUE(Texts().empty());
}

// Either solve checks again only the rows of A that changed since it last read them, and every
// right-hand side, unless the prescribed equations changed: a number that is not finite in a renewed row,
// in the load of an unchanged one, or in a row no longer prescribed stops it.
TEST_F(KeptMatrixTest, ANumberThatIsNotFiniteIsFoundAfterRowsAreRenewed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<int> heat = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
    const std::vector<double> held(heat.size(), 0.5);
    struct Case {
        const char* name;
        bool inRenewedRow;  // else in the load of equation 0, whose row stays as it was
    };
    // 1 solved, 0 failed after its message, for the iterative solve as for the direct one.
    auto solve = [](CSparseSystem& system, bool direct, double tolerance = 1e-12) {
        if (direct) return system.SolveDirect();
        const IterativeSolveOutcome outcome = system.SolveIterative(tolerance, 200);
        return outcome == IterativeSolveOutcome::Converged ? 1
               : outcome == IterativeSolveOutcome::Failed  ? 0
                                                           : -1;
    };
    // The check's own message: a solve that went on would fail later, with another.
    auto notFinite = [](int equation) {
        return std::vector<std::string>{"The equation system holds a number that is not finite in equation " +
                                        std::to_string(equation) + "."};
    };
    for (const bool direct : {false, true})
        for (const Case& c : {Case{"a renewed row", true}, Case{"an unchanged row's load", false}}) {
            SCOPED_TRACE(std::string(c.name) + (direct ? ", direct" : ", iterative"));
            std::vector<Block> blocks = RandomBlocks(elements_, 11);
            CSparseSystem system;
            Assemble(system, blocks, true);
            ASSERT_TRUE(Prescribe(system, heat, held));
            ASSERT_EQ(solve(system, direct), 1);

            const int changed = 5;                            // the last element: its equations come late
            if (c.inRenewedRow) blocks[changed][0][2] = nan;  // a free row, a free column
            system.ZeroRightHandSide();
            Renew(system, blocks, std::set<int>(elements_[changed].begin(), elements_[changed].end()));
            ASSERT_TRUE(AddLoads(system, {0}, {c.inRenewedRow ? 1.0 : nan}));
            ASSERT_TRUE(Prescribe(system, heat, held));
            EXPECT_EQ(solve(system, direct), 0);
            EXPECT_EQ(Texts(), notFinite(c.inRenewedRow ? elements_[changed][0] + 1 : 1));
            sink->Clear();
        }

    // A row that held a NaN while it was prescribed, where it was not read, is read once it is free.
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct" : "iterative");
        std::vector<Block> blocks = RandomBlocks(elements_, 12);
        if (direct)  // every diagonal away from zero, for its pivots
            for (Block& block : blocks)
                for (int i = 0; i < 8; ++i) block[i][i] += 5.0;
        blocks[0][1][0] = nan;  // equation 1's row, equation 0's column
        CSparseSystem system;
        Assemble(system, blocks, true);
        ASSERT_TRUE(Prescribe(system, {1}, {2.0}));
        ASSERT_EQ(solve(system, direct, 1e-10), 1);
        system.ZeroRightHandSide();
        ASSERT_TRUE(Prescribe(system, {3}, {2.0}));
        EXPECT_EQ(solve(system, direct, 1e-10), 0);
        EXPECT_EQ(Texts(), notFinite(2));
        sink->Clear();
    }
}

// A block added at the places FindBlockOffsets found gives every entry the bits the walk along each row
// gives, for whole blocks, for rows renewed one by one (which must read as written: the iterative solve
// of a kept matrix gathers only those) and for a list that names an equation twice. Places that cannot be
// had are refused: an equation outside the system or an entry outside the pattern.
TEST_F(KeptMatrixTest, BlocksAddedAtFoundPlacesSumAsTheRowWalkDoes) {
    auto flat = [](const Block& block) {
        std::vector<double> values;
        for (const auto& row : block) values.insert(values.end(), row.begin(), row.end());
        return values;
    };
    auto addAt = [&](CSparseSystem& system, const std::vector<int>& list, const std::vector<double>& block,
                     const std::vector<int>& which) {
        const int n = static_cast<int>(list.size());
        std::vector<unsigned char> offsets(list.size() * list.size());
        ASSERT_TRUE(system.FindBlockOffsets(list.data(), n, n, offsets.data()));
        ASSERT_EQ(system.AddBlockRowsAt(list.data(), which.data(), static_cast<int>(which.size()), n,
                                        block.data(), offsets.data()),
                  1);
    };
    auto walk = [](CSparseSystem& system, const std::vector<int>& list, const std::vector<double>& block,
                   const std::vector<int>& which) {
        const int n = static_cast<int>(list.size());
        ASSERT_EQ(system.AddBlockRows(list.data(), n, n, which.data(), static_cast<int>(which.size()), n,
                                      block.data()),
                  1);
    };
    // The same entries to the bit, then the same loads and held values and the same solution.
    auto solveAlike = [](CSparseSystem& walked, CSparseSystem& placed) {
        EXPECT_EQ(BitsOf(placed.Matrix().values), BitsOf(walked.Matrix().values));
        for (CSparseSystem* system : {&walked, &placed}) {
            ASSERT_TRUE(AddLoads(*system, {0, 7, 12, 20}, {1.0, -0.5, 0.75, 2.0}));
            ASSERT_TRUE(Prescribe(*system, {1, 5, 11}, {0.5, -1.0, 2.0}));
            ASSERT_EQ(system->SolveIterative(1e-12, 200), IterativeSolveOutcome::Converged);
        }
        EXPECT_EQ(SolutionOf(placed), SolutionOf(walked));
    };
    const std::vector<Block> blocks = RandomBlocks(elements_, 11);
    const std::vector<Block> renewed = RandomBlocks(elements_, 12);
    const std::set<int> rows = {3, 8, 9, 17};
    const std::vector<int> everyRow = {0, 1, 2, 3, 4, 5, 6, 7};
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "cleared");
        CSparseSystem walked, placed;
        for (CSparseSystem* system : {&walked, &placed}) {
            system->KeepAssembledMatrix(keep);
            ASSERT_EQ(system->SetStructure(lists_.lists), 1);
        }
        for (std::size_t e = 0; e < elements_.size(); ++e) {
            walk(walked, elements_[e], flat(blocks[e]), everyRow);
            addAt(placed, elements_[e], flat(blocks[e]), everyRow);
        }
        // Equation 2 twice, as rows and as columns.
        const std::vector<int> twice = {elements_[0][2], elements_[0][0], elements_[0][2], elements_[0][5]};
        const std::vector<double> small = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8,
                                           0.9, 1.1, 1.3, 1.7, 1.9, 2.3, 2.9, 3.1};
        walk(walked, twice, small, {0, 1, 2, 3});
        addAt(placed, twice, small, {0, 1, 2, 3});
        solveAlike(walked, placed);
        if (!keep) continue;

        // The rows of `rows` renewed with other blocks, their rows taken in descending order, as an
        // assembly renews them: the right-hand sides start again, A keeps its other rows.
        walked.ZeroRightHandSide();
        placed.ZeroRightHandSide();
        Renew(walked, renewed, rows);
        for (int row : rows) placed.ZeroRow(row);
        for (std::size_t e = 0; e < elements_.size(); ++e) {
            std::vector<int> which;
            for (int i = 7; i >= 0; --i)
                if (rows.count(elements_[e][i])) which.push_back(i);
            if (!which.empty()) addAt(placed, elements_[e], flat(renewed[e]), which);
        }
        solveAlike(walked, placed);

        // Added on top of rows not zeroed since the last solve: they too must read as written.
        walked.ZeroRightHandSide();
        placed.ZeroRightHandSide();
        walk(walked, twice, small, {0, 1, 2, 3});
        addAt(placed, twice, small, {0, 1, 2, 3});
        solveAlike(walked, placed);
    }

    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists_.lists), 1);
    unsigned char offsets[4];
    const struct {
        const char* name;
        std::vector<int> list;
    } refused[] = {
        {"an entry outside the pattern", {0, 23}},  // nodes 1 and 12 share no element
        {"an equation below the system", {-1, 0}},
        {"an equation beyond it", {0, 24}},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(system.FindBlockOffsets(c.list.data(), 2, 2, offsets)) << c.name;
    EXPECT_TRUE(Texts().empty());

    // Places found under one pattern are not taken for another's, of this system or of another.
    CSparseSystem other;
    ASSERT_EQ(other.SetStructure(lists_.lists), 1);
    const unsigned long long stamp = system.StructureStamp();
    EXPECT_NE(other.StructureStamp(), stamp);
    ASSERT_EQ(system.SetStructure(lists_.lists), 1);
    EXPECT_NE(system.StructureStamp(), stamp);
}
