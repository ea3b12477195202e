/*
 * Starts the information tools and the cover layer tool from their command ids. A command first
 * enters its interaction mode, and goes on only when that mode was not already in use. It then
 * switches on the view option the tool needs and opens the dialog or clears the picks. The cover
 * layer dialog comes later, through the runner installed at the end.
 */
#include "editor/ui/DefineToolCommands.h"

#include "drawing/PageSettings.h"
#include "editor/CoverLayerPicks.h"
#include "editor/InformationTools.h"
#include "editor/InteractionMode.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

using M = InteractionMode;

// Switches a view option on for a tool that needs it.
void SwitchOn(ViewOption option) {
    int& value = ThePageSettings().view[option];
    // An option already on is left alone, without a repaint.
    if (value) return;
    value = 1;
    RepaintDefineView();
}

// Enters `mode`; false when it was the mode in use, whose command only ends it.
bool Enter(M mode) {
    // Compared before the mode is entered, because afterwards a repeated choice could not be told
    // from a first one.
    const bool again = CurrentInteractionMode() == mode;
    EnterInteractionMode(mode);
    return !again;
}

void StartInformationTool(M mode, ViewOption option) {
    if (!Enter(mode)) return;
    SwitchOn(option);
    const pellora::DialogProc* procedure = DefineDialogProcedure(IDD_VIEW_INFORMATION);
    if (!procedure) return;
    // Kept in the application, where the view's port looks for the open tool dialog.
    TheDefineApplication().toolDialog =
        pellora::Dialog::CreateModeless(IDD_VIEW_INFORMATION, TheDefineApplication().view, *procedure, 0);
}

void StartCoverLayersTool() {
    if (!Enter(M::DrawCoverLayers)) return;
    SwitchOn(ViewOption::Nodes);
    ClearCoverLayerPicks();
}

}  // namespace

bool RunDefineToolCommand(int id) {
    switch (id) {
        case ID_VIEW_NODE_INFO:
            StartInformationTool(M::ViewNodeInfo, ViewOption::Nodes);
            return true;
        case ID_VIEW_ELEMENT_INFO:
            StartInformationTool(M::ViewElementInfo, ViewOption::Elements);
            return true;
        case ID_VIEW_EDGE_INFO:
            StartInformationTool(M::ViewEdgeInfo, ViewOption::Elements);
            return true;
        case ID_DRAW_COVER_LAYERS:
            StartCoverLayersTool();
            return true;
        default:
            return false;
    }
}

void InstallDefineToolModes() {
    InstallInformationViewTools();
    InstallCoverLayerViewTool();
    InstallCoverLayersDialogRunner([] {
        RepaintDefineView();
        RunDefineModalDialog(IDD_DRAW_COVER_LAYERS);
    });
}
