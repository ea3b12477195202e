#pragma once
// The main window of the two drawing programs (definition and results): the menu and the toolbars of
// the program's resources, a status bar with a prompt pane, an analysis-information pane and the two
// pointer readouts, the window placement, the toolbars' layout and two display flags kept in the
// profile section "General", a right-click menu of the bars, the Toolbars dialog, and the help of a
// highlighted menu item on F1. Each program derives its own frame and says which bars it has, what
// the analysis pane shows and how its title reads.

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "platform/qt/Frame.h"
#include "resources/common/CommonIds.h"

class BarHelpMode;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;

// The ids a program gives its frame.
struct MvxFrameIds {
    int toolbarsCommand = 0;  // opens the Toolbars dialog
    int toolbarsDialog = 0;   // its template, with the controls of resources/common/CommonIds.h
    int analysisPane = 1732;
    int xPane = 1730;
    int yPane = 1731;
    int statusBar = ID_VIEW_STATUS_BAR;
    std::string analysisPaneSample = "2-Dimensional  ";  // the pane's width is this text's
    std::string readoutSample = "X: 0.0000       mm";
};

// A control bar of the frame: its id (also the command that shows and hides it), its title and the
// resource toolbar it is made from.
enum class MvxBarKind { Plain, Zoom, Grid };
struct MvxBarLayout {
    int id = 0;
    std::string resourceName;
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    MvxBarKind kind = MvxBarKind::Plain;  // the zoom bar adds its percentage box, the grid bar its edits
};

class CMVXFrame : public pellora::Frame {
public:
    CMVXFrame(MvxFrameIds ids, QWidget* parent = nullptr);
    ~CMVXFrame() override;

    // Reads the two display flags, then makes the bars (CreateControlBars). False when a bar is missing
    // from the resources; the frame is then not usable.
    bool CreateFrame();
    // Shows the window where the profile says (a minimised one restored, a maximised one maximised) and
    // puts the bars as they were left.
    void ShowInitialWindow();
    // Saves the bars, the two flags and the placement into "General" (the closing steps after the
    // program's own questions).
    void SaveFrameState();

    // The bars in the order they were made; the status bar is not one of them.
    const std::vector<std::pair<int, QToolBar*>>& Bars() const { return bars_; }
    QToolBar* Bar(int id) const;
    // A bar's title: the third line of the string of its id ("Shows ...\nStandard Toolbar\nStandard").
    static std::string BarTitle(int barId);
    void SetBarVisible(int id, bool visible);

    bool ToolTips() const { return toolTips_; }
    bool AnalysisPane() const { return analysisPane_; }
    void SetToolTips(bool on);
    void SetAnalysisPane(bool on);
    bool StatusBarVisible() const;
    void SetStatusBarVisible(bool on);

    // Idle work: the analysis pane's text and shape, and the prompt (a string id; -1 or 0 for the idle
    // text 57345 "For Help, press F1"). The prompt is shown only when it changed.
    void UpdateStatusPanes(int promptId);
    // The two pointer readouts.
    void SetPointerReadouts(const std::string& x, const std::string& y);
    QLabel* AnalysisPaneLabel() const { return analysisLabel_; }
    QLabel* XReadout() const { return xLabel_; }
    QLabel* YReadout() const { return yLabel_; }
    std::string PromptText() const;

    // The zoom bar's percentage box and the grid bar's spacing edits, made when the program has those
    // bars; what they change is the program's (ZoomBarHooks, GridBarHooks).
    struct ZoomBarHooks {
        std::function<double()> zoomFactor;          // 1 = 100 %
        std::function<void(double factor)> setZoom;  // a typed percentage, around the view's centre
        std::function<void(int command)> command;    // "Whole Page" and "All Objects"
        int zoomPageCommand = 0;
        int zoomObjectsCommand = 0;
    };
    struct GridBarHooks {
        std::function<void(double& x, double& y)> spacing;
        // A spacing typed into one edit (the other follows the scales); display and snap switch on.
        std::function<void(bool isX, double value)> setSpacing;
    };
    void SetZoomBarHooks(ZoomBarHooks hooks) { zoomHooks_ = std::move(hooks); }
    void SetGridBarHooks(GridBarHooks hooks) { gridHooks_ = std::move(hooks); }
    QComboBox* ZoomBox() const { return zoomBox_; }
    // Applies a text of the zoom box as Enter does.
    void ApplyZoomText(const std::string& text);

    // The help of a menu item, while it is highlighted; the program maps the command to its topic.
    void SetMenuHelp(std::function<void(int commandId)> showHelp) { menuHelp_ = std::move(showHelp); }
    // F1 outside a menu: nothing while `busy` says a drag is under way, else the help contents.
    void SetFrameHelp(std::function<bool()> busy, std::function<void()> contents);
    // Shift+F1 outside a menu: the next click on a bar button opens that command's help through
    // `showHelp` (BarHelpMode.h); nothing while a drag is under way.
    void SetBarHelp(std::function<void(int commandId)> showHelp);
    BarHelpMode* BarHelp() const { return barHelp_; }

    // The right-click menu of the bars: one item per bar, the status bar, "Toolbars...".
    QMenu* createPopupMenu() override;

    // Opens the Toolbars dialog (modal).
    void RunToolbarsDialog();

    // The frame's window title (programs that mark it override).
    virtual void SetFrameTitle(const std::string& title);
    // The text of the analysis pane; empty in the base.
    virtual std::string GetAnalysisPaneText() const { return {}; }

protected:
    // The standard toolbar, the grid and zoom bars and the status bar; programs add theirs after
    // calling this. False when a bar cannot be made.
    virtual bool CreateControlBars();
    // Makes one bar of the resources (its commands go through the command table).
    QToolBar* AddBar(const MvxBarLayout& layout);
    void SetBaseBars(std::vector<MvxBarLayout> bars) { baseBars_ = std::move(bars); }
    const MvxFrameIds& Ids() const { return ids_; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Gives the bars the largest icons, from their full size down to a smallest one, with which each
    // shown bar has room for all its buttons (none hidden behind its extension arrow).
    void FitBarIcons();
    void MakeStatusBar();
    void MakeZoomBox(QToolBar* bar);
    void MakeGridEdits(QToolBar* bar);
    // A spin arrow of a spacing edit: the edit's spacing times `factor`, the other following.
    void SpinGridSpacing(QLineEdit* field, bool isX, double factor);
    void UpdateBarControls();

    MvxFrameIds ids_;
    std::vector<MvxBarLayout> baseBars_;
    std::vector<std::pair<int, QToolBar*>> bars_;
    bool toolTips_ = true;
    bool analysisPane_ = true;
    QLabel* promptLabel_ = nullptr;
    QLabel* analysisLabel_ = nullptr;
    QLabel* xLabel_ = nullptr;
    QLabel* yLabel_ = nullptr;
    int analysisWidth_ = 0;
    int shownPrompt_ = -2;
    QComboBox* zoomBox_ = nullptr;
    bool zoomEditing_ = false;
    bool barFitQueued_ = false;
    QLineEdit* gridX_ = nullptr;
    QLineEdit* gridY_ = nullptr;
    ZoomBarHooks zoomHooks_;
    GridBarHooks gridHooks_;
    std::function<void(int)> menuHelp_;
    std::function<bool()> helpBusy_;
    std::function<void()> helpContents_;
    BarHelpMode* barHelp_ = nullptr;
};

// The profile section and values of the frame.
inline constexpr const char* kFrameSection = "General";
inline constexpr const char* kToolTipsValue = "ToolTips";
inline constexpr const char* kAnalysisPaneValue = "AnalysisPane";
inline constexpr const char* kWindowPosValue = "WindowPos";
inline constexpr const char* kBarStateValue = "BarState";

// "WindowPos": flags, show command, minimised x y, maximised x y, normal left top right bottom.
struct SavedWindowPos {
    unsigned flags = 0, showCommand = 1;
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
    int left = 0, top = 0, right = 0, bottom = 0;
};
std::string FormatWindowPos(const SavedWindowPos& pos);
// False for a text of fewer than ten numbers, or a rectangle without extent.
bool ParseWindowPos(const std::string& text, SavedWindowPos& pos);
inline constexpr unsigned kRestoreToMaximized = 2;                                  // flag
inline constexpr unsigned kShowMaximized = 3, kShowMinimized = 2, kShowNormal = 1;  // show commands
