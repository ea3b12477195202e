/*
 * Maps dialog ids and menu commands to help topic numbers and catches F1 on open menus.
 * InstallSolverHelp hands the mapping functions to the help framework; InstallMenuHelp puts a key
 * filter on the menus, which finds its topic through CommandHelpTopic. The mappings keep no state,
 * and an id without a case gets one common topic.
 */
#include "solver/ui/SolverHelp.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "framework/ui/Help.h"
#include "platform/qt/Menus.h"
#include "resources/solve/SolveIds.h"

namespace {

constexpr int kOtherTopic = 40000;
constexpr int kGraphWindowTopic = 22101;
constexpr int kGraphOptionsTopic = 22102;
constexpr int kFileTopic = 21100;
constexpr int kOpenTopic = 21102;
constexpr int kHelpTopic = 21300;

// Turns F1 on a menu into the help of its highlighted item.
class MenuHelpFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning false lets every other event reach the menu as usual; true uses up the F1 press so
    // that the menu does not handle it as well.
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
        case IDD_GRAPH_OPTIONS:
            return kGraphOptionsTopic;
        case IDD_START_TIME:
            // The template id serves as the topic number here, so renumbering the template also
            // changes the topic it opens.
            return IDD_START_TIME;
        case IDD_OPEN_INITIAL_CONDITIONS:
        case kOpenDataFileHelpId:
        case kInitialConditionFileHelpId:
            return kOpenTopic;
        default:
            return kOtherTopic;
    }
}

int CommandHelpTopic(int commandId) {
    switch (commandId) {
        case IDM_GRAPH_COPY:
        case IDM_GRAPH_PRINT:
        case ID_GRAPH_WINDOW_COMMAND:
            return kGraphWindowTopic;
        case IDM_NEW:
        case IDM_EXIT:  // and the graph window's Close, which has the same id
            return kFileTopic;
        case IDM_OPEN_DATA_FILE:
            return kOpenTopic;
        case ID_HELP_COMMAND:
        case IDM_HELP_TOPICS:
        case IDM_GRAPH_HELP:
        case IDM_USING_HELP:
            return kHelpTopic;
        case IDM_GRAPH_OPTIONS:
            return kGraphOptionsTopic;
        default:
            return kOtherTopic;
    }
}

int DefaultSolverHelpTopic() {
    return CommandHelpTopic(IDM_USING_HELP);
}

void InstallSolverHelp() {
    // The first and last functions have the same signature, so the compiler cannot be relied on to
    // notice if they are exchanged.
    InstallHelpTopicHooks({DialogHelpTopic, DefaultSolverHelpTopic, CommandHelpTopic});
}

void InstallMenuHelp(QMenuBar* menuBar) {
    if (!menuBar) return;
    // The menu bar is the filter's parent and deletes it. Only menus that exist at this call get
    // the filter, submenus included, so the menu has to be built first.
    auto* filter = new MenuHelpFilter(menuBar);
    for (QMenu* menu : menuBar->findChildren<QMenu*>()) menu->installEventFilter(filter);
}
