// The starting time step: which steps the list offers, what choosing one does, and the adjustments
// made when a model is opened or shown.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/TempFolder.h"
#include "model/StartStep.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

// Keeps the model's data file path and the result files in one temporary folder, so a test decides
// which steps have results by writing or deleting head files.
class StartStepTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Model().analysis.analysisType = kTransientAnalysis;
        // IsStepAvailable(step) is given no path and works from this one. dam.qnd itself is not
        // written; its folder and base name are enough to find dam.qh02 and the like.
        Model().dataFilePath = folder_.File("dam.qnd");
    }
    // Five steps of increments 1, 2, 3, 4, 5.
    static TimeStepTable FiveSteps() {
        TimeStepTable steps;
        steps.SetCount(5);
        float elapsed = 0.0f;
        for (int i = 0; i < 5; ++i) {
            steps[static_cast<std::size_t>(i)].increment = static_cast<float>(i + 1);
            elapsed += static_cast<float>(i + 1);
            // The elapsed times come out as 1, 3, 6, 10 and 15.
            steps[static_cast<std::size_t>(i)].elapsed = elapsed;
        }
        return steps;
    }
    void WriteHeads(int step) {
        char name[16];
        // The step is padded to at least two digits: 2 gives dam.qh02, while 12 gives dam.qh12.
        std::snprintf(name, sizeof name, "dam.qh%02d", step);
        folder_.Write(name, "heads\r\n");
    }
    // Reduces the items to their step numbers, so that a whole list can be compared at once.
    static std::vector<int> Steps(const std::vector<StartStepItem>& items) {
        std::vector<int> steps;
        for (const StartStepItem& item : items) steps.push_back(item.step);
        return steps;
    }

    TempFolder folder_;
};

// Step 1 is offered in each case, and a saved step s whose head file exists adds s + 1. With 1, 2
// and 3 saved but results for 2 alone, steps 1 and 3 would add 2 and 4 but have no file, so the
// list is 1, 3. Results without a saved step add nothing either.
TEST_F(StartStepTest, OffersTheStepsAfterSavedStepsWhoseResultsAreThere) {
    TimeStepTable steps = FiveSteps();
    // IsStepAvailable is overloaded, and the lambda picks the form that takes just a step.
    auto available = [](int step) { return IsStepAvailable(step); };
    struct Case {
        const char* name;
        std::vector<int> saved;
        std::vector<int> withResults;
        std::vector<int> offered;
    } cases[] = {
        {"steps 1 and 2 saved with results", {1, 2}, {1, 2}, {1, 2, 3}},
        {"all saved with results", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}},
        {"saved without results", {1, 2, 3}, {2}, {1, 3}},
        {"results of a step that is not saved", {2}, {1, 2}, {1, 3}},
        {"nothing saved", {}, {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Head files of the case before would count as results here. The files 1 to 5 of the
        // second case, for instance, would make the third offer 1, 2, 3, 4 instead of 1, 3.
        std::filesystem::remove_all(folder_.Path());
        std::filesystem::create_directory(folder_.Path());
        for (int step : c.withResults) WriteHeads(step);
        EXPECT_EQ(Steps(OfferedStartSteps(steps, c.saved, available)), c.offered);
    }

    // Item 03 shows the increment and elapsed time of row 3; item 06, after the last row, the last
    // elapsed time plus the last increment.
    std::vector<StartStepItem> items = OfferedStartSteps(steps, {1, 2, 3, 4, 5}, [](int) { return true; });
    ASSERT_EQ(items.size(), 6u);
    EXPECT_FLOAT_EQ(items[2].increment, 3.0f);
    EXPECT_FLOAT_EQ(items[2].elapsed, 6.0f);
    EXPECT_EQ(items[2].text, "03          3.0000E+00           6.0000E+00");
    EXPECT_FLOAT_EQ(items[5].increment, 5.0f);
    // Row 5 ends at 15 and its increment is 5, so the item after the last row shows 15 + 5 = 20.
    EXPECT_FLOAT_EQ(items[5].elapsed, 20.0f);
    EXPECT_EQ(items[5].text, "06          5.0000E+00           2.0000E+01");

    // Without rows only the start from the initial conditions is offered.
    std::vector<StartStepItem> empty = OfferedStartSteps(TimeStepTable{}, {0}, [](int) { return true; });
    // The saved list names step 0 and the callback accepts whatever it is asked, yet a single item
    // results, with 0 for both times.
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].text, "01          0.0000E+00           0.0000E+00");
}

// Starting at step n continues from the heads of step n - 1, so choosing 3 asks for dam.qh02.
// SetStartStep reports a refusal by returning false and leaves the setting alone.
TEST_F(StartStepTest, ChoosingAStepNeedsTheResultsOfTheStepBefore) {
    AnalysisSettings& a = Model().analysis;
    auto available = [](int step) { return IsStepAvailable(step); };
    WriteHeads(2);
    a.startStep = 1;
    EXPECT_TRUE(SetStartStep(a, 3, available));
    EXPECT_EQ(a.startStep, 3);

    // The results of step 2 deleted in the meantime: choosing 03 changes nothing.
    std::filesystem::remove(folder_.File("dam.qh02"));
    // Set to a value other than 3, so that a refused choice which still wrote the setting would
    // show.
    a.startStep = 2;
    EXPECT_FALSE(SetStartStep(a, 3, available));
    EXPECT_EQ(a.startStep, 2);
    // Step 1 starts from the initial conditions and needs no results.
    EXPECT_TRUE(SetStartStep(a, 1, available));
    EXPECT_EQ(a.startStep, 1);
}

// The model's path is in lower case and the file of step 7 in upper case, so a match by exact case
// would miss it. Step 123 shows that the number may run past two digits.
TEST_F(StartStepTest, AvailabilityLooksForTheHeadFileOfTheStepIgnoringCase) {
    folder_.Write("DAM.QH07", "heads\r\n");
    folder_.Write("dam.qh123", "heads\r\n");
    EXPECT_TRUE(IsStepAvailable(7));
    EXPECT_TRUE(IsStepAvailable(123));
    EXPECT_FALSE(IsStepAvailable(8));
    // An empty data file path finds nothing, even though a file for step 7 lies in the folder.
    EXPECT_FALSE(IsStepAvailable(std::string(), 7));
    EXPECT_TRUE(IsStepAvailable(folder_.File("Dam.QND"), 7));
}

TEST_F(StartStepTest, DefaultsAndResetsOfTheStartingStep) {
    // FixDefaultStartStep changes just one of these cases, a transient analysis at 0, which
    // becomes 1; a step already chosen, such as 4, stays. ResetStartStep ignores the old value and
    // goes by the type: 0 for steady state, 1 for the other two.
    struct Case {
        std::int32_t type;
        int before;
        int afterFix;
        int afterReset;
    } cases[] = {
        {kTransientAnalysis, 0, 1, 1},        {kTransientAnalysis, 4, 4, 1},
        {kSteadyStateAnalysis, 0, 0, 0},      {kSteadyStateAnalysis, 3, 3, 0},
        {kDensityDependentAnalysis, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AnalysisSettings a{};
        a.analysisType = c.type;
        a.startStep = c.before;
        FixDefaultStartStep(a);
        EXPECT_EQ(a.startStep, c.afterFix);
        // The fix may have changed the value, so the reset gets the same starting point again.
        a.startStep = c.before;
        ResetStartStep(a);
        EXPECT_EQ(a.startStep, c.afterReset);
    }

    // A transient model with starting step 0 shows item 01 selected; a step not offered selects the
    // first item.
    AnalysisSettings& a = Model().analysis;
    a.startStep = 0;
    FixDefaultStartStep(a);
    // Saved step 2 adds step 3 to the standing step 1, so index 0 is step 1 and index 1 is step 3.
    std::vector<StartStepItem> items = OfferedStartSteps(FiveSteps(), {2}, [](int) { return true; });
    ASSERT_EQ(Steps(items), (std::vector<int>{1, 3}));
    EXPECT_EQ(SelectedStartStepIndex(items, a.startStep), 0);
    EXPECT_EQ(SelectedStartStepIndex(items, 3), 1);
    EXPECT_EQ(SelectedStartStepIndex(items, 5), 0);
    // An empty list has no first item to fall back on, hence -1.
    EXPECT_EQ(SelectedStartStepIndex({}, 1), -1);
}

}  // namespace
