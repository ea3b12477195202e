// Start-up and shutdown of the results program: alone and linked, the file of the command line,
// closing with unsaved settings, and the window and toolbars kept between runs.

#include "results_ui/ContourWindowTestSupport.h"

#include <QScreen>
#include <QStatusBar>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>

#include "framework/StringTable.h"
#include "framework/ui/MvxFrame.h"
#include "platform/core/LinkMessage.h"
#include "platform/qt/RecentFiles.h"
#include "results/ContourCommandIds.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// With no problem open there is nothing to save, so Save is off while New and Open are on. The
// linked start below expects the opposite for New and Open, and a null recent list.
TEST_F(ContourWindowTest, StartedAloneItShowsNoProblemKeepsRecentFilesAndPromptsForHelp) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(Title(), "PELLORA CONTOUR - (untitled)");
    EXPECT_EQ(Prompt(), "For Help, press F1");
    EXPECT_EQ(Frame().AnalysisPaneLabel()->text().toStdString(), "Step: (none)");
    ASSERT_NE(Frame().Recent(), nullptr);
    EXPECT_TRUE(Enabled(kNewCommand));
    EXPECT_TRUE(Enabled(kOpenCommand));
    EXPECT_FALSE(Enabled(kSaveCommand));
    EXPECT_TRUE(Checked(kDefaultModeCommand));
    // The three toolbars of the program and the base frame's two, each with its title.
    for (int bar : {ID_STANDARD_BAR, ID_GRID_BAR, ID_ZOOM_BAR, ID_VIEW_BAR, ID_MODE_BAR})
        ASSERT_NE(Frame().Bar(bar), nullptr) << bar;
    EXPECT_EQ(Frame().Bar(ID_VIEW_BAR)->windowTitle().toStdString(), "View Preferences");
    EXPECT_EQ(Frame().toolBarArea(Frame().Bar(ID_VIEW_BAR)), Qt::RightToolBarArea);
    EXPECT_EQ(Frame().Bar(ID_MODE_BAR)->windowTitle().toStdString(), "Mode");
    // Qt counts separators among a toolbar's actions, so this number changes with a separator as
    // well as with a button.
    EXPECT_EQ(Frame().Bar(ID_STANDARD_BAR)->actions().size(), 11);
    EXPECT_TRUE(Complaints().empty());
}

TEST_F(ContourWindowTest, StartedLinkedItAnnouncesItselfBeforeTheFileOpensAndKeepsNoRecentFiles) {
    const std::string data = LinearFieldProblem(folder_, false);
    ASSERT_FALSE(data.empty());
    std::mutex mutex;
    std::vector<LinkMessage> received;
    // The handler may run on another thread than the test, so every access to received, here and
    // below, holds the mutex.
    ServedEndpoint launcher([&](const LinkMessage& message) {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(message);
        return 0LL;
    });
    ContourCommandLine line;
    // The path goes in with quotes around it and "/elsewhere" as the start folder. The parser has
    // to strip the quotes and leave the full path alone, which the check of currentFileName below
    // proves.
    line.dataFile = "\"" + data + "\"";
    line.launcher = launcher.Id();
    ASSERT_TRUE(OpenContourWindows(
        ParseContourCommandLine({"Pellora3", line.dataFile, std::to_string(launcher.Id())}, "/elsewhere")));
    // The announcement is out before the message loop opens the file.
    EXPECT_FALSE(ProblemOpen());
    // Registering the same text gives the number to compare with, so the test needs no fixed
    // message number.
    const unsigned linked = RegisterLinkMessage("DEFINE-CONTOUR Linking through Window Handles");
    ASSERT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !received.empty();
    }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(received.front().message, linked);
        EXPECT_NE(received.front().wParam, 0);
    }
    ASSERT_TRUE(ProcessEventsUntil([] { return ProblemOpen(); }));
    EXPECT_EQ(ContourApp().currentFileName, data);  // the quotes are gone
    EXPECT_EQ(Frame().Recent(), nullptr);
    EXPECT_FALSE(Enabled(kNewCommand));
    EXPECT_FALSE(Enabled(kNewProblemButtonCommand));
    EXPECT_FALSE(Enabled(kOpenCommand));
}

// A relative file is taken from the folder the program starts in: opening from the recent list
// changes folder, and the list outlives the run.
TEST_F(ContourWindowTest, TheCommandLineReadsTheFileAndTheLauncher) {
    // A relative name is joined to the start folder: dam.qnd gives /work/here/dam.qnd, while
    // /data/dam.qnd stays as it is. Quotes come off first, or "/a b/dam.qnd" would not be seen as
    // a full path. Empty quotes give no file, not the bare folder, and the launcher 9 after them
    // is still read. A launcher that is not wholly a positive number, such as 12x or -5, becomes
    // 0, the same as none given.
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        long long launcher;
    } cases[] = {
        {{"Pellora3"}, "", 0},
        {{"Pellora3", "\"/a b/dam.qnd\""}, "/a b/dam.qnd", 0},
        {{"Pellora3", "/data/dam.qnd", "7"}, "/data/dam.qnd", 7},
        {{"Pellora3", "dam.qnd", "1234"}, "/work/here/dam.qnd", 1234},
        {{"Pellora3", "dam.qnd", "0"}, "/work/here/dam.qnd", 0},
        {{"Pellora3", "dam.qnd", "12x"}, "/work/here/dam.qnd", 0},
        {{"Pellora3", "dam.qnd", "-5"}, "/work/here/dam.qnd", 0},
        {{"Pellora3", "models/dam.qnz"}, "/work/here/models/dam.qnz", 0},
        {{"Pellora3", "\"my models/dam 2.qnz\""}, "/work/here/my models/dam 2.qnz", 0},
        {{"Pellora3", "\"\"", "9"}, "", 9},
    };
    for (const Case& c : cases) {
        // The first case holds only the program name, so arguments[1] exists only from the second
        // case on.
        const std::string shown = c.arguments.size() > 1 ? c.arguments[1] : "(none)";
        const ContourCommandLine line = ParseContourCommandLine(c.arguments, "/work/here");
        EXPECT_EQ(line.dataFile, c.file) << shown;
        EXPECT_EQ(line.launcher, c.launcher) << shown;
    }
}

TEST_F(ContourWindowTest, ClosingWithUnsavedSettingsAsksAndCancelKeepsTheWindow) {
    ASSERT_FALSE(OpenSolvedProblem(false).empty());
    // A running tool shows both outcomes: Cancel must leave it active, No must end it.
    ASSERT_TRUE(Run(kSketchCirclesCommand));
    TheResultsModel().contourModified = true;
    // Drops whatever the opening showed, so that the count of one below is the close question
    // alone.
    Sink().Clear();
    Sink().Answer(IDCANCEL);
    // Qt's close() returns false when the window refuses the close event.
    EXPECT_FALSE(Frame().close());
    ASSERT_NE(TheContourFrame(), nullptr);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(ContourToolMode(), ContourTool::SketchCircles);  // nothing else changed either
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Save current changes: linear-steady.qnd");
    EXPECT_EQ(Sink().Shown()[0].caption, "PELLORA CONTOUR");
    // No: the window goes, the tool ended first.
    Sink().Answer(IDNO);
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    // Without changes nothing is asked.
    ASSERT_TRUE(Reopen());
    // Removes the question answered above, so an empty list proves that this close asked nothing.
    Sink().Clear();
    EXPECT_TRUE(Frame().close());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ContourWindowTest, TheWindowSizeAndTheToolbarsAreKeptBetweenRuns) {
    ASSERT_TRUE(Open());
    Frame().resize(720, 530);
    ProcessEvents();
    // The size is read back after the events have run, since the window system or the layout may
    // not grant exactly 720 by 530.
    const QSize size = Frame().size();
    ASSERT_TRUE(Run(kModeBarCommand));  // hides the Mode toolbar
    EXPECT_FALSE(Frame().Bar(ID_MODE_BAR)->isVisible());
    Frame().SetToolTips(false);
    // The close has to come before the profile checks, as they look for what it stored.
    ASSERT_TRUE(Frame().close());
    std::vector<unsigned char> state;
    EXPECT_TRUE(Profile()->GetBinary(kFrameSection, kBarStateValue, state));
    SavedWindowPos pos;
    // The default "" does not parse, so a placement that was never stored fails here.
    ASSERT_TRUE(ParseWindowPos(Profile()->GetString(kFrameSection, kWindowPosValue, ""), pos));
    EXPECT_EQ(pos.right - pos.left, size.width());
    // The default is 1, so a 0 can only come from a stored value.
    EXPECT_EQ(Profile()->GetInt(kFrameSection, kToolTipsValue, 1), 0);

    ASSERT_TRUE(Reopen());
    EXPECT_EQ(Frame().size(), size);
    EXPECT_FALSE(Frame().Bar(ID_MODE_BAR)->isVisible());
    // The View toolbar was left alone, which shows that visibility is restored for each bar and
    // not for all together.
    EXPECT_TRUE(Frame().Bar(ID_VIEW_BAR)->isVisible());
    EXPECT_FALSE(Checked(kModeBarCommand));
    EXPECT_FALSE(Frame().ToolTips());
}

TEST_F(ContourWindowTest, TheFirstWindowAndOneLeftLargerThanTheScreenOpenWhole) {
    ASSERT_TRUE(Open());
    ProcessEvents();
    const QRect available = Frame().screen()->availableGeometry();
    EXPECT_TRUE(available.contains(Frame().geometry())) << "first window";
    // Left at a smaller scale: larger than the screen now, and partly off it.
    SavedWindowPos pos;
    // On a free area of 1920 by 1040 at 0,0 this gives 100,50 to 3940,2130: the corner is on the
    // screen, but the window is twice its size and runs off to the right and below.
    pos.left = available.left() + 100;
    pos.top = available.top() + 50;
    pos.right = pos.left + 2 * available.width();
    pos.bottom = pos.top + 2 * available.height();
    ASSERT_TRUE(Frame().close());
    // Written after the close, which stores a placement of its own and would replace this one, and
    // before Reopen() reads it.
    Profile()->WriteString(kFrameSection, kWindowPosValue, FormatWindowPos(pos));
    ASSERT_TRUE(Reopen());
    ProcessEvents();
    EXPECT_TRUE(available.contains(Frame().geometry())) << "saved window";
}

TEST_F(ContourWindowTest, TheSavedPlacementIsReadOnlyWhenItIsWhole) {
    // A placement is ten numbers, ending in left, top, right and bottom. The third text has only
    // nine; the fourth has ten, but its right edge 5 lies before its left edge 10, so it is
    // refused too.
    struct Case {
        const char* text;
        bool read;
    } cases[] = {
        {"0,1,-1,-1,-1,-1,10,20,610,420", true},
        {"2,3,-1,-1,-1,-1,10,20,610,420", true},
        {"0,1,-1,-1,-1,-1,10,20,610", false},
        {"0,1,-1,-1,-1,-1,10,20,5,420", false},
        {"", false},
        {"a,b,c", false},
    };
    for (const Case& c : cases) {
        SavedWindowPos pos;
        EXPECT_EQ(ParseWindowPos(c.text, pos), c.read) << c.text;
        // Only a text that was read has to come back unchanged; after a refusal the contents of
        // pos are not checked.
        if (c.read) {
            EXPECT_EQ(FormatWindowPos(pos), c.text);
        }
    }
}

}  // namespace
