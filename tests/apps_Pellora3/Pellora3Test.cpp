// The results program itself, started by the model-definition program's launcher: it links itself to
// the launching program, answers whether it has unsaved settings, and closes when that program closes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/DefProcessProxy.h"
#include "framework/DefineLinkHost.h"
#include "framework/DispatchLinkMessage.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/RunningProgram.h"
#include "framework/TempFolder.h"
#include "platform/core/LinkEndpoint.h"
#include "platform/core/LinkTransport.h"
#include "resources/StringResources.h"
#include "support/LinkTestFolder.h"

using namespace pellora;
using namespace std::chrono_literals;
using namespace pellora::test;

namespace {

// Looks up each help page by file name under the program's own help folder. A missing page is
// reported with its path and the loop goes on, so one run names them all.
TEST(Pellora3HelpTest, TheBuildPutsEveryHelpPageBesideTheProgram) {
    for (const auto& page : std::filesystem::directory_iterator(PELLORA_CONTOUR_HELP))
        EXPECT_TRUE(
            std::filesystem::exists(std::string(PELLORA3_DIR) + "/help/" + page.path().filename().string()))
            << page.path();
}

// Plays the definition program for the link code: it hands out whatever path the fixture puts in
// dataFile and accepts each reload without doing anything.
class Host : public DefineLinkHost {
public:
    std::string dataFile;
    std::string CurrentDataFilePath() override { return dataFile; }
    bool ReloadSketchObjects(const std::string&) override { return true; }
};

class Pellora3LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        previousHost_ = InstallDefineLinkHost(host_);
        // getenv returns null when PATH is unset; oldPath_ then stays empty instead of being built
        // from a null pointer.
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        ::setenv("PATH", (std::string(PELLORA3_DIR) + ":" + oldPath_).c_str(), 1);
        // The program runs on the offscreen platform with a settings folder of its own.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_CONFIG_HOME", folder_.File("config").c_str(), 1);
        // The handler reads define_ when it runs, not when it is created, so the endpoint must be
        // assigned before a message is dispatched.
        define_ = LinkEndpoint::Open([this](const LinkMessage& m) {
            return DispatchLinkMessage(define_->Id(), m.message, m.wParam, m.lParam);
        });
        // A failure here leaves SetUp before define_ is dereferenced below, and the test body is
        // skipped.
        ASSERT_TRUE(define_);
        SetMainWindowOwner(define_->Id());
        SetViewWindowOwner(define_->Id());
        folder_.Write("dam.qnd", "not solved\n");
        host_->dataFile = folder_.File("dam.qnd");
        // Starts without a peer, so a later IsLinked means that the launched program has linked
        // itself.
        ContourProxy().Link(0);
    }
    // The closing notice goes out while the endpoint still exists, because WaitFor pumps it until
    // the program has gone. Only then are the link and the owners cleared and the endpoint
    // destroyed. TearDown also runs after a failed ASSERT, so the program is told to close then
    // too.
    void TearDown() override {
        ContourProxy().NotifyClosed();
        WaitFor([] { return !IsPeerProgramRunning(IDS_CONTOUR_PROGRAM); }, 10s);
        ContourProxy().Link(0);
        SetMainWindowOwner(0);
        SetViewWindowOwner(0);
        define_.reset();
        ::setenv("PATH", oldPath_.c_str(), 1);
        InstallDefineLinkHost(previousHost_);
    }
    // Pumps the endpoint between checks, so incoming messages are handled on this thread while it
    // waits; a plain sleep would leave them unhandled. The condition is tested before the
    // deadline, so one that already holds gives true whatever the limit.
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            define_->Pump(5ms);
        }
        return true;
    }

    // Declared first, so it is set up before the endpoint and, as members are destroyed in reverse
    // order, outlives it.
    ScopedLinkFolder link_;
    TempFolder folder_;
    std::shared_ptr<Host> host_ = std::make_shared<Host>();
    std::unique_ptr<LinkEndpoint> define_;

private:
    std::shared_ptr<DefineLinkHost> previousHost_;
    std::string oldPath_;
};

TEST_F(Pellora3LinkTest, LaunchedItLinksItselfAnswersForItsSettingsAndClosesWithTheDefinitionProgram) {
    ASSERT_TRUE(LaunchPeerProgram(IDS_CONTOUR_PROGRAM, host_->dataFile));
    // A successful launch does not yet mean a link: the program connects by itself some time
    // later, and Peer() is needed for the query below.
    ASSERT_TRUE(WaitFor([] { return ContourProxy().IsLinked(); }));
    EXPECT_TRUE(IsPeerProgramRunning(IDS_CONTOUR_PROGRAM));
    // Nothing unsaved: the question 1 would raise is not asked.
    const unsigned query = RegisterLinkMessage("Message to linked contour to test if file is not saved");
    EXPECT_EQ(SendLinkMessage(ContourProxy().Peer(), query, 0, 0).reply, 2);
    ContourProxy().NotifyClosed();
    EXPECT_TRUE(WaitFor([] { return !IsPeerProgramRunning(IDS_CONTOUR_PROGRAM); }, 20s));
}

}  // namespace
