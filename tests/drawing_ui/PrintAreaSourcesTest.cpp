// The drawing's extents offered to the print dialog, at the five digits the dialog shows: never inside
// the drawing, or a print of all of it would lose its edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drawing/PageMapping.h"
#include "drawing/ui/PrintCommand.h"
#include "drawing/ui/PrintDialogs.h"

namespace {

TEST(PrintAreaSources, ExtentsAreRoundedOutwardsToFiveDigits) {
    const struct {
        float extents[4];
        double offered[4];
    } cases[] = {
        {{500126.0f, 12.5f, 500987.6f, 40.0f}, {500120.0, 12.5, 500990.0, 40.0}},
        {{0.123456f, -12345.6f, 0.987654f, -0.5f}, {0.12345, -12346.0, 0.98766, -0.5}},
        {{-500126.0f, 0.0f, 10.00004f, 99999.6f}, {-500130.0, 0.0, 10.001, 100000.0}},
    };
    PageMapping mapping{};
    for (const auto& c : cases) {
        const PrintAreaSources sources = PrintAreaSourcesOf(mapping, c.extents);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(sources.extents[k], c.offered[k], 1e-9 * std::max(1.0, std::fabs(c.offered[k])));
            if (k < 2)
                EXPECT_LE(sources.extents[k], c.extents[k]);
            else
                EXPECT_GE(sources.extents[k], c.extents[k]);
        }
    }
}

}  // namespace
