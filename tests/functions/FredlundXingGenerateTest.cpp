// "Generate" of the water-content editor: the working points are fitted and the result attached.

#include <cmath>

#include "curves/FredlundXing.h"
#include "functions/FredlundXingGenerate.h"
#include "functions/FunctionTestSupport.h"

using namespace pellora::test;

// Samples a Fredlund-Xing curve of known parameters into the rows, builds the working points from
// them, and lets the fit start from other typed parameters. The first two cases must find the
// known parameters again without a message. The third lists contents that rise with suction, so
// the fit reports failure and the attached curve keeps the typed start values.
TEST_F(FunctionEditorTest, GenerateAttachesTheCurveFittedToTheWorkingPoints) {
    struct Case {
        const char* what;
        bool logSuction;
        bool converges;
    };
    const Case cases[] = {
        {"pressures", false, true}, {"log suction", true, true}, {"rising contents", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(FunctionKind::WaterContent, 1);
        // Points of theta_s = 0.4, a = 20, n = 1.5, m = 1 at suctions 1 to 10 000 (positive pressures
        // have no suction and are left out), or water contents that rise with suction.
        Form().Rows().clear();
        int number = 1;
        // k counts hundredths of a decade, so psi runs from 10^-0.4, about 0.4, to 10^4. That
        // makes 441 values, 40 of them with k below 0, which leaves 401 under log suction.
        for (int k = -40; k <= 400; ++k) {
            double psi = std::pow(10.0, k / 100.0);
            double theta = c.converges ? 0.4 * FredlundXingRelativeContent(psi, 20.0, 1.5, 1.0, 1e6, 3000.0)
                                       : 0.1 + 0.3 * k / 400.0;
            if (k < 0) psi = -psi;  // pressures above zero
            if (c.logSuction && k < 0) continue;
            Form().Rows().push_back(FormatFunctionRow(number++, -psi, theta));
        }
        Form().Control(kUseLogSuctionId).checked = c.logSuction;
        ASSERT_EQ(BuildCurveFromList(Form()), c.logSuction ? 401 : 441);
        EditorState().Saturated() = 0.4f;
        Form().Control(kParameterAId).text = "10";
        Form().Control(kParameterNId).text = "2";
        Form().Control(kParameterMId).text = "2";
        EXPECT_EQ(GenerateFredlundXingFit(Form()), c.converges ? 1 : 0);
        const auto* fitted = dynamic_cast<const CFuncFredXing*>(EditorState().closedForm.get());
        ASSERT_NE(fitted, nullptr);
        if (c.converges) {
            EXPECT_TRUE(TakeShown().empty());
            EXPECT_NEAR(fitted->A().value, 20.0, 0.2);
            EXPECT_NEAR(fitted->N().value, 1.5, 0.015);
            EXPECT_NEAR(fitted->M().value, 1.0, 0.01);
            EXPECT_EQ(Form().Control(kParameterAId).text, FormatRealValue(fitted->A(), 5));
        } else {
            EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(kFitDidNotConvergeMessage)});
            EXPECT_EQ(fitted->A().value, 10.0);
            // "2" was typed and "2." is expected, so the parameter boxes are written anew even
            // when the fit fails.
            EXPECT_EQ(Form().Control(kParameterNId).text, "2.");
        }
    }
}
