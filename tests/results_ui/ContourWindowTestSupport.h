#pragma once
// The results program's windows opened for each test as the program opens them, with its string
// table and resources, a recording message sink, a profile in memory and a link folder of its own.

// Before Qt, whose "slots" keyword the model builder uses as a name.
#include "results/ResultsTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/Dialog.h"
#include "resources/StringResources.h"
#include "results/ContourAppState.h"
#include "results/ContourCommandStates.h"
#include "results/ContourToolMode.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourFrame.h"
#include "results/ui/ContourMain.h"
#include "results/ui/ContourView.h"
#include "support/LinkTestFolder.h"
#include "support/QtTestApplication.h"

namespace pellora::test {

class ContourWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallContourStrings();
        ASSERT_TRUE(InstallContourDialogs());
        sink_ = std::make_shared<RecordingMessageSink>();
        scopedSink_ = std::make_unique<ScopedMessageSink>(sink_);
        profile_ = std::make_shared<MemoryProfileStore>();
        InstallProfileStore(profile_);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        CloseContourWindows();
        ProcessEvents();
        InstallOpenFileChooser({});
    }

    bool Open(const ContourCommandLine& line = {}) {
        if (!OpenContourWindows(line)) return false;
        ProcessEvents();
        return TheContourFrame() != nullptr;
    }
    // The linear-field problem solved, copied into the test's folder and opened from the command line
    // as the program opens it; its data file. The copies are as old as their copying, so the data file
    // goes back before its solution.
    std::string OpenSolvedProblem(bool transient) {
        return OpenSolvedCopy(LinearFieldProblem(folder_, transient));
    }
    // The solved problem copied to `data` opened the same way; `data`.
    std::string OpenSolvedCopy(const std::string& data) {
        EXPECT_FALSE(data.empty());
        if (data.empty()) return data;
        std::filesystem::last_write_time(data,
                                         std::filesystem::last_write_time(data) - std::chrono::seconds(100));
        ContourCommandLine line;
        line.dataFile = data;
        EXPECT_TRUE(Open(line));
        EXPECT_TRUE(ProcessEventsUntil([] { return ProblemOpen(); }));
        return data;
    }
    // Closes and opens the windows again on the same profile (the next run of the program).
    bool Reopen(const ContourCommandLine& line = {}) {
        CloseContourWindows();
        ProcessEvents();
        return Open(line);
    }

    CMainFrame& Frame() { return *TheContourFrame(); }
    CVorn3View& View() { return *TheContourView(); }
    bool Run(int command) { return Frame().Commands().Execute(command); }
    bool Enabled(int command) {
        Frame().OnIdle();
        return Frame().Commands().IsEnabled(command);
    }
    bool Checked(int command) {
        Frame().OnIdle();
        return Frame().Commands().IsChecked(command);
    }
    std::string Title() { return Frame().windowTitle().toStdString(); }
    std::string Prompt() {
        Frame().OnIdle();
        return Frame().PromptText();
    }

    // Runs `act` on the modal dialog `templateId` once it is shown.
    static void WhenShown(int templateId, std::function<void(Dialog&)> act, int tries = 50) {
        QTimer::singleShot(10, [templateId, act, tries] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<Dialog*>(widget);
                    dialog && dialog->templateId() == templateId && !dialog->isDisposed() &&
                    dialog->isVisible()) {
                    act(*dialog);
                    return;
                }
            if (tries > 0)
                WhenShown(templateId, act, tries - 1);
            else
                ADD_FAILURE() << "dialog " << templateId << " not shown";
        });
    }
    // A left-button event on the view at a point of its viewport (a move holds the button only
    // between a press and its release).
    void ViewMouse(QEvent::Type type, QPointF at) {
        QWidget* viewport = View().viewport();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    RecordingMessageSink& Sink() { return *sink_; }
    std::vector<std::string> Shown() const { return sink_->Texts(); }
    std::vector<std::string> Complaints() const { return ComplaintsAmong(sink_->Texts()); }
    std::shared_ptr<MemoryProfileStore> Profile() const { return profile_; }

    ScopedLinkFolder link_;
    TempFolder folder_;

private:
    std::shared_ptr<RecordingMessageSink> sink_;
    std::unique_ptr<ScopedMessageSink> scopedSink_;
    std::shared_ptr<MemoryProfileStore> profile_;
};

}  // namespace pellora::test
