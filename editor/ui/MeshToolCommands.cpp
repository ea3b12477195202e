#include "editor/ui/MeshToolCommands.h"

#include <initializer_list>

#include "drawing/PageSettings.h"
#include "editor/InteractionMode.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineTables.h"
#include "editor/ui/ToolDialogClose.h"
#include "framework/IdleProcessing.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

void Repaint() {
    if (QWidget* view = TheDefineApplication().view) view->update();
}

// A Key In dialog, after the mouse operation in use has ended.
void RunKeyIn(int templateId) {
    CancelViewTool();
    RunIdleProcessing();
    RunDefineModalDialog(templateId);
}

// Enters the tool's mode with its dialog and the view items it needs; the command chosen again while
// its mode is current only ends the tool.
void RunTool(InteractionMode mode, int templateId, std::initializer_list<ViewOption> items) {
    DefineApplication& app = TheDefineApplication();
    const bool again = CurrentInteractionMode() == mode;
    CancelViewTool();
    if (app.toolDialog) CloseDefineToolDialog(*app.toolDialog);
    if (again) return;
    EnterInteractionMode(mode);
    bool switched = false;
    for (ViewOption item : items) {
        int& value = ThePageSettings().view[item];
        switched = switched || value == 0;
        value = 1;
    }
    if (switched) Repaint();
    if (const pellora::DialogProc* procedure = DefineDialogProcedure(templateId))
        app.toolDialog = pellora::Dialog::CreateModeless(templateId, app.view, *procedure, 0);
}

}  // namespace

bool RunMeshToolCommand(int id) {
    switch (id) {
        case ID_KEYIN_NODES:
            RunKeyIn(IDD_KEYIN_NODES);
            return true;
        case ID_KEYIN_ELEMENTS:
            RunKeyIn(IDD_KEYIN_ELEMENTS);
            return true;
        case ID_GENERATE_PLAN_VIEW:
            RunKeyIn(IDD_GENERATE_PLAN_VIEW);
            return true;
        case ID_DRAW_ELEMENT_PROPERTIES:
            RunTool(InteractionMode::DrawElementProperties, IDD_DRAW_ELEMENT_PROPERTIES,
                    {ViewOption::Elements});
            return true;
        case ID_DRAW_INFINITE_ELEMENTS:
            RunTool(InteractionMode::DrawInfiniteElements, IDD_INFINITE_ELEMENTS,
                    {ViewOption::Elements, ViewOption::InfiniteSymbols});
            return true;
        default:
            return false;
    }
}
