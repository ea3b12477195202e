#pragma once
// The definition program's windows opened for each test as the program opens them, with its string
// table and resources, a recording message sink and a profile in memory.

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "drawing/PageSettings.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineFiles.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefineMain.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineView.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/Menus.h"
#include "resources/StringResources.h"
#include "support/LinkTestFolder.h"
#include "support/QtTestApplication.h"

namespace pellora::test {

class DefineWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        ASSERT_TRUE(InstallDefineDialogs());
        sink_ = std::make_shared<pellora::RecordingMessageSink>();
        scopedSink_ = std::make_unique<pellora::ScopedMessageSink>(sink_);
        profile_ = std::make_shared<pellora::MemoryProfileStore>();
        previous_ = pellora::InstallProfileStore(profile_);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        CloseDefineWindows();
        InstallDefineFileChoosers({});
        ProcessEvents();
        pellora::InstallProfileStore(previous_);
    }
    bool Open(const std::string& file = {}) {
        if (!OpenDefineWindows(file)) return false;
        ProcessEvents();
        return TheDefineFrame() != nullptr;
    }
    // Acts on the modal dialog `templateId` once it shows; false in `*seen` until it did.
    static void WhenDialogShows(int templateId, std::function<void(pellora::Dialog&)> act, bool* seen) {
        *seen = false;
        QTimer::singleShot(50, [templateId, act, seen] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<pellora::Dialog*>(widget);
                    dialog && dialog->isVisible() && dialog->templateId() == templateId) {
                    *seen = true;
                    act(*dialog);
                    return;
                }
        });
    }
    static QAction* Action(int id) {
        for (QAction* action : TheDefineFrame()->menuBar()->findChildren<QAction*>())
            if (pellora::MenuItemCommand(action) == id) return action;
        return nullptr;
    }

    // First, so that the window's link endpoint and any launched peer live in this test's own folder:
    // a broadcast from another test running alongside never reaches them. The program's own send time-out
    // is kept: the real solver and results program answer slowly on a loaded machine.
    pellora::test::ScopedLinkFolder link_{pellora::LinkSendTimeout()};
    std::shared_ptr<pellora::RecordingMessageSink> sink_;
    std::unique_ptr<pellora::ScopedMessageSink> scopedSink_;
    std::shared_ptr<pellora::MemoryProfileStore> profile_;
    std::shared_ptr<pellora::ProfileStore> previous_;
};

// The program open at 1000 x 700 with its view, the mouse state fresh; the page settings come back after.
class DefineViewWindowTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        page_ = ThePageSettings();
        ViewMouse() = ViewMouseState{};
        ASSERT_TRUE(Open());
        TheDefineFrame()->resize(1000, 700);
        ProcessEvents();
        view_ = qobject_cast<CVorn1View*>(TheDefinePageView());
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        CancelViewTool();
        ProcessEvents();
        DefineWindowTest::TearDown();
        ThePageSettings() = page_;
    }
    // Paints the view once, which maps the page into the window and places every node where the
    // pickers look for it.
    void Paint() { view_->viewport()->grab(); }

    PageSettings page_;
    CVorn1View* view_ = nullptr;
};

}  // namespace pellora::test
