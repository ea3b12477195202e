#pragma once
// The context menus of the list dialogs: a popup at the cursor whose items post their commands to the
// dialog, which handles them as it handles its buttons.

#include <vector>

#include "platform/qt/Dialog.h"

struct CommandMenuItem {
    const char* text;  // with its '&' access key
    int command;
};

// Shows the menu and returns once it is closed; a chosen item's command arrives afterwards.
void ShowCommandMenu(pellora::Dialog& dialog, const std::vector<CommandMenuItem>& items);
