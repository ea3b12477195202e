#pragma once
// The definition program's windows opened for each test as the program opens them, with its string
// table and resources, a recording message sink and a profile in memory.

#include <QAction>
#include <QApplication>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/ui/DefineFiles.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefineMain.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/Menus.h"
#include "resources/StringResources.h"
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
    static QAction* Action(int id) {
        for (QAction* action : TheDefineFrame()->menuBar()->findChildren<QAction*>())
            if (pellora::MenuItemCommand(action) == id) return action;
        return nullptr;
    }

    std::shared_ptr<pellora::RecordingMessageSink> sink_;
    std::unique_ptr<pellora::ScopedMessageSink> scopedSink_;
    std::shared_ptr<pellora::MemoryProfileStore> profile_;
    std::shared_ptr<pellora::ProfileStore> previous_;
};

}  // namespace pellora::test
