#include "editor/ui/MeshToolCommands.h"

#include <initializer_list>

#include "drawing/PageSettings.h"
#include "editor/DrawElementsTool.h"
#include "editor/InteractionMode.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineTables.h"
#include "editor/ui/DrawElementsDialog.h"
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

// Switches on the view items a tool needs, redrawing when one was off.
void ShowViewItems(std::initializer_list<ViewOption> items) {
    bool switched = false;
    for (ViewOption item : items) {
        int& value = ThePageSettings().view[item];
        switched = switched || value == 0;
        value = 1;
    }
    if (switched) Repaint();
}

// Ends the tool in use and its dialog.
void EndTool() {
    CancelViewTool();
    DefineApplication& app = TheDefineApplication();
    if (app.toolDialog) CloseDefineToolDialog(*app.toolDialog);
}

// Enters the tool's mode with its dialog and the view items it needs; the command chosen again while
// its mode is current only ends the tool.
void RunTool(InteractionMode mode, int templateId, std::initializer_list<ViewOption> items) {
    DefineApplication& app = TheDefineApplication();
    const bool again = CurrentInteractionMode() == mode;
    EndTool();
    if (again) return;
    EnterInteractionMode(mode);
    ShowViewItems(items);
    if (const pellora::DialogProc* procedure = DefineDialogProcedure(templateId))
        app.toolDialog = pellora::Dialog::CreateModeless(templateId, app.view, *procedure, 0);
}

// The Draw Elements tool is on in any of its three modes.
bool DrawElementsActive() {
    const InteractionMode mode = CurrentInteractionMode();
    return mode == InteractionMode::DrawSingleElements || mode == InteractionMode::DrawMultipleElements ||
           mode == InteractionMode::MultipleElementsRegion;
}

}  // namespace

void RunDrawElementsCommand() {
    const bool again = DrawElementsActive();
    EndTool();
    if (again) return;
    EnterInteractionMode(InteractionMode::DrawSingleElements);
    RunIdleProcessing();
    ShowViewItems({ViewOption::Elements});
    // The dialog applies the draw kind chosen last, which sets the mode the view works in.
    DefineApplication& app = TheDefineApplication();
    if (const pellora::DialogProc* procedure = DefineDialogProcedure(IDD_DRAW_ELEMENTS))
        app.toolDialog = pellora::Dialog::CreateModeless(IDD_DRAW_ELEMENTS, app.view, *procedure, 0);
}

void RunDrawRegionCornersCommand() {
    const bool again = CurrentInteractionMode() == InteractionMode::DrawMultipleElements;
    EndTool();
    if (again) return;
    if (!BeginRegionCorners(TheDrawElementsTool().regionKind)) return;
    SetCurrentViewCursor(kCrossViewCursor);
    ShowViewItems({ViewOption::Elements});
}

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
        case ID_DRAW_NODES: {
            const bool again = CurrentInteractionMode() == InteractionMode::DrawNodes;
            EndTool();
            if (again) return true;  // chosen again: the tool ends
            EnterInteractionMode(InteractionMode::DrawNodes);
            ShowViewItems({ViewOption::Nodes});
            return true;
        }
        case ID_DRAW_ELEMENTS:
            RunDrawElementsCommand();
            return true;
        case ID_DRAW_MULTIPLE_ELEMENTS:
            RunDrawRegionCornersCommand();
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
