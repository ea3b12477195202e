#include <gtest/gtest.h>

#include <vector>

#include "numerics/equations/CsrMatrix.h"
#include "numerics/equations/FreeEquationMatrix.h"

namespace {

// A chain of n equations, each coupled to its neighbours; A[i][j] = 10 i + j + 1, so that every entry
// shows where it came from.
CCsrMatrix Chain(int n) {
    CCsrMatrix a;
    a.rows = a.columns = n;
    a.rowStarts.push_back(0);
    for (int i = 0; i < n; ++i) {
        for (int j = i - 1; j <= i + 1; ++j)
            if (j >= 0 && j < n) {
                a.columnIndices.push_back(j);
                a.values.push_back(10.0 * i + j + 1);
            }
        a.rowStarts.push_back(static_cast<int>(a.values.size()));
    }
    a.nnz = static_cast<int>(a.values.size());
    return a;
}

// The stamp the incomplete factors are keyed by changes whenever the gathered pattern may have: with the
// prescribed equations and after a reset, not with the values alone. The gathered matrix is A's free
// rows and columns either way.
TEST(FreeEquationMatrixTest, ItsPatternStampChangesWithThePatternOnly) {
    CCsrMatrix a = Chain(4);
    CFreeEquationMatrix free;
    const std::vector<int> first = {0, 1, 0, 0}, second = {1, 0, 0, 0}, none = {0, 0, 0, 0};
    struct Step {
        const char* name;
        const std::vector<int>* flags;
        bool reset;
        bool newPattern;
        std::vector<double> values;  // the gathered matrix's, row by row
    };
    const std::vector<Step> steps = {
        {"first gather", &first, false, true, {1, 23, 24, 33, 34}},
        {"the same flags", &first, false, false, {1, 23, 24, 33, 34}},
        {"other flags", &second, false, true, {12, 13, 22, 23, 24, 33, 34}},
        {"every equation free", &none, false, true, a.values},
        {"again, A itself", &none, false, false, a.values},
        {"after a reset", &none, true, true, a.values},
    };
    unsigned long long stamp = free.PatternStamp();
    EXPECT_NE(stamp, 0u);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.reset) free.Reset();
        const CCsrMatrix& gathered = free.Gather(a, *step.flags);
        EXPECT_EQ(gathered.values, step.values);
        EXPECT_NE(free.PatternStamp(), 0u);
        EXPECT_EQ(free.PatternStamp() != stamp, step.newPattern);
        stamp = free.PatternStamp();
    }
}

}  // namespace
