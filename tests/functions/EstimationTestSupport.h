#pragma once
// Helpers of the estimator tests: a fixture that records the messages shown, and checks of the rows an
// estimate fills.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/StringTable.h"
#include "model/CurvePoint.h"
#include "support/ModelFixture.h"

namespace pellora::test {

class EstimationTest : public ModelFixture {
protected:
    // The texts shown since the last call.
    std::vector<std::string> TakeShown() {
        std::vector<std::string> texts = Sink().Texts();
        Sink().Clear();
        return texts;
    }
    static std::string Text(int id) { return LoadProgramString(id); }
    // Exactly one message was shown, and it was `id`.
    void ExpectOnlyMessage(int id) {
        std::vector<std::string> shown = TakeShown();
        ASSERT_EQ(shown.size(), 1u) << "expected message " << id;
        EXPECT_EQ(shown[0], Text(id));
    }
};

// Every row is a finite number, x strictly ascending.
inline void ExpectFiniteAscending(const std::vector<CurvePoint>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(std::isfinite(rows[i].x) && std::isfinite(rows[i].y)) << "row " << i;
        if (i > 0) {
            EXPECT_LT(rows[i - 1].x, rows[i].x) << "row " << i;
        }
    }
}

}  // namespace pellora::test
