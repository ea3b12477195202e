/*
 * Turns menu and tool bar templates into Qt widgets and later finds their items again by command
 * id. The builders store each id as a property on its action and connect the action to the
 * caller's handler. The functions that enable, check and trigger items search a menu bar for that
 * property, so an id used by several items reaches all of them, except that triggering takes the
 * first.
 */
#include "platform/qt/Menus.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include "platform/qt/ImageResources.h"

namespace pellora {

namespace {

// Popups and separators do not carry this property, which is how they are told apart from
// commands.
constexpr const char* kCommandProperty = "pelloraCommand";

// Adds the items in order and calls itself for nested popups. A separator flag wins over
// everything else, and an item with children becomes a popup whose own id is not used.
void AddItems(QMenu* menu, const std::vector<MenuItemTemplate>& items,
              const std::function<void(int)>& onCommand) {
    for (const MenuItemTemplate& item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (!item.items.empty()) {
            AddItems(menu->addMenu(QString::fromStdString(item.text)), item.items, onCommand);
        } else {
            QAction* action = menu->addAction(QString::fromStdString(item.text));
            action->setProperty(kCommandProperty, item.id);
            if (!item.shortcut.empty())
                action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut), QKeySequence::PortableText));
            action->setEnabled(!item.grayed);
            if (item.checked) {
                // An action shows a check mark only when it is checkable. Setting the mark here
                // emits no triggered signal, so no command is sent.
                action->setCheckable(true);
                action->setChecked(true);
            }
            int id = item.id;
            // The handler and id are captured by value because the template item and the reference
            // are gone when the user clicks. The menu as context ends the connection with it.
            QObject::connect(action, &QAction::triggered, menu, [onCommand, id] { onCommand(id); });
        }
    }
}

template <class F>
bool ForEachItem(QMenuBar* menuBar, int commandId, F f) {
    bool found = false;
    if (!menuBar) return false;
    // findChildren is recursive, so items in nested popups are found too.
    for (QAction* action : menuBar->findChildren<QAction*>()) {
        QVariant id = action->property(kCommandProperty);
        // The validity test matters for id 0: a popup's missing property would also convert to 0
        // and match.
        if (id.isValid() && id.toInt() == commandId) {
            f(action);
            found = true;
        }
    }
    return found;
}

}  // namespace

QMenuBar* BuildMenuBar(const MenuTemplate& menu, QWidget* parent, std::function<void(int)> onCommand) {
    auto* bar = new QMenuBar(parent);
    for (const MenuItemTemplate& top : menu.items) {
        // A top item without children becomes an entry on the bar that sends its command directly;
        // separators at this level are skipped.
        if (top.items.empty() && !top.separator) {
            QAction* action = bar->addAction(QString::fromStdString(top.text));
            action->setProperty(kCommandProperty, top.id);
            action->setEnabled(!top.grayed);
            int id = top.id;
            QObject::connect(action, &QAction::triggered, bar, [onCommand, id] { onCommand(id); });
        } else if (!top.separator) {
            AddItems(bar->addMenu(QString::fromStdString(top.text)), top.items, onCommand);
        }
    }
    return bar;
}

QToolBar* BuildToolBar(const ToolBarTemplate& toolBar, QWidget* parent, std::function<void(int)> onCommand) {
    auto* bar = new QToolBar(QString::fromStdString(toolBar.name), parent);
    bar->setObjectName(QString::fromStdString(toolBar.name));
    for (const ToolBarItemTemplate& item : toolBar.items) {
        // An id of 0 marks a separator in a tool bar template.
        if (item.id == 0) {
            bar->addSeparator();
            continue;
        }
        // The picture is fetched once, here, so an image registered under this name later does not
        // change the button.
        QAction* action = bar->addAction(QIcon(QPixmap::fromImage(LoadImageResource(QString::fromStdString(item.image)))),
                                         QString::fromStdString(item.tip));
        action->setToolTip(QString::fromStdString(item.tip));
        action->setProperty(kCommandProperty, item.id);
        int id = item.id;
        QObject::connect(action, &QAction::triggered, bar, [onCommand, id] { onCommand(id); });
    }
    return bar;
}

bool EnableMenuItem(QMenuBar* menuBar, int commandId, bool enable) {
    return ForEachItem(menuBar, commandId, [enable](QAction* a) { a->setEnabled(enable); });
}

bool IsMenuItemEnabled(QMenuBar* menuBar, int commandId) {
    bool enabled = false;
    // With duplicate items, one enabled item is enough for true; no match gives false.
    ForEachItem(menuBar, commandId, [&enabled](QAction* a) { enabled = enabled || a->isEnabled(); });
    return enabled;
}

bool CheckMenuItem(QMenuBar* menuBar, int commandId, bool check) {
    return ForEachItem(menuBar, commandId, [check](QAction* a) {
        a->setCheckable(true);
        a->setChecked(check);
    });
}

int MenuItemCommand(const QAction* action) {
    return action ? action->property(kCommandProperty).toInt() : 0;
}

bool TriggerMenuItem(QMenuBar* menuBar, int commandId) {
    QAction* target = nullptr;
    ForEachItem(menuBar, commandId, [&target](QAction* a) {
        // Only the first match is kept. If it is disabled the result is false, even when a later
        // duplicate is enabled.
        if (!target) target = a;
    });
    if (!target || !target->isEnabled()) return false;
    // Triggered after the search has ended, so a command that alters the menu does not disturb the
    // walk.
    target->trigger();
    return true;
}

}  // namespace pellora
