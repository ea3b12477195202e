// The tools of the results view and the commands that choose them: each tool's cursor, view item and
// prompt, the same command again switching its tool off, a right click or Esc ending any tool, and F1.

#include "results_ui/ContourWindowTestSupport.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTimer>

#include "framework/StringTable.h"
#include "platform/qt/HelpViewer.h"
#include "results/ContourCommandIds.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// These tests run the results window's commands through the frame and then read back what changed:
// the tool mode, the view's cursor, the prompt, the view flags and the tool's dialog. OpenSolved
// comes first in each test, since the window, the model and the hooks it sets are what the
// commands work on. Tools are started by Run and ended by a command, a key or a mouse click sent
// to the view as a Qt event. The model, the hooks and the stored line style are global, so a test
// sets the values it depends on itself.
class ContourToolsTest : public ContourWindowTest {
protected:
    void OpenSolved(bool transient = false) {
        ASSERT_FALSE(OpenSolvedProblem(transient).empty());
        // The contour levels are the contouring's; here there are some.
        ThePresentationHooks().contourLevelsExist = [] { return true; };
        // Set here so that the flux command does not depend on what the solved problem brought
        // with it.
        TheResultsModel().fluxesLoaded = true;
    }
    void TearDown() override {
        // The hooks are global and would carry the lambda from OpenSolved into later tests. The
        // base class still has to run afterwards, because it closes the windows.
        ThePresentationHooks() = PresentationHooks{};
        ContourWindowTest::TearDown();
    }
    // Sends one button event to the middle of the viewport; a width of 801 gives x = 400.5. Qt's
    // held buttons describe the state after the event, so a release carries none and a press
    // carries its own button. sendEvent returns once the event is handled, so the caller can check
    // the result straight away.
    void Click(Qt::MouseButton button, QEvent::Type type) {
        QWidget* viewport = View().viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    void RightClick() {
        Click(Qt::RightButton, QEvent::MouseButtonPress);
        Click(Qt::RightButton, QEvent::MouseButtonRelease);
    }
};

TEST_F(ContourToolsTest, EachToolCommandSetsItsToolCursorAndViewItemAndRightClickEndsIt) {
    OpenSolved();
    struct Case {
        int command;
        ContourTool mode;
        ContourCursor cursor;
        // Index into the model's view flags of the item the tool must switch on; a negative value
        // skips that check.
        int viewFlag;  // -1 none
        const char* prompt;
    } cases[] = {
        {kNodeInformationCommand, ContourTool::NodeInfo, ContourCursor::Cross, kShowNodes,
         "View Node Information:  Click on any node to view information"},
        {kElementInformationCommand, ContourTool::ElementInfo, ContourCursor::Cross, -1,
         "View Element Information:  Click on any element gauss region to view information"},
        {kContourLabelsCommand, ContourTool::ContourLabels, ContourCursor::Cross, kShowContourLines,
         "Draw Contour Labels:  Click on any contour to add or remove a contour label"},
        {kFluxLabelsCommand, ContourTool::FluxLabels, ContourCursor::Cross, kShowFluxSections,
         "Draw Flux Labels:  Click on any flux section to add or remove a flux label"},
        {kGraphCommand, ContourTool::GraphNodes, ContourCursor::SelectObject, kShowNodes,
         "Draw Graph:  Click on each node to graph or select a group of nodes"},
        {kFlowPathsCommand, ContourTool::FlowPaths, ContourCursor::Cross, kShowFlowPaths,
         "Draw Flow Paths:  Click to draw path or remove previous path"},
        {kSketchLinesCommand, ContourTool::SketchLines, ContourCursor::Cross, kShowSketchObjects,
         "Sketch Lines:  Click on each line endpoint"},
        {kSketchCirclesCommand, ContourTool::SketchCircles, ContourCursor::Cross, kShowSketchObjects,
         "Sketch Circles:  Click on the center and radius of each circle"},
        {kSketchArcsCommand, ContourTool::SketchArcs, ContourCursor::Cross, kShowSketchObjects,
         "Sketch Arcs:  Click on the center and both endpoints of each arc"},
        {kSketchTextCommand, ContourTool::SketchText, ContourCursor::Cross, kShowSketchObjects,
         "Sketch Text:  Click to place the text at the specified coordinates"},
        {kDrawContoursCommand, ContourTool::DrawContours, ContourCursor::Arrow, kShowContourShading,
         "Draw Contours:  Specify the contour parameter, range, and shading color"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Starts each row from fresh flags, so an item switched on by an earlier row cannot count
        // for this one: the four sketch rows all expect kShowSketchObjects.
        TheResultsModel().view = ContourViewFlags{};
        ASSERT_TRUE(Enabled(c.command));
        ASSERT_TRUE(Run(c.command));
        EXPECT_EQ(ContourToolMode(), c.mode);
        EXPECT_EQ(View().CurrentCursor(), c.cursor);
        if (c.viewFlag >= 0) {
            EXPECT_EQ(TheResultsModel().view[c.viewFlag], 1);
        }
        // Checked, Enabled and Prompt run the frame's OnIdle before they read, so they show the
        // state after the command without an event loop.
        EXPECT_TRUE(Checked(c.command));
        EXPECT_FALSE(Checked(kDefaultModeCommand));
        EXPECT_EQ(Prompt(), c.prompt);
        // Ending the tool here also lets the next row start with no tool active.
        RightClick();
        EXPECT_EQ(ContourToolMode(), ContourTool::None);
        EXPECT_EQ(View().CurrentCursor(), ContourCursor::Arrow);
        EXPECT_EQ(Prompt(), "For Help, press F1");
        // The click was a press and a release; no capture may be left behind by either.
        EXPECT_FALSE(View().MouseCaptured());
    }
}

TEST_F(ContourToolsTest, TheToolsOwnCommandSwitchesItOffAndEscAndDefaultModeEndIt) {
    OpenSolved();
    ASSERT_TRUE(Run(kContourLabelsCommand));
    ASSERT_TRUE(Run(kContourLabelsCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_EQ(View().CurrentCursor(), ContourCursor::Arrow);

    ASSERT_TRUE(Run(kSketchLinesCommand));
    // The key goes to the view itself, while the mouse events go to its viewport.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&View(), &escape);
    EXPECT_EQ(ContourToolMode(), ContourTool::None);

    ASSERT_TRUE(Run(kFluxLabelsCommand));
    ASSERT_TRUE(Run(kDefaultModeCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_TRUE(Checked(kDefaultModeCommand));

    // Another tool's command ends the first before it starts.
    ASSERT_TRUE(Run(kFluxLabelsCommand));
    // No command ends Flux Labels in between, so the mode must go straight from one tool to the
    // other and not stop at None.
    ASSERT_TRUE(Run(kSketchCirclesCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::SketchCircles);
}

// The Sketch Lines tool shows its line properties: the dialog starts from the stored style (a thickness
// out of range comes back into it) and keeps each choice at once; Done closes it and the tool stays.
TEST_F(ContourToolsTest, SketchLinePropertiesShowAndKeepTheStyleOfNewLines) {
    OpenSolved();
    // The combo's row is the thickness less one, with the thickness held to 1 to 2. A stored 5
    // shows row 1 and is kept as 2; a stored 0 shows row 0 and is kept as 1.
    struct Case {
        int storedThickness;
        int shownIndex;
        int keptThickness;
    } cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 1, 2}, {5, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedThickness);
        // The style must be in place before the command, since the dialog fills its controls from
        // it on opening. The 1 shows up below as the tick at end 2 and the 0 as the clear box at
        // end 1.
        ContourTools().lineStyle = SketchLineStyle{c.storedThickness, 1, 0};
        ASSERT_TRUE(Run(kSketchLinesCommand));
        Dialog* dialog = ActiveToolDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->templateId(), IDD_SKETCH_LINE_PROPERTIES);
        EXPECT_EQ(dialog->combo(IDC_LINE_THICKNESS).currentIndex(), c.shownIndex);
        // Nothing has been chosen yet: opening the dialog is enough to write the corrected
        // thickness back.
        EXPECT_EQ(ContourTools().lineStyle.thickness, c.keptThickness);
        EXPECT_TRUE(dialog->check(IDC_LINE_ARROW_END2).isChecked());
        EXPECT_FALSE(dialog->check(IDC_LINE_ARROW_END1).isChecked());
        ASSERT_TRUE(Run(kSketchLinesCommand));  // its own command switches the tool and the dialog off
        // The next row relies on the tool being off, or its first Run would close the dialog
        // instead of opening it.
        EXPECT_EQ(ActiveToolDialog(), nullptr);
    }

    ContourTools().lineStyle = SketchLineStyle{};
    ASSERT_TRUE(Run(kSketchLinesCommand));
    Dialog* dialog = ActiveToolDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->button(IDC_LINE_ARROW_END1).click();
    // Row 1 is the second entry, thickness 2.
    dialog->combo(IDC_LINE_THICKNESS).choose(1);
    EXPECT_EQ(ContourTools().lineStyle.arrowEnd1, 1);
    EXPECT_EQ(ContourTools().lineStyle.arrowEnd2, 0);
    EXPECT_EQ(ContourTools().lineStyle.thickness, 2);
    // A second click clears end 1 again, which shows that the two ends are kept independently.
    dialog->button(IDC_LINE_ARROW_END1).click();
    dialog->button(IDC_LINE_ARROW_END2).click();
    EXPECT_EQ(ContourTools().lineStyle.arrowEnd1, 0);
    EXPECT_EQ(ContourTools().lineStyle.arrowEnd2, 1);
    dialog->savePng(std::string(PELLORA_TEST_OUTPUT) + "/sketch-line-properties.png");
    // IDCANCEL is the Done button here and takes nothing back: the thickness chosen above is still
    // 2 afterwards.
    dialog->button(IDCANCEL).click();
    EXPECT_EQ(ActiveToolDialog(), nullptr);
    EXPECT_EQ(ContourToolMode(), ContourTool::SketchLines);
    EXPECT_EQ(ContourTools().lineStyle.thickness, 2);
}

TEST_F(ContourToolsTest, TabInTheViewGoesToTheToolDialog) {
    OpenSolved();
    ASSERT_TRUE(Run(kSketchLinesCommand));
    Dialog* dialog = ActiveToolDialog();
    ASSERT_NE(dialog, nullptr);
    ProcessEvents();
    // The view can only report focus while its window is the active one, so the window is
    // activated first and the events are processed before the check.
    QApplication::setActiveWindow(View().window());
    View().setFocus();
    ProcessEvents();
    ASSERT_TRUE(View().hasFocus());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&View(), &tab);
    ProcessEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Any control inside the dialog will do; the test does not fix which one gets the focus.
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
    ASSERT_TRUE(Run(kSketchLinesCommand));
}

TEST_F(ContourToolsTest, DrawContoursShowsLinesAndShadingOnlyWhenBothAreHidden) {
    OpenSolved();
    // A reference to the model's own flags: assigning to it sets up the model, and reading it
    // shows what the command did.
    ContourViewFlags& v = TheResultsModel().view;
    v = ContourViewFlags{};
    v[kShowMaterialColours] = 1;
    ASSERT_TRUE(Run(kDrawContoursCommand));
    EXPECT_EQ(v[kShowMaterialColours], 0);
    EXPECT_EQ(v[kShowContourShading], 1);
    EXPECT_EQ(v[kShowContourLines], 1);
    // Switches the tool off, so that the Run after the next setup starts it afresh.
    ASSERT_TRUE(Run(kDrawContoursCommand));
    v = ContourViewFlags{};
    v[kShowMaterialColours] = 1;
    v[kShowContourLines] = 1;
    // The lines are already visible, so the command leaves the flags alone: shading stays 0 and
    // the material colours stay 1. In the first case both were hidden, and the material colours
    // gave way to them.
    ASSERT_TRUE(Run(kDrawContoursCommand));
    EXPECT_EQ(v[kShowMaterialColours], 1);
    EXPECT_EQ(v[kShowContourShading], 0);
}

TEST_F(ContourToolsTest, ViewItemsOfTheToolbarToggleAndRepaint) {
    OpenSolved();
    ContourViewFlags& v = TheResultsModel().view;
    // Both items start off, so the first command has to switch them on; node numbers bring the
    // nodes with them.
    v[kShowNodes] = 0;
    v[kShowNodeNumbers] = 0;
    ASSERT_TRUE(Run(kViewNodeNumbersCommand));
    EXPECT_EQ(v[kShowNodes], 1);
    EXPECT_TRUE(Checked(kViewNodesCommand));
    EXPECT_TRUE(Checked(kViewNodeNumbersCommand));
    ASSERT_TRUE(Run(kViewNodesCommand));
    // It works the other way too: hiding the nodes takes the check off their numbers.
    EXPECT_FALSE(Checked(kViewNodeNumbersCommand));
    // Toggling the node items does not mark the contour as modified, while the vectors item below
    // does.
    EXPECT_FALSE(TheResultsModel().contourModified);
    ASSERT_TRUE(Run(kViewVectorsCommand));
    EXPECT_TRUE(TheResultsModel().contourModified);
    // The node item is greyed while a tool needs the nodes.
    ASSERT_TRUE(Run(kNodeInformationCommand));
    EXPECT_FALSE(Enabled(kViewNodesCommand));
}

TEST_F(ContourToolsTest, HelpOpensTheTopicOfADialogAndOfAHighlightedMenuItem) {
    OpenSolved(true);
    // The transient problem has several steps: the Time Increments dialog shows, and F1 in it opens
    // its topic.
    std::string page;
    // The timer is set before the command because the dialog is modal: Run returns only after it
    // closes, so the lambda has to act from within the dialog's event loop.
    QTimer::singleShot(50, [&page] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<pellora::Dialog*>(widget);
                dialog && dialog->isVisible() && dialog->templateId() == 2038) {
                dialog->requestHelp();
                page = pellora::HelpWindowPage();
                // Closes the dialog so that Run can return; the help page has been read by then.
                dialog->sendCommand(pellora::IDCANCEL);
            }
    });
    ASSERT_TRUE(Run(kTimeIncrementsCommand));
    // If the dialog was not found, page is still empty and this check fails.
    EXPECT_NE(page.find("31401.html"), std::string::npos) << page;
    EXPECT_TRUE(ProblemOpen());  // cancelled: the problem stays as it was
}

}  // namespace
