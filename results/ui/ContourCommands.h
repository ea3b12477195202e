#pragma once
// The results program's command dispatcher: the one place where menu items, toolbar buttons,
// accelerators and posted commands take effect. A command becomes a modal dialog, a tool with its
// modeless dialog, a file operation (new, open, reopen, save), printing or copying, or a view command.
// Every command first ends the tool in use; choosing the command of the tool in use switches it off.

#include <functional>
#include <map>
#include <string>

#include "platform/qt/Dialog.h"

// Runs command `id`. False when the dispatcher does not take it (the frame's own commands).
bool ContourOnCmdMsg(int id);

// Seams to the parts that print, copy, export, import pictures, keep defaults and watch for results.
// One left empty is a wiring fault.
struct ContourCommandHooks {
    std::function<bool(int id)> viewCommand;  // zoom, snap grid, copy and print a selected area
    std::function<void()> exportDrawing;
    std::function<void()> copyAll;
    std::function<void()> print;
    std::function<void()> saveDefaultSettings;
    // Chooses and loads a picture as a new entry waiting for its placement; false when none was chosen.
    std::function<bool()> importPicture;
    // The solution's time as now, so that the program's own save is not taken for a new solution.
    std::function<void()> rememberSolutionTime;
    // After a problem was opened or re-opened.
    std::function<void()> problemOpened;
};
ContourCommandHooks& TheContourCommandHooks();

// Opens `path` as File Open does after its file dialog (the Time Increments dialog, then the problem).
void OpenContourFile(const std::string& path, bool recent);
// The file dialog of File Open; the chosen path, or "" when cancelled. Tests replace it.
using OpenFileChooser = std::function<std::string()>;
void InstallOpenFileChooser(OpenFileChooser chooser);
