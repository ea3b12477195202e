#pragma once
// The definition program's windows with the real solver and results program on the PATH, started
// offscreen as SOLVE and CONTOUR start them; each test ends when both have closed.

#include <cstdlib>
#include <string>

#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/LaunchPeerProgram.h"
#include "resources/define/DefineIds.h"

namespace pellora::test {

class DefinePeerProgramsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        ::setenv("PATH", (std::string(PELLORA2_DIR) + ":" + PELLORA3_DIR + ":" + oldPath_).c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        flags_ = LaunchFlags();
        ASSERT_TRUE(Open());
    }
    void TearDown() override {
        LaunchFlags() = flags_;
        DefineWindowTest::TearDown();  // tells the programs still linked that this one closes
        ProcessEventsUntil(
            [] {
                return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM) &&
                       !IsPeerProgramRunning(IDS_CONTOUR_PROGRAM);
            },
            10000);
        ::setenv("PATH", oldPath_.c_str(), 1);
    }
    // Solves the saved model as SOLVE does, the solver starting at once and exiting when done, and
    // waits up to `milliseconds` for it to end.
    void SolveSavedModel(int milliseconds) {
        LaunchFlags().autoStartSolve = 1;
        LaunchFlags().autoExitSolve = 1;
        sink_->Clear();
        sink_->Answer(pellora::IDYES);
        DefineOnCmdMsg(ID_TOOLS_SOLVE);
        EXPECT_TRUE(ProcessEventsUntil([] { return SolveProxy().IsLinked(); }, 20000))
            << "the solver announces itself";
        EXPECT_TRUE(
            ProcessEventsUntil([] { return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM); }, milliseconds));
    }

    std::string oldPath_;
    PeerLaunchFlags flags_{};
};

}  // namespace pellora::test
