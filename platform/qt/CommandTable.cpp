/*
 * Maps command ids to handlers and to tests that run afresh at each question, and carries the
 * answers into menu and tool bar actions. Attach hooks each top-level popup so that it is updated
 * just before it shows, and Refresh walks the attached bars. The popup connections hold a pointer
 * to the table, so it must outlive the menus that can still open.
 */
#include "platform/qt/CommandTable.h"

#include <cerrno>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "platform/qt/Menus.h"

namespace pellora {

void CommandTable::Add(int id, Handler handler, Test enabled, Test checked) {
    // Adding an id again replaces its handler and both tests.
    commands_[id] = Command{std::move(handler), std::move(enabled), std::move(checked)};
}

bool CommandTable::IsEnabled(int id) const {
    auto found = commands_.find(id);
    if (found == commands_.end()) return false;
    return !found->second.enabled || found->second.enabled();
}

bool CommandTable::IsChecked(int id) const {
    auto found = commands_.find(id);
    return found != commands_.end() && found->second.checked && found->second.checked();
}

bool CommandTable::Execute(int id) {
    if (!IsEnabled(id)) return false;
    // A copy: the handler may change the table or close the window that owns it.
    Handler handler = commands_[id].handler;
    errno = 0;  // a box of this command names only a system error that the command met
    if (handler) handler();
    return true;
}

namespace {
void UpdateAction(const CommandTable& table, QAction* action) {
    const int id = MenuItemCommand(action);
    // An action with id 0 is left as it is, neither greyed nor checked.
    if (id == 0) return;
    // An item no command answers would do nothing when chosen: it shows grey.
    action->setEnabled(table.IsEnabled(id));
    const bool checked = table.IsChecked(id);
    // An action becomes checkable when a check is first due and stays so, which lets a later false
    // clear the mark.
    if (checked || action->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}
}  // namespace

void CommandTable::Update(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->menu())
            Update(action->menu());
        else
            UpdateAction(*this, action);
    }
}

void CommandTable::Update(QToolBar* toolBar) {
    for (QAction* action : toolBar->actions()) UpdateAction(*this, action);
}

void CommandTable::Attach(QMenuBar* menuBar) {
    if (!menuBar) return;
    menuBars_.push_back(menuBar);
    for (QAction* top : menuBar->actions()) {
        if (QMenu* menu = top->menu())
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { Update(menu); });
        else
            UpdateAction(*this, top);
    }
}

void CommandTable::Attach(QToolBar* toolBar) {
    if (!toolBar) return;
    toolBars_.push_back(toolBar);
    Update(toolBar);
}

void CommandTable::Refresh() {
    for (const QPointer<QMenuBar>& bar : menuBars_) {
        // The QPointer is null once its bar has been destroyed.
        if (!bar) continue;
        for (QAction* top : bar->actions()) {
            if (QMenu* menu = top->menu())
                Update(menu);
            else
                UpdateAction(*this, top);
        }
    }
    for (const QPointer<QToolBar>& bar : toolBars_)
        if (bar) Update(bar);
}

}  // namespace pellora
