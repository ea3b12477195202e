// The row texts of the boundary-condition review lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/BoundaryReviewRows.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

// Checks the texts that the review lists build from a node record and from a table of edges. The
// node test varies type, function number, analysis and plan flag on one record and compares the
// complete row from NodeReviewTexts, so a change in one column fails the case. The edge test
// compares tab-separated lines from EdgeReviewRows, and their order counts. Both pass local data
// straight to the row builders.
class BoundaryReviewRowsTest : public ModelFixture {};

TEST_F(BoundaryReviewRowsTest, NodeRowsShowDashesWhereTheValueLivesElsewhere) {
    struct Case {
        const char* what;
        HydraulicBoundaryType type;
        int function;
        bool plan;
        std::int32_t analysis;
        NodeReviewRow row;
    };
    const Case cases[] = {
        {"unit flux outside plan view",
         HydraulicBoundaryType::UnitFlux,
         0,
         false,
         kTransientAnalysis,
         {"    7", "Unit Flux (q)", "---", "---", "---", "On", ""}},
        {"unit flux in plan view",
         HydraulicBoundaryType::UnitFlux,
         0,
         true,
         kTransientAnalysis,
         {"    7", "Unit Flux (q)", " 1.5000e+00", "0", "2", "On", ""}},
        {"q(H=el) outside plan view",
         HydraulicBoundaryType::UnitFluxHeadAtElevation,
         3,
         false,
         kTransientAnalysis,
         {"    7", "q(H=el)", "---", "---", "---", "On", ""}},
        {"head with a function",
         HydraulicBoundaryType::Head,
         3,
         false,
         kTransientAnalysis,
         {"    7", "Head (H)", "---", "3", "2", "On", ""}},
        {"head, density-dependent",
         HydraulicBoundaryType::Head,
         0,
         false,
         kDensityDependentAnalysis,
         {"    7", "Head (H)", " 1.5000e+00", "0", "2", "On", " 3.5000e+01"}},
        {"total flux, density-dependent",
         HydraulicBoundaryType::TotalFlux,
         0,
         false,
         kDensityDependentAnalysis,
         {"    7", "Total Flux (Q)", " 1.5000e+00", "0", "2", "On", "---"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DefineNode node{};
        // Padded to five characters, which is why each expected row starts with four spaces before
        // the 7.
        node.number = 7;
        node.hydraulicType = c.type;
        node.hydraulicFunction = static_cast<std::uint8_t>(c.function);
        node.hydraulicModifier = 2;
        node.hydraulicValue = 1.5f;
        node.concentration = 35.0f;
        node.review = 1;
        EXPECT_EQ(NodeReviewTexts(node, c.analysis, c.plan), c.row);
    }
    // Matches the empty last text in the transient cases above.
    for (std::int32_t type : {kSteadyStateAnalysis, kTransientAnalysis, kConsolidationAnalysis})
        EXPECT_FALSE(ReviewShowsConcentration(type)) << type;
    EXPECT_TRUE(ReviewShowsConcentration(kDensityDependentAnalysis));
}

TEST_F(BoundaryReviewRowsTest, EdgeRowsListHydraulicSidesFirstAndASideWithBothTwice) {
    EdgeTable edges;
    edges.SetCount(3);
    // This edge carries two conditions, -1e-5 with function 4 and 0.5 with function 6 and modifier
    // 1, so it gives two lines. The next edge carries none and gives no line.
    edges[0] = DefineEdge{1, 2, 1, 0, -1e-5f, 4, 0, 1, 0, 0.5f, 6, 1, 1};
    edges[1] = DefineEdge{2, 3, 1, 2, 0.0f, 0, 0, 0, 0, 0.0f, 0, 0, 0};
    edges[2] = DefineEdge{3, 4, 2, 0, 2e-5f, 0, 0, 1, 0, 0.0f, 0, 0, 0};
    // The 0.5 line of edge 1-2 comes after edge 3-4, so the lines are grouped by kind of condition
    // and not by edge.
    EXPECT_EQ(EdgeReviewRows(edges), (std::vector<std::string>{
                                         "1\t2\t1\t0\t-1.0000e-05\t4\t0",
                                         "3\t4\t2\t0\t 2.0000e-05\t0\t0",
                                         "1\t2\t1\t0\t 5.0000e-01\t6\t1",
                                     }));
    EXPECT_TRUE(EdgeReviewRows(EdgeTable{}).empty());
}
