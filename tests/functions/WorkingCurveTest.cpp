// The function editor's working curve: what it keeps of the list, and the saturated value it keeps in
// step with the curve.

#include <cmath>
#include <memory>

#include "functions/FunctionTestSupport.h"
#include "functions/FunctionWorkingCurve.h"

using namespace pellora::test;

// The stored points pass through the model into the editor, which works out the saturated value by
// evaluating the curve at pressure 0. The result is checked twice, in the editor's state and in
// the text of its control, so a value that is computed but not shown would be noticed.
TEST_F(FunctionEditorTest, SaturatedValueIsTheCurveAtZeroPressureWithTheKindsContinuation) {
    struct Case {
        const char* what;
        FunctionKind kind;
        std::initializer_list<XY> points;
        // This is the M_v of the water-content case. From -10 to 0 the curve gains 0.001 x 10 =
        // 0.01, which turns 0.35 into 0.36.
        float compressibility;
        double expected;
    };
    const Case cases[] = {
        // Held flat beyond the last point: the conductivity at -1.
        {"conductivity", FunctionKind::Conductivity, {{-100.0, 1e-7}, {-1.0, 1e-5}}, 0.0f, 1e-5},
        // Rising with M_v beyond the last point: theta(-10) + 0.001 x 10.
        {"water content",
         FunctionKind::WaterContent,
         {{-1000.0, 0.1}, {-100.0, 0.2}, {-10.0, 0.35}},
         0.001f,
         0.36},
        // The dry value of a thermal function is held flat below its driest point.
        {"thermal conductivity", FunctionKind::ThermalConductivity, {{0.1, 1.0}, {0.4, 2.0}}, 0.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored saturated value is passed as 0, so the expected number can come only from the
        // points and the way the kind continues beyond them.
        PutFunction(c.kind, 1, c.points, 0.0f, c.compressibility);
        Open(c.kind, 1);
        EXPECT_NEAR(EditorState().Saturated(), c.expected, 1e-5 * c.expected);
        double shown = std::stod(Form().Control(kSaturatedValueId).text);
        // The tolerance is ten times wider than for the state because the text is rounded to four
        // decimals of its mantissa.
        EXPECT_NEAR(shown, c.expected, 1e-4 * c.expected);
        EXPECT_TRUE(TakeShown().empty());
    }
}

// Pressure 0 has no place on a log-suction axis, so the curve cannot be evaluated there and the
// stored number must be used. It is 3e-5, deliberately unlike the 1e-5 of the wettest point, so
// that the two sources can be told apart.
TEST_F(FunctionEditorTest, SaturatedValueOfALogSuctionCurveIsTheStoredOne) {
    FunctionCurve& f = PutFunction(FunctionKind::Conductivity, 1, {{-1.0, 1e-5}, {-100.0, 1e-7}}, 3e-5f);
    // This is the log-suction flag of the stored function. It has to be set before Open, which
    // loads the function into the editor.
    f.kindIntF = 1;
    Open(FunctionKind::Conductivity, 1);
    EXPECT_EQ(EditorState().pointCount, 2);
    EXPECT_FLOAT_EQ(EditorState().Saturated(), 3e-5f);
}

// A typed value multiplies the curve by new / old. Here the old value at pressure 0 is 1e-5 and
// the typed one 2e-5, so the conductivities double and the shape of the curve is kept.
TEST_F(FunctionEditorTest, TypedSaturatedConductivityScalesEveryPointAndAddsOneAtZeroPressure) {
    struct Case {
        const char* what;
        std::initializer_list<XY> points;
        // The first case gains a row at 0 because its last point lies at -1. The second already
        // has a row there, which is scaled like the others and must not be duplicated.
        std::vector<std::pair<double, double>> listed;
    };
    const Case cases[] = {
        {"no point at zero", {{-100.0, 1e-7}, {-1.0, 1e-5}}, {{-100.0, 2e-7}, {-1.0, 2e-5}, {0.0, 2e-5}}},
        {"a point at zero", {{-10.0, 1e-6}, {0.0, 1e-5}}, {{-10.0, 2e-6}, {0.0, 2e-5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutFunction(FunctionKind::Conductivity, 1, c.points);
        Open(FunctionKind::Conductivity, 1);
        Form().Control(kSaturatedValueId).text = "2.0e-5";
        // The typed text is read from the control at this call. It returns 1 when the points were
        // changed and 0 when the value was kept without touching them, as the next two tests show.
        EXPECT_EQ(ApplySaturatedValue(Form()), 1);
        std::vector<std::pair<double, double>> listed = ListedPoints();
        ASSERT_EQ(listed.size(), c.listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            // Pressures are compared exactly because scaling must leave them alone. Conductivities
            // get a relative tolerance, as they span several powers of ten.
            EXPECT_EQ(listed[i].first, c.listed[i].first) << i;
            EXPECT_NEAR(listed[i].second, c.listed[i].second, 1e-4 * c.listed[i].second) << i;
        }
        EXPECT_FLOAT_EQ(EditorState().Saturated(), 2e-5f);
        EXPECT_NEAR(std::stod(Form().Control(kSaturatedValueId).text), 2e-5, 1e-9);
    }
}

// With an empty list there is no curve to scale and no old value to form a ratio with. The typed
// number is still kept, and the list must stay empty rather than gain a lone point at pressure 0.
TEST_F(FunctionEditorTest, TypedSaturatedValueWithoutPointsIsKeptWithoutMakingAPoint) {
    Open(FunctionKind::Conductivity, 1);
    Form().Control(kSaturatedValueId).text = "1e-5";
    EXPECT_EQ(ApplySaturatedValue(Form()), 0);
    EXPECT_TRUE(Form().Rows().empty());
    EXPECT_FLOAT_EQ(EditorState().Saturated(), 1e-5f);
}

TEST_F(FunctionEditorTest, TypedSaturatedConductivityOfALogSuctionCurveWithoutOneLeavesThePoints) {
    // The curve keeps its K at saturation apart from its points, and has none to shift them from.
    FunctionCurve& f =
        PutFunction(FunctionKind::Conductivity, 1, {{-100.0, 1e-9}, {-10.0, 1e-7}, {-1.0, 1e-5}}, 0.0f);
    // The flag together with the stored value of 0 creates the situation under test: log suction
    // with no conductivity at saturation.
    f.kindIntF = 1;
    Open(FunctionKind::Conductivity, 1);
    // The rows are copied before the value is typed, so the later comparison covers pressures and
    // conductivities together.
    const std::vector<std::pair<double, double>> listed = ListedPoints();
    ASSERT_EQ(listed.size(), 3u);
    Form().Control(kSaturatedValueId).text = "1e-5";
    EXPECT_EQ(ApplySaturatedValue(Form()), 0);
    EXPECT_EQ(ListedPoints(), listed);
    ASSERT_EQ(EditorState().pointCount, 3);
    // A ratio to an old value of 0 would be infinite and its logarithm not finite either. This
    // checks the working points themselves, which the text of the list might not reveal.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(EditorState().points[i].y)) << i;
    EXPECT_FLOAT_EQ(EditorState().Saturated(), 1e-5f);
    EXPECT_NEAR(std::stod(Form().Control(kSaturatedValueId).text), 1e-5, 1e-9);
}

// Both axes here are logarithmic, so a row whose pressure or size has no logarithm cannot be
// drawn. Such rows are dropped from the curve and from the list, and the remaining rows are kept
// without a message box being expected.
TEST_F(FunctionEditorTest, RowsWithoutALogarithmDropOutOfTheWorkingCurveAndTheList) {
    struct Case {
        const char* what;
        FunctionKind kind;
        bool logSuction;
        std::initializer_list<XY> rows;
        // Under log suction the order turns round: -1 has logarithm 0 and -100 has logarithm 2, so
        // ascending order puts -1 first.
        std::vector<std::pair<double, double>> listed;  // in the order of the working curve
    };
    const Case cases[] = {
        {"pressures of 0 and more under log suction",
         FunctionKind::Conductivity,
         true,
         {{-100.0, 1e-7}, {-1.0, 1e-5}, {0.0, 2e-5}, {5.0, 3e-5}},
         {{-1.0, 1e-5}, {-100.0, 1e-7}}},
        {"a grain size of 0",
         FunctionKind::GrainSize,
         false,
         {{0.0, 0.0}, {0.01, 0.2}, {1.0, 0.9}},
         {{0.01, 0.2}, {1.0, 0.9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.kind, 1);
        // The check box must be set before the curve is built. The log-suction flag in the
        // editor's state is not set here, so the build has to take the choice from the control.
        Form().Control(kUseLogSuctionId).checked = c.logSuction;
        SetRows(c.rows);
        // The return value is the number of points kept, not the number of rows typed: 2 of 4 in
        // the first case and 2 of 3 in the second.
        EXPECT_EQ(BuildCurveFromList(Form()), static_cast<int>(c.listed.size()));
        EXPECT_EQ(EditorState().pointCount, static_cast<int>(c.listed.size()));
        std::vector<std::pair<double, double>> listed = ListedPoints();
        ASSERT_EQ(listed.size(), c.listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            // The tolerance is relative because the values pass through logarithms and through
            // rounded text on their way back to the list.
            EXPECT_NEAR(listed[i].first, c.listed[i].first, 1e-4 * std::fabs(c.listed[i].first)) << i;
            EXPECT_NEAR(listed[i].second, c.listed[i].second, 1e-4 * std::fabs(c.listed[i].second)) << i;
        }
        EXPECT_EQ(EditorState().xScale, kLogarithmicScale);
    }
}

// Building from a bad list must be all or nothing. The typed rows stay so that the user can
// correct them, and the previous curve stays because nothing valid has replaced it.
TEST_F(FunctionEditorTest, RefusedListLeavesTheListAndTheWorkingCurveAsTheyWere) {
    struct Case {
        const char* what;
        FunctionKind kind;
        std::initializer_list<XY> rows;
        int message;
    };
    const Case cases[] = {
        {"a repeated pressure",
         FunctionKind::WaterContent,
         {{-10.0, 0.3}, {-1.0, 0.35}, {-10.0, 0.31}},
         kVerticalLineMessage},
        // A conductivity of 0 has no logarithm: it must not come back as 1.
        {"a conductivity of 0",
         FunctionKind::Conductivity,
         {{-10.0, 1e-6}, {-1.0, 0.0}},
         kPositiveNumberMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored values are above 0 and the pressures differ, so this curve is valid for both
        // kinds and gives the editor something to lose.
        PutFunction(c.kind, 1, {{-100.0, 0.2}, {-50.0, 0.25}});
        Open(c.kind, 1);
        const int before = EditorState().pointCount;
        const float firstY = EditorState().points[0].y;
        SetRows(c.rows);
        // The copy is taken after SetRows, so what must survive is the refused list as typed and
        // not the rows of the stored function.
        const std::vector<std::string> rows = Form().Rows();
        // A refusal is -1 and not 0, because a count of 0 could be mistaken for a list that left
        // no points.
        EXPECT_EQ(BuildCurveFromList(Form()), -1);
        EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(c.message)});
        EXPECT_EQ(Form().Rows(), rows);
        EXPECT_EQ(EditorState().pointCount, before);
        EXPECT_EQ(EditorState().points[0].y, firstY);
    }
}

// Rows are typed out of order on purpose. After the build the numbers follow the sorted order, so
// the row typed second becomes number 1.
TEST_F(FunctionEditorTest, ListIsSortedByPressureAndRenumbered) {
    Open(FunctionKind::WaterContent, 1);
    SetRows({{-1.0, 0.35}, {-100.0, 0.2}, {-10.0, 0.3}});
    ASSERT_EQ(BuildCurveFromList(Form()), 3);
    // The text is compared whole, which fixes the layout too: a number padded to five places, tabs
    // between the fields, and a leading space where a value has no minus sign.
    const std::vector<std::string> expected = {"    1\t-1.0000e+02\t 2.0000e-01",
                                               "    2\t-1.0000e+01\t 3.0000e-01",
                                               "    3\t-1.0000e+00\t 3.5000e-01"};
    EXPECT_EQ(Form().Rows(), expected);
}

// The starting range is chosen in two steps: a function with its own estimation keeps it, and
// otherwise the engineering unit decides, for example -100 in metres and -2000 in feet.
TEST_F(FunctionEditorTest, EstimationRangeStartsFromTheModelsUnitUnlessTheFunctionHasOne) {
    struct Case {
        const char* what;
        FunctionKind kind;
        EngineeringUnit unit;
        bool stored;           // an existing function ...
        int logSuction;        // ... with this log-suction flag
        int estimationPoints;  // ... and its own estimation (minimum -50) when above 0
        // Under log suction a maximum of 0 is not possible, so the range ends at one
        // ten-thousandth of its minimum: -100 gives -0.01 and -2000 gives -0.2.
        float minimum, maximum;
    };
    const Case cases[] = {
        {"new in metres", FunctionKind::Conductivity, EngineeringUnit::Metres, false, 0, 0, -100.0f, 0.0f},
        {"new in millimetres", FunctionKind::WaterContent, EngineeringUnit::Millimetres, false, 0, 0, -1.0f,
         0.0f},
        {"new in feet", FunctionKind::Conductivity, EngineeringUnit::Feet, false, 0, 0, -2000.0f, 0.0f},
        {"new in inches", FunctionKind::Conductivity, EngineeringUnit::Inches, false, 0, 0, -20.0f, 0.0f},
        {"log suction in metres", FunctionKind::Conductivity, EngineeringUnit::Metres, true, 1, 0, -100.0f,
         -0.01f},
        {"log suction in feet", FunctionKind::WaterContent, EngineeringUnit::Feet, true, 1, 0, -2000.0f,
         -0.2f},
        {"thermal", FunctionKind::ThermalConductivity, EngineeringUnit::Metres, false, 0, 0, 0.0f, 0.0f},
        {"its own estimation", FunctionKind::Conductivity, EngineeringUnit::Feet, true, 0, 15, -50.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unit must be in place before Open, which works out the default range. The lambda
        // holds its own copy of the unit, so it does not depend on the loop variable.
        ModelHooks().engineeringUnit = [unit = c.unit] { return unit; };
        if (c.stored) {
            FunctionCurve& f = PutFunction(c.kind, 1, {{-100.0, 0.2}, {-1.0, 0.3}}, 0.4f);
            f.kindIntF = c.logSuction;
            // The count decides whether the stored range is used. The log-suction cases also carry
            // -50 and -1, yet with a count of 0 they must get the defaults of the unit.
            f.estimation.kindIntA = c.estimationPoints;
            f.estimation.kindRealA = -50.0f;
            f.estimation.kindRealB = -1.0f;
        } else {
            // Functions left by an earlier case are cleared, so that Open starts a new one.
            Model().Functions(c.kind).SetCount(0);
        }
        Open(c.kind, 1);
        const FunctionEstimation& e = EditorState().estimation;
        // Without an estimation of its own the function starts with 20 points.
        EXPECT_EQ(e.kindIntA, c.estimationPoints ? c.estimationPoints : 20);
        EXPECT_EQ(e.kindRealA, c.minimum);
        EXPECT_EQ(e.kindRealB, c.maximum);
    }
}

// The mode on each side depends on the kind and, for some kinds, on more: conductivity loses its
// continuation mode under log suction, and a boundary function changes its left side with its
// type.
TEST_F(FunctionEditorTest, CurveContinuesBeyondItsPointsAsItsKindAsks) {
    struct Case {
        const char* what;
        FunctionKind kind;
        bool stored;
        BoundaryFunctionType code;
        int logSuction;
        // Mode 1 goes with the flat continuation of a conductivity and mode 2 with the rise by M_v
        // of a water content, the two behaviours checked by the saturated-value test at the top.
        int left, right;
    };
    const Case cases[] = {
        {"conductivity", FunctionKind::Conductivity, true, BoundaryFunctionType::None, 0, 1, 1},
        {"conductivity under log suction", FunctionKind::Conductivity, true, BoundaryFunctionType::None, 1, 0,
         0},
        {"water content", FunctionKind::WaterContent, true, BoundaryFunctionType::None, 0, 2, 2},
        {"new water content", FunctionKind::WaterContent, false, BoundaryFunctionType::None, 0, 2, 2},
        {"grain size", FunctionKind::GrainSize, true, BoundaryFunctionType::None, 0, 0, 0},
        {"head over time", FunctionKind::Boundary, true, BoundaryFunctionType::Head, 0, 0, 1},
        {"head over volume", FunctionKind::Boundary, true, BoundaryFunctionType::HeadVolumeNoOutflow, 0, 1,
         1},
        {"new boundary function", FunctionKind::Boundary, false, BoundaryFunctionType::None, 0, 0, 1},
        {"modifier", FunctionKind::Modifier, true, BoundaryFunctionType::None, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored) {
            FunctionCurve& f = PutFunction(c.kind, 1, {{-100.0, 0.2}, {-1.0, 0.3}});
            // Type and flag are written into the stored function before Open, since the modes are
            // read back right after it.
            f.boundaryType = c.code;
            f.kindIntF = c.logSuction;
        } else {
            Model().Functions(c.kind).SetCount(0);
        }
        Open(c.kind, 1);
        EXPECT_EQ(EditorState().leftMode, c.left);
        EXPECT_EQ(EditorState().rightMode, c.right);
    }
}

// Log suction needs either a pressure below 0 or a usable closed form. An attached closed form
// takes precedence: with a = 0 it disables log suction and closes the graph even though the list
// holds a pressure of -10.
TEST_F(FunctionEditorTest, ControlsFollowThePointsAndTheClosedFormCurve) {
    struct Case {
        const char* what;
        std::initializer_list<XY> rows;
        double a;  // of an attached Fredlund-Xing curve; negative: none attached
        bool logSuctionEnabled;
        bool graphOpen;
    };
    const Case cases[] = {
        {"pressures below 0", {{-10.0, 0.3}, {0.0, 0.4}}, -1.0, true, true},
        {"no pressure below 0", {{0.0, 0.4}, {5.0, 0.41}}, -1.0, false, true},
        {"a valid closed form", {{0.0, 0.4}, {5.0, 0.41}}, 10.0, true, true},
        {"a closed form without a", {{-10.0, 0.3}, {0.0, 0.4}}, 0.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(FunctionKind::WaterContent, 1);
        // The graph, the check box and the log-suction flag are switched on first, so the update
        // has something to switch off. Starting from off, a missing update would go unnoticed in
        // the disabled cases.
        EditorState().graphOpen = true;
        Form().Control(kUseLogSuctionId).checked = true;
        EditorState().logSuction = 1;
        SetRows(c.rows);
        EditorState().Saturated() = 0.4f;
        EditorState().compressibility = 1e-4f;
        // The editor's state owns the attached curve. An `a` of 0 still attaches one, which is
        // what separates an invalid closed form from none.
        if (c.a >= 0.0) EditorState().closedForm = std::make_unique<CFuncFredXing>(c.a, 1.5, 1.0);
        UpdateEditorControls(Form());
        const EditorControl& logSuction = Form().Control(kUseLogSuctionId);
        EXPECT_EQ(logSuction.enabled, c.logSuctionEnabled);
        EXPECT_EQ(logSuction.checked, c.logSuctionEnabled);
        // The box and the flag must change together, or the next build would disagree with what
        // the form shows.
        EXPECT_EQ(EditorState().logSuction, c.logSuctionEnabled ? 1 : 0);
        EXPECT_EQ(EditorState().graphOpen, c.graphOpen);
        // These controls depend on whether a closed form is attached, not on whether it is valid.
        // Its parameters must remain visible at a = 0, or the user could not correct them.
        const bool closedForm = c.a >= 0.0;
        EXPECT_EQ(Form().Control(kParameterAId).visible, closedForm);
        EXPECT_EQ(Form().Control(kGenerateId).enabled, closedForm);
        EXPECT_EQ(Form().Control(kFitTrackbarId).visible, !closedForm);
        EXPECT_EQ(Form().Control(kSaturatedValueId).text, " 4.0000e-01");
    }
}
