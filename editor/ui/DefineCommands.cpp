/*
 * Carries out a command given by its number. A command that is not built is turned down first; the
 * switch then takes those that need something done before or around them, and the rest pass along
 * a chain of handlers until one returns true. Cases that open a settings dialog or use the whole
 * model often end the tool in use beforehand, since a half-drawn region keeps placeholder nodes in
 * the node table. The file cases hand over to functions that put the model and its path in place
 * and then call back to have the window title renewed.
 */
#include "editor/ui/DefineCommands.h"

#include "editor/DefineCommandSet.h"
#include "editor/DefineHelpTopics.h"
#include "editor/DrawElementsTool.h"
#include "editor/InteractionMode.h"
#include "editor/ViewInput.h"
#include "editor/ui/AxesCommands.h"
#include "editor/ui/BoundaryConditionsTool.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineEditCommands.h"
#include "editor/ui/DefineExportCommand.h"
#include "editor/ui/DefineFiles.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefineLink.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefinePrintCommands.h"
#include "editor/ui/DefineTables.h"
#include "editor/ui/DefineToolCommands.h"
#include "editor/ui/DefineViewCommands.h"
#include "editor/ui/InitialFluxCommands.h"
#include "editor/ui/MeshToolCommands.h"
#include "editor/ui/ModifyObjectsDialog.h"
#include "editor/ui/PictureCommands.h"
#include "editor/ui/SketchToolCommands.h"
#include "framework/IdleProcessing.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "functions/FunctionKindTexts.h"
#include "functions/ui/FunctionDialogs.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "platform/qt/RecentFiles.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kProgramTitleText = 1045;  // "PELLORA DEFINE"
constexpr int kUntitledText = 1049;      // "(untitled)"

// Ends the tool in use and returns to the idle mode.
void CancelTool() {
    CancelViewToolAndRegionPicking();
}

// A region's corners wait in placeholder nodes at the end of the node table. A command that sorts, saves
// or records the model ends the picking first, so that they are never taken for real nodes.
void EndRegionPicking() {
    // With no placeholders waiting, the tool in use goes on undisturbed; that is the difference
    // from CancelTool, which ends whatever is active.
    if (!TheDrawElementsTool().placeholders) return;
    CancelTool();
    // Runs after the cancel, so that the idle work already finds the tool ended.
    RunIdleProcessing();
}

}  // namespace

// Only stores the path. The file is read when ID_OPEN_COMMAND_LINE_FILE is dispatched, so this has
// to be called before; an empty path at that moment brings up the Open dialog instead.
void SetCommandLineFile(const std::string& path) {
    TheDefineApplication().commandLineFile = path;
}

// Reads the path from the model at the time of the call and watches nothing, so code that changes
// dataFilePath has to call this afterwards.
void UpdateDefineTitle() {
    CMainFrame* frame = TheDefineFrame();
    if (!frame) return;
    const std::string& path = Model().dataFilePath;
    // The name is what follows the last slash: in "/data/dam.qnz" that slash is at 5, so the name
    // starts at 6 and is "dam.qnz". A path without a slash is shown whole.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = path.empty() ? LoadProgramString(kUntitledText)
                                          : path.substr(slash == std::string::npos ? 0 : slash + 1);
    frame->SetFrameTitle(LoadProgramString(kProgramTitleText) + " - " + name);
}

// True means that the command was taken, not that it succeeded: a Save that the user cancels also
// returns true.
bool DefineOnCmdMsg(int id) {
    // Tested here as well as in the frame's command table, because a command can arrive without
    // passing through a menu or bar. Whether the command is enabled at the moment is asked only by
    // the table.
    if (!IsDefineCommandBuilt(id)) return false;
    switch (id) {
        case ID_NEW_PROBLEM:
            NewProblem();
            return true;
        case ID_FILE_NEW:
            // NewFromDialog ends the tool too, but ending it here lets the idle work run before
            // any question or dialog appears.
            CancelTool();
            RunIdleProcessing();
            NewFromDialog();
            return true;
        case ID_TOOLS_OPTIONS:
            CancelTool();
            RunIdleProcessing();
            RunDefineModalDialog(IDD_OPTIONS);
            return true;
        case ID_TOOLS_VERIFY:
            CancelTool();
            RunIdleProcessing();
            RunDefineModalDialog(IDD_VERIFY_SORT);
            return true;
        case ID_KEYIN_ANALYSIS:
            CancelTool();
            RunIdleProcessing();
            RunDefineModalDialog(IDD_ANALYSIS_SETTINGS);
            return true;
        case ID_SET_ZOOM:
            CancelTool();
            RunIdleProcessing();
            RunDefineModalDialog(IDD_ZOOM);
            return true;
        case ID_SET_GRID:
            CancelTool();
            RunIdleProcessing();
            RunDefineModalDialog(IDD_GRID);
            return true;
        case ID_KEYIN_MATERIALS:
            CancelTool();
            RunIdleProcessing();
            RunDefineModalDialog(IDD_KEYIN_MATERIALS);
            return true;
        case ID_DRAW_BOUNDARY_CONDITIONS:
            OpenBoundaryConditionsTool();
            return true;
        // Neither this case nor the next ends the tool in use, unlike the dialogs above that
        // change settings.
        case ID_VIEW_NODE_BOUNDARY:
            RunDefineModalDialog(IDD_NODE_BOUNDARY_REVIEW);
            return true;
        case ID_VIEW_EDGE_BOUNDARY:
            RunDefineModalDialog(IDD_EDGE_BOUNDARY_REVIEW);
            return true;
        case ID_KEYIN_CLIMATE:
            CancelTool();
            RunIdleProcessing();
            RunDefineModalDialog(IDD_CLIMATE_DATA);
            return true;
        case ID_HELP_SYSTEM_INFO:
            RunDefineModalDialog(IDD_SYSTEM_INFORMATION);
            return true;
        case ID_TOOLS_SOLVE:
            CancelTool();  // the tables are sorted, as by Verify
            RunIdleProcessing();
            RunSolveCommand();
            return true;
        case ID_TOOLS_CONTOUR:
            EndRegionPicking();
            RunContourCommand();
            return true;
        case ID_FILE_OPEN:
            // The empty path makes OpenModelPath ask for a file. It ends the tool by itself, so
            // nothing is cancelled here; the same holds for Import.
            OpenModelPath({}, false);
            return true;
        case ID_FILE_SAVE:
            // SaveModel ends no tool, so the placeholder nodes have to be gone before it writes
            // the model.
            EndRegionPicking();
            SaveModel(false);  // any other unfinished mouse operation goes on
            return true;
        case ID_FILE_SAVE_AS:
            CancelTool();
            RunIdleProcessing();
            // True asks for a file name even when the model already has a path.
            SaveModel(true);
            return true;
        case ID_FILE_IMPORT:
            ImportModelPath();
            return true;
        case ID_OPEN_COMMAND_LINE_FILE:
            // False because the path is not from the recent files: if the file is missing, the
            // user is told and the list stays as it is.
            OpenModelPath(TheDefineApplication().commandLineFile, false);
            return true;
        case ID_VIEW_REDRAW:
            RepaintDefineView();
            return true;
        case ID_MODIFY_OBJECTS:
            StartModifyObjectsTool();
            return true;
        case ID_DEFAULT_MODE:
            CancelTool();
            return true;
        case ID_SET_PAGE:
        case ID_SET_SCALE:
            EndRegionPicking();  // OK records an undo step of the model
            return RunDefineViewCommand(id);
        case ID_HELP_TOPICS:
            ShowHelpContents();
            return true;
        case ID_HELP_USING:
            ShowDefaultHelpTopic();
            return true;
        case ID_APP_EXIT:
            // The close passes through the frame's guard, QueryClose, which can refuse it; the
            // command counts as taken either way.
            if (CMainFrame* frame = TheDefineFrame()) frame->close();  // asks to save first
            return true;
        case ID_CLOSE_FRAME:
            // Closes at once, without the closing questions.
            if (CMainFrame* frame = TheDefineFrame()) {
                // Has to come before close(). With the guard emptied QueryClose is not run, which
                // leaves out the save question and also its SaveFrameState call.
                frame->SetCloseGuard({});
                frame->close();
            }
            return true;
        case ID_FUNCTION_CONDUCTIVITY:
        case ID_FUNCTION_WATER_CONTENT:
        case ID_FUNCTION_BOUNDARY:
        case ID_FUNCTION_MODIFIER:
        case ID_FUNCTION_GRAIN_SIZE:
        case ID_FUNCTION_THERMAL_CONDUCTIVITY:
        case ID_FUNCTION_SPECIFIC_HEAT:
        case ID_FUNCTION_LEAF_AREA:
        case ID_FUNCTION_PLANT_MOISTURE:
        case ID_FUNCTION_ROOT_DEPTH: {
            EndRegionPicking();  // storing a function records an undo step of the model
            // FunctionKindOfCommand returns the kind through its second argument; the starting
            // value only keeps the variable defined.
            FunctionKind kind = FunctionKind::Conductivity;
            FunctionKindOfCommand(id, kind);
            // The dialog is opened by its template id alone, so the kind it is to show has to be
            // selected beforehand.
            SelectFunctionKind(kind);
            // Only the result 2 reports a change; after any other result the view and the open
            // tool are left as they are.
            if (RunDefineModalDialog(IDD_KEYIN_FUNCTIONS) != 2) return true;
            RepaintDefineView();  // a function changed
            // The open tool lists the functions again: one it shows may be gone.
            if (pellora::Dialog* tool = TheDefineApplication().toolDialog)
                tool->sendCommand(ID_VIEW_ITEM_SWITCHED, id);
            return true;
        }
        default:
            if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
                const CMainFrame* frame = TheDefineFrame();
                // The range test above keeps the difference from going below zero; the first
                // entry's id gives index 0.
                const std::size_t index = static_cast<std::size_t>(id - ID_FILE_MRU_FIRST);
                // The id range is fixed but the list can be shorter: with two files listed, the
                // third id gives index 2, fails the test and opens nothing. The true passed on
                // marks the path as a recent one, so that an entry whose file is gone is dropped.
                if (frame && frame->Recent() && index < frame->Recent()->Files().size())
                    OpenModelPath(frame->Recent()->Files()[index], true);
                return true;
            }
            // The first handler that returns true ends the chain, so an id claimed by two of them
            // would reach only the earlier one. If none takes it, the result is false.
            return RunDefinePrintCommand(id) || RunDefineToolCommand(id) || RunInitialFluxCommand(id) ||
                   RunDefineViewCommand(id) || RunMeshToolCommand(id) || RunSketchToolCommand(id) ||
                   // axes, pictures and export
                   RunAxesCommand(id) || RunPictureCommand(id) || RunDefineExportCommand(id) ||
                   // Undo, Redo, Copy All, Save Default Settings
                   RunDefineEditCommand(id);
    }
}
