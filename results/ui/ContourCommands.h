#pragma once
// The results program's command dispatcher: the one place where menu items, toolbar buttons,
// accelerators and posted commands take effect. A command becomes a modal dialog, a tool with its
// modeless dialog, a file operation (new, open, reopen, save), printing or copying, or a view command.
// Every command first ends the tool in use; choosing the command of the tool in use switches it off.

#include <functional>
#include <string>

#include "results/ui/ContourHooks.h"

// Runs command `id`. False when the dispatcher does not take it (the frame's own commands).
bool ContourOnCmdMsg(int id);

ContourCommandHooks& TheContourCommandHooks();

// Opens `path` as File Open does after its file dialog (the Time Increments dialog, then the problem).
void OpenContourFile(const std::string& path, bool recent);
// The file dialog of File Open; the chosen path, or "" when cancelled. Tests replace it.
void InstallOpenFileChooser(OpenFileChooser chooser);
