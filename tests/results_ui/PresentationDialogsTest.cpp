// The Draw Contours, Element Regions and Draw Vectors dialogs driven on the solved linear field (heads
// from 10 m at x = 0 to 8 m at x = 2, temperatures from 20 to 10 degrees).

#include "results_ui/ContourWindowTestSupport.h"

#include <QTimer>

#include <optional>

#include "framework/ui/ColourPicker.h"

#include "results/ContourCommandIds.h"
#include "results/ResultQuantities.h"
#include "results/ui/ContourTables.h"
#include "results/ui/DrawContoursDialog.h"
#include "results/ui/ResultsViewDialogs.h"

namespace pellora::test {
namespace {

// The combo box carries these codes as the data of its entries, and the contour settings store the
// same numbers, so one constant serves for choosing and for checking.
constexpr std::int32_t kTotalHead = static_cast<std::int32_t>(ResultParameterCode::TotalHead);
constexpr std::int32_t kTemperature = static_cast<std::int32_t>(ResultParameterCode::Temperature);

// Each test opens the solved field afresh, so settings changed through one dialog do not reach the
// next test.
class PresentationDialogsTest : public ContourWindowTest {
protected:
    pellora::Dialog& OpenDrawContours() {
        OpenSolvedProblem(false);
        // Messages from opening the problem are dropped, because several tests count the
        // complaints exactly.
        Sink().Clear();
        EXPECT_TRUE(Run(kDrawContoursCommand));
        pellora::Dialog* dialog = ActiveToolDialog();
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->templateId(), IDD_DRAW_CONTOURS);
        return *dialog;
    }
    static void Choose(pellora::Dialog& dialog, std::int32_t code) {
        // The quantity is found by its code, so neither its wording nor its place in the list
        // matters. A code that is not listed leaves the choice as it was.
        pellora::ComboHandle combo = dialog.combo(IDC_CONTOUR_PARAMETER);
        for (int k = 0; k < combo.count(); ++k)
            if (combo.itemData(k) == code) combo.choose(k);
    }
    static void Type(pellora::Dialog& dialog, int field, const std::string& text) {
        dialog.edit(field).setText(text);
        // The dialog checks a field when it loses the focus. Setting the text alone does not stand
        // for that, so the notification is sent as well.
        dialog.sendCommand(field, 0, {}, pellora::Notify::KillFocus);
    }
};

TEST_F(PresentationDialogsTest, ChoosingAQuantityProposesItsContourValues) {
    pellora::Dialog& dialog = OpenDrawContours();
    // Temperature: 10 to 20 in steps of 1 makes 10 intervals and so 11 contours. Total head: 8 to
    // 10 in steps of 0.2 also makes 10 intervals and 11 contours.
    const struct {
        std::int32_t code;
        const char *start, *increment, *count, *minimum, *maximum;
    } cases[] = {
        // 10 to 20 degrees: 0.5 would take 20 intervals, one more than a proposal takes.
        {kTemperature, "10", "1", "11", "10", "20"},
        {kTotalHead, "8", "0.2", "11", "8", "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Choose(dialog, c.code);
        EXPECT_EQ(dialog.edit(IDC_START_VALUE).text(), c.start);
        EXPECT_EQ(dialog.edit(IDC_INCREMENT).text(), c.increment);
        EXPECT_EQ(dialog.edit(IDC_CONTOUR_COUNT).text(), c.count);
        EXPECT_EQ(dialog.label(IDC_DATA_MINIMUM).text(), c.minimum);
        EXPECT_EQ(dialog.label(IDC_DATA_MAXIMUM).text(), c.maximum);
    }
    // Total head was the last case, so its end value is still shown: 8 + 10 x 0.2 = 10. Changing
    // the order of the cases would change this.
    EXPECT_EQ(dialog.label(IDC_END_VALUE).text(), "10");
    EXPECT_EQ(dialog.label(IDC_DATA_RANGE_GROUP).text(), "Data Range");
    dialog.savePng(std::string(PELLORA_TEST_OUTPUT) + "/draw-contours.png");
}

TEST_F(PresentationDialogsTest, ApplyDrawsAndCancelAfterApplyRestoresAndRecomputes) {
    pellora::Dialog& dialog = OpenDrawContours();
    ResultsModel& m = TheResultsModel();
    // A copy, since Apply overwrites the model's settings; Cancel is compared with it at the end.
    const ContourSettings before = m.contour;
    const std::size_t levelsBefore = m.contourLines.size();
    Choose(dialog, kTemperature);
    // Choosing alone changes nothing drawn.
    EXPECT_EQ(m.contour.parameter, before.parameter);
    EXPECT_EQ(m.contourLines.size(), levelsBefore);
    dialog.edit(IDC_CONTOUR_COUNT).setText("6");
    dialog.edit(IDC_INCREMENT).setText("2");
    // The two fields were set without leaving them, so Apply itself has to read what they hold.
    // From the proposed start of 10 this gives the levels 10, 12, 14, 16, 18 and 20.
    dialog.sendCommand(IDC_APPLY);
    EXPECT_EQ(m.contour.parameter, kTemperature);
    EXPECT_EQ(m.contour.contourCount, 6);
    ASSERT_EQ(m.contourLines.size(), 6u);
    // The 12-degree level lies at x = 1.6.
    ASSERT_GT(m.contourLines[1].Count(), 0u);
    // Temperature falls from 20 at x = 0 to 10 at x = 2, that is 20 - 5x, which is 12 at x = 1.6.
    // Index 1 is the second level, 10 + 2.
    EXPECT_NEAR(m.contourLines[1][0].x1, 1.6, 1e-3);
    EXPECT_EQ(ActiveToolDialog(), &dialog);
    dialog.sendCommand(pellora::IDCANCEL);
    ProcessEvents();
    EXPECT_EQ(ActiveToolDialog(), nullptr);
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_EQ(m.contour.parameter, before.parameter);
    EXPECT_EQ(m.contour.contourCount, before.contourCount);
    // Restoring the settings alone would leave the six applied levels drawn. The old number shows
    // that the lines were computed again.
    EXPECT_EQ(m.contourLines.size(), levelsBefore);
    EXPECT_TRUE(ComplaintsAmong(Shown()).empty()) << ::testing::PrintToString(ComplaintsAmong(Shown()));
}

TEST_F(PresentationDialogsTest, TheShadingColoursComeFromTheColourDialogEveryProgramShares) {
    pellora::Dialog& dialog = OpenDrawContours();
    std::vector<pellora::ColourRef> offered;
    InstallColourChooser([&](pellora::ColourRef initial) -> std::optional<pellora::ColourRef> {
        offered.push_back(initial);
        return offered.size() == 1 ? pellora::ColourRef{0x00123456u} : pellora::ColourRef{0x00654321u};
    });
    const ContourSettings before = TheResultsModel().contour;
    dialog.sendCommand(IDC_START_SET);
    dialog.sendCommand(IDC_END_SET);
    dialog.sendCommand(IDC_APPLY);
    // The chooser refers to the local list, so it is removed as soon as the two calls are done.
    InstallColourChooser({});
    ASSERT_EQ(offered.size(), 2u);
    // Only the lower three bytes are compared, since the settings keep a mark in the top byte that
    // the chooser is not given.
    EXPECT_EQ(offered[0], before.startColour & 0x00FFFFFFu) << "the chooser starts at the colour in use";
    EXPECT_EQ(offered[1], before.endColour & 0x00FFFFFFu);
    // The chosen 0x00123456 is stored with 0x02 in the top byte; the colour bytes themselves are
    // unchanged.
    EXPECT_EQ(TheResultsModel().contour.startColour, 0x02123456u);
    EXPECT_EQ(TheResultsModel().contour.endColour, 0x02654321u);
    dialog.sendCommand(pellora::IDOK);
    ProcessEvents();
}

TEST_F(PresentationDialogsTest, RejectedFieldsGetTheirMessageAndTheirValueBack) {
    pellora::Dialog& dialog = OpenDrawContours();
    const ContourSettings before = TheResultsModel().contour;
    const struct {
        int field;
        const char* typed;
        const char* message;
    } cases[] = {
        {IDC_START_VALUE, "abc", "Data value must be a valid floating point number.  Input will be reset"},
        {IDC_INCREMENT, "0", "Data value must be a valid floating point number > 0.  Input will be reset"},
        {IDC_INCREMENT, "-1", "Data value must be a valid floating point number > 0.  Input will be reset"},
        {IDC_CONTOUR_COUNT, "-1", "Data value must be an integer >= 0.  Input will be reset"},
        {IDC_CONTOUR_COUNT, "2.5", "Data value must be an integer >= 0.  Input will be reset"},
        {IDC_COLOURS_PER_INTERVAL, "0", "Data value must be an integer > 0.  Input will be reset"},
        // Values single precision cannot tell apart.
        {IDC_INCREMENT, "1e-7", "The specified contour Increment value results in invalid contour settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Sink().Clear();
        // Read before typing, as this is the value the dialog has to put back.
        const std::string previous = dialog.edit(c.field).text();
        Type(dialog, c.field, c.typed);
        ASSERT_EQ(ComplaintsAmong(Shown()).size(), 1u);
        // rfind from position 0 tests whether the complaint begins with the text, so further words
        // after it are allowed.
        EXPECT_EQ(ComplaintsAmong(Shown())[0].rfind(c.message, 0), 0u) << ComplaintsAmong(Shown())[0];
        // The last case is a proper number and is refused only because of what it leads to: near 8
        // neighbouring single-precision values lie about 1e-6 apart, so adding 1e-7 gives 8 again.
        // Its field is not compared here.
        if (std::string(c.typed) != "1e-7") {
            EXPECT_EQ(dialog.edit(c.field).text(), previous);
        }
        // The field is put back by hand in each round, so that one rejected value cannot cause a
        // complaint in the next.
        dialog.edit(c.field).setText(previous);
    }
    // Nothing reached the settings.
    EXPECT_EQ(TheResultsModel().contour.increment, before.increment);
    EXPECT_EQ(TheResultsModel().contour.contourCount, before.contourCount);
    // One contour: no increment and no shading.
    Type(dialog, IDC_CONTOUR_COUNT, "1");
    // A single contour has no second level, so there is no step to enter and no interval to shade.
    EXPECT_FALSE(dialog.control(IDC_INCREMENT).isEnabled());
    EXPECT_FALSE(dialog.control(IDC_METHOD).isEnabled());
    EXPECT_TRUE(dialog.control(IDC_START_VALUE).isEnabled());
}

TEST_F(PresentationDialogsTest, TheLongComputationWarningIsAskedOnce) {
    pellora::Dialog& dialog = OpenDrawContours();
    ResultsModel& m = TheResultsModel();
    // Shading is switched on because the number of shades, contours times colours per interval, is
    // what makes the computation long: here 20 x 100 = 2000.
    m.view[kShowContourShading] = 1;
    dialog.edit(IDC_CONTOUR_COUNT).setText("20");
    dialog.edit(IDC_INCREMENT).setText("0.1");
    dialog.edit(IDC_COLOURS_PER_INTERVAL).setText("100");
    // No leaves everything as it was.
    Sink().Answer(pellora::IDNO);
    // The answer is set beforehand because the question comes up, and is answered, inside this
    // call.
    dialog.sendCommand(IDC_APPLY);
    ASSERT_EQ(ComplaintsAmong(Shown()).size(), 1u);
    EXPECT_NE(ComplaintsAmong(Shown())[0].find("excessive number of contour levels"), std::string::npos);
    EXPECT_NE(m.contour.coloursPerInterval, 100);
    // Yes goes on, and the next Apply does not ask again.
    Sink().Answer(pellora::IDYES);
    dialog.sendCommand(IDC_APPLY);
    // The messages are not cleared in between, so the count runs on: one question answered No and
    // one answered Yes.
    EXPECT_EQ(ComplaintsAmong(Shown()).size(), 2u);
    EXPECT_EQ(m.contour.coloursPerInterval, 100);
    dialog.edit(IDC_COLOURS_PER_INTERVAL).setText("99");
    // The value was changed so that Apply has new settings to take over. The count staying at 2
    // shows that the Yes still holds in this dialog.
    dialog.sendCommand(IDC_APPLY);
    EXPECT_EQ(ComplaintsAmong(Shown()).size(), 2u);
    // 99 x 20 = 1980 shades on 4 elements goes ahead in a fresh dialog too.
    dialog.sendCommand(pellora::IDOK);
    ProcessEvents();
    ASSERT_TRUE(Run(kDrawContoursCommand));
    ASSERT_NE(ActiveToolDialog(), nullptr);
    ActiveToolDialog()->sendCommand(IDC_APPLY);
    EXPECT_EQ(ComplaintsAmong(Shown()).size(), 2u) << ::testing::PrintToString(Shown());
    ActiveToolDialog()->sendCommand(pellora::IDCANCEL);
}

TEST_F(PresentationDialogsTest, HidingEveryMaterialLeavesNoMaterialToContour) {
    OpenSolvedProblem(false);
    Sink().Clear();
    // Element Regions is modal, so the command below does not return until it closes. The timer
    // fires inside the dialog's own event loop and works it from there.
    QTimer::singleShot(50, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<pellora::Dialog*>(widget);
                dialog && dialog->isVisible() && dialog->templateId() == IDD_ELEMENT_REGIONS) {
                pellora::ListHandle list = dialog->list(IDC_MATERIALS);
                EXPECT_EQ(list.count(), 1);
                // Materials are listed by number, set right in five places.
                EXPECT_EQ(list.itemText(0), "    1");
                EXPECT_TRUE(list.isSelected(0));
                dialog->savePng(std::string(PELLORA_TEST_OUTPUT) + "/element-regions.png");
                // Row -1 means all rows: nothing stays selected, and OK hides each material that
                // is not selected.
                list.setSelected(-1, false);
                dialog->sendCommand(pellora::IDOK);
            }
    });
    ASSERT_TRUE(Run(kElementRegionsCommand));
    // This also shows that the timer found the dialog, for nothing else here hides the material.
    EXPECT_EQ(TheResultsModel().materials[0].hidden, 1);
    EXPECT_TRUE(TheResultsModel().contourModified);
    ASSERT_TRUE(Run(kDrawContoursCommand));
    ProcessEvents();
    ASSERT_FALSE(ComplaintsAmong(Shown()).empty());
    // The command runs but ends with this message and opens no dialog. The last complaint is
    // taken, as others may come before it.
    EXPECT_EQ(ComplaintsAmong(Shown()).back(), "No materials available to contour.");
    EXPECT_EQ(ActiveToolDialog(), nullptr);
}

TEST_F(PresentationDialogsTest, DrawVectorsSwitchesUnitsAndStoresTheScale) {
    OpenSolvedProblem(false);
    ResultsModel& m = TheResultsModel();
    // Unit 5 is inches and unit 3, expected at the end, is millimetres. A length of 1 therefore
    // has to show as 25.4 after the switch.
    m.vectorScale.unit = 5;
    m.vectorScale.maximumArrowLength = 1.0f;
    m.vectorScale.maximumVelocity = 1e-5f;
    m.vectorScale.maximumVx = 1e-5f;
    m.vectorScale.maximumVy = 0.0f;
    std::string millimetres, inchesAgain, velocity;
    // The locals are captured by reference, which holds because the timer fires while RunModal
    // below is still running. The checks on them wait until the dialog has closed.
    QTimer::singleShot(50, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<pellora::Dialog*>(widget);
                dialog && dialog->isVisible() && dialog->templateId() == IDD_DRAW_VECTORS) {
                velocity = dialog->label(IDC_MAX_VELOCITY).text();
                dialog->savePng(std::string(PELLORA_TEST_OUTPUT) + "/draw-vectors.png");
                dialog->check(IDC_MILLIMETRES).click();
                millimetres = dialog->edit(IDC_MAX_LENGTH).text();
                dialog->check(IDC_INCHES).click();
                inchesAgain = dialog->edit(IDC_MAX_LENGTH).text();
                // The test ends in millimetres, so the stored unit must differ from the one it
                // began with and the 50 typed below is taken as millimetres.
                dialog->check(IDC_MILLIMETRES).click();
                // A length that is no positive number is refused and nothing is stored.
                dialog->edit(IDC_MAX_LENGTH).setText("-3");
                // The refused OK must leave the dialog open, as the next lines go on working in
                // it.
                dialog->sendCommand(pellora::IDOK);
                dialog->edit(IDC_MAX_LENGTH).setText("50");
                dialog->sendCommand(IDC_MAX_LENGTH, 0, {}, pellora::Notify::KillFocus);
                dialog->sendCommand(pellora::IDOK);
            }
    });
    Sink().Clear();
    // The command waits for the arrows of a single transient step; the dialog itself needs none.
    EXPECT_EQ(
        pellora::Dialog::RunModal(IDD_DRAW_VECTORS, TheContourView(), DialogProcTable().at(IDD_DRAW_VECTORS)),
        1);
    EXPECT_EQ(velocity, "1e-05 meters/time");
    EXPECT_EQ(millimetres, "25.4");
    EXPECT_EQ(inchesAgain, "1");
    // Just one complaint, the one for -3: neither switching the units nor the valid 50 may cause
    // another.
    ASSERT_EQ(ComplaintsAmong(Shown()).size(), 1u);
    EXPECT_EQ(ComplaintsAmong(Shown())[0], "Data value must be a valid floating point number > 0.");
    EXPECT_EQ(m.vectorScale.unit, 3);
    // The length is stored in the chosen unit, as the 50 typed, and is not turned back into
    // inches.
    EXPECT_FLOAT_EQ(m.vectorScale.maximumArrowLength, 50.0f);
    EXPECT_GT(m.vectorScale.magnification, 0.0f);
}

}  // namespace
}  // namespace pellora::test
