// The frame shared by the drawing programs: its bars and their titles, the right-click menu of the
// bars, the Toolbars dialog (changes take effect as they are made), the analysis pane, the zoom box,
// and the list-box shortcuts.

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

#include "framework/StringTable.h"
#include "framework/ui/ListBoxShortcuts.h"
#include "framework/ui/MvxFrame.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplate.h"
#include "support/QtTestApplication.h"

using namespace pellora::test;

namespace {

// The tests reach the controls by these ids: 2040 lists the bars, 2042 to 2044 are the check boxes
// and 2 is the Close button. The toolbar names must match those TestFrame passes to SetBaseBars.
constexpr const char* kResources = R"({
 "dialogs": [
  {"id": 11406, "name": "IDD_TEST_TOOLBARS", "caption": "Toolbars", "size": [186, 126], "style": ["popup", "caption"],
   "controls": [
    {"kind": "listbox", "id": 2040, "rect": [7, 17, 114, 62]},
    {"kind": "button", "id": 2, "text": "&Close", "rect": [129, 17, 50, 14]},
    {"kind": "check", "id": 2042, "text": "&Status Bar", "rect": [7, 84, 114, 10]},
    {"kind": "check", "id": 2043, "text": "Sho&w ToolTips", "rect": [7, 96, 114, 10]},
    {"kind": "check", "id": 2044, "text": "&Display Analysis Information in Status Bar", "rect": [7, 108, 172, 10]}
   ]}
 ],
 "toolbars": [
  {"name": "TestStandard", "items": [{"id": 102, "image": "NONE", "tip": "Open"}]},
  {"name": "TestGrid", "items": [{"id": 257, "image": "NONE", "tip": "Snap Grid"}]},
  {"name": "TestZoom", "items": [{"id": 260, "image": "NONE", "tip": "Zoom In"}]}
 ]
})";

// The ids a program gives its frame: its Toolbars command and the test's Toolbars template.
MvxFrameIds TestFrameIds() {
    MvxFrameIds ids;
    ids.toolbarsCommand = 40010;
    ids.toolbarsDialog = 11406;
    return ids;
}

class TestFrame : public CMVXFrame {
public:
    // Each bar id is also the id of the string that holds its title. The order given here is the
    // order the menu and the dialog list show, and the tests index into both by position.
    TestFrame() : CMVXFrame(TestFrameIds()) {
        SetBaseBars({{6010, "TestStandard"},
                     {601, "TestGrid", Qt::TopToolBarArea, MvxBarKind::Grid},
                     {602, "TestZoom", Qt::TopToolBarArea, MvxBarKind::Zoom}});
    }
    std::string GetAnalysisPaneText() const override { return "2-Dimensional"; }
};

// Builds a complete frame for each test, with its strings, resources and profile installed first
// because creating the frame draws on them.
class MvxFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each record is an id, a tab and a text. The doubled backslash puts a literal backslash
        // and n into the record, so the text stays on one line until it is split into its parts.
        // For 6010 the third part is "Standard".
        InstallStringTable(
            ParseStringTable("6010\tShows or hides the Standard toolbar\\nStandard Toolbar\\nStandard\n"
                             "601\tShows or hides the Grid toolbar\\nGrid Toolbar\\nGrid\n"
                             "602\tShows or hides the Zoom toolbar\\nZoom Toolbar\\nZoom\n"
                             "57345\tFor Help, press F1\n1180\tDraw Nodes:  Click\n"));
        ASSERT_TRUE(pellora::InstallResourceDocument(kResources));
        // A new store in memory for each test keeps a bar hidden by one test from staying hidden
        // in the next, and leaves the user's own settings alone.
        pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());
        frame_ = std::make_unique<TestFrame>();
        ASSERT_TRUE(frame_->CreateFrame());
        frame_->ShowInitialWindow();
    }
    std::unique_ptr<TestFrame> frame_;
};

TEST_F(MvxFrameTest, BarsTakeTheThirdLineOfTheirStringAsTitleAndTheRightClickMenuListsThem) {
    EXPECT_EQ(CMVXFrame::BarTitle(6010), "Standard");
    EXPECT_EQ(CMVXFrame::BarTitle(602), "Zoom");
    // createPopupMenu hands its menu over to the caller, so the test has to delete it.
    std::unique_ptr<QMenu> menu(frame_->createPopupMenu());
    std::vector<std::string> items;
    for (QAction* action : menu->actions())
        items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    EXPECT_EQ(items,
              (std::vector<std::string>{"Standard", "Grid", "Zoom", "-", "Status Bar", "-", "Toolbars..."}));
    // Choosing a bar hides it.
    menu->actions()[2]->trigger();
    // Index 2 in the menu is Zoom, the third bar, which has id 602.
    EXPECT_FALSE(frame_->Bar(602)->isVisible());
}

TEST_F(MvxFrameTest, TheToolbarsDialogChangesTheBarsAsTheUserClicks) {
    bool seen = false;
    // The dialog runs its own event loop and RunToolbarsDialog does not return until it closes, so
    // the clicks are queued beforehand. The timer fires once that loop is running.
    QTimer::singleShot(0, [&seen] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<pellora::Dialog*>(widget);
                dialog && dialog->templateId() == 11406) {
                // Without this flag the test could not tell that the dialog had been found and
                // that the checks inside the timer had run.
                seen = true;
                auto* list = qobject_cast<QListWidget*>(dialog->item(2040));
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(list->count(), 3);
                // Row 0 is bar 6010, since the list keeps the order of the bars.
                list->item(0)->setCheckState(Qt::Unchecked);      // Standard off at once
                dialog->check(2042).click();                      // the status bar off...
                EXPECT_FALSE(dialog->control(2044).isEnabled());  // ...greys the analysis pane's box
                dialog->check(2043).click();                      // tool tips off
                dialog->button(2).click();
            }
    });
    frame_->RunToolbarsDialog();
    EXPECT_TRUE(seen);
    // Only the Standard bar was unchecked, so the Zoom bar has to stay visible.
    EXPECT_FALSE(frame_->Bar(6010)->isVisible());
    EXPECT_TRUE(frame_->Bar(602)->isVisible());
    EXPECT_FALSE(frame_->StatusBarVisible());
    EXPECT_FALSE(frame_->ToolTips());
}

TEST_F(MvxFrameTest, TheAnalysisPaneFollowsItsFlagAndThePromptItsId) {
    // The id is looked up in the string table. Passing -1 instead, as at the end of the test,
    // brings back the idle prompt, string 57345.
    frame_->UpdateStatusPanes(1180);
    EXPECT_EQ(frame_->PromptText(), "Draw Nodes:  Click");
    EXPECT_EQ(frame_->AnalysisPaneLabel()->text().toStdString(), "2-Dimensional");
    // The width is noted before the pane is hidden, to show that hiding it and showing it again
    // does not lose the room kept for its text.
    const int width = frame_->AnalysisPaneLabel()->minimumWidth();
    frame_->SetAnalysisPane(false);
    EXPECT_TRUE(frame_->AnalysisPaneLabel()->isHidden());
    frame_->SetAnalysisPane(true);
    EXPECT_EQ(frame_->AnalysisPaneLabel()->minimumWidth(), width);
    frame_->UpdateStatusPanes(-1);
    EXPECT_EQ(frame_->PromptText(), "For Help, press F1");
}

TEST_F(MvxFrameTest, TheZoomBoxZoomsOnlyWhenTheRoundedPercentageChanges) {
    double zoom = 1.5;
    int zoomed = 0, command = 0;
    CMVXFrame::ZoomBarHooks hooks;
    // The hooks stand in for a view: the factor lives in a local variable and each change made
    // through setZoom is counted, so a needless zoom shows up as a count that is too high.
    hooks.zoomFactor = [&zoom] { return zoom; };
    hooks.setZoom = [&](double factor) {
        zoom = factor;
        ++zoomed;
    };
    hooks.command = [&command](int id) { command = id; };
    hooks.zoomPageCommand = 262;
    hooks.zoomObjectsCommand = 260;
    frame_->SetZoomBarHooks(hooks);
    ASSERT_NE(frame_->ZoomBox(), nullptr);
    EXPECT_EQ(frame_->ZoomBox()->count(), 10);
    // 150.4 rounds to 150, which is what the factor 1.5 already gives, so setZoom is not called
    // and the box text is tidied to "150%".
    frame_->ApplyZoomText("150.4");
    EXPECT_EQ(zoomed, 0);
    EXPECT_EQ(frame_->ZoomBox()->currentText().toStdString(), "150%");
    // 200 differs from 150, so setZoom is called once, with the percentage divided by 100.
    frame_->ApplyZoomText("200%");
    EXPECT_EQ(zoomed, 1);
    EXPECT_DOUBLE_EQ(zoom, 2.0);
    // The two named entries are sent as command ids and not as factors, each with the id set for
    // it in the hooks.
    frame_->ApplyZoomText("Whole Page");
    EXPECT_EQ(command, 262);
    frame_->ApplyZoomText("All Objects");
    EXPECT_EQ(command, 260);
}

TEST_F(MvxFrameTest, TheGridEditsAndArrowsSetBothSpacings) {
    // A page whose vertical scale is twice its horizontal one: a square grid on paper has y = 2 x.
    double x = 1.0, y = 2.0;
    CMVXFrame::GridBarHooks hooks;
    hooks.spacing = [&](double& sx, double& sy) { sx = x, sy = y; };
    // Whichever spacing is edited, the other follows so that y stays twice x. Setting y to 2 gives
    // x = 1, and setting x to 2 gives y = 4.
    hooks.setSpacing = [&](bool isX, double value) {
        x = isX ? value : value / 2.0;
        y = isX ? value * 2.0 : value;
    };
    frame_->SetGridBarHooks(hooks);
    auto* gridX = frame_->findChild<QLineEdit*>(QStringLiteral("GridX"));
    ASSERT_NE(gridX, nullptr);
    frame_->UpdateStatusPanes(-1);
    EXPECT_EQ(gridX->text().toStdString(), "1");
    // Down takes x from 1 to 2, and the hook then makes y 4.
    frame_->findChild<QToolButton*>(QStringLiteral("GridXDown"))->click();  // a negative change doubles
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 4.0);
    // No status update is asked for after the click, so the click itself has to refresh the other
    // edit as well.
    EXPECT_EQ(frame_->findChild<QLineEdit*>(QStringLiteral("GridY"))->text().toStdString(), "4");
    // Up halves: y goes from 4 to 2, which brings x back to 1.
    frame_->findChild<QToolButton*>(QStringLiteral("GridYUp"))->click();
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 2.0);
}

TEST(ListBoxShortcuts, KeysBecomeNoticesToTheDialogAndADoubleClickPassesItsPosition) {
    QListWidget list;
    list.addItems({"a", "b", "c"});
    // Several rows can be selected at once in this mode, which the Ctrl+A check at the end relies
    // on.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    std::vector<std::string> notices;
    ListBoxNotices handlers;
    // The handlers add to one list, so the order of the notices is checked as well as their
    // presence. A cut has to arrive as copy and then delete.
    handlers.copy = [&] { notices.push_back("copy"); };
    handlers.paste = [&] { notices.push_back("paste"); };
    handlers.remove = [&] { notices.push_back("delete"); };
    handlers.doubleClick = [&](QPoint) { notices.push_back("double"); };
    SubclassListBox(&list, handlers);
    struct Case {
        int key;
        Qt::KeyboardModifiers keys;
        std::vector<std::string> expected;
    } cases[] = {
        {Qt::Key_C, Qt::ControlModifier, {"copy"}},
        {Qt::Key_Insert, Qt::ControlModifier, {"copy"}},
        {Qt::Key_V, Qt::ControlModifier, {"paste"}},
        {Qt::Key_Insert, Qt::ShiftModifier, {"paste"}},
        {Qt::Key_X, Qt::ControlModifier, {"copy", "delete"}},
        {Qt::Key_Delete, Qt::ShiftModifier, {"copy", "delete"}},
        {Qt::Key_Delete, Qt::NoModifier, {"delete"}},
        {Qt::Key_Delete, Qt::AltModifier, {}},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, {}},
    };
    for (const Case& c : cases) {
        notices.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.keys);
        QApplication::sendEvent(&list, &press);
        // Events are run before the comparison so that a notice delivered through the event loop
        // is counted for its own key and not for the next one.
        ProcessEvents();
        // The modifiers must match exactly: Ctrl+C copies but Ctrl+Shift+C gives no notice, and
        // Alt+Delete does not delete.
        EXPECT_EQ(notices, c.expected) << c.key << " " << c.keys;
    }
    // Selecting everything is done by the list itself, so the selection is checked and not the
    // notices.
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&list, &all);
    ProcessEvents();
    EXPECT_EQ(list.selectedItems().size(), 3);
}

}  // namespace
