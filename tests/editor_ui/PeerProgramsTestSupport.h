#pragma once
// The definition program's windows with the real solver and results program on the PATH, started
// offscreen as SOLVE and CONTOUR start them; each test ends when both have closed.

#include <cstdlib>
#include <string>

#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/LaunchPeerProgram.h"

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

    std::string oldPath_;
    PeerLaunchFlags flags_{};
};

}  // namespace pellora::test
