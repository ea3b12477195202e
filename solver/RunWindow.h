#pragma once
// What the start and the finish of a run ask of the solver's windows on the user-interface thread:
// the running icon, the layout of the run dialog, the state of menus and buttons, the empty state of
// the New command and the repaint at the end. The desktop program installs its windows; a run without
// windows (tests, batch runs) installs nothing and these steps do nothing.

class CRunWindow {
public:
    virtual ~CRunWindow() = default;
    // The run dialog's icon (control 1002): "PELLORA2_RUNNING" while a run starts and runs,
    // "PELLORA2_RUNNING2" when it has ended.
    virtual void ShowRunningIcon(bool running) = 0;
    // Lets the run dialog choose its layout for the model just read.
    virtual void SwitchRunDialogTemplate() = 0;
    // Updates the main window's menu and the run dialog's buttons from the run state.
    virtual void UpdateRunControls() = 0;
    // Returns the solver to the empty state of its New command.
    virtual void ClearToNewState() = 0;
    // The end of a run: repaints the main window and focuses the run dialog.
    virtual void ShowRunEnded() = 0;
};

// Installs the windows (nullptr removes them) and returns the ones replaced.
CRunWindow* InstallRunWindow(CRunWindow* window);
CRunWindow* CurrentRunWindow();
