/*
 * Builds the results program's main window around its CVorn3View and connects menus, bars and
 * status line to the program's state. CreateControlBars adds the bars, then fills the command
 * table, so that a menu item or button runs either ContourOnCmdMsg or, for the view items, a
 * toggle handled here. Enabled and checked states are worked out afresh from the current facts
 * whenever the table asks. Idle passes refresh those states and the status panes. Activation of
 * the window can start a held-back reload, and closing goes through the save question before the
 * tool ends.
 */
#include "results/ui/ContourFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "drawing/PageSettings.h"
#include "drawing/ZoomGridRules.h"
#include "framework/ui/Help.h"
#include "platform/qt/Dialog.h"
#include "results/ContourAppState.h"
#include "results/ContourCommandIds.h"
#include "results/ContourCommandStates.h"
#include "results/ContourTitle.h"
#include "results/ResultsHelpTopics.h"
#include "results/ResultsModel.h"
#include "results/ViewToggles.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourSave.h"
#include "results/ui/ContourView.h"

namespace {

MvxFrameIds ContourFrameIds() {
    MvxFrameIds ids;
    ids.toolbarsCommand = kToolbarsCommand;
    ids.toolbarsDialog = IDD_TOOLBARS;
    ids.analysisPane = 1487;
    ids.xPane = 1485;
    ids.yPane = 1486;
    ids.analysisPaneSample = "Step: 8888...8888";
    return ids;
}

// Every command the program has, in the order the tables list them.
const std::vector<int>& ContourCommands() {
    // Built on the first call and kept for the program's life, so callers may hold the reference.
    static const std::vector<int> commands = [] {
        std::vector<int> all = {kNewCommand,
                                kNewProblemButtonCommand,
                                kLinkNewCommand,
                                kOpenCommand,
                                kExportCommand,
                                kSaveCommand,
                                kImportPictureCommand,
                                kSaveDefaultSettingsCommand,
                                kPrintCommand,
                                kPrintSelectionCommand,
                                kCopyAllCommand,
                                kCopySelectionCommand,
                                kGridDialogCommand,
                                kZoomDialogCommand,
                                kSetAxesCommand,
                                kTimeIncrementsCommand,
                                kElementRegionsCommand,
                                kNodeInformationCommand,
                                kElementInformationCommand,
                                kPreferencesCommand,
                                kRedrawCommand,
                                kDrawContoursCommand,
                                kContourLabelsCommand,
                                kDrawVectorsCommand,
                                kFluxLabelsCommand,
                                kGraphCommand,
                                kFlowPathsCommand,
                                kSketchLinesCommand,
                                kSketchCirclesCommand,
                                kSketchArcsCommand,
                                kSketchTextCommand,
                                kSketchAxesCommand,
                                kModifyObjectsCommand,
                                kModifyTextCommand,
                                kModifyPicturesCommand,
                                kHelpTopicsCommand,
                                kUsingHelpCommand,
                                kReopenCommand,
                                kSnapGridCommand,
                                kZoomInCommand,
                                kZoomObjectsCommand,
                                kZoomOutCommand,
                                kZoomPageCommand,
                                kZoomPercentCommand,
                                kGridDisplayCommand,
                                kZoomPreviousCommand,
                                kCloseFrameCommand,
                                kExitCommand,
                                kDefaultModeCommand};
        // Both ends of the recent-file range are included, so each entry of the recent list has a
        // command of its own.
        for (int id = kFirstRecentFileCommand; id <= kLastRecentFileCommand; ++id) all.push_back(id);
        return all;
    }();
    return commands;
}

}  // namespace

CMainFrame* TheContourFrame() {
    // The cast is unchecked: only a CMainFrame may be stored in the application's frame pointer,
    // which the constructor below sees to.
    return static_cast<CMainFrame*>(TheContourApplication().frame.data());
}

CMainFrame::CMainFrame() : CMVXFrame(ContourFrameIds()) {
    // Set before the view is made, so that code reached from the view's construction already gets
    // this frame from TheContourFrame(). The frame is still being built at that point.
    TheContourApplication().frame = this;
    setObjectName(QStringLiteral("ContourFrame"));
    view_ = new CVorn3View(this);
    setCentralWidget(view_);
    SetBaseBars({{ID_STANDARD_BAR, "Standard", Qt::TopToolBarArea, MvxBarKind::Plain},
                 {ID_GRID_BAR, "Grid", Qt::TopToolBarArea, MvxBarKind::Grid},
                 {ID_ZOOM_BAR, "Zoom", Qt::TopToolBarArea, MvxBarKind::Zoom}});
    // A false answer from QueryClose keeps the window open. CloseContourWindows replaces this
    // guard with an empty one before it deletes the frame.
    SetCloseGuard([this] { return QueryClose(); });
    // Command 0 stands for no particular menu item and gets the fallback topic.
    SetMenuHelp(
        [](int command) { ShowHelpContext(command ? MenuItemHelpTopic(command) : kFallbackHelpTopic); });
    SetFrameHelp([] { return ContourTools().dragActive; }, [] { ShowHelpContents(); });
}

CMainFrame::~CMainFrame() = default;

// The bars come before the commands and hooks that refer to them, and the row break needs the Mode
// bar to exist. A bar that cannot be made ends the method with false, before any command is
// registered.
bool CMainFrame::CreateControlBars() {
    if (!CMVXFrame::CreateControlBars()) return false;
    if (!AddBar({ID_VIEW_BAR, "View Preferences", Qt::RightToolBarArea})) return false;
    if (!AddBar({ID_MODE_BAR, "Mode", Qt::TopToolBarArea})) return false;
    insertToolBarBreak(Bar(ID_MODE_BAR));  // the Mode toolbar has a row of its own
    AddCommands();
    AddBarHooks();
    return true;
}

void CMainFrame::AddCommands() {
    pellora::CommandTable& table = Commands();
    // Makes the test for one command. The id is captured by value, because the loops below change
    // theirs, and the facts are gathered when the test runs, not when it is made. A bar that does
    // not exist counts as hidden.
    auto enabled = [this](int id) {
        return [this, id] {
            return IsContourCommandEnabled(
                id, GatherCommandFacts(ContourApp().launcherWindow != 0,
                                       Bar(ID_VIEW_BAR) && Bar(ID_VIEW_BAR)->isVisible(),
                                       Bar(ID_MODE_BAR) && Bar(ID_MODE_BAR)->isVisible()));
        };
    };
    auto checked = [this](int id) {
        return [this, id] {
            return IsContourCommandChecked(
                id, GatherCommandFacts(ContourApp().launcherWindow != 0,
                                       Bar(ID_VIEW_BAR) && Bar(ID_VIEW_BAR)->isVisible(),
                                       Bar(ID_MODE_BAR) && Bar(ID_MODE_BAR)->isVisible()));
        };
    };
    for (int id : ContourCommands()) {
        // These commands get an empty enabled test, so IsContourCommandEnabled is not consulted
        // for them: reopening, the link's new problem, closing, exit and the recent files. Their
        // checked test is still installed.
        const bool stateless = id == kReopenCommand || id == kLinkNewCommand || id == kCloseFrameCommand ||
                               id == kExitCommand ||
                               (id >= kFirstRecentFileCommand && id <= kLastRecentFileCommand);
        table.Add(
            id, [id] { ContourOnCmdMsg(id); }, stateless ? pellora::CommandTable::Test{} : enabled(id),
            checked(id));
    }
    // The View Preferences toolbar's items.
    for (int id = kViewNodesCommand; id <= kViewFreezeThawLineCommand; ++id) {
        // The loop walks a numeric range of ids, and those in it that are not commands of the
        // program are left out of the table.
        if (!IsContourCommand(id)) continue;
        table.Add(
            id,
            [this, id] {
                // The toggle is made first, so the tool's dialog, the repainted page and the
                // refreshed buttons all work from the new setting. The dialog is told by a posted
                // command carrying the item's id. When the outcome also concerns shading, a second
                // post names the shading item, whichever item was chosen.
                const ViewToggleOutcome outcome = ToggleViewItem(id, ContourToolMode());
                if (pellora::Dialog* dialog = ActiveToolDialog()) {
                    if (outcome.notifyToolDialog) dialog->postCommand(ID_VIEW_ITEM_SWITCHED, id);
                    if (outcome.alsoNotifyShading)
                        dialog->postCommand(ID_VIEW_ITEM_SWITCHED, kViewContourShadingCommand);
                }
                if (view_) view_->InvalidatePage();
                RefreshCommands();
            },
            enabled(id), checked(id));
    }
}

void CMainFrame::AddBarHooks() {
    ZoomBarHooks zoom;
    zoom.zoomFactor = [] { return static_cast<double>(ThePageSettings().mapping.zoom); };
    zoom.setZoom = [this](double factor) {
        if (view_) view_->SetZoom(static_cast<float>(factor));
    };
    // The zoom bar's commands run through the command table, the same way as those of menus and
    // toolbars.
    zoom.command = [this](int command) { Commands().Execute(command); };
    zoom.zoomPageCommand = kZoomPageCommand;
    zoom.zoomObjectsCommand = kZoomObjectsCommand;
    SetZoomBarHooks(std::move(zoom));
    GridBarHooks grid;
    grid.spacing = [](double& x, double& y) {
        x = ThePageSettings().grid.spacingX;
        y = ThePageSettings().grid.spacingY;
    };
    grid.setSpacing = [this](bool isX, double value) {
        // The spacing is applied first, whether or not there is a view; the page is redrawn only
        // when SetGridSpacingFromBar returns true.
        if (SetGridSpacingFromBar(ThePageSettings(), isX, value) && view_) view_->InvalidatePage();
    };
    SetGridBarHooks(std::move(grid));
}

void CMainFrame::SetFrameTitle(const std::string& title) {
    CMVXFrame::SetFrameTitle(FramedContourTitle(title, ContourApp().currentFileName));
}

std::string CMainFrame::GetAnalysisPaneText() const {
    return StepPaneText();
}

void CMainFrame::OnIdle() {
    RefreshCommands();
    // With no tool in use the prompt is the general F1 hint, otherwise that of the tool's mode.
    // ContourIdle calls this method on each idle pass, so a change of tool shows up without being
    // announced here.
    UpdateStatusPanes(ContourToolMode() == ContourTool::None ? kForHelpPressF1Prompt : ContourModePromptId());
}

bool CMainFrame::event(QEvent* event) {
    // A reload whose message was held back in the background is repeated in front, with its message.
    if (event->type() == QEvent::WindowActivate && ContourApp().pendingReload) {
        ContourAppState& app = ContourApp();
        // Cleared before the reload is queued, so that a second activation does not queue it
        // again. With no file name noted, the flag is dropped and nothing is reloaded.
        app.pendingReload = false;
        if (!app.pendingReloadFile.empty()) {
            app.currentFileName = app.pendingReloadFile;
            // The zero delay lets this activation event finish before the reload starts. With the
            // frame as context, the call is dropped if the frame is destroyed first.
            QTimer::singleShot(0, this, [] { ContourOnCmdMsg(kReopenCommand); });
        }
    }
    return CMVXFrame::event(event);
}

bool CMainFrame::QueryEndSession() {
    // The question comes up only when the settings are modified and a file is open. Modified
    // settings without a file name give true at once; with one, SaveIfModified decides.
    return !(TheResultsModel().contourModified && !ContourApp().currentFileName.empty()) || SaveIfModified();
}

bool CMainFrame::QueryClose() {
    // Asked before anything is changed: when the user cancels, the tool stays in use and the
    // frame's state is not written.
    if (!QueryEndSession()) return false;
    if (ContourToolMode() != ContourTool::None) EndToolAndRelease();
    SaveFrameState();
    return true;
}
