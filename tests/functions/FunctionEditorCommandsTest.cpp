// The function editor's commands on its form: the edit row, pasting, deleting, the sliders, Use Log
// Suction, the boundary combos, the closed-form curve, View and OK.

#include <cmath>
#include <string>
#include <vector>

#include "curves/CFuncFredXing.h"
#include "functions/FunctionEditorCommands.h"
#include "functions/FunctionTestSupport.h"

using namespace pellora::test;

namespace {

using Points = std::vector<std::pair<double, double>>;

// Exercises the editor commands without a window: a test fills the form's rows and controls, calls
// a command, and compares the rows, the editor state and the messages shown. The rows are text and
// the state holds the working points, so OpenNew lists its rows first and then builds the points
// from them. TypeRow fills the three boxes that PutEditRowIntoList reads. TakeShown hands over the
// messages so far and empties them, so a later call sees what came after.
class FunctionCommandsTest : public FunctionEditorTest {
protected:
    FunctionEditorForm& OpenNew(FunctionKind kind, std::initializer_list<XY> rows) {
        Open(kind, 1);
        SetRows(rows);
        // With no rows the build is skipped and the state stays as Open left it; the tests that
        // begin with an empty list type or paste their own first points.
        if (rows.size() > 0) {
            EXPECT_GE(BuildCurveFromList(Form()), 0);
        }
        return Form();
    }
    void TypeRow(const char* number, const char* x, const char* y) {
        Form().Control(kEditRowNumberId).text = number;
        Form().Control(kEditRowXId).text = x;
        Form().Control(kEditRowYId).text = y;
    }
};

}  // namespace

TEST_F(FunctionCommandsTest, EditRowReplacesItsNumberOrAppendsAndTheListFollowsAscendingX) {
    struct Case {
        const char* what;
        const char *number, *x, *y;
        // 1 when the list changed, 0 when the call left it alone without a message, -1 when the
        // row was refused with one.
        int result;
        Points listed;
        int message;  // 0: none
    } cases[] = {
        {"an existing number replaces its row", "2", "-5", "0.7", 1, {{-10, 0.2}, {-5, 0.7}, {0, 0.4}}, 0},
        {"a new number appends, renumbered by x",
         "9",
         "-20",
         "0.1",
         1,
         {{-20, 0.1}, {-10, 0.2}, {-1, 0.3}, {0, 0.4}},
         0},
        {"a replaced row may keep its own x", "2", "-1", "0.9", 1, {{-10, 0.2}, {-1, 0.9}, {0, 0.4}}, 0},
        {"another row's x is a vertical line",
         "5",
         "-10",
         "0.1",
         -1,
         {{-10, 0.2}, {-1, 0.3}, {0, 0.4}},
         kVerticalLineMessage},
        {"row 0 is refused by the message's own rule",
         "0",
         "-3",
         "0.1",
         -1,
         {{-10, 0.2}, {-1, 0.3}, {0, 0.4}},
         kPositiveIntegerMessage},
        {"no x", "4", "", "0.1", -1, {{-10, 0.2}, {-1, 0.3}, {0, 0.4}}, kAnyNumberMessage},
        {"an empty y changes nothing", "4", "-3", "", 0, {{-10, 0.2}, {-1, 0.3}, {0, 0.4}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenNew(FunctionKind::WaterContent, {{-10, 0.2}, {-1, 0.3}, {0, 0.4}});
        TypeRow(c.number, c.x, c.y);
        EXPECT_EQ(PutEditRowIntoList(Form()), c.result);
        // The typed number picks the row to replace but is not kept as a position: -20 typed as
        // number 9 sorts to the front and is listed as row 1.
        EXPECT_EQ(ListedPoints(), c.listed);
        for (std::size_t i = 0; i < Form().Rows().size(); ++i)
            EXPECT_EQ(std::stoi(Form().Rows()[i]), static_cast<int>(i) + 1);
        const std::vector<std::string> shown = TakeShown();
        EXPECT_EQ(shown, c.message ? std::vector<std::string>{Text(c.message)} : std::vector<std::string>{});
    }
}

// One input per rule, and the message tells which check refused it. Under log suction x = 0 fails,
// since the logarithm of zero suction does not exist, while plain conductivity accepts x = -1 and
// fails on y = 0. Root depths go the other way from most limits here: y = 0.5 fails because the
// value may not be positive.
TEST_F(FunctionCommandsTest, EditRowChecksXAndYByTheKindsRules) {
    struct Case {
        FunctionKind kind;
        bool logSuction;
        const char *x, *y;
        int message;
    } cases[] = {
        {FunctionKind::Boundary, false, "-1", "2", kNonNegativeNumberMessage},
        {FunctionKind::Conductivity, true, "0", "1e-5", kNegativeNumberMessage},
        {FunctionKind::GrainSize, false, "0", "50", kPositiveNumberMessage},
        {FunctionKind::Conductivity, false, "-1", "0", kPositiveNumberMessage},
        {FunctionKind::Modifier, false, "-1", "1.5", kPercentageRangeMessage},
        {FunctionKind::LeafAreaIndex, false, "10", "6", kLeafAreaIndexRangeMessage},
        {FunctionKind::PlantMoistureLimiting, false, "-10", "-0.1", kPlantMoistureRangeMessage},
        {FunctionKind::RootDepth, false, "10", "0.5", kNonPositiveNumberMessage},
        {FunctionKind::SpecificHeat, false, "0.1", "heat", kAnyNumberMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        OpenNew(c.kind, {});
        if (Form().Has(kUseLogSuctionId)) Form().Control(kUseLogSuctionId).checked = c.logSuction;
        TypeRow("1", c.x, c.y);
        EXPECT_EQ(PutEditRowIntoList(Form()), -1);
        EXPECT_TRUE(Form().Rows().empty());
        EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(c.message)});
    }
}

TEST_F(FunctionCommandsTest, PasteAddsEveryPointOrRefusesTheWholeText) {
    struct Case {
        const char* what;
        std::string text;
        // The number of points added, or -1 when the text is refused. Text of nothing but blank
        // lines is no error and adds 0.
        int result;
        Points listed;
        std::string message;  // "" for none
    } cases[] = {
        {"comma, blank line, semicolon", "1,2\r\n\r\n3;4\r\n", 2, {{-5, 0.1}, {1, 2}, {3, 4}}, ""},
        {"tabs and blanks, LF ends", "-2\t0.5\n-1  0.6", 2, {{-5, 0.1}, {-2, 0.5}, {-1, 0.6}}, ""},
        {"a single number", "1,2\r\n5\r\n", -1, {{-5, 0.1}}, "Missing x or y field."},
        {"not a number", "1,2\r\nx,y\r\n", -1, {{-5, 0.1}}, "Missing x or y field."},
        {"nan", "1,nan\r\n", -1, {{-5, 0.1}}, Text(kAnyNumberMessage)},
        {"inf", "inf,1\r\n", -1, {{-5, 0.1}}, Text(kAnyNumberMessage)},
        {"overflowing float", "1e39,1\r\n", -1, {{-5, 0.1}}, Text(kAnyNumberMessage)},
        {"an x already listed", "-5,0.3\r\n", -1, {{-5, 0.1}}, Text(kVerticalLineMessage)},
        {"an x pasted twice", "1,2\r\n1,3\r\n", -1, {{-5, 0.1}}, Text(kVerticalLineMessage)},
        {"only blank lines", "\r\n \r\n", 0, {{-5, 0.1}}, ""},
    };
    // A refusal must undo nothing and leave nothing behind: in "1,2" followed by "5" the first
    // line is good, yet the list still holds just the row at -5. 1e39 is a valid double but
    // exceeds the largest float, about 3.4e38, so it is refused like inf. Equal x values are
    // caught both against the listed rows and between two pasted lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenNew(FunctionKind::WaterContent, {{-5, 0.1}});
        EXPECT_EQ(PasteFunctionRows(Form(), c.text), c.result);
        EXPECT_EQ(ListedPoints(), c.listed);
        const std::vector<std::string> shown = TakeShown();
        EXPECT_EQ(shown,
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// The paste applies the same limits, with the same messages, as the edit row. The first two texts
// open with a line that keeps the rule and break it in the second, so a check of the first line
// alone would let them through.
TEST_F(FunctionCommandsTest, PastedPointsKeepTheKindsRules) {
    struct Case {
        FunctionKind kind;
        bool logSuction;
        const char* text;
        int message;
    } cases[] = {
        {FunctionKind::Boundary, false, "1,2\r\n-1,2", kNonNegativeNumberMessage},
        {FunctionKind::Conductivity, true, "-1,1e-5\r\n0,1e-5", kNegativeNumberMessage},
        {FunctionKind::Conductivity, false, "-1,0", kPositiveNumberMessage},
        {FunctionKind::Modifier, false, "0,1.01", kPercentageRangeMessage},
        {FunctionKind::GrainSize, false, "0,10", kPositiveNumberMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OpenNew(c.kind, {});
        if (Form().Has(kUseLogSuctionId)) Form().Control(kUseLogSuctionId).checked = c.logSuction;
        EXPECT_EQ(PasteFunctionRows(Form(), c.text), -1);
        EXPECT_TRUE(Form().Rows().empty());
        EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(c.message)});
    }
}

TEST_F(FunctionCommandsTest, AMillionPastedLinesAreRefusedWithAMessage) {
    std::string text;
    text.reserve(12 * 1000000);
    // The x values run from 0 down to -999999 and include -5, which is already listed. The one
    // message expected is still the one about the number of lines, so the size limit has to win
    // over the duplicate x.
    for (int i = 0; i < 1000000; ++i) text += std::to_string(-i) + ",0.25\r\n";
    OpenNew(FunctionKind::WaterContent, {{-5, 0.1}});
    EXPECT_EQ(PasteFunctionRows(Form(), text), -1);
    EXPECT_EQ(ListedPoints(), (Points{{-5, 0.1}}));
    EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(kTooManyPastedMessage)});
}

TEST_F(FunctionCommandsTest, CopyGivesXAndYOfTheSelectedRows) {
    OpenNew(FunctionKind::WaterContent, {{-10, 0.2}, {-1, 0.3}, {0, 0.4}});
    SelectFunctionRows(Form(), {0, 2});
    // The separators, a tab inside a row and CRLF after it, are ones that PasteFunctionRows
    // accepts, so copied rows can be pasted back.
    EXPECT_EQ(SelectedFunctionRowsText(Form()), "-1.0000e+01\t2.0000e-01\r\n0.0000e+00\t4.0000e-01\r\n");
    EXPECT_FALSE(Form().Control(kCopyRowId).enabled);  // several rows: no single row to copy
    SelectFunctionRows(Form(), {1});
    EXPECT_TRUE(Form().Control(kCopyRowId).enabled);
    // Selections count from 0 and listed numbers from 1, so selecting index 1 puts "2" into the
    // edit row along with that row's x.
    EXPECT_EQ(Form().Control(kEditRowNumberId).text, "2");
    EXPECT_EQ(std::stod(Form().Control(kEditRowXId).text), -1.0);
}

TEST_F(FunctionCommandsTest, DeletingSelectedRowsKeepsTheRestInOrder) {
    OpenNew(FunctionKind::Boundary, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    // The indices come unsorted and refer to the list before the deletion: 3 and 1 are the rows at
    // x = 3 and x = 1. Removing one row must not shift the meaning of the other index.
    SelectFunctionRows(Form(), {3, 1});
    ASSERT_TRUE(DeleteSelectedFunctionRows(Form()));
    EXPECT_EQ(ListedPoints(), (Points{{0, 1}, {2, 3}}));
    // The working points must shrink with the list, and the selection must be emptied, because its
    // indices would otherwise point at other rows or past the end.
    EXPECT_EQ(EditorState().pointCount, 2);
    EXPECT_EQ(EditorState().selectedCount, 0);
    ASSERT_TRUE(DeleteAllFunctionRows(Form()));
    EXPECT_TRUE(Form().Rows().empty());
    EXPECT_EQ(EditorState().pointCount, 0);
}

// Two points less one leaves a single point, too few for the open graph. The answer decides
// everything together: OK deletes the row and closes the graph, Cancel leaves both as they were.
TEST_F(FunctionCommandsTest, DeletingBelowTheMinimumWithTheGraphOpenAsksFirst) {
    struct Case {
        int answer;
        bool deleted;
    } cases[] = {{pellora::IDOK, true}, {pellora::IDCANCEL, false}};
    for (const Case& c : cases) {
        OpenNew(FunctionKind::Boundary, {{0, 1}, {1, 2}});
        bool closed = false;
        EditorState().graphOpen = true;
        EditorState().graph.close = [&closed] { closed = true; };
        // The answer is set before the command runs, because the question is asked and answered
        // inside DeleteSelectedFunctionRows.
        Sink().Answer(c.answer);
        SelectFunctionRows(Form(), {0});
        EXPECT_EQ(DeleteSelectedFunctionRows(Form()), c.deleted);
        EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(kGraphClosesQuestion)});
        EXPECT_EQ(closed, c.deleted);
        EXPECT_EQ(Form().Rows().size(), c.deleted ? 1u : 2u);
        // The close callback holds a reference to the local variable closed, which ends with this
        // iteration, while the editor state lives on. It has to be dropped here, before anything
        // can call it again.
        EditorState().graph = {};
        EditorState().graphOpen = false;
    }
}

TEST_F(FunctionCommandsTest, StepFunctionSetsTheSlidersToExactAndHalfAndDisablesThem) {
    OpenNew(FunctionKind::Boundary, {{0, 1}, {1, 2}, {2, 0}});
    // Both sliders are first moved off the values that the step function sets, so the checks below
    // cannot pass on defaults.
    OnCurveSliderMoved(Form(), kFitTrackbarId, 30);
    OnCurveSliderMoved(Form(), kSegmentTrackbarId, 80);
    EXPECT_GT(EditorState().fitWeight, 0.0f);
    SwitchStepFunction(Form(), kStepFunctionPosition);
    EXPECT_EQ(EditorState().stepFlag, 1);
    EXPECT_EQ(EditorState().fitWeight, 0.0f);
    // The exponent falls from 3 at position 0 to 0 at position 100, by 0.03 per percent: 3 - 0.03
    // * 50 = 1.5. The fit slider runs towards exactness, so its position 100 stands for weight 0.
    EXPECT_FLOAT_EQ(EditorState().segmentExponent, 1.5f);
    EXPECT_EQ(Form().Control(kFitTrackbarId).position, 100);
    EXPECT_EQ(Form().Control(kSegmentTrackbarId).position, 50);
    EXPECT_EQ(Form().Control(kFitPercentId).text, "100");
    EXPECT_EQ(Form().Control(kSegmentPercentId).text, "50");
    for (int id : {kFitPercentId, kFitTrackbarId, kSegmentPercentId, kSegmentTrackbarId})
        EXPECT_FALSE(Form().Control(id).enabled) << id;
    SwitchStepFunction(Form(), kSplineCurvePosition);
    for (int id : {kFitPercentId, kFitTrackbarId, kSegmentPercentId, kSegmentTrackbarId})
        EXPECT_TRUE(Form().Control(id).enabled) << id;
}

TEST_F(FunctionCommandsTest, SliderEditTakesWholePercentagesOnly) {
    struct Case {
        const char* typed;
        // 70 is the position set before typing, so it marks text that was refused: out of range,
        // not whole, or empty. The limits 0 and 100 themselves are accepted.
        int position;
    } cases[] = {{"40", 40}, {"100", 100}, {"0", 0}, {"101", 70}, {"-1", 70}, {"4.5", 70}, {"", 70}};
    for (const Case& c : cases) {
        OpenNew(FunctionKind::Modifier, {{-1, 0.2}, {0, 1}});
        OnCurveSliderMoved(Form(), kSegmentTrackbarId, 70);
        Form().Control(kSegmentPercentId).text = c.typed;
        ApplySliderEdit(Form(), kSegmentPercentId);
        EXPECT_EQ(Form().Control(kSegmentTrackbarId).position, c.position) << c.typed;
        // The exponent must follow the slider and not the typed text: 40 gives 3 - 1.2 = 1.8,
        // while "101" leaves the 0.9 that belongs to 70.
        EXPECT_FLOAT_EQ(EditorState().segmentExponent, 3.0f - 0.03f * c.position) << c.typed;
    }
}

TEST_F(FunctionCommandsTest, LogSuctionHoldsRowsAtZeroPressureBackWithAWarningAndBringsThemBackShifted) {
    // Suction is the negated pressure and needs a logarithm, so the rows at 0 and 5 cannot be
    // shown under log suction. They are held in the state with their contents, not discarded.
    OpenNew(FunctionKind::WaterContent, {{-100, 0.1}, {-10, 0.3}, {0, 0.4}, {5, 0.45}});
    Form().Control(kUseLogSuctionId).checked = true;
    ASSERT_TRUE(SwitchLogSuction(Form()));
    // In ascending log suction: the wettest point first.
    EXPECT_EQ(ListedPoints(), (Points{{-10, 0.3}, {-100, 0.1}}));
    EXPECT_EQ(EditorState().heldRows.size(), 2u);
    EXPECT_EQ(EditorState().logSuction, 1);
    EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(kHeldRowsMessage)});
    // The wet end of the curve moves up by 0.05 while log suction is on.
    Form().Rows()[0] = FormatFunctionRow(1, -10, 0.35);
    // The row text was changed directly, so the working points are rebuilt before the switch back,
    // as a command working on the list would have done.
    ASSERT_GE(BuildCurveFromList(Form()), 0);
    Form().Control(kUseLogSuctionId).checked = false;
    ASSERT_TRUE(SwitchLogSuction(Form()));
    const Points listed = ListedPoints();
    // The held rows take on the change of the wettest listed point. Its content went from 0.3 to
    // 0.35, so 0.4 returns as 0.45 and 0.45 as 0.5, which keeps the curve joined at the wet end.
    // The dry row at -100 is not shifted.
    const Points expected = {{-100, 0.1}, {-10, 0.35}, {0, 0.45}, {5, 0.5}};
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_DOUBLE_EQ(listed[i].first, expected[i].first) << i;
        EXPECT_NEAR(listed[i].second, expected[i].second, 1e-6) << i;
    }
    EXPECT_TRUE(EditorState().heldRows.empty());
    EXPECT_TRUE(TakeShown().empty());
}

TEST_F(FunctionCommandsTest, BoundaryTypeMovesTheCheckBoxHeadingsAndCycleOption) {
    OpenNew(FunctionKind::Boundary, {{0, 1}, {1, 2}});
    // Ticked beforehand so that the switch to volume has something to clear. Repeating a cycle
    // belongs to functions of time; with volume on the x axis the option is both disabled and
    // unticked, and a return to time enables it again.
    Form().Control(kCycleFunctionId).checked = true;
    ChangeBoundaryType(Form(), kHeadVsVolume);
    EXPECT_FALSE(Form().Control(kHeadNoOutflowCheckId).visible);
    EXPECT_TRUE(Form().Control(kVolumeNoOutflowCheckId).visible);
    EXPECT_FALSE(Form().Control(kCycleFunctionId).enabled);
    EXPECT_FALSE(Form().Control(kCycleFunctionId).checked);
    EXPECT_EQ(Form().Control(kColumnHeadingXId).text, "Volume");
    EXPECT_EQ(EditorState().leftMode, 1);
    ChangeBoundaryType(Form(), kUnitFluxVsTime);
    EXPECT_FALSE(Form().Control(kVolumeNoOutflowCheckId).visible);
    EXPECT_TRUE(Form().Control(kHeadAtElevationCheckId).visible);
    EXPECT_TRUE(Form().Control(kCycleFunctionId).enabled);
    EXPECT_EQ(Form().Control(kColumnHeadingXId).text, "Time");
    EXPECT_EQ(Form().Control(kColumnHeadingYId).text, "q");
    EXPECT_EQ(EditorState().leftMode, 0);
}

// Follows a closed-form curve from its creation to its removal. Choosing the fit on an empty
// function gives zero parameters, which View must refuse; typed values reach the curve through
// ApplyClosedFormParameters; and going back to the spline must leave no closed form in the state.
TEST_F(FunctionCommandsTest, FredlundXingOnANewFunctionShowsZerosAndViewRefusesIt) {
    OpenNew(FunctionKind::WaterContent, {});
    SwitchCurveFit(Form(), kFredlundXingFitPosition);
    for (int id : {kParameterAId, kParameterNId, kParameterMId})
        EXPECT_EQ(std::stod(Form().Control(id).text), 0.0) << id;
    EXPECT_TRUE(Form().Control(kGenerateId).visible);
    EXPECT_FALSE(Form().Control(kFitTrackbarId).visible);
    EXPECT_FALSE(ViewFunctionGraph(Form()));
    EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(kInvalidParametersMessage)});
    // Valid parameters typed: the curve is replaced and View has nothing to object to.
    Form().Control(kParameterAId).text = "20";
    Form().Control(kParameterNId).text = "1.5";
    Form().Control(kParameterMId).text = "1";
    EditorState().Saturated() = 0.4f;  // the curve needs theta_s and M_v as well
    EditorState().compressibility = 1e-4f;
    ApplyClosedFormParameters(Form());
    // Looked up after the parameters are applied, since applying them replaces the curve object.
    // The pointer does not own the curve and is not used past the switch back to the spline, which
    // removes it.
    const auto* fx = dynamic_cast<const CFuncFredXing*>(EditorState().closedForm.get());
    ASSERT_NE(fx, nullptr);
    EXPECT_DOUBLE_EQ(fx->A().value, 20.0);
    EXPECT_TRUE(ViewFunctionGraph(Form()));
    EXPECT_TRUE(TakeShown().empty());
    SwitchCurveFit(Form(), kSplineFitPosition);
    EXPECT_EQ(EditorState().closedForm, nullptr);
}

TEST_F(FunctionCommandsTest, OkRefusesTooFewPointsAndStoresEnough) {
    OpenNew(FunctionKind::Modifier, {{-1, 0.5}});
    AcceptFunctionEditor(Form(), Model().Functions(FunctionKind::Modifier));
    EXPECT_EQ(Form().endResult, -1);
    EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(kPointCountMessage)});
    EXPECT_EQ(Model().Functions(FunctionKind::Modifier).Count(), 0u);
    // BuildCurveFromList is not called here after the rows change, and the stored function must
    // still count both of them.
    SetRows({{-1, 0.5}, {0, 1}});
    AcceptFunctionEditor(Form(), Model().Functions(FunctionKind::Modifier));
    EXPECT_EQ(Form().endResult, 1);
    // The refused attempt left the table empty, so this one entry comes from the second attempt
    // alone.
    ASSERT_EQ(Model().Functions(FunctionKind::Modifier).Count(), 1u);
    EXPECT_EQ(Model().Functions(FunctionKind::Modifier)[0].pointCount, 2);
}

TEST_F(FunctionCommandsTest, OpeningShowsOnlyTheRowsOfItsKind) {
    struct Case {
        FunctionKind kind;
        // The two options vary independently: a modifier function offers log suction but no
        // estimate, leaf area index an estimate but no log suction.
        bool saturated, second, logSuction, estimate;
    } cases[] = {
        {FunctionKind::Conductivity, true, false, true, true},
        {FunctionKind::WaterContent, true, true, true, true},
        {FunctionKind::Modifier, false, false, true, false},
        {FunctionKind::GrainSize, false, false, false, false},
        {FunctionKind::ThermalConductivity, true, true, false, true},
        {FunctionKind::SpecificHeat, true, true, false, true},
        {FunctionKind::LeafAreaIndex, false, false, false, true},
        {FunctionKind::PlantMoistureLimiting, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // This test makes its own form instead of calling Open, so it clears what the last kind
        // left in the shared state and sets kind and number before OpenFunctionEditor runs.
        ResetEditorState();
        EditorState().kind = c.kind;
        EditorState().number = 1;
        FunctionEditorForm form(c.kind);
        OpenFunctionEditor(form, Model().Functions(c.kind));
        EXPECT_EQ(form.Control(kSaturatedValueId).visible, c.saturated);
        EXPECT_EQ(form.Control(kSaturatedLabelId).visible, c.saturated);
        EXPECT_EQ(form.Control(kSecondValueId).visible, c.second);
        EXPECT_EQ(form.Control(kUseLogSuctionId).visible, c.logSuction);
        EXPECT_EQ(form.Control(kEstimateId).visible, c.estimate);
    }
}
