#pragma once
// The help topics of the results program: of a menu item while it is highlighted, of a toolbar button,
// bar, bar control or tool prompt, and of a dialog (its Help button and F1). An id that no table lists
// opens the fallback topic.

#include <vector>

int MenuItemHelpTopic(int commandId);
int ControlHelpTopic(int id);
int DialogHelpTopic(int dialogId);
// Every topic the program can ask for, the fallback and Help Topics included, in ascending order.
std::vector<int> AllHelpTopics();

constexpr int kFallbackHelpTopic = 40000;
constexpr int kDefaultHelpTopic = 40001;  // Help Topics
