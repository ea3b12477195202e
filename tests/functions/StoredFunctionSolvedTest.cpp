// A function stored by the editor, written to the data file and read back by the solver is the curve the
// editor showed: the solver's curve code gives it the editor's values.

#include <cmath>
#include <limits>
#include <vector>

#include "curves/CurveSliders.h"
#include "curves/EditorCurves.h"
#include "curves/SolverCurves.h"
#include "framework/TempFolder.h"
#include "functions/FunctionStorage.h"
#include "functions/FunctionTestSupport.h"
#include "model/DataFileOutput.h"
#include "solver/MaterialFunctions.h"
#include "solver/SolverDataFile.h"
#include "solver/SolverModelStore.h"
#include "solver/SolverWaterContent.h"

using namespace pellora::test;

namespace {

// Keys a function in through the editor: rows, sliders and the values of 434 and 442, then OK.
struct KeyedFunction {
    FunctionKind kind;
    std::initializer_list<XY> rows;
    int segmentPosition;
    const char* saturated;
    const char* second;
};

}  // namespace

class StoredFunctionSolvedTest : public FunctionEditorTest {
protected:
    void TearDown() override {
        FreeSolverModelStore();
        SolverStore().currentDataFile.clear();
        FunctionEditorTest::TearDown();
    }

    // Keys the function in and returns the values its curve showed at `pressures` before OK.
    std::vector<double> KeyIn(const KeyedFunction& f, const std::vector<double>& pressures) {
        std::vector<double> shown;
        Open(f.kind, 1);
        SetRows(f.rows);
        Form().Control(kSegmentTrackbarId).position = f.segmentPosition;
        EditorState().segmentExponent =
            static_cast<float>(CurveExponentFromSliderPosition(f.segmentPosition));
        EXPECT_EQ(BuildCurveFromList(Form()), static_cast<int>(f.rows.size()));
        for (double p : pressures) shown.push_back(EditorValue(f.kind, p));
        Form().Control(kSaturatedValueId).text = f.saturated;
        Form().Control(kSecondValueId).text = f.second;
        CheckFunctionBeforeSave(Form(), Model().Functions(f.kind));
        EXPECT_EQ(Form().endResult, 1);
        return shown;
    }

    // The editor's value of the working function at pressure x, as its graph shows it.
    double EditorValue(FunctionKind kind, double x) {
        const FunctionEditorState& state = EditorState();
        EXPECT_EQ(state.kind, kind);
        double value = EvaluateCurve(state.Curve(), state.pointCount, x, 0.0, 0.0);
        return kind == FunctionKind::Conductivity ? std::pow(10.0, value) : value;
    }
};

TEST_F(StoredFunctionSolvedTest, SolverEvaluatesTheStoredFunctionsAsTheEditorShowedThem) {
    const KeyedFunction conductivity{FunctionKind::Conductivity,
                                     {{-1000.0, 2e-10}, {-100.0, 5e-8}, {-10.0, 3e-6}, {0.0, 1e-5}},
                                     30,
                                     "1e-5",
                                     "0"};
    const KeyedFunction water{FunctionKind::WaterContent,
                              {{-1000.0, 0.08}, {-100.0, 0.21}, {-20.0, 0.33}, {-2.0, 0.39}, {0.0, 0.4}},
                              70,
                              "0.4",
                              "0"};
    const std::vector<double> pressures = {-1000.0, -700.0, -250.0, -100.0, -42.0, -10.0, -3.5, -1.0, 0.0};
    const std::vector<double> editor[2] = {KeyIn(conductivity, pressures), KeyIn(water, pressures)};
    // Constant thermal functions, which a material needs too.
    PutFunction(FunctionKind::ThermalConductivity, 1, {}, 150.0f);
    PutFunction(FunctionKind::SpecificHeat, 1, {}, 2000.0f);
    // One element of material 1 with both functions.
    for (XY corner : {XY{0, 0}, XY{1, 0}, XY{1, 1}, XY{0, 1}})
        AddNode(static_cast<float>(corner.x), static_cast<float>(corner.y));
    AddElement({1, 2, 3, 4});
    MaterialTable& materials = Model().materials;
    materials.SetCount(1);
    materials[0] = MaterialRecord{};
    materials[0].number = 1;
    materials[0].conductivityFunction = 1;
    materials[0].waterContentFunction = 1;
    materials[0].thermalConductivityFunction = 1;
    materials[0].specificHeatFunction = 1;
    materials[0].kRatio = 1.0f;
    TempFolder folder;
    const std::string path = folder.File("stored.qnd");
    ASSERT_EQ(SaveModelDataFile(path), 1);
    ASSERT_TRUE(TakeShown().empty());

    InstallSolveStrings();
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::State);
    ResetSolverModelStore(StoreReset::EmptyTables);
    SolverStore().currentDataFile = path;
    ASSERT_EQ(ReadSolverModelDataFile(), 1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1) << testing::PrintToString(TakeShown());
    EXPECT_TRUE(TakeShown().empty());
    const SolverFunction& k = SolverStore().kFunctions[0];
    for (std::size_t i = 0; i < pressures.size(); ++i) {
        SCOPED_TRACE(pressures[i]);
        double logK = EvaluateFunctionCurve(k.points, k.pointCount, pressures[i], CurveEvaluationKind::Spline,
                                            0.0, 0.0);
        EXPECT_NEAR(std::pow(10.0, logK), editor[0][i], 1e-5 * editor[0][i]);
        double theta = 0.0;
        ASSERT_EQ(EvaluateWaterContent(1, pressures[i], pressures[i], WaterContentChoice::First, theta), 1);
        EXPECT_NEAR(theta, editor[1][i], 1e-5 * editor[1][i]);
    }
}
