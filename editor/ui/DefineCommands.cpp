#include "editor/ui/DefineCommands.h"

#include "editor/DefineCommandSet.h"
#include "editor/DefineHelpTopics.h"
#include "editor/InteractionMode.h"
#include "editor/ui/DefineFrame.h"
#include "framework/IdleProcessing.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "model/ModelFileInput.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kProgramTitleText = 1045;  // "PELLORA DEFINE"
constexpr int kUntitledText = 1049;      // "(untitled)"

std::string g_commandLineFile;

// Ends the tool in use and returns to the idle mode.
void CancelTool() {
    ViewInteractionState& view = ViewInteraction();
    view.currentMode = InteractionMode::Idle;
    view.modeSaved = 0;
}

void Redraw() {
    if (CMainFrame* frame = TheDefineFrame())
        if (frame->View()) frame->View()->update();
}

// Opens `path`; a file that cannot be read leaves an untitled, empty model.
void OpenPath(const std::string& path) {
    CancelTool();
    if (!NewModelSucceeded(NewModel(1, 1))) return;
    Model().dataFilePath = path;
    if (ReadModelFile(path, kImportDataFile) != 1) NewModel(1, 1);
    Model().modified = 0;
    UpdateDefineTitle();
    Redraw();
    ResetUndoHistory();
}

}  // namespace

void SetCommandLineFile(const std::string& path) {
    g_commandLineFile = path;
}

void UpdateDefineTitle() {
    CMainFrame* frame = TheDefineFrame();
    if (!frame) return;
    const std::string& path = Model().dataFilePath;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = path.empty() ? LoadProgramString(kUntitledText)
                                          : path.substr(slash == std::string::npos ? 0 : slash + 1);
    frame->SetFrameTitle(LoadProgramString(kProgramTitleText) + " - " + name);
}

bool DefineOnCmdMsg(int id) {
    if (!IsDefineCommandBuilt(id)) return false;
    switch (id) {
        case ID_NEW_PROBLEM:
            CancelTool();
            RunIdleProcessing();
            if (!NewModelSucceeded(NewModel(1, 1))) return true;
            UpdateDefineTitle();
            ResetUndoHistory();
            Redraw();
            return true;
        case ID_OPEN_COMMAND_LINE_FILE:
            OpenPath(g_commandLineFile);
            return true;
        case ID_VIEW_REDRAW:
            Redraw();
            return true;
        case ID_DEFAULT_MODE:
            CancelTool();
            return true;
        case ID_HELP_TOPICS:
            ShowHelpContents();
            return true;
        case ID_HELP_USING:
            ShowDefaultHelpTopic();
            return true;
        case ID_APP_EXIT:
        case ID_CLOSE_FRAME:
            if (CMainFrame* frame = TheDefineFrame()) frame->close();
            return true;
        default:
            return false;
    }
}
