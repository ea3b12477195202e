// The Sketch Text and Modify Text tools with their dialog, and the Axes and Axis Size dialogs, driven
// offscreen through their control ids: texts placed into free slots with the dialog's text, font, size
// and angle; project labels; only the program's own texts edited; the axes' sides and titles; the
// ranges refused until their increments are positive, the maximum following from them.

#include "results_ui/ContourWindowTestSupport.h"

#include <QMouseEvent>
#include <QTabWidget>

#include <string>

#include "drawing/AxesSketch.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "drawing/SketchSections.h"
#include "drawing/ui/SketchTextControls.h"
#include "framework/ui/Help.h"
#include "platform/qt/HelpViewer.h"
#include "results/ContourCommandIds.h"
#include "results/CurrentTextSettings.h"
#include "results/ui/AxesDialogs.h"
#include "results/ui/ContourTables.h"
#include "results/ui/SketchTextDialog.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// Control ids of the Sketch Text dialog, which the Modify Text command opens too. The font button,
// 642, is written out where it is clicked.
constexpr int kTextEdit = 640, kFontName = 643, kFontSize = 678, kTabs = 2078;
// The two angle choices: a text placed with kVertical gets an escapement and orientation of -900,
// one placed with kHorizontal an orientation of 0.
constexpr int kHorizontal = 670, kVertical = 671;
// The JSON in InstallPagedLabelPage writes this number out again, so the two must change together.
constexpr int kPagedLabelTemplate = 952;  // the settings page of the tests' generated text

// Runs the text tools against an open contour window. Settings, sketch objects, view switches and
// the modified flag are program-wide, so SetUp puts them in a known state and TearDown takes away
// what a test installed. Tests either place texts through the tool's hook or fill the list with
// OwnText and pick from it.
class SketchTextTool : public ContourWindowTest {
protected:
    void SetUp() override {
        ContourWindowTest::SetUp();
        ASSERT_TRUE(Open());
        TheCurrentTextSettings() = CurrentTextSettings{};
        TheSketchObjects().texts.clear();
        // Off at the start, so that a test can see the tool switch the sketch objects on.
        TheResultsModel().view[kShowSketchObjects] = 0;
        // Cleared last, so that a flag found set later comes from the test's own edits and not
        // from opening the window.
        TheResultsModel().contourModified = false;
    }
    void TearDown() override {
        InstallTextFontChooser({});
        // The procedure installed here holds a reference to a local variable of the test, which is
        // gone by now, so the entry is removed before the window is torn down.
        DialogProcTable().erase(kPagedLabelTemplate);
        ContourWindowTest::TearDown();
        // Also drops the pointer to a generated text, which may have lived on the test's stack.
        TheCurrentTextSettings() = CurrentTextSettings{};
    }
    static std::vector<SketchText>& Texts() { return TheSketchObjects().texts; }
    // Starts the tool through its command, as the menu would. The dialog is modeless: the command
    // returns with it still open, and tests work its controls and place texts in turn. ASSERT
    // macros need a void function, hence the EXPECTs.
    Dialog& StartTool() {
        EXPECT_TRUE(ContourOnCmdMsg(kSketchTextCommand));
        Dialog* dialog = ActiveToolDialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Hands model coordinates straight to the tool's hook, without a mouse event. The tests get 1
    // back even when nothing is placed, so the number of texts has to be checked as well.
    static int Place(double x, double y) { return TheContourToolHooks().placeSketchText(x, y); }
    // A model point a few page units inside the box of a horizontal text at (x, y).
    static void Inside(float x, float y, double& px, double& py) {
        // The step of 4 is taken on the page and then turned back into model coordinates, so it
        // stays the same distance on the page whatever the scale of the model.
        const PagePoint p = WorldToPage(x, y, 1);
        PageToWorld(p.x + 4, p.y + 4, px, py, 1);
    }
    // Builds a text but does not add it. The number is the list's size plus one, so a text must be
    // pushed before the next is built: two pushes in turn give 1 and 2. It starts at 1 because
    // number 0 marks a deleted text.
    static SketchText OwnText(float x, float y, const char* text, ObjectOwner owner = ObjectOwner::Define) {
        SketchText t;
        t.owner = owner;
        t.number = static_cast<int>(Texts().size()) + 1;
        t.x = x;
        t.y = y;
        // 12 points, in the negated form in which the tool stores sizes.
        t.size = -12.0f;
        t.text = text;
        return t;
    }
};

TEST_F(SketchTextTool, ClicksPlaceTheDialogsTextIntoFreeSlotsAndDoneEndsTheTool) {
    // The TAB comes in through the settings rather than through the edit, so this covers the way
    // the dialog fills its controls when it opens.
    TheCurrentTextSettings().text = "Tab\there";
    Dialog& d = StartTool();
    EXPECT_EQ(ContourToolMode(), ContourTool::SketchText);
    EXPECT_EQ(d.templateId(), IDD_SKETCH_TEXT);
    EXPECT_EQ(TheResultsModel().view[kShowSketchObjects], 1);
    EXPECT_EQ(d.windowTitle().toStdString(), "Sketch Text");
    // Placing needs no OK, since a click on the view does it; the Cancel button stays as the way
    // to end the tool.
    EXPECT_FALSE(d.control(IDOK).isVisible());
    EXPECT_EQ(d.control(IDCANCEL).text(), "Done");
    auto* tabs = qobject_cast<QTabWidget*>(d.item(kTabs));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "Text");
    EXPECT_EQ(tabs->tabText(1).toStdString(), "Project ID");
    EXPECT_EQ(d.edit(kTextEdit).text(), "Tab here") << "TABs are shown as blanks";
    EXPECT_EQ(d.label(kFontSize).text(), "12 points");
    d.savePng(std::string(PELLORA_TEST_OUTPUT) + "/sketch-text-dialog.png");  // for people to look at

    ASSERT_EQ(Place(0.5, 0.5), 1);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, "Tab here") << "and stored so";
    // Empties the list so that the next text lands in slot 0 again.
    Texts().clear();

    // The edit breaks lines with a bare newline, while the stored text has a carriage return and a
    // newline.
    d.edit(kTextEdit).setText("First\nline two");
    d.check(kVertical).click();
    ASSERT_EQ(Place(1.0, 2.0), 1);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, "First\r\nline two");
    // Angles are in tenths of a degree, as in a Windows LOGFONT, so -900 is a quarter turn.
    EXPECT_EQ(Texts()[0].font.escapement, -900);
    EXPECT_EQ(Texts()[0].font.orientation, -900);
    EXPECT_FLOAT_EQ(Texts()[0].size, -12.0f);
    EXPECT_TRUE(TheResultsModel().contourModified);

    // A second text after the first; once the first is deleted, the next takes its slot.
    d.check(kHorizontal).click();
    ASSERT_EQ(Place(3.0, 2.0), 1);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[1].font.orientation, 0);
    // Number 0 marks the text as deleted but leaves its slot in the list. The next placement fills
    // slot 0 and gives it number 1, so the list stays at two texts instead of growing to three.
    Texts()[0].number = 0;
    d.edit(kTextEdit).setText("Again");
    ASSERT_EQ(Place(5.0, 5.0), 1);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[0].text, "Again");
    EXPECT_EQ(Texts()[0].number, 1);

    // An empty edit on the "Text" tab places nothing.
    d.edit(kTextEdit).setText("");
    // The hook still returns 1 here; that nothing was placed shows in the unchanged size.
    ASSERT_EQ(Place(6.0, 6.0), 1);
    EXPECT_EQ(Texts().size(), 2u);

    d.button(IDCANCEL).click();
    // Lets pending events run, so that the dialog has finished closing before the tool's state is
    // read.
    ProcessEvents();
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_EQ(ActiveToolDialog(), nullptr);
}

TEST_F(SketchTextTool, AChosenPointSizeIsStoredNegatedAndShownAgainNextTime) {
    // Stands in for the font dialog, which would wait for a user. The size is in tenths of a
    // point: 100 shows as "10 points" and is stored as -10. Returning true has the choice taken
    // over.
    InstallTextFontChooser([](LogFont& font, int& tenths) {
        SetFaceName(font, "Courier New");
        font.weight = 700;
        tenths = 100;
        return true;
    });
    TheCurrentTextSettings().text = "Sized";
    Dialog& d = StartTool();
    d.button(642).click();
    // The weight of 700 shows up as "Bold" after the face name.
    EXPECT_EQ(d.label(kFontName).text(), "Courier New Bold");
    EXPECT_EQ(d.label(kFontSize).text(), "10 points");
    ASSERT_EQ(Place(1.0, 1.0), 1);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_FLOAT_EQ(Texts()[0].size, -10.0f);
    EXPECT_STREQ(Texts()[0].font.faceName, "Courier New");
    d.button(IDCANCEL).click();
    ProcessEvents();
    // The first dialog is closed by now, so the size and name shown here can only come from
    // settings that outlived it.
    Dialog& again = StartTool();
    EXPECT_EQ(again.label(kFontSize).text(), "10 points");
    EXPECT_EQ(again.label(kFontName).text(), "Courier New Bold");
}

TEST_F(SketchTextTool, TheProjectIdTabPlacesLabelsThatKeepTheirOwnItemChoice) {
    Dialog& d = StartTool();
    // No generated text was set beforehand, so choosing this tab must make one and put it into the
    // settings.
    d.tabs(kTabs).choose(1);
    EXPECT_FALSE(d.control(kTextEdit).isVisible());
    // A reference to the program's settings, so the later checks through it see what the dialog
    // has changed since.
    const CurrentTextSettings& current = TheCurrentTextSettings();
    ASSERT_EQ(current.kind, DynTextKind::ProjectLabel);
    ASSERT_NE(current.object, nullptr);
    ASSERT_EQ(Place(1.0, 1.0), 1) << "a label needs no text";
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].kind, DynTextKind::ProjectLabel);
    ASSERT_NE(Texts()[0].dynText, nullptr);
    EXPECT_TRUE(Texts()[0].text.empty());
    // The cast holds because the dialog made this object itself. The kind alone would not prove
    // it, as PagedLabel below reports ProjectLabel too.
    auto& tab = static_cast<CDynTextProjID&>(*current.object);
    // Read before the tab's mask changes. If the placed text shared the tab's object instead of
    // owning a copy, its mask would turn into 0b10 with the next line and the comparison would
    // fail.
    const int placedMask = static_cast<CDynTextProjID&>(*Texts()[0].dynText).Mask();
    tab.SetMask(0b10);
    EXPECT_EQ(static_cast<CDynTextProjID&>(*Texts()[0].dynText).Mask(), placedMask);
    tab.SetMask(CDynTextProjID::kAllItems);
    // Back on the "Text" tab an empty edit places nothing again.
    d.tabs(kTabs).choose(0);
    // The kind decides whether an empty edit matters: as a ProjectLabel the text was placed
    // without any, as Plain it is not.
    EXPECT_EQ(current.kind, DynTextKind::Plain);
    ASSERT_EQ(Place(2.0, 2.0), 1);
    EXPECT_EQ(Texts().size(), 1u);
    d.button(IDCANCEL).click();
    ProcessEvents();
    // Once the tool has ended, the settings must not keep pointing at the generated text that its
    // dialog made.
    EXPECT_EQ(current.object, nullptr);
}

// A generated text with a settings page of its own: the page gets the object when it is made and OK
// before each placement, which copies the object as the page left it.
class PagedLabel : public CDynText {
public:
    static constexpr int kPageTemplate = kPagedLabelTemplate;
    const std::string& GetText() override { return text; }
    // Reports the kind of the project labels, so that the dialog shows it on the "Project ID" tab.
    int GetKind() const override { return static_cast<int>(DynTextKind::ProjectLabel); }
    int GetTemplateId() const override { return kPageTemplate; }
    const std::string& GetSettingText() override { return text; }
    // Stores the setting, then returns 1 through the comma operator.
    int ParseSetting(const std::string& setting) override { return text = setting, 1; }
    // Copies the text along, so a placed label keeps the choice made up to then, apart from later
    // changes to the original.
    std::unique_ptr<CDynText> Clone() const override { return std::make_unique<PagedLabel>(*this); }
    // Differs from what the page puts into its edit, so a test can tell whether the page's OK ran
    // before the object was copied.
    std::string text = "before";
};

// Installs the page of PagedLabel: it takes the text of its edit, "chosen on the page", into the
// object on OK; `madeWith` is the creation argument of the last page made.
void InstallPagedLabelPage(long long& madeWith) {
    // A failed ASSERT leaves this function but not the test that called it. The template has the
    // "child" style because the page sits inside the Sketch Text dialog.
    ASSERT_TRUE(InstallResourceDocument(R"({"dialogs": [
        {"id": 952, "caption": "Page", "size": [100, 40], "font": ["MS Sans Serif", 8], "style": ["child"],
         "controls": [{"kind": "edit", "id": 900, "rect": [5, 5, 80, 12]}]}], "menus": [], "toolbars": []})"));
    // Captures madeWith by reference: the caller's variable must live as long as the page can get
    // events, and TearDown removes the entry afterwards.
    DialogProcTable()[PagedLabel::kPageTemplate] = [&madeWith](Dialog& page,
                                                               const DialogEvent& event) -> long long {
        if (event.message == DialogMessage::Init) {
            // The creation argument is the address of the generated text, carried as an integer.
            // It serves the test as a result and the OK branch below as its way back to the
            // object.
            madeWith = event.wParam;
            page.control(900).setText("chosen on the page");
        } else if (event.message == DialogMessage::Command && event.id == IDOK) {
            // Until this runs the object still says "before"; typing into the page alone does not
            // change it. The object must still be alive here, since only its address was kept.
            reinterpret_cast<PagedLabel*>(madeWith)->text = page.control(900).text();
        }
        return 1;
    };
}

TEST_F(SketchTextTool, AGeneratedTextsPageShowsOnItsTabAndAppliesItsChoiceBeforeEachPlacement) {
    long long madeWith = 0;
    InstallPagedLabelPage(madeWith);
    PagedLabel label;
    // Set before the tool starts, so the dialog opens with this label instead of making one of its
    // own. The settings merely point at the label on the stack.
    TheCurrentTextSettings().kind = DynTextKind::ProjectLabel;
    TheCurrentTextSettings().object = &label;
    Dialog& d = StartTool();
    EXPECT_EQ(madeWith, reinterpret_cast<long long>(&label));
    EXPECT_EQ(qobject_cast<QTabWidget*>(d.item(kTabs))->currentIndex(), 1) << "the label's tab is chosen";
    Dialog* page = nullptr;
    // The page is a Dialog nested in the tool's dialog, so it is found by its template id among
    // the children.
    for (Dialog* child : d.findChildren<Dialog*>())
        if (child->templateId() == PagedLabel::kPageTemplate) page = child;
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isHidden());
    EXPECT_FALSE(d.control(kTextEdit).isVisible());
    EXPECT_EQ(page->pos(), d.item(kTextEdit)->pos()) << "the page lies over the edit";

    // Placement has to send OK to the page first and copy the label second. In the other order the
    // placed text would still read "before".
    ASSERT_EQ(Place(1.0, 1.0), 1);
    ASSERT_EQ(Texts().size(), 1u);
    ASSERT_NE(Texts()[0].dynText, nullptr);
    EXPECT_EQ(Texts()[0].DisplayText(), "chosen on the page");

    // The page is hidden and not destroyed, which is why the pointer found above can be used
    // again.
    d.tabs(kTabs).choose(0);
    EXPECT_TRUE(page->isHidden());
    EXPECT_TRUE(d.control(kTextEdit).isVisible());
    // The tool is ended while the label still exists, because the page and the settings hold its
    // address.
    d.button(IDCANCEL).click();
    ProcessEvents();
}

TEST_F(SketchTextTool, ModifyTextOfALabelWorksOnItsOwnGeneratorAndGivesTheSettingsBack) {
    long long madeWith = 0;
    InstallPagedLabelPage(madeWith);
    SketchText placed = OwnText(1.0f, 2.0f, "");
    placed.kind = DynTextKind::ProjectLabel;
    // The text itself stays empty: what a label displays comes from its generator.
    placed.dynText = std::make_unique<PagedLabel>();
    Texts().push_back(std::move(placed));
    CurrentTextSettings& current = TheCurrentTextSettings();
    // Values the label does not have, so the checks at the end can tell the settings put back from
    // ones overwritten by the label's text or its size of -12.
    current.text = "kept for the next placement";
    current.size = -20.0f;
    ASSERT_TRUE(ContourOnCmdMsg(kModifyTextCommand));
    double x = 0, y = 0;
    Inside(1.0f, 2.0f, x, y);
    // Set up before the pick, because the pick opens the dialog and returns only once it has
    // ended. A single tab is offered, that of the text's own kind, so a label cannot be turned
    // into a plain text here.
    WhenShown(IDD_SKETCH_TEXT, [](Dialog& d) {
        auto* tabs = qobject_cast<QTabWidget*>(d.item(kTabs));
        ASSERT_EQ(tabs->count(), 1);
        EXPECT_EQ(tabs->tabText(0).toStdString(), "Project ID");
        d.button(IDOK).click();
    });
    EXPECT_EQ(TheContourToolHooks().pickSketchText(x, y), 1);
    // Unlike a placement, which works on a copy, the page gets the very object the text owns, so
    // its OK changes the label in place.
    EXPECT_EQ(madeWith, reinterpret_cast<long long>(Texts()[0].dynText.get())) << "the text's own generator";
    EXPECT_EQ(Texts()[0].DisplayText(), "chosen on the page");
    EXPECT_FLOAT_EQ(Texts()[0].size, -12.0f);
    // For a label the settings for the next placement come back unchanged. Modifying a plain text
    // differs: there the new text becomes the current one, as the next test shows.
    EXPECT_EQ(current.text, "kept for the next placement");
    EXPECT_FLOAT_EQ(current.size, -20.0f);
    EXPECT_EQ(current.object, nullptr);
}

TEST_F(SketchTextTool, ModifyTextEditsOnlyOwnTextsAndCancelLeavesThemAsTheyWere) {
    // Two texts in different places, the first owned by this program and the second not, so that a
    // pick can be aimed at either.
    Texts().push_back(OwnText(1.0f, 2.0f, "Old"));
    Texts().push_back(OwnText(6.0f, 6.0f, "DEFINE's", ObjectOwner::Contour));
    ASSERT_TRUE(ContourOnCmdMsg(kModifyTextCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::ModifyText);
    double x = 0, y = 0;
    Inside(1.0f, 2.0f, x, y);

    WhenShown(IDD_SKETCH_TEXT, [](Dialog& d) {
        // The kind of an existing text is fixed, so the tabs are disabled; and unlike in the
        // Sketch Text tool there is an OK button to take the edit over.
        EXPECT_FALSE(d.control(kTabs).isEnabled());
        EXPECT_TRUE(d.control(IDOK).isVisible());
        EXPECT_EQ(d.edit(kTextEdit).text(), "Old");
        d.savePng(std::string(PELLORA_TEST_OUTPUT) + "/modify-text-dialog.png");  // for people to look at
        d.edit(kTextEdit).setText("New\ntext");
        d.button(IDOK).click();
    });
    EXPECT_EQ(TheContourToolHooks().pickSketchText(x, y), 1);
    EXPECT_EQ(Texts()[0].text, "New\r\ntext");
    EXPECT_TRUE(TheResultsModel().contourModified);
    EXPECT_EQ(TheCurrentTextSettings().text, "New\r\ntext") << "the next placement writes it";

    // The OK above set the flag; cleared here, it shows whether Cancel touches it.
    TheResultsModel().contourModified = false;
    WhenShown(IDD_SKETCH_TEXT, [](Dialog& d) {
        d.edit(kTextEdit).setText("Dropped");
        d.button(IDCANCEL).click();
    });
    EXPECT_EQ(TheContourToolHooks().pickSketchText(x, y), 1);
    EXPECT_EQ(Texts()[0].text, "New\r\ntext");
    EXPECT_FALSE(TheResultsModel().contourModified);

    // The objects read again while the dialog is open (the other program saved): OK changes nothing.
    WhenShown(IDD_SKETCH_TEXT, [](Dialog& d) {
        // Replaces the list under the open dialog. The new text takes the same slot and, by
        // OwnText's counting, the same number 1 as the picked one, so neither tells the two apart,
        // and yet "Lost" must not be written into it.
        ResetSketchObjects(TheSketchObjects());
        Texts().push_back(OwnText(1.5f, 2.5f, "Read again"));
        d.edit(kTextEdit).setText("Lost");
        d.button(IDOK).click();
    });
    EXPECT_EQ(TheContourToolHooks().pickSketchText(x, y), 1);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, "Read again");
    // Puts back the two texts the test began with, the first with its edited wording, for the last
    // pick.
    ResetSketchObjects(TheSketchObjects());
    Texts().push_back(OwnText(1.0f, 2.0f, "New\r\ntext"));
    Texts().push_back(OwnText(6.0f, 6.0f, "DEFINE's", ObjectOwner::Contour));

    // The other program's text is never picked: no dialog opens.
    bool shown = false;
    // No dialog is expected, so a timer looks for one among the top-level windows. If one did
    // open, it would be cancelled from here, so the test would fail instead of waiting in the
    // dialog for good.
    QTimer::singleShot(10, [&shown] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Dialog*>(widget); d && d->isVisible() && !d->isDisposed()) {
                shown = true;
                d->button(IDCANCEL).click();
            }
    });
    Inside(6.0f, 6.0f, x, y);
    // The return value is 1 here as well, so only the missing dialog and the unchanged text show
    // that the pick found nothing.
    EXPECT_EQ(TheContourToolHooks().pickSketchText(x, y), 1);
    ProcessEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(Texts()[1].text, "DEFINE's");
}

// Tests the axes dialogs in two ways: made directly with Make, where the test holds the dialog and
// reads its end code, or opened by a command, where WhenShown has to work the dialog while the
// command is still running. Both write to the program-wide page settings, which SetUp resets.
class AxesDialogs : public ContourWindowTest {
protected:
    void SetUp() override {
        ContourWindowTest::SetUp();
        ASSERT_TRUE(Open());
        // Fresh axes have no increments, which the Axis Size test relies on when it expects zeros
        // in the fields.
        ThePageSettings().axes = AxesDisplay{};
        // No snapping to a grid an earlier test of the program left on.
        ThePageSettings().grid = GridSettings{};
        TheResultsModel().contourModified = false;
    }
    // Makes the dialog modeless, so the call returns with it open and the caller can click and
    // check step by step. The caller owns it, and it can still be asked for its end code after it
    // has ended. The command is passed on as the creation argument, from which the Axes dialog
    // knows how it was opened. The result may be null, so callers check it first.
    std::unique_ptr<Dialog> Make(int templateId, DialogProc proc, long long command = 0) {
        std::unique_ptr<Dialog> d(
            Dialog::Create(templateId, &Frame(), std::move(proc), DialogMode::Modeless, command));
        if (d) d->show();
        return d;
    }
    static AxesDisplay& Axes() { return ThePageSettings().axes; }
};

TEST_F(AxesDialogs, AxesOkStoresSidesAndTrimmedTitlesAndMakesTheAxesOwn) {
    Axes().owner = ObjectOwner::Contour;  // read from the definition program's page file
    Axes().left = 1;
    Axes().titleX = "Old";
    std::unique_ptr<Dialog> d = Make(IDD_AXES, ContourAxesDialogProc(), kSetAxesCommand);
    ASSERT_TRUE(d);
    // Box 730 is the left side, 733 the bottom and 734 the numbers; fields 735 and 736 are the X
    // and Y titles.
    EXPECT_TRUE(d->check(730).isChecked());
    EXPECT_EQ(d->control(735).text(), "Old");
    d->savePng(std::string(PELLORA_TEST_OUTPUT) + "/axes-dialog.png");  // for people to look at
    d->check(730).setChecked(false);
    d->check(733).setChecked(true);
    d->check(734).setChecked(true);
    // Two blanks, "Distance" and 75 more blanks make 85 characters, so a cut at 79 drops "cut" and
    // leaves 69 blanks at the end, which are then removed. Trimming before the cut would leave
    // those blanks in the title. The leading blanks stay.
    d->control(735).setText("  Distance" + std::string(75, ' ') + "cut");
    d->control(736).setText(std::string(85, 'y'));
    d->button(IDOK).click();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->endCode(), 1);
    EXPECT_EQ(Axes().left, 0);
    EXPECT_EQ(Axes().bottom, 1);
    EXPECT_EQ(Axes().numbers, 1);
    EXPECT_EQ(Axes().titleX, "  Distance") << "cut to 79 characters, trailing blanks removed";
    EXPECT_EQ(Axes().titleY, std::string(79, 'y'));
    // OK takes the axes over: they started as Contour's, and from here on count as the program's
    // own.
    EXPECT_EQ(Axes().owner, ObjectOwner::Define);
    EXPECT_EQ(Axes().defined, 1);
    EXPECT_TRUE(TheResultsModel().contourModified);

    // Cancel changes nothing.
    TheResultsModel().contourModified = false;
    // A new dialog, since the first one has ended. It changes one box and one title, to prove that
    // neither reaches the settings.
    std::unique_ptr<Dialog> again = Make(IDD_AXES, ContourAxesDialogProc(), kSetAxesCommand);
    again->check(733).setChecked(false);
    again->control(736).setText("Other");
    again->button(IDCANCEL).click();
    EXPECT_EQ(again->endCode(), 0);
    EXPECT_EQ(Axes().bottom, 1);
    EXPECT_EQ(Axes().titleY, std::string(79, 'y'));
    EXPECT_FALSE(TheResultsModel().contourModified);
}

TEST_F(AxesDialogs, AxisSizeRefusesBadFieldsOneAtATimeAndTheMaximumFollows) {
    std::unique_ptr<Dialog> d = Make(IDD_AXIS_SIZE, ContourAxisSizeDialogProc());
    ASSERT_TRUE(d);
    // Axes without increments open with increment sizes 0; OK refuses them.
    EXPECT_EQ(d->control(722).text(), "0");
    EXPECT_EQ(d->control(726).text(), "0");
    EXPECT_EQ(d->control(723).text(), "0");
    d->savePng(std::string(PELLORA_TEST_OUTPUT) + "/axis-size-dialog.png");  // for people to look at
    // Empties the record of shown messages, so that Shown() afterwards holds just those of the
    // next click.
    Sink().Clear();
    d->button(IDOK).click();
    EXPECT_FALSE(d->isEnded());
    // Both increment sizes and the X count are bad at this point, yet one message appears:
    // checking stops at the first bad field.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Data value must be a valid floating point number > 0."}));

    const std::string real = "Data value must be a valid floating point number.";
    const std::string positive = "Data value must be a valid floating point number > 0.";
    const std::string count = "Data value must be an integer > 0.";
    struct Case {
        int field;
        const char* text;
        std::string message;
    };
    // Fields 720 and 724 are the minimums and take any real number, 722 and 726 the increment
    // sizes, 723 and 727 the counts. 1e99 is well formed and would fit a double, so it is refused
    // for its range and not its form.
    const Case cases[] = {
        {720, "abc", real},  {722, "0", positive}, {722, "-2", positive}, {723, "0", count},
        {723, "2.5", count}, {724, "1e99", real},  {726, "x", positive},  {727, "-3", count},
    };
    // A copy, not a reference, so it keeps the values from before the refused clicks.
    const AxesDisplay before = Axes();
    for (const Case& c : cases) {
        // All six fields are made valid again before one is spoiled. Otherwise the bad value of
        // the previous case would remain and could bring up its own message first.
        for (auto [id, text] :
             {std::pair{720, "-5"}, {722, "2.5"}, {723, "4"}, {724, "0"}, {726, "1"}, {727, "3"}})
            d->control(id).setText(text);
        d->control(c.field).setText(c.text);
        Sink().Clear();
        d->button(IDOK).click();
        EXPECT_FALSE(d->isEnded()) << c.field << " " << c.text;
        EXPECT_EQ(Shown(), std::vector<std::string>{c.message}) << c.field << " " << c.text;
        // The offending field has its whole text selected, so that typing replaces it.
        EXPECT_EQ(d->edit(c.field).selectedText(), c.text) << "the field is selected";
        EXPECT_EQ(Axes().incrementCountX, before.incrementCountX);
        EXPECT_FALSE(TheResultsModel().contourModified);
    }

    // A count of 0 becomes 1 when its field is left; the maximum follows each field.
    d->control(723).setText("0");
    // Setting the text from code does not move the focus, so the message for leaving the field is
    // sent by hand.
    d->notify(723, Notify::KillFocus);
    EXPECT_EQ(d->control(723).text(), "1");
    for (auto [id, text] : {std::pair{720, "-5"}, {722, "2.5"}, {723, "4"}}) {
        d->control(id).setText(text);
        d->notify(id, Notify::KillFocus);
    }
    // -5 + 4 * 2.5 = 5.
    EXPECT_EQ(d->control(721).text(), "5");
    // The Y fields get no message for losing the focus, so OK itself has to work out their
    // maximum: -1 + 3 * 0.5 = 0.5.
    d->control(724).setText("-1");
    d->control(726).setText("0.5");
    d->control(727).setText("3");
    d->button(IDOK).click();
    ASSERT_TRUE(d->isEnded());
    EXPECT_EQ(d->endCode(), 1);
    EXPECT_DOUBLE_EQ(Axes().xMinimum, -5.0);
    EXPECT_DOUBLE_EQ(Axes().xMaximum, 5.0);
    EXPECT_EQ(Axes().incrementCountX, 4);
    EXPECT_DOUBLE_EQ(Axes().yMinimum, -1.0);
    EXPECT_DOUBLE_EQ(Axes().yMaximum, 0.5);
    EXPECT_EQ(Axes().incrementCountY, 3);
    EXPECT_TRUE(TheResultsModel().contourModified);
}

// A huge count is taken as the most a settings file holds (1000), without hanging the rebuild, so
// that the file a save writes is read again.
TEST_F(AxesDialogs, AHugeCountIsStoredAsTheMostAFileHoldsWithoutHangingTheRebuild) {
    // Two sides are switched on so that the rebuild after OK has axes to draw, which is where a
    // huge count would cost time.
    ThePageSettings().axes.bottom = ThePageSettings().axes.left = 1;
    std::unique_ptr<Dialog> d = Make(IDD_AXIS_SIZE, ContourAxisSizeDialogProc());
    ASSERT_TRUE(d);
    // 2000000000 still fits a signed 32-bit integer, so the field accepts it and the limit must
    // come from elsewhere. With 1000 increments of 1e-30 the X range is 1e-27 long; starting from
    // 0, a floating point number can still tell that from an empty range.
    for (auto [id, text] :
         {std::pair{720, "0"}, {722, "1e-30"}, {723, "2000000000"}, {724, "0"}, {726, "1"}, {727, "2"}})
        d->control(id).setText(text);
    d->button(IDOK).click();
    ASSERT_TRUE(d->isEnded());
    EXPECT_EQ(Axes().incrementCountX, kMaxAxisIncrementCount);
    EXPECT_GT(Axes().xMaximum, Axes().xMinimum);
}

TEST_F(AxesDialogs, SketchAxesRunsAfterAxesOkAndTwoCornersSetTheBox) {
    // Cancelled, no tool is left.
    WhenShown(IDD_AXES, [](Dialog& d) { d.button(IDCANCEL).click(); });
    ASSERT_TRUE(ContourOnCmdMsg(kSketchAxesCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::None);

    // Switched off first, so that the later check shows the tool turning the axes on.
    TheResultsModel().view[kShowAxes] = 0;
    WhenShown(IDD_AXES, [](Dialog& d) {
        d.check(733).setChecked(true);
        d.button(IDOK).click();
    });
    ASSERT_TRUE(ContourOnCmdMsg(kSketchAxesCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::SketchAxes);
    EXPECT_EQ(TheResultsModel().view[kShowAxes], 1);
    // The OK in the Axes dialog has already set the flag; clearing it leaves the second corner as
    // what must set it.
    TheResultsModel().contourModified = false;
    const auto& click = TheContourToolHooks().sketchAxesClick;
    // The clicks have to come in this order: the first only remembers a corner, and the second
    // closes the box and stores the ranges.
    EXPECT_EQ(click(0.2, 0.3), kAxesFirstCorner);
    EXPECT_EQ(click(2.7, 1.8), kAxesBoxSet);
    // The range only has to cover both corners, so it may be larger than the sketched box.
    EXPECT_LE(Axes().xMinimum, 0.2);
    EXPECT_GE(Axes().xMaximum, 2.7);
    EXPECT_GT(Axes().incrementCountX, 0);
    EXPECT_TRUE(TheResultsModel().contourModified);
}

TEST_F(AxesDialogs, OnTheViewTheBoxIsDraggedAndAClickWithoutADragKeepsTheTool) {
    WhenShown(IDD_AXES, [](Dialog& d) { d.button(IDOK).click(); });
    ASSERT_TRUE(ContourOnCmdMsg(kSketchAxesCommand));
    ASSERT_EQ(ContourToolMode(), ContourTool::SketchAxes);
    TheResultsModel().contourModified = false;
    QWidget* viewport = View().viewport();
    // Builds events as Qt delivers them: a move names no button as its cause but lists the left
    // one as held, and a release names the left button but no longer lists it as held.
    auto mouse = [viewport](QEvent::Type type, QPointF at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // Given as fractions of the viewport, so they fit whatever its size. Pixels count downwards,
    // so a is the lower left corner and b the upper right one, which gives a the minimum in both
    // directions.
    const QPointF a(viewport->width() * 0.3, viewport->height() * 0.7);
    const QPointF b(viewport->width() * 0.6, viewport->height() * 0.4);
    // Press and release at the same point: no box results and the tool stays active, ready for the
    // real drag below.
    mouse(QEvent::MouseButtonPress, a);
    mouse(QEvent::MouseButtonRelease, a);
    EXPECT_EQ(ContourToolMode(), ContourTool::SketchAxes) << "a click without a drag sets no box";
    EXPECT_EQ(TheAxesSketch().stage, 1);
    EXPECT_FALSE(TheResultsModel().contourModified);

    mouse(QEvent::MouseButtonPress, a);
    mouse(QEvent::MouseMove, b);
    mouse(QEvent::MouseButtonRelease, b);
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    double ax = 0, ay = 0, bx = 0, by = 0;
    // The view converts the corners itself, so the comparison does not depend on the scale at
    // which the model is shown.
    View().ClientToModel(a.toPoint(), ax, ay);
    View().ClientToModel(b.toPoint(), bx, by);
    EXPECT_LE(Axes().xMinimum, ax);
    EXPECT_GE(Axes().xMaximum, bx);
    EXPECT_LE(Axes().yMinimum, ay);
    EXPECT_GE(Axes().yMaximum, by);
    EXPECT_TRUE(TheResultsModel().contourModified);
}

TEST_F(AxesDialogs, SetAxesRunsAxisSizeAfterAxesAndShowsTheAxes) {
    TheResultsModel().view[kShowAxes] = 0;
    WhenShown(IDD_AXES, [](Dialog& d) {
        d.check(730).setChecked(true);
        // Set up inside the handler of the Axes dialog and before its OK, because that OK leads on
        // to Axis Size while the command is still running.
        WhenShown(IDD_AXIS_SIZE, [](Dialog& size) {
            for (auto [id, text] :
                 {std::pair{720, "0"}, {722, "1"}, {723, "5"}, {724, "0"}, {726, "2"}, {727, "2"}})
                size.control(id).setText(text);
            size.button(IDOK).click();
        });
        d.button(IDOK).click();
    });
    ASSERT_TRUE(ContourOnCmdMsg(kSetAxesCommand));
    EXPECT_EQ(TheResultsModel().view[kShowAxes], 1);
    EXPECT_EQ(Axes().left, 1);
    // 0 + 5 * 1 = 5 for X and 0 + 2 * 2 = 4 for Y.
    EXPECT_DOUBLE_EQ(Axes().xMaximum, 5.0);
    EXPECT_DOUBLE_EQ(Axes().yMaximum, 4.0);
}

// The help each dialog opens: the Sketch Text dialog its own page, Modify Text that of the tool, Axes
// that of the command that opened it.
TEST_F(AxesDialogs, EachDialogOpensTheHelpOfHowItWasOpened) {
    struct Case {
        const char* what;
        int templateId;
        DialogProc proc;
        long long command;
        ContourTool tool;
        const char* page;
    };
    // The first two rows share template and procedure and differ in the active tool alone; the two
    // Axes rows differ in the command alone. Axis Size opens the same page as Axes does under Set
    // Axes.
    const Case cases[] = {
        {"Sketch Text", IDD_SKETCH_TEXT, ContourTextDialogProc(), 0, ContourTool::SketchText, "11704.html"},
        {"Modify Text", IDD_SKETCH_TEXT, ContourTextDialogProc(), 0, ContourTool::ModifyText, "11802.html"},
        {"Axes by Set Axes", IDD_AXES, ContourAxesDialogProc(), kSetAxesCommand, ContourTool::None,
         "11305.html"},
        {"Axes by Sketch Axes", IDD_AXES, ContourAxesDialogProc(), kSketchAxesCommand, ContourTool::None,
         "11705.html"},
        {"Axis Size", IDD_AXIS_SIZE, ContourAxisSizeDialogProc(), 0, ContourTool::None, "11305.html"},
    };
    for (const Case& c : cases) {
        // The mode is set directly, without running the tool's command, and before the dialog is
        // made, so that it is in place whenever the dialog looks at it.
        ContourTools().mode = c.tool;
        std::unique_ptr<Dialog> d = Make(c.templateId, c.proc, c.command);
        ASSERT_TRUE(d) << c.what;
        d->requestHelp();
        EXPECT_NE(HelpWindowPage().find(c.page), std::string::npos) << c.what << ": " << HelpWindowPage();
        d->dispose();
        // dispose() has taken charge of the dialog, so the pointer lets go of it instead of
        // deleting it as well.
        d.release();
        // Back to no tool, so that neither the next row nor the teardown finds a mode without its
        // tool running.
        ContourTools().mode = ContourTool::None;
    }
    CloseAllHelp();
}

}  // namespace
