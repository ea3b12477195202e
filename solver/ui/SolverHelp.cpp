#include "solver/ui/SolverHelp.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "framework/ui/Help.h"
#include "platform/qt/Menus.h"

namespace {

constexpr int kOtherTopic = 40000;
constexpr int kGraphWindowTopic = 22101;
constexpr int kGraphOptionsTopic = 22102;
constexpr int kFileTopic = 21100;
constexpr int kOpenTopic = 21102;
constexpr int kHelpTopic = 21300;
constexpr int kUsingHelpCommand = 40001;

// Turns F1 on a menu into the help of its highlighted item.
class MenuHelpFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        const int command = menu ? pellora::MenuItemCommand(menu->activeAction()) : 0;
        if (command != 0)
            ShowHelpContext(CommandHelpTopic(command));
        else
            ShowHelpContents();
        return true;
    }
};

}  // namespace

int DialogHelpTopic(int id) {
    switch (id) {
        case 102:  // Graph Options
            return kGraphOptionsTopic;
        case 104:  // Start Time
            return 104;
        case 108:    // Open Initial Conditions
        case 21101:  // the Open dialog
        case 21102:  // the initial-condition file chooser
            return kOpenTopic;
        default:
            return kOtherTopic;
    }
}

int CommandHelpTopic(int commandId) {
    switch (commandId) {
        case 100:
        case 121:
        case 22000:
            return kGraphWindowTopic;
        case 102:
        case 110:
            return kFileTopic;
        case 105:
            return kOpenTopic;
        case 109:
        case 112:
        case 113:
        case kUsingHelpCommand:
            return kHelpTopic;
        case 125:
            return kGraphOptionsTopic;
        default:
            return kOtherTopic;
    }
}

int DefaultSolverHelpTopic() {
    return CommandHelpTopic(kUsingHelpCommand);
}

void InstallSolverHelp() {
    InstallHelpTopicHooks({DialogHelpTopic, DefaultSolverHelpTopic, CommandHelpTopic});
}

void InstallMenuHelp(QMenuBar* menuBar) {
    if (!menuBar) return;
    auto* filter = new MenuHelpFilter(menuBar);
    for (QMenu* menu : menuBar->findChildren<QMenu*>()) menu->installEventFilter(filter);
}
