// What the linked solver and results program hear when the definition program saves: Save tells both
// that the file changed, Save As sends both the new path. Stand-ins on the PATH log what they receive.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/SketchObjects.h"
#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/RunningProgram.h"
#include "framework/TempFolder.h"
#include "model/ModelStore.h"
#include "platform/core/LinkMessage.h"
#include "platform/core/LinkTransport.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// The lines of what a stand-in received (sends, posts and copied data), in order.
std::vector<std::string> Received(const std::string& log) {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("send\t", 0) == 0 || line.rfind("post\t", 0) == 0 || line.rfind("copydata\t", 0) == 0)
            lines.push_back(line.substr(0, line.rfind('\t')));  // without the sender's id
    return lines;
}

class DefineLinkNewsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        ::setenv("PATH", (std::string(PELLORA_STANDIN_DIR) + ":" + oldPath_).c_str(), 1);
        ::unsetenv("PELLORA_STANDIN_ANSWERS");
        flags_ = LaunchFlags();
        LaunchFlags().autoStartSolve = 0;
        LaunchFlags().autoExitSolve = 0;
        ASSERT_TRUE(Open());
    }
    void TearDown() override {
        DefineWindowTest::TearDown();  // tells the stand-ins that this program closes
        ProcessEventsUntil(
            [] {
                return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM) &&
                       !IsPeerProgramRunning(IDS_CONTOUR_PROGRAM);
            },
            5000);
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("PELLORA_STANDIN_LOG");
        LaunchFlags() = flags_;
    }
    bool Launch(int programId, const std::string& log) {
        ::setenv("PELLORA_STANDIN_LOG", log.c_str(), 1);
        if (!LaunchPeerProgram(programId, Model().dataFilePath)) return false;
        CDefProcessProxy& proxy =
            programId == IDS_SOLVER_PROGRAM ? static_cast<CDefProcessProxy&>(SolveProxy()) : ContourProxy();
        return ProcessEventsUntil([&] { return proxy.IsLinked(); }, 20000);
    }
    std::vector<std::string> WaitForReceived(const std::string& log, std::size_t count) {
        ProcessEventsUntil([&] { return Received(log).size() >= count; }, 20000);
        ProcessEventsUntil([] { return false; }, 50);  // nothing more should follow
        return Received(log);
    }

    TempFolder folder_;
    std::string oldPath_;
    PeerLaunchFlags flags_{};
};

TEST_F(DefineLinkNewsTest, SaveTellsBothProgramsAndSaveAsSendsThemTheNewPath) {
    const std::string first = folder_.File("cover.qnd"), second = folder_.File("renamed.qnd");
    std::string chosen = first;
    InstallDefineFileChoosers({[] { return std::string(PELLORA_EXAMPLES) + "/unsaturated-column.qnd"; },
                               [&chosen] { return chosen; }});
    DefineOnCmdMsg(ID_FILE_OPEN);
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ASSERT_EQ(Model().dataFilePath, first);
    const std::string solverLog = folder_.File("solver.log"), contourLog = folder_.File("contour.log");
    ASSERT_TRUE(Launch(IDS_SOLVER_PROGRAM, solverLog));
    ASSERT_TRUE(Launch(IDS_CONTOUR_PROGRAM, contourLog));
    const std::size_t solverBefore = Received(solverLog).size(), contourBefore = Received(contourLog).size();

    // The solver is told by a post; the results program is asked, as it may reload its own changes.
    DefineOnCmdMsg(ID_FILE_SAVE);
    std::vector<std::string> solver = WaitForReceived(solverLog, solverBefore + 1);
    std::vector<std::string> contour = WaitForReceived(contourLog, contourBefore + 1);
    EXPECT_EQ(std::vector<std::string>(solver.begin() + solverBefore, solver.end()),
              std::vector<std::string>{"post\tSignal that DEFINE has saved changes."});
    EXPECT_EQ(std::vector<std::string>(contour.begin() + contourBefore, contour.end()),
              std::vector<std::string>{"send\tSignal that DEFINE has saved changes."});

    chosen = second;
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ASSERT_EQ(Model().dataFilePath, second);
    // The results program is first asked whether it holds unsaved changes of the old file.
    const std::vector<std::string> newPath{"send\tA new file is opened.", "copydata\t" + second};
    std::vector<std::string> contourNews{"send\tMessage to linked contour to test if file is not saved"};
    contourNews.insert(contourNews.end(), newPath.begin(), newPath.end());
    solver = WaitForReceived(solverLog, solverBefore + 3);
    contour = WaitForReceived(contourLog, contourBefore + 4);
    EXPECT_EQ(std::vector<std::string>(solver.begin() + solverBefore + 1, solver.end()), newPath);
    EXPECT_EQ(std::vector<std::string>(contour.begin() + contourBefore + 1, contour.end()), contourNews);
}

// When a solve ends, the solver's news has the results program reload and this program read its page
// file again for the sketch objects the results program saved there. A sketch object drawn here and not
// yet saved stays; with nothing unsaved the page file is read.
TEST_F(DefineLinkNewsTest, ReSolvedNewsKeepsUnsavedSketchObjects) {
    const std::string path = folder_.File("cover.qnd");
    InstallDefineFileChoosers(
        {[] { return std::string(PELLORA_EXAMPLES) + "/unsaturated-column.qnd"; }, [&path] { return path; }});
    DefineOnCmdMsg(ID_FILE_OPEN);
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ASSERT_EQ(Model().dataFilePath, path);
    const std::size_t saved = TheSketchObjects().circles.size();
    const std::string contourLog = folder_.File("contour.log");
    ASSERT_TRUE(Launch(IDS_CONTOUR_PROGRAM, contourLog));
    struct Case {
        int modified;
        std::size_t circles;
    } cases[] = {{1, saved + 1}, {0, saved}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modified);
        SketchCircle circle;
        circle.number = static_cast<int>(TheSketchObjects().circles.size()) + 1;
        circle.px = 1.0f;
        TheSketchObjects().circles.push_back(circle);
        Model().modified = c.modified;
        const std::size_t before = Received(contourLog).size();
        // As the solver posts it when its run ends.
        ASSERT_TRUE(pellora::PostLinkMessage(
            MainWindowOwner(), pellora::RegisterLinkMessage("Message indicating problem re-solved."), 0, 0));
        // The saved-changes notice, then the unsaved-changes question and the path.
        const std::vector<std::string> contour = WaitForReceived(contourLog, before + 4);
        ASSERT_GT(contour.size(), before);
        EXPECT_EQ(contour[before], "send\tSignal that DEFINE has saved changes.");
        EXPECT_EQ(TheSketchObjects().circles.size(), c.circles);
    }
}

}  // namespace
