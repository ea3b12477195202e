#pragma once
// The solver's help: the topics of its dialogs and menu commands, and F1 on its windows. F1 on a
// window shows the contents; F1 on a highlighted menu item shows that command's topic.

class QMenuBar;

// The help ids of the file choosers, which have no template of their own.
inline constexpr int kOpenDataFileHelpId = 21101;
inline constexpr int kInitialConditionFileHelpId = 21102;

// The topic of a dialog (or of a file chooser's help id).
int DialogHelpTopic(int id);
// The topic of a menu command.
int CommandHelpTopic(int commandId);
// The topic of "Using Help".
int DefaultSolverHelpTopic();

// Makes these the program's help hooks.
void InstallSolverHelp();

// F1 on a highlighted item of one of `menuBar`'s menus shows the item's command topic, on a menu
// without a highlighted item the contents.
void InstallMenuHelp(QMenuBar* menuBar);
