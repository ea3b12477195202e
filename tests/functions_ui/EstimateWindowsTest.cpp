// The Estimate... button of the thermal conductivity, specific heat and leaf area index editors: each
// opens its estimate dialog, whose OK makes the estimate the editor's points. The values are checked
// against the methods' formulas worked by hand (Johansen 1975, de Vries 1963, the seasonal table).

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "functions/FunctionEditorState.h"
#include "functions_ui/WindowShotsTestSupport.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"
#include "support/FunctionRecords.h"

using namespace pellora::test;
using pellora::Dialog;

namespace {

// Drives the Estimate... button of three function editors and compares the points left in the
// shared editor state with values worked out by hand. InEditor runs a KeyIn command, passes
// through the function list into an editor and hands it to the test's callback, which calls
// Estimate to act on the dialog behind the button. These calls are modal and come back only after
// the dialog has ended, so the act on a dialog must be registered before the command or click that
// opens it. Messages gather in the sink, which SetUp clears and Texts() empties on reading.
class EstimateWindowsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        // Water-content function 1 of a soil with a porosity of 0.4.
        PutTestFunction(FunctionKind::WaterContent, 1, {{-100, 0.1}, {0, 0.4}}).kindRealG = 0.4f;
        sink_->Clear();
    }
    void TearDown() override {
        ReleaseModelTables(Model());
        DefineWindowTest::TearDown();
    }

    // Opens the editor of a new function of the kind from the KeyIn menu command, runs `inEditor`
    // there, and cancels both.
    void InEditor(int command, std::function<void(Dialog&)> inEditor) {
        bool listSeen = false, editorSeen = false;
        WhenDialogShows(
            IDD_KEYIN_FUNCTIONS,
            [&](Dialog& list) {
                // Registered before IDOK is sent, because that command opens the editor and
                // returns only once the editor has closed.
                WhenDialogShows(
                    IDD_FUNCTION_EDITOR,
                    [&](Dialog& editor) {
                        inEditor(editor);
                        // A failed ASSERT inside inEditor returns from that callback only, so this
                        // cancel still runs and the list's IDOK can return.
                        editor.sendCommand(pellora::IDCANCEL);
                    },
                    &editorSeen);
                list.sendCommand(pellora::IDOK);
                list.sendCommand(pellora::IDCANCEL);
            },
            &listSeen);
        DefineOnCmdMsg(command);
        // Without this check a dialog that never opened would skip the callback with all its
        // expectations, and the test would pass.
        EXPECT_TRUE(listSeen && editorSeen);
    }
    // Clicks Estimate... with `inDialog` acting on the estimate dialog `templateId`.
    static bool Estimate(Dialog& editor, int templateId, std::function<void(Dialog&)> inDialog) {
        bool seen = false;
        WhenDialogShows(templateId, std::move(inDialog), &seen);
        editor.button(IDC_ESTIMATE).click();
        // The click has run the whole dialog by now, so the flag is final; it stays false if the
        // button opened no such dialog.
        return seen;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts = sink_->Texts();
        sink_->Clear();
        return texts;
    }
    // There is no bounds check here, so a test has to assert pointCount before it reads a point.
    static const CurvePoint& Point(int i) { return EditorState().points[static_cast<std::size_t>(i)]; }
};

}  // namespace

TEST_F(EstimateWindowsTest, JohansenConductivityFromThePorosityOfTheChosenFunction) {
    // Hand calculation for n = 0.4 and a mineral conductivity of 3 W/m/C: dry density 2700 (1 - n),
    // the saturated and dry conductivities, and the Kersten number 0.85 log10(theta / n) + 1.
    const double n = 0.4, dryDensity = 2700 * (1 - n);
    const double kSat = std::pow(3.0, 1 - n) * std::pow(0.57, n);
    // For n = 0.4 the dry density is 2700 * 0.6 = 1620, which gives (221.94 + 64.7) / (2700 -
    // 1534.14) = 0.24586.
    const double kDry = (0.137 * dryDensity + 64.7) / (2700 - 0.947 * dryDensity);
    // At theta = n the logarithm is 0 and the result is kSat. At theta = 0 it has no finite value,
    // which is why the row at 0 is checked against a line instead.
    auto k = [&](double theta) { return (0.85 * std::log10(theta / n) + 1) * (kSat - kDry) + kDry; };
    // Pinning the two constants to plain numbers catches a slip in the formulas above, which would
    // otherwise shift the expected values unnoticed.
    EXPECT_NEAR(kDry, 0.24586, 1e-5);
    EXPECT_NEAR(kSat, 1.54391, 1e-4);
    InEditor(ID_FUNCTION_THERMAL_CONDUCTIVITY, [&](Dialog& editor) {
        editor.edit(IDC_SECOND_VALUE).setText("3.0");
        EXPECT_TRUE(editor.control(IDC_ESTIMATE).isEnabled());
        EXPECT_TRUE(Estimate(editor, IDD_ESTIMATE_THERMAL_CONDUCTIVITY, [&](Dialog& d) {
            EXPECT_EQ(d.edit(IDC_ESTIMATE_MINERAL_CONDUCTIVITY).text(), "3.0");
            EXPECT_FALSE(d.control(IDC_ESTIMATE_MINIMUM).isEnabled());
            d.button(pellora::IDOK).click();  // no function chosen yet
            EXPECT_EQ(Texts(), std::vector<std::string>{"A vol. water content function must be selected."});
            d.combo(IDC_ESTIMATE_SOURCE).choose(0);
            // Choosing the source function fills the maximum with its porosity, the 0.4 that SetUp
            // stored in kindRealG.
            EXPECT_EQ(d.edit(IDC_ESTIMATE_MAXIMUM).text(), "0.4");
            EXPECT_TRUE(d.savePng(WindowShotPath("estimate-thermal-conductivity")));
            // Each text gets past the check that stopped the one before it: "x" is no number, "1"
            // is too few points for a function, and "2" is enough for a function but not for an
            // estimate.
            const struct {
                const char* points;
                const char* message;
            } refused[] = {{"x", "Data value must be an integer > 0."},
                           {"1", "Functions to view must contain a data point."},
                           {"2", "An estimate needs at least 3 points."}};
            for (const auto& r : refused) {
                d.edit(IDC_ESTIMATE_POINTS).setText(r.points);
                d.button(pellora::IDOK).click();
                EXPECT_EQ(Texts(), std::vector<std::string>{r.message}) << r.points;
                // A refusal leaves the dialog open, so the next text can be tried in the same one.
                EXPECT_FALSE(d.isEnded());
            }
            d.edit(IDC_ESTIMATE_POINTS).setText("5");
            d.button(pellora::IDOK).click();
            EXPECT_TRUE(d.isEnded());
        }));
        ASSERT_EQ(editor.list(IDC_POINT_LIST).count(), 5);
        ASSERT_EQ(EditorState().pointCount, 5);
        // Five points from 0 to 0.4 lie 0.4 / 4 = 0.1 apart, which puts the third at 0.2.
        EXPECT_NEAR(Point(2).x, 0.2, 1e-6);
        EXPECT_NEAR(Point(2).y, 1.21177, 1e-4);
        EXPECT_NEAR(Point(2).y, k(0.2), 1e-5);
        EXPECT_NEAR(Point(4).y, kSat, 1e-5) << "at theta = n";
        EXPECT_NEAR(Point(1).y, k(0.1), 1e-5);
        // Water content 0: the line through the rows at 0.1 and 0.2.
        EXPECT_NEAR(Point(0).y, 2 * k(0.1) - k(0.2), 1e-5);
        EXPECT_NEAR(Point(0).y, 0.54749, 1e-4);
        EXPECT_EQ(EditorState().estimation.kindByteA, 1);
    });
    EXPECT_TRUE(Texts().empty());
}

TEST_F(EstimateWindowsTest, DeVriesSpecificHeatStartsAtDryWaterContent) {
    InEditor(ID_FUNCTION_SPECIFIC_HEAT, [&](Dialog& editor) {
        editor.edit(IDC_SECOND_VALUE).setText("800");
        EXPECT_TRUE(Estimate(editor, IDD_ESTIMATE_SPECIFIC_HEAT, [&](Dialog& d) {
            d.combo(IDC_ESTIMATE_SOURCE).choose(0);
            // The typed maximum replaces the porosity as the end of the range only. The solids are
            // still 2700 * (1 - 0.4) = 1620 kg/m3, and four points now fall on 0, 0.1, 0.2 and
            // 0.3.
            d.edit(IDC_ESTIMATE_MAXIMUM).setText("0.3");
            d.edit(IDC_ESTIMATE_POINTS).setText("4");
            EXPECT_TRUE(d.savePng(WindowShotPath("estimate-specific-heat")));
            d.button(pellora::IDOK).click();
        }));
        ASSERT_EQ(EditorState().pointCount, 4);
        // Solids 1620 kg/m3 x 800 J/kg/C, plus 4.184e6 J/m3/C per unit of water content.
        for (int i = 0; i < 4; ++i) {
            const double theta = 0.1 * i;
            EXPECT_NEAR(Point(i).x, theta, 1e-6);
            EXPECT_NEAR(Point(i).y, 1620 * 800 + 4.184e6 * theta, 2.0) << i;
        }
        EXPECT_NEAR(Point(0).y, 1296000, 1.0);
        EXPECT_NEAR(Point(3).y, 2551200, 2.0);
    });
    EXPECT_TRUE(Texts().empty());
}

TEST_F(EstimateWindowsTest, LeafAreaIndexFollowsTheSeasonOverTheClimateDays) {
    InEditor(ID_FUNCTION_LEAF_AREA, [&](Dialog& editor) {
        // Clicked directly, not through Estimate(), because without climate days a message comes
        // up in place of the dialog.
        editor.button(IDC_ESTIMATE).click();
        EXPECT_EQ(Texts(), std::vector<std::string>{"Climate data must be specified to continue."});
    });
    // The day count supplies the last day, 365, that the dialog offers below.
    Model().climate.days.SetCount(365);
    InEditor(ID_FUNCTION_LEAF_AREA, [&](Dialog& editor) {
        EXPECT_TRUE(Estimate(editor, IDD_ESTIMATE_LEAF_AREA_INDEX, [&](Dialog& d) {
            EXPECT_EQ(d.edit(IDC_ESTIMATE_FIRST_DAY).text(), "1");
            EXPECT_EQ(d.edit(IDC_ESTIMATE_LAST_DAY).text(), "365");
            EXPECT_TRUE(d.check(IDC_GRASS_POOR).isChecked());
            EXPECT_TRUE(d.savePng(WindowShotPath("estimate-leaf-area-index")));
            d.edit(IDC_ESTIMATE_FIRST_DAY).setText("200");
            d.edit(IDC_ESTIMATE_LAST_DAY).setText("100");
            // With 366 points over the 365 days point i falls on day i, so the checks can use the
            // day as the index.
            d.edit(IDC_ESTIMATE_POINTS).setText("366");
            d.button(pellora::IDOK).click();
            EXPECT_EQ(Texts(), std::vector<std::string>{"Last day must be greater than first day"});
            d.edit(IDC_ESTIMATE_FIRST_DAY).setText("100");
            d.edit(IDC_ESTIMATE_LAST_DAY).setText("200");
            d.button(pellora::IDOK).click();
        }));
        ASSERT_EQ(EditorState().pointCount, 366);
        // The Poor season's table at fractions 0.25, 0.5 and 0.99 of the season, by hand.
        const struct {
            int day;
            double lai;
        } cases[] = {{100, 0},    {125, 0.6072 + 0.5 * (0.95 - 0.6072)},
                     {150, 0.99}, {199, 0.6468 + 0.9 * (0.3168 - 0.6468)},
                     {200, 0},    {365, 0}};
        for (const auto& c : cases) {
            EXPECT_NEAR(Point(c.day).x, c.day, 1e-3);
            EXPECT_NEAR(Point(c.day).y, c.lai, 1e-4) << c.day;
        }
        // The table's interpolation written out: 0.6072 + 0.5 * 0.3428 = 0.7786 on day 125, and
        // 0.6468 - 0.9 * 0.33 = 0.3498 on day 199.
        EXPECT_NEAR(Point(125).y, 0.7786, 1e-4);
        EXPECT_NEAR(Point(199).y, 0.3498, 1e-4);
        // The quality chosen is offered again next time.
        EXPECT_TRUE(Estimate(editor, IDD_ESTIMATE_LEAF_AREA_INDEX, [&](Dialog& d) {
            d.check(IDC_GRASS_GOOD).click();
            d.button(pellora::IDOK).click();
        }));
        // Day 150 is still mid-season, (150 - 100) / (200 - 100) = 0.5, as the dialog kept the
        // days typed before; only the quality lifts the value from 0.99 to 2.01.
        EXPECT_NEAR(Point(150).y, 2.01, 1e-4);
        EXPECT_TRUE(Estimate(editor, IDD_ESTIMATE_LEAF_AREA_INDEX, [&](Dialog& d) {
            EXPECT_TRUE(d.check(IDC_GRASS_GOOD).isChecked());
            EXPECT_EQ(d.edit(IDC_ESTIMATE_FIRST_DAY).text(), "100");
            d.button(pellora::IDCANCEL).click();
        }));
    });
    EXPECT_TRUE(Texts().empty());
}
