#pragma once
// The results program's main window: the shared frame with the program's three toolbars (Standard,
// View Preferences, Mode) besides the zoom and grid bars, the step pane of the status bar, the title
// with its out-of-date mark, the states of every command, and closing, which asks about unsaved
// settings first.

#include "framework/ui/MvxFrame.h"

class CVorn3View;

class CMainFrame : public CMVXFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    CVorn3View* View() const { return view_; }

    // The title, with a blank and "(Solution out-of-date)" after it when the data file can be found and
    // no result file is newer than it.
    void SetFrameTitle(const std::string& title) override;
    // "Steady-State" for an open steady-state problem, else the chosen steps.
    std::string GetAnalysisPaneText() const override;

    // The idle work: command states and the status bar's panes and prompt.
    void OnIdle();
    // Whether the window may close: the unsaved settings are offered for saving first (false when the
    // user cancels); then the tool ends and the frame's state goes into the profile.
    bool QueryClose();
    // The session's end asks only the save question.
    bool QueryEndSession();

protected:
    bool CreateControlBars() override;
    bool event(QEvent* event) override;

private:
    void AddCommands();
    // The zoom bar's percentage and the grid bar's spacings work on the program's page.
    void AddBarHooks();

    CVorn3View* view_ = nullptr;
};

// The frame, or nullptr before it is made and after it is gone.
CMainFrame* TheContourFrame();
