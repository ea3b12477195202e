// The rules of the Project ID, Control and Convergence pages of the Analysis Settings.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/AnalysisPageRules.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

// Runs tables of inputs through the page rules and compares the text, message number or code that
// each returns; the last test instead builds three nodes and two edges and checks what a change of
// view takes away from them. The settings and tables are reached through Model(), which the tests
// write to without putting the old values back themselves.
class AnalysisPageRulesTest : public ModelFixture {};

TEST_F(AnalysisPageRulesTest, ProjectIdListsTheFileDatesTypeAndView) {
    AnalysisSettings& a = Model().analysis;
    std::strcpy(a.dateStamp, "26/12/14");
    std::strcpy(a.timeStamp, "10:20:30");
    // The paths cover both separators: "/models/dam.qnd" and "C:\\models\\well.qnd" each give the
    // part after the last one, a bare name is kept, and an empty path gives "(untitled)". A view
    // of 0 must read as Plan.
    struct Case {
        int type, view;
        std::string path, name, typeText, viewText;
    } cases[] = {
        {kSteadyStateAnalysis, kTwoDimensionalView, "/models/dam.qnd", "dam.qnd", "Steady-State", "2-D"},
        {kTransientAnalysis, kAxisymmetricView, "C:\\models\\well.qnd", "well.qnd", "Transient",
         "Axisymmetric"},
        {kConsolidationAnalysis, kPlanView, "", "(untitled)", "Consolidation", "Plan"},
        {kDensityDependentAnalysis, 0, "plain.qnd", "plain.qnd", "Density-Dependent", "Plan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeText);
        a.analysisType = c.type;
        a.analysisView = c.view;
        const std::vector<std::string> expected = {
            "File Name\t" + c.name, "Last Saved Date\t26/12/14", "Last Saved Time\t10:20:30",
            "Analysis Type\t" + c.typeText, "Analysis View\t" + c.viewText};
        EXPECT_EQ(ProjectIdLines(a, c.path), expected);
    }
}

TEST_F(AnalysisPageRulesTest, TitlesKeepAtMost79Characters) {
    char field[80];
    // Filled with x, the field has no terminator at all, so the check of byte 79 shows that
    // StoreSettingsText writes the last byte even for a text of three letters.
    std::memset(field, 'x', sizeof field);
    StoreSettingsText(field, "Dam");
    EXPECT_STREQ(field, "Dam");
    EXPECT_EQ(field[79], '\0');
    // 80 characters leave no room for the terminator in a field of 80, so the last one is dropped
    // and 79 stay.
    StoreSettingsText(field, std::string(80, 'a'));
    EXPECT_EQ(std::string(field), std::string(79, 'a'));
}

TEST_F(AnalysisPageRulesTest, ConductivityChangeNeedsMaximumAtLeastMinimumAndRateFromOneToTwo) {
    // A message of 0 means the values are accepted. Both limits of the rate belong to the range: 1
    // and 2 pass while 0.99 and 2.5 do not, and a maximum equal to the minimum passes too.
    struct Case {
        double max, min, rate;
        int message;
    } cases[] = {
        {1, 2, 1.1, kMaxBelowMinChangeMessage},
        {1, 1, 1.1, 0},
        {2, 1, 2.5, kRateOfChangeMessage},
        {2, 1, 0.99, kRateOfChangeMessage},
        {2, 1, 1, 0},
        {2, 1, 2, 0},
        // Both wrong: the first check speaks.
        {1, 2, 3, kMaxBelowMinChangeMessage},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckConductivityChange(c.max, c.min, c.rate), c.message)
            << c.max << " " << c.min << " " << c.rate;
}

TEST_F(AnalysisPageRulesTest, GaussRegionsAreAnyPositiveWholeNumber) {
    // Blanks around the number are allowed, but the rest must be a whole number to its end: "2.5"
    // and "1e3" are refused, not cut to 2 and 1. The upper limit is that of a signed 32-bit
    // integer, so 2147483647 passes and 2147483648 does not.
    struct Case {
        const char* text;
        bool valid;
        std::int32_t value;
    } cases[] = {
        {"10   ", true, 10},
        {"1", true, 1},
        {" 2147483647", true, 2147483647},
        {"250000", true, 250000},
        {"0", false, 0},
        {"-3", false, 0},
        {"2.5", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"+", false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(ParseGaussRegions(c.text, value), c.valid) << '"' << c.text << '"';
        // After a refusal the output value is not checked, so these cases promise nothing about
        // what it holds.
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(AnalysisPageRulesTest, GasDiffusionCodes) {
    // The first flag governs the other two: without it the code is 0 even when the second is set.
    // With it, the second flag gives 1, the third gives 2, and neither gives 0.
    EXPECT_EQ(GasDiffusionCode(true, true, false), 1);
    EXPECT_EQ(GasDiffusionCode(true, false, true), 2);
    EXPECT_EQ(GasDiffusionCode(true, false, false), 0);
    EXPECT_EQ(GasDiffusionCode(false, true, false), 0);
}

TEST_F(AnalysisPageRulesTest, LeavingThePlanViewRemovesUnitFluxConditionsOnly) {
    // Only entering or leaving the plan view counts; a change between the other two views, or from
    // plan to plan, is no switch.
    EXPECT_TRUE(SwitchesPlanView(kPlanView, kTwoDimensionalView));
    EXPECT_TRUE(SwitchesPlanView(kAxisymmetricView, kPlanView));
    EXPECT_FALSE(SwitchesPlanView(kTwoDimensionalView, kAxisymmetricView));
    EXPECT_FALSE(SwitchesPlanView(kPlanView, kPlanView));

    // Node 1 gets a head, which has to survive, and nodes 2 and 3 the two kinds of unit flux, one
    // with a value and one with a function.
    for (int k = 0; k < 3; ++k) AddNode(static_cast<float>(k), 0.0f);
    NodeNo(1).hydraulicType = HydraulicBoundaryType::Head;
    NodeNo(1).hydraulicValue = 10;
    NodeNo(2).hydraulicType = HydraulicBoundaryType::UnitFlux;
    NodeNo(2).hydraulicValue = 0.5f;
    NodeNo(2).review = 1;
    NodeNo(3).hydraulicType = HydraulicBoundaryType::UnitFluxHeadAtElevation;
    NodeNo(3).hydraulicFunction = 2;
    EdgeTable& edges = Model().edges;
    edges.SetCount(2);
    edges[0] = DefineEdge{};
    edges[1] = DefineEdge{};
    edges[0].node1 = 1;
    edges[0].node2 = 2;
    edges[1].node1 = 2;
    edges[1].node2 = 3;
    EXPECT_FALSE(HasHydraulicEdgeConditions(Model()));
    // The same edge carries a water and a gas condition, so the removal has to clear one half of
    // the row and leave the other.
    edges[1].hasWaterFlux = 1;
    edges[1].waterFlux = 0.2f;
    edges[1].waterFunction = 3;
    edges[1].gasFlux = 0.7f;
    edges[1].hasGasFlux = 1;
    EXPECT_TRUE(HasHydraulicEdgeConditions(Model()));

    RemoveUnitFluxConditions(Model());
    EXPECT_FALSE(HasHydraulicEdgeConditions(Model()));
    EXPECT_EQ(edges[1].waterFlux, 0.0f);
    EXPECT_EQ(edges[1].waterFunction, 0);
    EXPECT_EQ(edges[1].hasGasFlux, 1) << "the gas condition stays";
    EXPECT_EQ(NodeNo(1).hydraulicType, HydraulicBoundaryType::Head) << "heads stay";
    EXPECT_EQ(NodeNo(1).hydraulicValue, 10.0f);
    // The whole condition is reset, not just its type: node 2 also loses its value 0.5 and its
    // review mark, and node 3 its function 2.
    for (int n : {2, 3}) {
        EXPECT_EQ(NodeNo(n).hydraulicType, HydraulicBoundaryType::None) << n;
        EXPECT_EQ(NodeNo(n).hydraulicValue, 0.0f) << n;
        EXPECT_EQ(NodeNo(n).hydraulicFunction, 0) << n;
        EXPECT_EQ(NodeNo(n).review, 0) << n;
    }
}

}  // namespace
