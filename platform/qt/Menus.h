#pragma once
// Menus from their templates (DialogTemplate.h): a menu bar whose items send their command ids to the
// window's handler, and the enabling and checking of items by command id.

#include <QMenuBar>
#include <QToolBar>

#include <functional>
#include <string>

#include "platform/qt/DialogTemplate.h"

namespace pellora {

// Builds the menu bar of `menu` for `parent`; choosing an item, or pressing its shortcut, calls
// `onCommand` with its id.
QMenuBar* BuildMenuBar(const MenuTemplate& menu, QWidget* parent,
                       std::function<void(int commandId)> onCommand);

// Builds the tool bar of `toolBar` (pictures from the image resources, tips as tool tips).
QToolBar* BuildToolBar(const ToolBarTemplate& toolBar, QWidget* parent,
                       std::function<void(int commandId)> onCommand);

// Every item with that command id under `menuBar`. False when there is none.
bool EnableMenuItem(QMenuBar* menuBar, int commandId, bool enable);
bool IsMenuItemEnabled(QMenuBar* menuBar, int commandId);
bool CheckMenuItem(QMenuBar* menuBar, int commandId, bool check);

// The command id of a menu item; 0 for none (a popup, a separator, no item).
int MenuItemCommand(const QAction* action);

// Chooses an item as the user does (nothing when it is greyed); tests drive menus through it.
bool TriggerMenuItem(QMenuBar* menuBar, int commandId);

}  // namespace pellora
