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
#include "support/DataFileColumns.h"

using namespace std::chrono_literals;
using namespace pellora::test;

namespace {

// A saturated column of two elements between equal heads, density-dependent.
std::string CoupledColumn() {
    DataFileModel m;
    m.title = "Coupled column";
    m.analysisType = 4;
    m.density[1] = 1.1;
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"K", {{-100.0, 1e-5}, {0.0, 1e-5}, {100.0, 1e-5}}, 1e-5, 0.0});
    m.waterContent.push_back({"Stiff", {{-100.0, 0.399}, {0.0, 0.4}, {100.0, 0.401}}, 0.4, 1e-5});
    m.thermalConductivity.push_back({"Thermal K", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
    AddColumn(m, EvenLevels(1.0, 2), 0.5, [](DataFileNode& node, int level) {
        if (level != 1) {
            node.hydraulicType = 1;
            node.hydraulicValue = 2.0;
            node.thermalType = 1;
            node.thermalValue = 10.0;
        }
    });
    m.steps.push_back({1.0e6, 1.0e6, 1});
    return DataFileText(m);
}

class PartnerLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSolveStrings();
        ASSERT_TRUE(InstallSolveDialogs());
        pellora::channel::InstallSpace(space.get());
        previousLimit = SetTransportAnswerLimit(60000);
        folder.Write("column.qnd", CoupledColumn());
        folder.Write("column.zkr", "CTIME 2\r\n1 1e6 1e6 1\r\n2 1e6 2e6 1\r\nCONVERGE\r\n20 0.001\r\n");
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
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            QApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
        return true;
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
        script.handle = static_cast<unsigned long long>(SolverApp().endpoint->Id());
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
    EXPECT_FALSE(SolverApp().runDialog->button(kStartCommand).isEnabled());
    EXPECT_EQ(SendRunDialogCommand(kStartCommand), 0);
    EXPECT_FALSE(IsRunInProgress());
    EXPECT_TRUE(ShownContains("Run this problem using BRUNDO SOLVE."));
}

TEST_F(PartnerLinksTest, AHandedOverStressCoupledFileKeepsThePartnerInformedEveryMinute) {
    std::string text = CoupledColumn();
    const std::size_t type = text.find(" 4 ", text.find("ANALYSIS"));
    ASSERT_NE(type, std::string::npos);
    folder.Write("stress.qnd", text.replace(type, 3, " 3 "));
    SolverWindowProc(SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, folder.File("stress.qnd")});
    ASSERT_TRUE(WaitFor([] { return IsDataFileLoaded(); }));
    ASSERT_EQ(SolverStore().analysis.analysisType, 3);
    EXPECT_TRUE(SolverApp().runDialog->isTimerRunning(kStressKeepAliveTimer));
    EXPECT_FALSE(TransportSharedMemoryExists());
    // Another file stops it.
    folder.Write("plain.qnd", text.replace(type, 3, " 2 "));
    SolverWindowProc(SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, folder.File("plain.qnd")});
    ASSERT_TRUE(WaitFor([] { return SolverStore().analysis.analysisType == 2; }));
    EXPECT_FALSE(SolverApp().runDialog->isTimerRunning(kStressKeepAliveTimer));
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
    EXPECT_TRUE(SolverApp().runDialog->button(kStopCommand).isEnabled());
    SolverApp().runDialog->button(kStopCommand).click();
    ASSERT_TRUE(WaitFor([] { return !IsRunInProgress(); }));
    EXPECT_TRUE(ShownContains("stopped while it waited for BRUNDO SOLVE"));
    EXPECT_FALSE(SolverApp().closing);
}

TEST_F(PartnerLinksTest, ThePartnersCloseStopsTheRunBeforeTheWindowGoes) {
    StartWithSilentPartner();
    EXPECT_EQ(Transport(kTransportClose), 1);
    EXPECT_TRUE(SolverApp().closing);
    EXPECT_FALSE(SolverRun().thread.joinable());
    EXPECT_FALSE(TransportSharedMemoryExists());
    EXPECT_TRUE(ShownContains("stopped while it waited for BRUNDO SOLVE"));
}

TEST_F(PartnerLinksTest, ClosingTheWindowEndsTheWaitForASilentPartner) {
    StartWithSilentPartner();
    EXPECT_TRUE(SolverApp().mainWindow->close());
    EXPECT_TRUE(SolverApp().closing);
    EXPECT_FALSE(SolverRun().thread.joinable());
    EXPECT_FALSE(TransportSharedMemoryExists());
    EXPECT_TRUE(ShownContains("stopped while it waited for BRUNDO SOLVE"));
}

}  // namespace
