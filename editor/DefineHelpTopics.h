#pragma once
// The help topics of the definition program: of a menu item while it is highlighted, of a toolbar
// button, bar, bar control or tool prompt, and of a dialog (its Help button and F1). An id that no
// table lists opens the fallback topic.

#include <vector>

int DefineMenuItemHelpTopic(int commandId);
int DefineControlHelpTopic(int id);
int DefineDialogHelpTopic(int dialogId);
// The frame's help on a command: the menu table while a menu item is highlighted, else the controls'.
inline int DefineCommandHelpTopic(int id, bool menuItemHighlighted) {
    return menuItemHighlighted ? DefineMenuItemHelpTopic(id) : DefineControlHelpTopic(id);
}
// Every topic the program can ask for, the fallback and Help Topics included, in ascending order.
std::vector<int> AllDefineHelpTopics();

constexpr int kDefineFallbackHelpTopic = 40000;
constexpr int kDefineDefaultHelpTopic = 40001;  // Help Topics
