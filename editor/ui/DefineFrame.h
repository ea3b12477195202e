#pragma once
// The definition program's main window: the shared frame with the program's View Preferences and Mode
// toolbars besides the standard, zoom and grid bars, the analysis view in the status bar, and the
// prompt of the mode in use.

#include "framework/ui/MvxFrame.h"

class CMainFrame : public CMVXFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    QWidget* View() const { return view_; }

    // The analysis view of the model's settings: "2-Dimensional", "Axisymmetric", "Plan View" or "".
    std::string GetAnalysisPaneText() const override;
    // The idle work: command states and the status bar's prompt, which changes only with the mode.
    void OnIdle();
    // Asks to save a changed model; false when the user cancels or the save fails (the session stays).
    bool QueryEndSession();
    // The closing steps: ends the tool in use, asks to save, keeps the bars and the placement. False
    // keeps the window open.
    bool QueryClose();

protected:
    bool CreateControlBars() override;

private:
    void AddCommands();
    // The zoom and grid bars show and set the page's zoom and grid.
    void AddBarHooks();

    QWidget* view_ = nullptr;
};

// The frame, or nullptr before it is made and after it is gone.
CMainFrame* TheDefineFrame();
