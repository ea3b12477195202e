// The definition program's Sketch Text, Modify Text, Sketch Lines and Preferences driven through its
// menu commands and clicks in the view: the texts a click places (vertical, at a chosen point size, none
// for an empty text), the modal Modify Text, the project label's page, the line style, and the
// Preferences checks and what its OK changes. Pictures of each dialog go to PELLORA_SHOT_FOLDER when it
// is set.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "drawing/ui/SketchTextControls.h"
#include "editor/SketchTextTool.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineView.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

using pellora::Dialog;
using pellora::LogFont;

// Each test chooses a command through its menu action and works the dialog it opens, then compares
// the global sketch objects, page settings and undo count. A tool's modeless dialog is reached
// through Tool(). A modal one blocks its caller, so its handler is registered with WhenDialogShows
// before the command or click that opens it.
class SketchToolsDialogTest : public DefineViewWindowTest {
protected:
    void SetUp() override {
        DefineViewWindowTest::SetUp();
        // Renders the viewport at once, without waiting for a paint event, so the mapping below is
        // read after a first drawing.
        view_->viewport()->grab();
        const PageMapping& m = ThePageSettings().mapping;
        // Clicks are given relative to the middle of the page's model range, not as fixed
        // coordinates; a range of 0 to 10 would give 5.
        cx_ = (m.xMinimum + m.xMaximum) / 2;
        cy_ = (m.yMinimum + m.yMaximum) / 2;
        // With snapping off, a click keeps the model point it was given instead of moving to a
        // grid point.
        ThePageSettings().grid.snap = 0;
    }
    // The empty chooser drops the lambda a test installed, and the tool is cancelled while the
    // window still exists, before the base class takes it down.
    void TearDown() override {
        InstallTextFontChooser({});
        CancelViewTool();
        DefineViewWindowTest::TearDown();
    }
    // This is the live list, so a test asserts its size before indexing into it.
    static std::vector<SketchText>& Texts() { return TheSketchObjects().texts; }
    // Null while no tool dialog is open. A pointer kept from an earlier call must not be used once
    // the dialog has closed.
    static Dialog* Tool() { return TheDefineApplication().toolDialog; }
    static int Undos() { return TheUndoRedo().GetUndoCount(); }
    // Chooses the menu command as the user does.
    static void Choose(int command) {
        // Brings the actions up to date first, because the enabled state is asserted below. A
        // failed ASSERT leaves this helper but not the test that called it.
        TheDefineFrame()->RefreshCommands();
        QAction* action = Action(command);
        ASSERT_NE(action, nullptr) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
        ProcessEvents();
    }
    // A click of the left button at the model point, offset by (dx, dy) view units.
    void Click(float x, float y, int dx = 0, int dy = 0) {
        // The model point becomes a page point, the offset is added there in page units, and the
        // sum is turned into viewport pixels.
        const PagePoint p = WorldToPage(x, y, 1);
        const QPoint at = view_->ViewToClient(PagePoint{p.x + dx, p.y + dy});
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt reports the buttons held after the event: the left one on the press, none on the
            // release.
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, QPointF(at), QPointF(view_->viewport()->mapToGlobal(at)), Qt::LeftButton,
                              held, {});
            // sendEvent delivers synchronously, so a modal dialog opened by the click has run and
            // closed by the time Click returns.
            QApplication::sendEvent(view_->viewport(), &event);
        }
        ProcessEvents();
    }
    static void Shot(QWidget& widget, const std::string& name) {
        if (const char* folder = std::getenv("PELLORA_SHOT_FOLDER"))
            widget.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }
    // Looks among all nested child dialogs by template id, and gives null when the text dialog has
    // no such page.
    static Dialog* PageOf(Dialog& text) {
        for (Dialog* child : text.findChildren<Dialog*>())
            if (child->templateId() == IDD_PROJECT_LABEL_PAGE) return child;
        return nullptr;
    }

    float cx_ = 0, cy_ = 0;
};

TEST_F(SketchToolsDialogTest, SketchTextPlacesTheDialogsTextAtEachClickAndDoneEndsTheTool) {
    TheSketchTextTemplate().text = "Tab\there";
    // Turned off beforehand so that the check after the command proves the tool itself turns it
    // on.
    ThePageSettings().view[ViewOption::SketchObjects] = 0;
    Choose(ID_SKETCH_TEXT);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::SketchText);
    EXPECT_EQ(ThePageSettings().view[ViewOption::SketchObjects], 1) << "the tool shows sketch objects";
    Dialog* d = Tool();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->templateId(), IDD_MODIFY_TEXT);
    EXPECT_EQ(d->windowTitle().toStdString(), "Sketch Text");
    // Modify Text uses the same template and does show OK; here the clicks place the text, so just
    // the renamed Cancel button remains.
    EXPECT_FALSE(d->control(pellora::IDOK).isVisible());
    EXPECT_EQ(d->control(pellora::IDCANCEL).text(), "Done");
    auto* tabs = qobject_cast<QTabWidget*>(d->item(IDC_TEXT_TABS));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "Text");
    EXPECT_EQ(tabs->tabText(1).toStdString(), "Project ID");
    EXPECT_EQ(d->edit(IDC_TEXT_EDIT).text(), "Tab here") << "TABs become blanks";
    EXPECT_EQ(d->label(IDC_TEXT_FONT_SIZE).text(), "12 points");
    Shot(*d, "sketch-text");

    // Vertical: -900 as escapement and orientation; the lines are kept with CR LF.
    d->edit(IDC_TEXT_EDIT).setText("Clay\nliner");
    d->check(IDC_TEXT_VERTICAL).click();
    // Counted after the edits in the dialog, so the difference below belongs to the click alone.
    const int undos = Undos();
    Click(cx_, cy_);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, "Clay\r\nliner");
    EXPECT_EQ(Texts()[0].font.escapement, -900);
    EXPECT_EQ(Texts()[0].font.orientation, -900);
    // Sizes are stored as negative points: the 12 points shown in the dialog become -12.
    EXPECT_FLOAT_EQ(Texts()[0].size, -12.0f);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_EQ(Undos(), undos + 1);

    // A 10.5-point font is shown so and stored as -10.5.
    InstallTextFontChooser([](LogFont& font, int& tenths) {
        // Stands in for the font dialog. The size is handed back in tenths of a point, so 105 is
        // 10.5 points, and weight 700 adds "Bold" to the name shown.
        SetFaceName(font, "Courier New");
        font.weight = 700;
        tenths = 105;
        return true;
    });
    d->button(IDC_TEXT_FONT).click();
    EXPECT_EQ(d->label(IDC_TEXT_FONT_SIZE).text(), "10.5 points");
    EXPECT_EQ(d->label(IDC_TEXT_FONT_NAME).text(), "Courier New Bold");
    // Undoes the vertical choice made for the first text, so the next one must be stored with
    // orientation 0.
    d->check(IDC_TEXT_HORIZONTAL).click();
    Click(cx_ + 2, cy_ + 2);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_FLOAT_EQ(Texts()[1].size, -10.5f);
    EXPECT_EQ(Texts()[1].font.orientation, 0);
    EXPECT_STREQ(Texts()[1].font.faceName, "Courier New");

    // An empty text places nothing.
    d->edit(IDC_TEXT_EDIT).setText("");
    Click(cx_ - 2, cy_ - 2);
    EXPECT_EQ(Texts().size(), 2u);

    d->button(pellora::IDCANCEL).click();
    ProcessEvents();
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::Idle);
    EXPECT_EQ(Tool(), nullptr);
    // The emptied edit box reaches the template even though its click placed nothing.
    EXPECT_EQ(TheSketchTextTemplate().text, "") << "the template keeps the last text";
}

TEST_F(SketchToolsDialogTest, TheProjectIdTabPlacesALabelAndItsPageCopiesWhatTheLabelWillShow) {
    // The title is a fixed array, and snprintf bounded by its size cuts a longer text and still
    // ends it with a null.
    std::snprintf(Model().analysis.title, sizeof Model().analysis.title, "%s", "Trial cover");
    Choose(ID_SKETCH_TEXT);
    Dialog* d = Tool();
    ASSERT_NE(d, nullptr);
    d->tabs(IDC_TEXT_TABS).choose(1);
    Dialog* page = PageOf(*d);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isHidden());
    EXPECT_TRUE(d->item(IDC_TEXT_TABS)->geometry().contains(page->geometry())) << "the page lies in the tab";
    Shot(*d, "sketch-text-project-id");
    auto* items = qobject_cast<QTreeWidget*>(page->item(IDC_PROJECT_LABEL_ITEMS));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->topLevelItemCount(), 7);
    items->setCurrentItem(items->topLevelItem(2));
    EXPECT_EQ(page->label(IDC_PROJECT_LABEL_VALUE).text(), "(untitled)") << "an untitled model's file name";

    // An emptied title leaves the value alone, without the separator; Copy applies first.
    items->setCurrentItem(items->topLevelItem(0));
    page->edit(IDC_PROJECT_LABEL_TITLE).setText("");
    // Starts at 1 so the title item keeps its own check state. With row 2 as the one other checked
    // item, the copied text has two lines: the bare title value, and the file name with its
    // heading.
    for (int r = 1; r < items->topLevelItemCount(); ++r)
        items->topLevelItem(r)->setCheckState(0, r == 2 ? Qt::Checked : Qt::Unchecked);
    page->button(IDC_PROJECT_LABEL_COPY).click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Trial cover\r\nFile Name: (untitled)");

    Click(cx_, cy_);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].kind, DynTextKind::ProjectLabel);
    ASSERT_NE(Texts()[0].dynText, nullptr);
    EXPECT_EQ(Texts()[0].DisplayText(), "Trial cover\r\nFile Name: (untitled)");
    // The label keeps the bits beyond its seven items, written in five columns.
    EXPECT_EQ(Texts()[0].dynText->GetSettingText(), " -123");
    d->button(pellora::IDCANCEL).click();
    ProcessEvents();
    // Ending the tool also clears the object the template referred to for the label.
    EXPECT_EQ(TheSketchTextTemplate().object, nullptr);
}

TEST_F(SketchToolsDialogTest, ModifyTextOpensTheDialogModallyForTheClickedText) {
    TheSketchTextTemplate().text = "Old";
    ASSERT_EQ(PlaceDefineSketchText(cx_, cy_, nullptr), 0);
    // Differs from the placed text, so finding "Old" in the dialog shows that it was filled from
    // the clicked text and not from the template.
    TheSketchTextTemplate().text = "next";
    Choose(ID_MODIFY_TEXT);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::ModifyText);
    const int undos = Undos();
    bool seen = false;
    WhenDialogShows(
        IDD_MODIFY_TEXT,
        [](Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Modify Text");
            EXPECT_FALSE(d.control(IDC_TEXT_TABS).isEnabled());
            EXPECT_TRUE(d.control(pellora::IDOK).isVisible());
            EXPECT_EQ(d.edit(IDC_TEXT_EDIT).text(), "Old");
            Shot(d, "modify-text");
            d.edit(IDC_TEXT_EDIT).setText("New\nline");
            d.check(IDC_TEXT_VERTICAL).click();
            d.button(pellora::IDOK).click();
        },
        &seen);
    // The offset of 10 units each way moves the click off the text's own placing point and still
    // has to hit the text.
    Click(cx_, cy_, 10, 10);
    ASSERT_TRUE(seen);
    EXPECT_EQ(Texts()[0].text, "New\r\nline");
    EXPECT_EQ(Texts()[0].font.orientation, -900);
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::ModifyText) << "the tool goes on";
    // A click beside every text opens nothing.
    Click(cx_ + 20, cy_ + 20);
    EXPECT_EQ(Undos(), undos + 1);
}

TEST_F(SketchToolsDialogTest, SketchLinesKeepTheDialogsStyleForEachLine) {
    // The style is global and outlives a test, so it is reset to its defaults first.
    TheSketchLineStyle() = SketchLineStyle{};
    Choose(ID_SKETCH_LINES);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::SketchLines);
    Dialog* d = Tool();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->templateId(), IDD_SKETCH_LINE_PROPERTIES);
    Shot(*d, "sketch-line-properties");
    d->check(IDC_LINE_ARROW_END2).click();
    d->combo(IDC_LINE_THICKNESS).choose(1);
    // The controls write to the shared style at once; no OK is needed before drawing.
    EXPECT_EQ(TheSketchLineStyle().thickness, 2);
    EXPECT_EQ(TheSketchLineStyle().arrowEnd2, 1);
    const int undos = Undos();
    // Closes the dialog, so d must not be used from here on.
    Click(cx_, cy_);
    EXPECT_EQ(Tool(), nullptr) << "the first point closes the dialog";
    Click(cx_ + 3, cy_);
    ASSERT_EQ(TheSketchObjects().lines.size(), 1u);
    EXPECT_EQ(TheSketchObjects().lines[0].thickness, 2);
    EXPECT_EQ(TheSketchObjects().lines[0].arrowEnd2, 1);
    // The two clicks make one line and one undo step.
    EXPECT_EQ(Undos(), undos + 1);
    Choose(ID_SKETCH_LINES);  // the command of the tool in use ends it
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::Idle);
}

TEST_F(SketchToolsDialogTest, PreferencesRefusesSizesThatAreNoPositiveNumbersAndOkStoresTheRest) {
    PageFont& font = ThePageSettings().font;
    font.nodeNumberSize = 6.0f;
    font.elementNumberSize = 6.5f;
    font.axesSize = 10.0f;
    ViewOptions& view = ThePageSettings().view;
    // Both start off, so the single click on node numbers in the dialog has to turn on the two of
    // them.
    view[ViewOption::Nodes] = view[ViewOption::NodeNumbers] = 0;
    // Steps other than 1, to show that OK sets them back: 5 and 3 both end as 1.
    view[ViewOption::NodeNumberStep] = 5;
    view[ViewOption::ElementNumberStep] = 3;
    Model().modified = 0;
    const int undos = Undos();
    bool seen = false;
    WhenDialogShows(
        IDD_PREFERENCES,
        [this](Dialog& d) {
            Shot(d, "preferences");
            EXPECT_FALSE(d.control(IDC_PREF_CONVERT_SKETCH_FONTS).isEnabled()) << "no sketch text";
            EXPECT_EQ(d.combo(IDC_PREF_NODE_NUMBER_SIZE).text(), "6");
            EXPECT_EQ(d.combo(IDC_PREF_NODE_NUMBER_SIZE).currentIndex(), 5);
            EXPECT_EQ(d.combo(IDC_PREF_ELEMENT_NUMBER_SIZE).text(), "6.5");
            // 6.5 is not among the listed sizes, so no entry is selected, yet the field still
            // shows the value.
            EXPECT_EQ(d.combo(IDC_PREF_ELEMENT_NUMBER_SIZE).currentIndex(), -1);
            EXPECT_EQ(d.combo(IDC_PREF_AXES_SIZE).count(), 23);
            d.check(IDC_PREF_NODE_NUMBERS).click();
            EXPECT_TRUE(d.check(IDC_PREF_NODES).isChecked()) << "node numbers need nodes";
            d.check(IDC_PREF_ELEMENTS).setChecked(true);
            d.check(IDC_PREF_ELEMENT_NUMBERS).setChecked(true);
            // setChecked emits no clicked signal, so the boxes are first set up that way; click()
            // then unticks Elements as a user would.
            d.check(IDC_PREF_ELEMENTS).click();
            EXPECT_FALSE(d.check(IDC_PREF_ELEMENT_NUMBERS).isChecked())
                << "no element numbers without elements";
            // The last value has 7 digits, a point and 15 zeros in its first 23 characters. Cut
            // there it loses its exponent and reads as 9999999 instead of 0.9999999.
            for (const char* bad : {"0", "-2", "abc", "2e6",
                                    "9999999.000000000000000e-7"}) {  // no page file reads back 2e6, nor 1e7
                                                                      // from the field's first 23 characters
                sink_->Clear();
                // The sink is cleared for each value, so the single message counted below belongs
                // to this one.
                d.combo(IDC_PREF_AXES_SIZE).setText(bad);
                d.button(pellora::IDOK).click();
                ASSERT_EQ(sink_->Count(), 1u) << bad;
                EXPECT_EQ(sink_->Texts()[0], "Data value must be a valid floating point number > 0.") << bad;
                EXPECT_TRUE(d.isVisible()) << bad;
            }
            EXPECT_FLOAT_EQ(ThePageSettings().font.axesSize, 10.0f) << "nothing applied yet";
            d.combo(IDC_PREF_AXES_SIZE).setText("7.24");
            d.button(pellora::IDOK).click();
        },
        &seen);
    Choose(ID_VIEW_PREFERENCES);
    ASSERT_TRUE(seen);
    // Sizes are kept to one decimal: 7.24 is stored as 7.2. The font and view references read the
    // live settings, so they show what OK wrote.
    EXPECT_FLOAT_EQ(font.axesSize, 7.2f);
    EXPECT_FLOAT_EQ(font.nodeNumberSize, 6.0f);
    EXPECT_FLOAT_EQ(font.elementNumberSize, 6.5f);
    EXPECT_EQ(view[ViewOption::Nodes], 1);
    EXPECT_EQ(view[ViewOption::NodeNumbers], 1);
    EXPECT_EQ(view[ViewOption::NodeNumberStep], 1);
    EXPECT_EQ(view[ViewOption::ElementNumberStep], 1);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_EQ(Undos(), undos + 1);
}

TEST_F(SketchToolsDialogTest, PreferencesGivesEverySketchTextThePageFontOnYesAndCancelKeepsItOpen) {
    TheSketchTextTemplate().text = "Down";
    ThePageSettings().sketchTextFont.escapement = ThePageSettings().sketchTextFont.orientation = -900;
    ASSERT_EQ(PlaceDefineSketchText(cx_, cy_, nullptr), 0);
    // A size and face set apart from the chosen font, so a conversion would show in either.
    Texts()[0].size = -14.0f;
    SetFaceName(Texts()[0].font, "Arial");
    InstallTextFontChooser([](LogFont& font, int&) {
        SetFaceName(font, "Courier New");
        font.weight = 700;
        return true;
    });
    // The order matters: No already gives the page the new font, so Cancel must come first to see
    // it unchanged, and Yes last because it alters the sketch text.
    for (int answer : {pellora::IDCANCEL, pellora::IDNO, pellora::IDYES}) {
        SCOPED_TRACE(answer);
        bool seen = false;
        WhenDialogShows(
            IDD_PREFERENCES,
            [this, answer](Dialog& d) {
                d.button(IDC_PREF_FONT).click();
                EXPECT_EQ(d.label(IDC_PREF_FONT_NAME).text(), "Courier New Bold");
                ASSERT_TRUE(d.control(IDC_PREF_CONVERT_SKETCH_FONTS).isEnabled());
                d.check(IDC_PREF_CONVERT_SKETCH_FONTS).click();
                sink_->Clear();
                // Set before OK is clicked, because the question is asked and answered inside that
                // click.
                sink_->Answer(answer);
                d.button(pellora::IDOK).click();
                ASSERT_EQ(sink_->Count(), 1u);
                EXPECT_EQ(sink_->Texts()[0],
                          "Do you wish to change all sketch text fonts to Courier New Bold?");
                if (answer == pellora::IDCANCEL) {
                    EXPECT_TRUE(d.isVisible());
                    EXPECT_STRNE(ThePageSettings().font.font.faceName, "Courier New");
                    // Cancelling the question leaves Preferences open, so it has to be closed here
                    // for the modal command to return.
                    d.button(pellora::IDCANCEL).click();
                }
            },
            &seen);
        Choose(ID_VIEW_PREFERENCES);
        ASSERT_TRUE(seen);
        const bool applied = answer != pellora::IDCANCEL;
        EXPECT_EQ(std::string(ThePageSettings().font.font.faceName) == "Courier New", applied);
        EXPECT_EQ(std::string(Texts()[0].font.faceName), answer == pellora::IDYES ? "Courier New" : "Arial");
        // Even after Yes the text takes the new face but keeps its direction and its 14 points.
        EXPECT_EQ(Texts()[0].font.orientation, -900);
        EXPECT_FLOAT_EQ(Texts()[0].size, -14.0f);
    }
}

}  // namespace
