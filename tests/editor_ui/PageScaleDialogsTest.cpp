// The Page and Scale dialogs of the definition program, driven by their ids: what they show of the
// page and the scales, how typed values change each other, and what OK and Cancel keep.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/PageSettings.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefineTables.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;
using pellora::Notify;

namespace {

// Each test starts from the same page and scale, which SetUp writes into the global page settings
// and model once the window is open. It creates one modeless dialog, sends it the notifications
// that a user's typing and clicking would cause, and reads the fields back as text. Until OK is
// accepted the dialog works on values of its own, so the tests look at the fields first and at the
// global settings, the modified flag and the undo count after it. The expected numbers follow from
// that starting page, so a change in SetUp alters nearly every one of them.
class PageScaleDialogsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        // A 297 x 210 mm page with the origin at (20, 30) mm, metres at 1:100 both ways, locked.
        PageSettings& s = ThePageSettings();
        // The order is unit, width, height, origin x, origin y. At 1:100 the left edge lies 20 mm
        // before the origin, which is -2 m, and the right edge at 277 mm, which is 27.7 m.
        s.page = PageSetup{EngineeringUnit::Millimetres, 297.0, 210.0, 20.0, 30.0};
        s.scale = EngineeringScale{EngineeringUnit::Metres, 100.0f, 100.0f, 1, kUnitsJoulesMetresSeconds};
        Model().analysis.waterUnitWeight = 9.807f;
        Model().analysis.latentHeat = 3.34e8f;
        Model().analysis.phaseChangeTemperature = 0.0f;
        // Cleared last, so that a 1 found later comes from the dialog's OK and not from this
        // preparation.
        Model().modified = 0;
    }
    // Modeless, so show() returns and the test can go on to drive the dialog. The caller owns it
    // and can still ask isEnded() and endCode() after OK or Cancel. The result is null when
    // creation fails, which each test asserts first.
    std::unique_ptr<pellora::Dialog> Make(int templateId) {
        std::unique_ptr<pellora::Dialog> d(pellora::Dialog::Create(
            templateId, TheDefineFrame(), *DefineDialogProcedure(templateId), pellora::DialogMode::Modeless));
        if (d) d->show();
        return d;
    }
    // Setting the text is not enough: the dialog takes the value and updates the dependent fields
    // when told that the field lost the focus. Tests that call setText alone leave that work to
    // OK.
    static void Type(pellora::Dialog& d, int id, const std::string& text) {
        d.edit(id).setText(text);
        d.notify(id, Notify::KillFocus);
    }
    // Can only switch a button on. A check box to be cleared, such as the lock, needs
    // setChecked(false) and its own notification.
    static void Click(pellora::Dialog& d, int id) {
        d.check(id).setChecked(true);
        d.notify(id, Notify::Clicked);
    }
    static std::string Text(pellora::Dialog& d, int id) { return d.control(id).text(); }
    static void SaveShot(pellora::Dialog& d, const std::string& name) {
        d.savePng(std::string(PELLORA_TEST_OUTPUT) + "/" + name + ".png");  // for people to look at
    }
};

TEST_F(PageScaleDialogsTest, PageKeepsBothUnitsAndTakesOnlyARealChange) {
    std::unique_ptr<pellora::Dialog> d = Make(IDD_PAGE);
    ASSERT_TRUE(d);
    SaveShot(*d, "page-dialog");
    // No printer in the profile: the printer page is the default one, and no printer is named.
    EXPECT_EQ(Text(*d, IDC_PAGE_PRINTER), "");
    EXPECT_EQ(Text(*d, IDC_PAGE_PRINTER_WIDTH), "297");
    EXPECT_EQ(Text(*d, IDC_PAGE_PRINTER_HEIGHT), "210");
    EXPECT_TRUE(d->check(IDC_PAGE_MILLIMETRES).isChecked());
    Type(*d, IDC_PAGE_WIDTH, "100");
    Click(*d, IDC_PAGE_INCHES);
    EXPECT_FALSE(d->check(IDC_PAGE_MILLIMETRES).isChecked());
    // 100 / 25.4 is 3.93701, shown with five digits. The printer's 297 mm becomes 11.693 in the
    // same way.
    EXPECT_EQ(Text(*d, IDC_PAGE_WIDTH), "3.937");
    EXPECT_EQ(Text(*d, IDC_PAGE_PRINTER_WIDTH), "11.693");
    Type(*d, IDC_PAGE_WIDTH, "3.9375");  // within a thousandth: the millimetres stay 100
    Click(*d, IDC_PAGE_MILLIMETRES);
    EXPECT_EQ(Text(*d, IDC_PAGE_WIDTH), "100");
    Click(*d, IDC_PAGE_INCHES);
    // This is 0.003 away from 3.937, more than a thousandth, so it counts as a new width and the
    // millimetres are worked out again.
    Type(*d, IDC_PAGE_WIDTH, "3.94");
    Click(*d, IDC_PAGE_MILLIMETRES);
    EXPECT_EQ(Text(*d, IDC_PAGE_WIDTH), "100.08");  // 100.076 with five digits
    Click(*d, IDC_PAGE_INCHES);

    // A negative height keeps the dialog open and the page as it was.
    d->edit(IDC_PAGE_HEIGHT).setText("-1");
    d->notify(pellora::IDOK, Notify::Clicked);
    EXPECT_FALSE(d->isEnded());
    ASSERT_EQ(sink_->Texts().size(), 1u);
    EXPECT_EQ(sink_->Texts()[0], "Data value must be a valid floating point number >= 0.");
    // The dialog already holds 3.94 inches, yet the stored width is still 297: a refused OK passes
    // on none of the fields, not even the good ones.
    EXPECT_EQ(ThePageSettings().page.width, 297.0);

    // Counted after the refused OK, so the one step expected below belongs to the accepted one.
    const int undo = TheUndoRedo().GetUndoCount();
    d->edit(IDC_PAGE_HEIGHT).setText("8");
    d->notify(pellora::IDOK, Notify::Clicked);
    ASSERT_TRUE(d->isEnded());
    const PageSetup& page = ThePageSettings().page;
    EXPECT_EQ(page.unit, EngineeringUnit::Inches);
    // Exactly the typed number: going to millimetres and back has not turned it into a converted
    // value.
    EXPECT_DOUBLE_EQ(page.width, 3.94);
    EXPECT_DOUBLE_EQ(page.height, 8.0);
    // The origin stays where it was on the paper, in the new unit.
    EXPECT_NEAR(page.originX, 0.787, 1e-12);
    // 30 mm is 1.18110 inches and 20 mm is 0.78740. The tight tolerance shows that the converted
    // origin is rounded to thousandths.
    EXPECT_NEAR(page.originY, 1.181, 1e-12);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undo + 1);
    // 3.94 inches are 0.100076 m of paper, which at 1:100 span 10.0076 m in the model.
    EXPECT_NEAR(ThePageSettings().mapping.xMaximum - ThePageSettings().mapping.xMinimum, 3.94 * 0.0254 * 100,
                1e-3)
        << "the page mapping follows";
}

TEST_F(PageScaleDialogsTest, PageCancelChangesNothing) {
    std::unique_ptr<pellora::Dialog> d = Make(IDD_PAGE);
    ASSERT_TRUE(d);
    Click(*d, IDC_PAGE_INCHES);
    Type(*d, IDC_PAGE_WIDTH, "5");
    d->notify(pellora::IDCANCEL, Notify::Clicked);
    ASSERT_TRUE(d->isEnded());
    // Ending with code 0 tells the caller that nothing was accepted.
    EXPECT_EQ(d->endCode(), 0);
    EXPECT_EQ(ThePageSettings().page.unit, EngineeringUnit::Millimetres);
    EXPECT_EQ(ThePageSettings().page.width, 297.0);
    EXPECT_EQ(Model().modified, 0);
}

TEST_F(PageScaleDialogsTest, ScaleShowsTheExtentsAndLockedScalesMoveTheModel) {
    std::unique_ptr<pellora::Dialog> d = Make(IDD_SCALE);
    ASSERT_TRUE(d);
    SaveShot(*d, "scale-dialog");
    EXPECT_TRUE(d->check(IDC_SCALE_UNITS_JOULES).isChecked());
    EXPECT_TRUE(d->check(IDC_SCALE_LOCK).isChecked());
    EXPECT_EQ(Text(*d, IDC_SCALE_HORIZONTAL), "100");
    EXPECT_EQ(Text(*d, IDC_SCALE_MINIMUM_X), "-2");
    EXPECT_EQ(Text(*d, IDC_SCALE_MAXIMUM_X), "27.7");
    EXPECT_EQ(Text(*d, IDC_SCALE_MINIMUM_Y), "-3");
    // The page top is 210 - 30 = 180 mm above the origin, so 18 m at 1:100.
    EXPECT_EQ(Text(*d, IDC_SCALE_MAXIMUM_Y), "18");
    EXPECT_EQ(Text(*d, IDC_SCALE_WATER_WEIGHT), "9.807");
    EXPECT_EQ(Text(*d, IDC_SCALE_LATENT_HEAT), "3.34e+08");

    Type(*d, IDC_SCALE_MINIMUM_X, "0");
    // With the scales locked the extent keeps its width of 297 mm x 100 = 29.7 m, so moving the
    // minimum from -2 to 0 takes the maximum along from 27.7.
    EXPECT_EQ(Text(*d, IDC_SCALE_MAXIMUM_X), "29.7");
    EXPECT_EQ(Text(*d, IDC_SCALE_HORIZONTAL), "100");
    // A scale typed and confirmed with OK at once still moves the maxima first.
    d->edit(IDC_SCALE_VERTICAL).setText("200");
    d->notify(pellora::IDOK, Notify::Clicked);
    ASSERT_TRUE(d->isEnded());
    const PageSettings& s = ThePageSettings();
    EXPECT_NEAR(s.page.originX, 0.0, 1e-9);
    EXPECT_NEAR(s.page.originY, 15.0, 1e-9);  // -3 m at 1:200 is 15 mm
    // The lock does not tie the two directions to each other: the horizontal scale stays at 100
    // while the vertical one becomes 200.
    EXPECT_EQ(s.scale.horizontalScale, 100.0f);
    EXPECT_EQ(s.scale.verticalScale, 200.0f);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_NEAR(s.mapping.xMinimum, 0.0f, 1e-4);
    EXPECT_NEAR(s.mapping.yMinimum, -3.0f, 1e-4);
}

TEST_F(PageScaleDialogsTest, UnlockedExtentsSetTheScales) {
    std::unique_ptr<pellora::Dialog> d = Make(IDD_SCALE);
    ASSERT_TRUE(d);
    // Done by hand because Click would set the box again.
    d->check(IDC_SCALE_LOCK).setChecked(false);
    d->notify(IDC_SCALE_LOCK, Notify::Clicked);
    Type(*d, IDC_SCALE_MAXIMUM_X, "0");  // typed in reverse order
    Type(*d, IDC_SCALE_MINIMUM_X, "59.4");
    // The two values are taken as a range whichever comes first: 59.4 m over 0.297 m of paper
    // gives 1:200.
    EXPECT_EQ(Text(*d, IDC_SCALE_HORIZONTAL), "200");
    EXPECT_EQ(Text(*d, IDC_SCALE_VERTICAL), "100");
    d->notify(pellora::IDOK, Notify::Clicked);
    ASSERT_TRUE(d->isEnded());
    EXPECT_EQ(ThePageSettings().scale.horizontalScale, 200.0f);
    EXPECT_EQ(ThePageSettings().scale.lockScales, 0);
    // The smaller value, 0, has become the left edge, although it was typed into the maximum
    // field.
    EXPECT_NEAR(ThePageSettings().page.originX, 0.0, 1e-9);
}

TEST_F(PageScaleDialogsTest, AUnitSystemBringsItsConstantsAndBadValuesKeepTheDialogOpen) {
    std::unique_ptr<pellora::Dialog> d = Make(IDD_SCALE);
    ASSERT_TRUE(d);
    Click(*d, IDC_SCALE_UNITS_BTU);
    EXPECT_FALSE(d->check(IDC_SCALE_UNITS_JOULES).isChecked());
    EXPECT_EQ(Text(*d, IDC_SCALE_WATER_WEIGHT), "62.4");
    EXPECT_EQ(Text(*d, IDC_SCALE_LATENT_HEAT), "8975");
    EXPECT_EQ(Text(*d, IDC_SCALE_PHASE_CHANGE), "32");
    EXPECT_EQ(Text(*d, IDC_SCALE_MINIMUM_X), "-6.5617");  // 2 m in feet

    // Both scales must be above zero, while the latent heat may be zero but not negative. Text
    // that is not a number gets the same message as a number out of range.
    const struct {
        int field;
        const char* typed;
        const char* message;
    } refused[] = {
        {IDC_SCALE_HORIZONTAL, "0", "Data value must be a valid floating point number > 0."},
        {IDC_SCALE_VERTICAL, "x", "Data value must be a valid floating point number > 0."},
        {IDC_SCALE_LATENT_HEAT, "-5", "Data value must be a valid floating point number >= 0."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        // Kept so that the field can be mended at the end of the pass. Otherwise the next pass
        // would have two bad fields, and the final OK would be refused.
        const std::string before = Text(*d, c.field);
        sink_->Clear();
        d->edit(c.field).setText(c.typed);
        d->notify(pellora::IDOK, Notify::Clicked);
        EXPECT_FALSE(d->isEnded());
        ASSERT_EQ(sink_->Texts().size(), 1u);
        EXPECT_EQ(sink_->Texts()[0], c.message);
        // The dialog has shown feet since the click on the Btu system, but the stored unit stays
        // metres while OK is refused.
        EXPECT_EQ(ThePageSettings().scale.unit, EngineeringUnit::Metres);
        d->edit(c.field).setText(before);
    }
    d->notify(pellora::IDOK, Notify::Clicked);
    ASSERT_TRUE(d->isEnded());
    EXPECT_EQ(ThePageSettings().scale.unitSystem, kUnitsBtuFeetHours);
    // No length unit was chosen here: feet came with the unit system.
    EXPECT_EQ(ThePageSettings().scale.unit, EngineeringUnit::Feet);
    EXPECT_EQ(Model().analysis.waterUnitWeight, 62.4f);
    EXPECT_EQ(Model().analysis.phaseChangeTemperature, 32.0f);
}

}  // namespace
