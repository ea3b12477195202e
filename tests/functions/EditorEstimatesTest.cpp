// The estimates as the editor takes them: the model's source functions are read, the settings are
// remembered with the edited function, and the result becomes the working points.

#include <cmath>
#include <memory>
#include <vector>

#include "curves/CFuncFredXing.h"
#include "curves/FredlundXing.h"
#include "functions/EditorEstimates.h"
#include "functions/EstimationMessages.h"
#include "functions/FunctionEditorCommands.h"
#include "functions/FunctionTestSupport.h"

using namespace pellora::test;

namespace {

// Takes only the first pointCount entries, which are the curve. The result is a copy, so points
// taken before an estimate or a reopening can be compared with those after it.
std::vector<CurvePoint> WorkingPoints() {
    const FunctionEditorState& s = EditorState();
    return {s.points.begin(), s.points.begin() + s.pointCount};
}

}  // namespace

// Supplies the source soil for the estimates. Functions are numbered separately for each kind, so
// water-content function 1 and conductivity function 1 exist side by side, one as the source and
// the other as the function being edited.
class EditorEstimatesTest : public FunctionEditorTest {
protected:
    // A water-content function of a van Genuchten soil (theta_s 0.4, alpha 0.1, n 2) on pressures.
    static FunctionCurve& PutVanGenuchtenSoil(int number) {
        // The function is put without points because its list is built here: the block is
        // allocated first, then filled, and pointCount is set to the number filled in.
        FunctionCurve& f = PutFunction(FunctionKind::WaterContent, number, {}, 0.4f);
        std::vector<CurvePoint> points;
        for (int k = 0; k <= 100; ++k) {
            double suction = 10.0 * k;
            // With n = 2 the exponent m is 0.5, hence the square root, and 0.01 is alpha squared.
            // Suction 0 gives 0.4, and suction 10 gives 0.4 / sqrt(2), about 0.283.
            points.push_back({static_cast<float>(-suction),
                              static_cast<float>(0.4 / std::sqrt(1.0 + 0.01 * suction * suction)), 0.0f});
        }
        EXPECT_TRUE(AllocateRecordBlock(f.points, points.size()));
        for (std::size_t i = 0; i < points.size(); ++i) f.points[i] = points[i];
        f.pointCount = static_cast<std::int32_t>(points.size());
        return f;
    }
};

// The same request is made on a pressure axis and on a log-suction axis. The order of the rows
// turns round between them: the wettest point is last on pressures and first on log suction.
TEST_F(EditorEstimatesTest, ConductivityEstimateBecomesTheWorkingCurveInLog10K) {
    PutVanGenuchtenSoil(1);
    PutFunction(FunctionKind::Conductivity, 1, {{-100, 1e-7}, {0, 1e-5}});
    for (bool logSuction : {false, true}) {
        SCOPED_TRACE(logSuction);
        Open(FunctionKind::Conductivity, 1);
        // The flag can be set directly here, without converting the points, because the estimate
        // replaces all of them.
        EditorState().logSuction = logSuction;
        ConductivityEstimateRequest request{
            ConductivityEstimationMethod::GreenCorey, 1, 2e-5f, -1000.0f, 0.0f, 20};
        ASSERT_EQ(EstimateConductivityInEditor(Form(), request), 1);
        EXPECT_TRUE(TakeShown().empty());
        std::vector<CurvePoint> points = WorkingPoints();
        ASSERT_EQ(points.size(), 20u);
        EXPECT_EQ(ListedPoints().size(), 20u);
        const CurvePoint& wettest = logSuction ? points.front() : points.back();
        // The wettest pressure is -0.01, not the requested maximum of 0, whose logarithm would not
        // exist. On the log axis it becomes log10(0.01) = -2.
        EXPECT_FLOAT_EQ(wettest.x, logSuction ? -2.0f : -0.01f);
        // The working curve holds log10 K, so the end value is about -4.699. The request's 2e-5
        // differs from the stored function's 1e-5, which shows that the estimate ends at the value
        // asked for.
        EXPECT_NEAR(wettest.y, std::log10(2e-5), 1e-6);
        EXPECT_EQ(Form().Control(kSaturatedValueId).text, "2e-05");
        // The point count, the minimum and the saturated value of the request stay with the edited
        // function.
        const FunctionEstimation& e = EditorState().estimation;
        EXPECT_EQ(e.kindIntB, 1);
        EXPECT_EQ(e.kindByteA, 1);
        EXPECT_EQ(e.kindIntA, 20);
        EXPECT_FLOAT_EQ(e.kindRealA, -1000.0f);
        EXPECT_FLOAT_EQ(e.estimatedSaturatedValue, 2e-5f);
    }
}

// Runs the whole path from estimate to OK: the points go into the list, AcceptFunctionEditor reads
// them back from its text, and the stored function must have as many points as the list showed.
TEST_F(EditorEstimatesTest, EstimateOfManyPointsIsStoredByOk) {
    // The list shows x to five figures: at 288 points from -100 two pressures (-2.09741306 and
    // -2.09738588) read alike there, and a range narrower than a float gives equal pressures. OK reads the
    // list back and must not find a vertical line in the estimate it shows.
    PutVanGenuchtenSoil(1);
    struct Case {
        FunctionKind kind;
        int points;
        bool logSuction;
        float minimum, maximum;
    } cases[] = {
        {FunctionKind::WaterContent, 288, false, -100.0f, 0.0f},
        {FunctionKind::WaterContent, 288, true, -100.0f, 0.0f},
        {FunctionKind::WaterContent, 228, false, -1000.0f, 0.0f},
        {FunctionKind::WaterContent, 20, false, -1.0000001f, -1.0f},
        {FunctionKind::Conductivity, 288, false, -100.0f, 0.0f},
        {FunctionKind::Conductivity, 288, true, -100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << ", " << c.points
                                        << " points, log " << c.logSuction << ", minimum " << c.minimum);
        // The edited water-content function is number 2: number 1 is the conductivity estimate's source.
        const int number = c.kind == FunctionKind::WaterContent ? 2 : 1;
        // The edited function is put again with two points for each case, so the count checked at
        // the end comes from this case's estimate and not from an earlier one.
        if (c.kind == FunctionKind::WaterContent)
            PutFunction(c.kind, number, {{-100, 0.2}, {0, 0.4}}, 0.4f);
        else
            PutFunction(c.kind, number, {{-100, 1e-7}, {0, 1e-5}});
        Open(c.kind, number);
        // Here the axis is changed through the control and SwitchLogSuction, so the form and the
        // working points agree before the estimate fills them.
        if (c.logSuction) {
            Form().Control(kUseLogSuctionId).checked = true;
            ASSERT_TRUE(SwitchLogSuction(Form()));
        }
        // Drops anything shown while opening and switching, so that the check after the estimate
        // sees only the estimate's own messages.
        TakeShown();
        int result = 0;
        if (c.kind == FunctionKind::WaterContent) {
            WaterContentEstimateRequest request;
            request.method = WaterContentEstimationMethod::VanGenuchten;
            request.saturatedContent = 0.4f;
            request.a = 10.0f;
            request.n = 2.0f;
            request.m = 0.5f;
            request.minimumPressure = c.minimum;
            request.maximumPressure = c.maximum;
            request.pointCount = c.points;
            result = EstimateWaterContentInEditor(Form(), request);
        } else {
            result = EstimateConductivityInEditor(Form(), {ConductivityEstimationMethod::FredlundXing, 1,
                                                           2e-5f, c.minimum, c.maximum, c.points});
        }
        ASSERT_EQ(result, 1);
        EXPECT_TRUE(TakeShown().empty());
        // The listed rows are compared with the working count and not with the points requested,
        // because the two may differ: no float lies between -1.0000001f and -1, so 20 distinct
        // pressures cannot be had there. At five figures the two close pressures named above both
        // read -2.0974.
        const std::size_t listed = Form().Rows().size();
        EXPECT_EQ(listed, static_cast<std::size_t>(EditorState().pointCount));
        AcceptFunctionEditor(Form(), Model().Functions(c.kind));
        EXPECT_TRUE(TakeShown().empty());
        EXPECT_EQ(Form().endResult, 1);
        // Function numbers start at 1 and the table's index at 0.
        EXPECT_EQ(static_cast<std::size_t>(Model().Functions(c.kind)[number - 1].pointCount), listed);
    }
}

// The cases fail for different reasons: the request itself, a source function that does not exist
// (only 1 and 2 are put), and a source whose values cannot be used. Each must give one message and
// leave both the working points and the visible list alone.
TEST_F(EditorEstimatesTest, RefusedEstimateLeavesTheWorkingPointsAsTheyWere) {
    PutVanGenuchtenSoil(1);
    PutFunction(FunctionKind::Conductivity, 1, {{-100, 1e-7}, {0, 1e-5}});
    PutFunction(FunctionKind::ThermalConductivity, 1, {{0, 0.5}, {0.4, 1.5}});
    PutFunction(FunctionKind::WaterContent, 2, {{-100, 0.2}, {0, 0.4}}, 1.0f);  // saturated at 1: no porosity
    struct Case {
        const char* what;
        FunctionKind kind;
        int waterContentFunction;
        int points;
        int message;
    } cases[] = {
        {"odd count", FunctionKind::Conductivity, 1, 7, kOddOutputPointsMessage},
        {"no such water-content function", FunctionKind::Conductivity, 3, 20, kNoWaterContentSelectedMessage},
        {"porosity 1", FunctionKind::ThermalConductivity, 2, 20, kSaturatedContentRangeMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.kind, 1);
        // Taken after Open and before the estimate. The rows are kept as well, because a
        // successful estimate changes the state and the list, and either could be altered without
        // the other.
        std::vector<CurvePoint> before = WorkingPoints();
        std::vector<std::string> rows = Form().Rows();
        // The two kinds take different requests: the conductivity one names a method and a
        // saturated conductivity, the thermal one a property value and the range of water content.
        int result =
            c.kind == FunctionKind::Conductivity
                ? EstimateConductivityInEditor(
                      Form(), {ConductivityEstimationMethod::FredlundXing, c.waterContentFunction, 1e-5f,
                               -1000.0f, 0.0f, c.points})
                : EstimateThermalInEditor(Form(), {c.waterContentFunction, 3.0f, 0.0f, 0.4f, c.points});
        EXPECT_EQ(result, 0);
        std::vector<std::string> shown = TakeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], Text(c.message));
        std::vector<CurvePoint> after = WorkingPoints();
        // The sizes must be equal before the loop may index both lists.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].y, before[i].y) << i;
        EXPECT_EQ(Form().Rows(), rows);
    }
}

// Function 1's stored points are flat at 0.4. ConductivityEstimationTest shows that a curve with
// equal end contents is refused, so an estimate that read these points instead of the closed form
// would not pass as the right one.
TEST_F(EditorEstimatesTest, ConductivityEstimateSamplesTheClosedFormOfTheWaterContentFunction) {
    // Function 1 carries a Fredlund-Xing curve; function 2 holds its values at the N pressures from -0.01
    // down to -1000 at equal ratios. Both give the same estimate, and function 1's stored points (which
    // say something else) are not used.
    const double a = 10.0, n = 2.0, m = 1.0;
    FunctionCurve& withForm = PutFunction(FunctionKind::WaterContent, 1, {{-1000, 0.4}, {-1, 0.4}}, 0.4f);
    withForm.curveModel = new CFuncFredXing(a, n, m);
    const int count = 20;
    std::vector<XY> sampled;
    for (int k = 0; k < count; ++k) {
        // The exponent runs from -2 to 3 in 19 equal steps, so k = 0 gives 0.01, k = 19 gives
        // 1000, and each suction is about 1.83 times the one before.
        double suction = std::pow(10.0, -2.0 + k * 5.0 / (count - 1));
        sampled.push_back(
            {-suction, 0.4 * FredlundXingRelativeContent(suction, a, n, m, GetMaximumSuction(1).value,
                                                         GetResidualSuction(1).value)});
    }
    FunctionCurve& listed = PutFunction(FunctionKind::WaterContent, 2, {}, 0.4f);
    ASSERT_TRUE(AllocateRecordBlock(listed.points, sampled.size()));
    for (std::size_t i = 0; i < sampled.size(); ++i)
        listed.points[i] = {static_cast<float>(sampled[i].x), static_cast<float>(sampled[i].y), 0.0f};
    // The count has to match the block filled above, as the estimate reads this function from its
    // list.
    listed.pointCount = count;

    std::vector<CurvePoint> results[2];
    for (int source : {1, 2}) {
        Open(FunctionKind::Conductivity, 1);
        ASSERT_EQ(EstimateConductivityInEditor(Form(), {ConductivityEstimationMethod::FredlundXing, source,
                                                        1e-5f, -1000.0f, 0.0f, count}),
                  1);
        // Kept as a copy, since the next round opens the editor again and overwrites the working
        // points.
        results[source - 1] = WorkingPoints();
    }
    // The state is that of the last round, which used the listed function 2 and a requested
    // maximum of 0.
    EXPECT_FLOAT_EQ(EditorState().estimation.kindRealB, 0.0f) << "a listed function keeps the maximum given";
    ASSERT_EQ(results[0].size(), results[1].size());
    for (std::size_t i = 0; i < results[0].size(); ++i) {
        EXPECT_FLOAT_EQ(results[0][i].x, results[1][i].x) << i;
        // These are log10 values, so a difference of 1e-4 is about 0.02 % of the conductivity.
        EXPECT_NEAR(results[0][i].y, results[1][i].y, 1e-4) << i;
    }
}

// The same request runs with each grain-size function in turn, so the different outcomes can come
// only from the function selected.
TEST_F(EditorEstimatesTest, WaterContentEstimateReadsTheSelectedGrainSizeFunction) {
    // Two grain-size functions: only the second reaches 60 % passing, so the modified Kovacs estimate
    // succeeds with it and is refused with the first.
    PutFunction(FunctionKind::GrainSize, 1, {{0.001, 1}, {0.01, 10}, {1, 40}});
    PutFunction(FunctionKind::GrainSize, 2, {{0.001, 1}, {0.01, 10}, {0.1, 60}, {1, 100}});
    for (int grain : {1, 2}) {
        SCOPED_TRACE(grain);
        Open(FunctionKind::WaterContent, 1);
        WaterContentEstimateRequest request;
        request.method = WaterContentEstimationMethod::ModifiedKovacs;
        request.grainSizeFunction = grain;
        request.saturatedContent = 0.45f;
        request.compressibility = 1e-4f;
        request.minimumPressure = -1000.0f;
        request.pointCount = 20;
        int result = EstimateWaterContentInEditor(Form(), request);
        std::vector<std::string> shown = TakeShown();
        // Curve 1 stops at 40 % passing, so it has no size for 60 %, while curve 2 has it at 0.1.
        // The refusal has its own checks and skips those for a successful estimate.
        if (grain == 1) {
            EXPECT_EQ(result, 0);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], Text(kGrainSizeCurveMessage));
            continue;
        }
        ASSERT_EQ(result, 1);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(EditorState().pointCount, 20);
        EXPECT_EQ(EditorState().estimation.kindByteB, 2);
        EXPECT_EQ(EditorState().estimation.kindIntC, 1);
        // The saturated content and the compressibility of the request also appear in the form's
        // two value fields, where the user sees them.
        EXPECT_EQ(Form().Control(kSaturatedValueId).text, "0.45");
        EXPECT_EQ(Form().Control(kSecondValueId).text, "0.0001");
    }
    Open(FunctionKind::WaterContent, 1);
    WaterContentEstimateRequest none;
    none.method = WaterContentEstimationMethod::AryaParis;
    // Number 0 means that no grain-size function is selected. The request must be refused with
    // that message and no other.
    none.grainSizeFunction = 0;
    EXPECT_EQ(EstimateWaterContentInEditor(Form(), none), 0);
    EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(kNoGrainSizeFunctionMessage)});
}

// The request asks for water contents from 0.2 to 0.3, but the curve begins at 0.
TEST_F(EditorEstimatesTest, SpecificHeatEstimateStartsAtDryWhateverTheMinimum) {
    PutFunction(FunctionKind::WaterContent, 1, {{-100, 0.2}, {0, 0.4}}, 0.4f);
    Open(FunctionKind::SpecificHeat, 1);
    ASSERT_EQ(EstimateThermalInEditor(Form(), {1, 800.0f, 0.2f, 0.3f, 4}), 1);
    std::vector<CurvePoint> points = WorkingPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points.front().x, 0.0f);
    // At water content 0 only the solids count. Up to 0.3 the value rises by 1255200, which is
    // 4184000 for each unit of water content, the heat capacity of water by volume.
    EXPECT_NEAR(points.front().y, 1296000.0, 0.5);
    EXPECT_NEAR(points.back().y, 2551200.0, 0.5);
    // The remembered minimum is the 0 actually used, not the 0.2 requested.
    EXPECT_FLOAT_EQ(EditorState().estimation.kindRealA, 0.0f);
    EXPECT_EQ(EditorState().estimation.kindIntB, 1);
    EXPECT_EQ(Form().Control(kSecondValueId).text, "800.000000");
}

// Two years of climate give 731 points, for days 0 to 730, so a point's index is its day.
TEST_F(EditorEstimatesTest, LeafAreaIndexEstimateRunsOverTheClimateDays) {
    Model().climate.days.SetCount(730);
    Open(FunctionKind::LeafAreaIndex, 1);
    ASSERT_EQ(EstimateLeafAreaIndexInEditor(Form(), {100, 200, 731, GrassQuality::Poor}), 1);
    std::vector<CurvePoint> points = WorkingPoints();
    ASSERT_EQ(points.size(), 731u);
    EXPECT_FLOAT_EQ(points.back().x, 730.0f);
    // Day 515 is day 150 of the second year, half way between the start at 100 and the end at 200.
    // The value there shows that the growing season is repeated each year and not run once over
    // the whole period.
    EXPECT_NEAR(points[515].y, 0.99, 1e-5);
    EXPECT_FLOAT_EQ(EditorState().estimation.kindRealC, 100.0f);
    EXPECT_FLOAT_EQ(EditorState().estimation.kindRealE, 200.0f);
    // The days were set for this test alone, so it also takes them away.
    Model().climate.days.SetCount(0);
}
