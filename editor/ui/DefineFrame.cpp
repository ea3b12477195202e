/*
 * Builds the main window around its page view and ties menus, bars, help and closing to the rest
 * of the program. The constructor registers the frame, makes the view and sets the hooks;
 * CreateControlBars then adds the bars and finally fills the command table. Each entry of that
 * table sends its command to DefineOnCmdMsg and works out its enabled and checked state from facts
 * gathered anew, which the idle handler uses to keep the window current. Closing passes through a
 * guard that offers to save changes and then stores the frame's state.
 */
#include "editor/ui/DefineFrame.h"

#include <QPointer>
#include <QToolBar>

#include "drawing/PageSettings.h"
#include "drawing/ZoomGridRules.h"
#include "drawing/ui/ZoomGridDialogs.h"
#include "editor/DefineCommandSet.h"
#include "editor/DefineCommandStates.h"
#include "editor/DefineHelpTopics.h"
#include "editor/InteractionMode.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineView.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

MvxFrameIds DefineFrameIds() {
    MvxFrameIds ids;
    ids.toolbarsCommand = ID_VIEW_TOOLBARS;
    ids.toolbarsDialog = IDD_TOOLBARS;
    return ids;
}

// Every command the menus, bars and start-up issue.
const std::vector<int>& DefineCommands() {
    // Built once, on the first call, and returned by reference afterwards. AddCommands makes table
    // entries only from this list, so a new menu or bar command has to be added here as well as to
    // the dispatcher.
    static const std::vector<int> commands = [] {
        std::vector<int> all = {ID_FILE_NEW,
                                ID_FILE_OPEN,
                                ID_FILE_IMPORT,
                                ID_FILE_IMPORT_PICTURE,
                                ID_FILE_SAVE,
                                ID_FILE_SAVE_AS,
                                ID_FILE_EXPORT,
                                ID_FILE_PRINT,
                                ID_FILE_SAVE_DEFAULTS,
                                ID_APP_EXIT,
                                ID_EDIT_UNDO,
                                ID_EDIT_REDO,
                                ID_EDIT_COPY_ALL,
                                ID_SET_PAGE,
                                ID_SET_SCALE,
                                ID_SET_GRID,
                                ID_SET_ZOOM,
                                ID_SET_AXES,
                                ID_VIEW_NODE_INFO,
                                ID_VIEW_ELEMENT_INFO,
                                ID_VIEW_EDGE_INFO,
                                ID_VIEW_NODE_BOUNDARY,
                                ID_VIEW_EDGE_BOUNDARY,
                                ID_VIEW_PREFERENCES,
                                ID_VIEW_REDRAW,
                                ID_KEYIN_ANALYSIS,
                                ID_KEYIN_MATERIALS,
                                ID_KEYIN_CLIMATE,
                                ID_FUNCTION_CONDUCTIVITY,
                                ID_FUNCTION_WATER_CONTENT,
                                ID_FUNCTION_GRAIN_SIZE,
                                ID_FUNCTION_THERMAL_CONDUCTIVITY,
                                ID_FUNCTION_SPECIFIC_HEAT,
                                ID_FUNCTION_LEAF_AREA,
                                ID_FUNCTION_PLANT_MOISTURE,
                                ID_FUNCTION_ROOT_DEPTH,
                                ID_FUNCTION_BOUNDARY,
                                ID_FUNCTION_MODIFIER,
                                ID_KEYIN_NODES,
                                ID_KEYIN_ELEMENTS,
                                ID_KEYIN_FLUX_SECTIONS,
                                ID_KEYIN_WATER_TABLE,
                                ID_DRAW_NODES,
                                ID_DRAW_ELEMENTS,
                                ID_DRAW_COVER_LAYERS,
                                ID_DRAW_INFINITE_ELEMENTS,
                                ID_DRAW_BOUNDARY_CONDITIONS,
                                ID_DRAW_ELEMENT_PROPERTIES,
                                ID_DRAW_FLUX_SECTIONS,
                                ID_DRAW_WATER_TABLE,
                                ID_DRAW_INITIAL_CONDITIONS,
                                ID_SKETCH_LINES,
                                ID_SKETCH_CIRCLES,
                                ID_SKETCH_ARCS,
                                ID_SKETCH_TEXT,
                                ID_SKETCH_AXES,
                                ID_MODIFY_OBJECTS,
                                ID_MODIFY_TEXT,
                                ID_MODIFY_PICTURES,
                                ID_TOOLS_VERIFY,
                                ID_TOOLS_SOLVE,
                                ID_TOOLS_CONTOUR,
                                ID_TOOLS_OPTIONS,
                                ID_HELP_TOPICS,
                                ID_HELP_USING,
                                ID_HELP_SYSTEM_INFO,
                                ID_NEW_PROBLEM,
                                ID_PRINT_SELECTED,
                                ID_COPY_SELECTED,
                                ID_ZOOM_IN,
                                ID_ZOOM_OUT,
                                ID_ZOOM_PAGE,
                                ID_ZOOM_OBJECTS,
                                ID_SNAP_GRID,
                                ID_DEFAULT_MODE,
                                ID_GENERATE_PLAN_VIEW,
                                ID_DRAW_MULTIPLE_ELEMENTS,
                                ID_OPEN_COMMAND_LINE_FILE,
                                ID_CLOSE_FRAME};
        // Both ranges include their last id and take in every number between, so the ids have to
        // stay consecutive: an id placed inside a range becomes a command without being listed.
        for (int id = ID_VIEW_NODES; id <= ID_VIEW_COVER_DETAIL; ++id) all.push_back(id);
        for (int id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id) all.push_back(id);
        return all;
    }();
    return commands;
}

constexpr int kTwoDimensionalText = 1884;
constexpr int kAxisymmetricText = 1885;
constexpr int kPlanViewText = 1886;

}  // namespace

CMainFrame* TheDefineFrame() {
    // Null before the frame is made and again once it is destroyed, since the stored pointer is a
    // QPointer; callers have to test it.
    return TheDefineApplication().frame;
}

CMainFrame::CMainFrame() : CMVXFrame(DefineFrameIds()) {
    // Set first, so that TheDefineFrame already answers while the view and the hooks are being
    // made.
    TheDefineApplication().frame = this;
    setObjectName(QStringLiteral("DefineFrame"));
    view_ = new CVorn1View(this);
    // The window takes ownership of the view and deletes it with itself.
    setCentralWidget(view_);
    // The Grid and Zoom kinds are the bars served by the hooks set in AddBarHooks.
    SetBaseBars({{ID_STANDARD_BAR, "Standard", Qt::TopToolBarArea, MvxBarKind::Plain},
                 {ID_GRID_BAR, "Grid", Qt::TopToolBarArea, MvxBarKind::Grid},
                 {ID_ZOOM_BAR, "Zoom", Qt::TopToolBarArea, MvxBarKind::Zoom}});
    AddBarHooks();
    SetMenuHelp([](int command) { ShowHelpContext(DefineMenuItemHelpTopic(command)); });
    SetFrameHelp([] { return false; }, [] { ShowHelpContents(); });
    SetBarHelp([](int command) { ShowHelpContext(DefineControlHelpTopic(command)); });
    // Capturing the frame is sound because the guard is kept by the frame itself. ID_CLOSE_FRAME
    // replaces it with an empty one to close without questions.
    SetCloseGuard([this] { return QueryClose(); });
}

// Nothing is cleared by hand: Qt deletes the view as a child, and the application's QPointer to
// the frame becomes null.
CMainFrame::~CMainFrame() = default;

// The hooks read the page settings at each call and keep no copy, so the bars can follow a zoom or
// grid changed elsewhere, by a dialog or by Undo for instance.
void CMainFrame::AddBarHooks() {
    ZoomBarHooks zoom;
    zoom.zoomFactor = [] { return static_cast<double>(ThePageSettings().mapping.zoom); };
    zoom.setZoom = [](double factor) {
        // Without a page view the new factor is dropped and the zoom stays as it was.
        if (PageView* view = TheDefinePageView()) SetZoomKeepingCentre(*view, static_cast<float>(factor));
    };
    // Goes through the command table, as a menu choice does, and not straight to the dispatcher.
    zoom.command = [this](int command) { Commands().Execute(command); };
    SetZoomBarHooks(std::move(zoom));
    GridBarHooks grid;
    grid.spacing = [](double& x, double& y) {
        x = ThePageSettings().grid.spacingX;
        y = ThePageSettings().grid.spacingY;
    };
    grid.setSpacing = [](bool isX, double value) {
        // Repaints only when the setter returns true; otherwise the view is left alone.
        if (SetGridSpacingFromBar(ThePageSettings(), isX, value)) RepaintDefineView();
    };
    SetGridBarHooks(std::move(grid));
}

bool CMainFrame::CreateControlBars() {
    // The base class makes its own bars first. Any step that fails ends the set-up with false, and
    // the command table is then not filled here.
    if (!CMVXFrame::CreateControlBars()) return false;
    if (!AddBar({ID_VIEW_BAR, "View Preferences", Qt::RightToolBarArea})) return false;
    if (!AddBar({ID_MODE_BAR, "Mode", Qt::TopToolBarArea})) return false;
    // Starts a new row in front of the Mode bar, which therefore has to exist already; without the
    // break it would share the row of the bars before it.
    insertToolBarBreak(Bar(ID_MODE_BAR));
    AddCommands();
    return true;
}

void CMainFrame::AddCommands() {
    pellora::CommandTable& table = Commands();
    for (int id : DefineCommands()) {
        // The base frame was given this command in DefineFrameIds and carries it out itself; an
        // entry here would compete with its own.
        if (id == ID_VIEW_TOOLBARS) continue;  // the frame's own
        // The three functions run, enable and check the command. Each captures the id by value,
        // because they are called long after the loop variable is gone.
        table.Add(
            id, [id] { DefineOnCmdMsg(id); },
            [id] {
                // The built test comes first, so that no facts are gathered for a command that
                // cannot run anyway. The facts are not kept between calls: a stored copy would go
                // stale with the next edit or change of tool.
                return IsDefineCommandBuilt(id) && IsDefineCommandEnabled(id, GatherDefineCommandFacts());
            },
            [id] { return IsDefineCommandChecked(id, GatherDefineCommandFacts()); });
    }
}

std::string CMainFrame::GetAnalysisPaneText() const {
    switch (Model().analysis.analysisView) {
        case kTwoDimensionalView:
            return LoadProgramString(kTwoDimensionalText);
        case kAxisymmetricView:
            return LoadProgramString(kAxisymmetricText);
        case kPlanView:
            return LoadProgramString(kPlanViewText);
        // A value that is none of the three views gives an empty pane instead of a wrong name.
        default:
            return {};
    }
}

// Commands that change the model or the mode need not update buttons or panes themselves; the next
// idle pass does it.
void CMainFrame::OnIdle() {
    RefreshCommands();
    UpdateStatusPanes(GetModePromptId());
}

bool CMainFrame::QueryEndSession() {
    // The tool ends before the question, as for Open: a region being drawn keeps placeholder nodes in
    // the model, which a save would write.
    CancelViewToolAndRegionPicking();
    // An unchanged model passes without a question. For a changed one SaveIfModified gives 0 when
    // the user cancels or the save fails, and the window stays open; declining to save gives 1 and
    // lets it close.
    return !Model().modified || SaveIfModified() != 0;
}

bool CMainFrame::QueryClose() {
    if (!QueryEndSession()) return false;
    // Comes after the question, so that a close the user calls off stores nothing. QueryEndSession
    // on its own does not store the frame's state.
    SaveFrameState();
    return true;
}
