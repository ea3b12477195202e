#pragma once
// What the project-file services need of a program's user interface: the wait cursor, a beep, the
// recent-file lists and the Save As command. A desktop program installs its own; headless programs
// and tests keep the default, which does nothing.

#include <memory>
#include <string>

class ProjectFileUi {
public:
    virtual ~ProjectFileUi() = default;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    virtual void Beep() {}
    // Removes path from the recent-file list and from the "Recent Import List" (the first entry equal
    // to it, case ignored, in each).
    virtual void RemoveFromRecentFileLists(const std::string& path) {}
    // Runs the program's Save As command.
    virtual void RunSaveAs() {}
};

ProjectFileUi& CurrentProjectFileUi();
// Installs a user interface (nullptr restores the silent default) and returns the previous one.
std::shared_ptr<ProjectFileUi> InstallProjectFileUi(std::shared_ptr<ProjectFileUi> ui);

// Shows the wait cursor for the lifetime of a scope.
class WaitCursorScope {
public:
    WaitCursorScope() { CurrentProjectFileUi().BeginWaitCursor(); }
    ~WaitCursorScope() { CurrentProjectFileUi().EndWaitCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};
