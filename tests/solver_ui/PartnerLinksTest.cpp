// The transport partner's side of the main window, driven offscreen with a fake partner on a thread of
// the test that gives the first turn and then falls silent: the partner's codes, the blocks made when a
// density-dependent data file is handed over, and every way the user or the partner can end a wait for
// a silent partner (Stop, the partner's close request, closing the window).

// Before Qt, whose "slots" keyword the model builder uses as a name.
#include "solver/DataFileText.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "framework/TempFolder.h"
#include "partners/CoupledColumn.h"
#include "partners/FakeTransportPartner.h"
#include "platform/core/MessageSink.h"
#include "platform/core/SharedChannel.h"
#include "platform/qt/Dialog.h"
#include "resources/StringResources.h"
#include "solver/RunBridge.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"
#include "solver/TransportLink.h"
#include "solver/ui/PartnerLinks.h"
#include "solver/ui/RunDialog.h"
#include "solver/ui/SolverWindow.h"
#include "support/QtTestApplication.h"

using namespace std::chrono_literals;
using namespace pellora::test;

namespace {

class PartnerLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSolveStrings();
        ASSERT_TRUE(InstallSolveDialogs());
        pellora::channel::InstallSpace(space.get());
        previousLimit = SetTransportAnswerLimit(60000);
        folder.Write("column.qnd", DataFileText(CoupledColumn()));
        folder.Write("column.zkr", kCoupledPartnerFile);
        ASSERT_TRUE(OpenSolverWindows());
        sink->Clear();
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    void TearDown() override {
        if (partner.joinable()) partner.join();
        CloseSolverWindows();
        CloseTransportSharedMemory();
        SetTransportAnswerLimit(previousLimit);
        pellora::channel::InstallSpace(nullptr);
    }

    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        return ProcessEventsUntil(done, limit);
    }

    long long Transport(long long code, long long lParam = 0) {
        return SolverWindowProc(SolverMessage{TransportLinkMessageId(), code, lParam, {}});
    }

    // The data file handed over as the partner hands it over (command 120 after "Open file message").
    void HandOverDataFile() {
        SolverWindowProc(
            SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, folder.File("column.qnd")});
        ASSERT_TRUE(WaitFor([] { return IsDataFileLoaded(); }));
    }

    // Starts the run for a partner that gives the first turn and then never answers again.
    void StartWithSilentPartner() {
        HandOverDataFile();
        TransportPartnerScript script;
        script.handle = static_cast<unsigned long long>(TheSolverApplication().endpoint->Id());
        script.steps = 2;
        script.iterations = {2, 2};
        script.silentAfterTurn = 1;
        // The start makes the blocks and events afresh: the partner opens them after it.
        ASSERT_EQ(Transport(kTransportStart), 1);
        ASSERT_TRUE(IsComputing());
        partner = std::thread([this, script] {
            record = FakeTransportPartner(*space, script).Run();
            partnerDone = true;
        });
        // The run's lines reach the run dialog through this thread's events meanwhile.
        ASSERT_TRUE(WaitFor([this] { return partnerDone.load(); }));
        partner.join();
        ASSERT_EQ(record.order, "B") << (sink->Texts().empty() ? "" : sink->Texts().front());
    }

    bool ShownContains(const std::string& text) const {
        for (const std::string& shown : sink->Texts())
            if (shown.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<pellora::channel::SharedSpace> space = pellora::channel::MakeInProcessSpace();
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scopedSink{sink};
    TempFolder folder;
    std::thread partner;
    std::atomic<bool> partnerDone{false};
    TransportPartnerRecord record;
    int previousLimit = 0;
};

TEST_F(PartnerLinksTest, TheCodesAnswerWhatIsLoadedAndAHandedOverFileGetsItsBlocks) {
    EXPECT_EQ(Transport(kTransportQueryDensityDependent), 0);
    EXPECT_EQ(Transport(kTransportQueryDataLoaded), 0);
    EXPECT_EQ(Transport(999), 0);
    HandOverDataFile();
    EXPECT_TRUE(sink->Texts().empty()) << sink->Texts().front();
    EXPECT_EQ(Transport(kTransportQueryDensityDependent), 1);
    EXPECT_EQ(Transport(kTransportQueryDataLoaded), 1);
    EXPECT_TRUE(TransportSharedMemoryExists());
    // The partner's file gave the steps.
    EXPECT_EQ(SolverStore().timeSteps.Count(), 2u);
    EXPECT_EQ(Transport(kTransportSetStartStep, 1), 1);
    // Start here (the /s switch presses it) would wait for a partner that is not coming.
    EXPECT_FALSE(TheSolverApplication().runDialog->button(kStartCommand).isEnabled());
    EXPECT_EQ(SendRunDialogCommand(kStartCommand), 0);
    EXPECT_FALSE(IsRunInProgress());
    EXPECT_TRUE(ShownContains("Run this problem using BRUNDO SOLVE."));
}

TEST_F(PartnerLinksTest, AHandedOverStressCoupledFileKeepsThePartnerInformedEveryMinute) {
    std::string text = DataFileText(CoupledColumn());
    const std::size_t type = text.find(" 4 ", text.find("ANALYSIS"));
    ASSERT_NE(type, std::string::npos);
    folder.Write("stress.qnd", text.replace(type, 3, " 3 "));
    SolverWindowProc(SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, folder.File("stress.qnd")});
    ASSERT_TRUE(WaitFor([] { return IsDataFileLoaded(); }));
    ASSERT_EQ(SolverStore().analysis.analysisType, 3);
    EXPECT_TRUE(TheSolverApplication().runDialog->isTimerRunning(kStressKeepAliveTimer));
    EXPECT_FALSE(TransportSharedMemoryExists());
    // Another file stops it.
    folder.Write("plain.qnd", text.replace(type, 3, " 2 "));
    SolverWindowProc(SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, folder.File("plain.qnd")});
    ASSERT_TRUE(WaitFor([] { return SolverStore().analysis.analysisType == 2; }));
    EXPECT_FALSE(TheSolverApplication().runDialog->isTimerRunning(kStressKeepAliveTimer));
}

TEST_F(PartnerLinksTest, AHandedOverFileWithoutItsPartnerFileIsDropped) {
    std::remove(folder.File("column.zkr").c_str());
    SolverWindowProc(SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, folder.File("column.qnd")});
    ASSERT_TRUE(WaitFor([this] { return !sink->Texts().empty(); }));
    EXPECT_TRUE(ShownContains("Cannot open *.zkr file."));
    EXPECT_TRUE(SolverStore().currentDataFile.empty());
    EXPECT_EQ(Transport(kTransportQueryDensityDependent), 0);
}

TEST_F(PartnerLinksTest, StopEndsTheWaitForASilentPartner) {
    StartWithSilentPartner();
    EXPECT_TRUE(TheSolverApplication().runDialog->button(kStopCommand).isEnabled());
    TheSolverApplication().runDialog->button(kStopCommand).click();
    ASSERT_TRUE(WaitFor([] { return !IsRunInProgress(); }));
    EXPECT_TRUE(ShownContains("stopped while it waited for BRUNDO SOLVE"));
    EXPECT_FALSE(TheSolverApplication().closing);
}

TEST_F(PartnerLinksTest, ThePartnersCloseStopsTheRunBeforeTheWindowGoes) {
    StartWithSilentPartner();
    EXPECT_EQ(Transport(kTransportClose), 1);
    EXPECT_TRUE(TheSolverApplication().closing);
    EXPECT_FALSE(SolverRun().thread.joinable());
    EXPECT_FALSE(TransportSharedMemoryExists());
    EXPECT_TRUE(ShownContains("stopped while it waited for BRUNDO SOLVE"));
}

TEST_F(PartnerLinksTest, ClosingTheWindowEndsTheWaitForASilentPartner) {
    StartWithSilentPartner();
    EXPECT_TRUE(TheSolverApplication().mainWindow->close());
    EXPECT_TRUE(TheSolverApplication().closing);
    EXPECT_FALSE(SolverRun().thread.joinable());
    EXPECT_FALSE(TransportSharedMemoryExists());
    EXPECT_TRUE(ShownContains("stopped while it waited for BRUNDO SOLVE"));
}

}  // namespace
