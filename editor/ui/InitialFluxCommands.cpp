/*
 * Runs the menu commands that draw or key in flux sections, the initial water table and initial
 * conditions. Each drawing command installs a view tool and enters its mode before its dialog
 * appears; choosing it again while that mode is active cancels it. The two polyline tools need a
 * modal dialog to end with 1 before clicks are taken, while initial conditions keep a modeless
 * dialog open beside the view. The key-in commands cancel the current tool first and then work
 * wholly in a modal dialog.
 */
#include "editor/ui/InitialFluxCommands.h"

#include "drawing/PageSettings.h"
#include "editor/FluxSectionEditing.h"
#include "editor/InitialConditionsTool.h"
#include "editor/ViewInput.h"
#include "editor/WaterTableEditing.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "framework/IdleProcessing.h"
#include "resources/define/DefineIds.h"

namespace {

using M = InteractionMode;

// Switches a view option on; true when it was off.
bool ShowViewOption(ViewOption option) {
    int& value = ThePageSettings().view[option];
    if (value != 0) return false;
    value = 1;
    return true;
}

// A polyline tool: its clicks, and how far its input has come for the rubber band.
template <int (*Click)(double, double, pellora::PagePoint&)>
ViewTool PolylineTool(PolylineDrawState& (*state)()) {
    // The click function is a template argument, so the press handler needs no capture. The page
    // point it fills is dropped here. The stage handler keeps the state function, not a copy of
    // the state, so it reports the current click count.
    ViewTool tool;
    tool.press = [](double x, double y, bool) {
        pellora::PagePoint at{0, 0};
        return Click(x, y, at);
    };
    tool.stage = [state] { return state().clicks; };
    return tool;
}

// Draw Flux Sections and Draw Initial Water Table: the dialog first, then clicks in the view.
void DrawPolyline(M mode, ViewTool tool, int dialogId, ViewOption option) {
    if (CurrentInteractionMode() == mode) {
        CancelViewTool();
        return;
    }
    SetViewTool(mode, std::move(tool));
    EnterInteractionMode(mode);
    RunIdleProcessing();
    // Any result but 1 drops back to idle and the arrow cursor, leaving the view options as they
    // were.
    if (RunDefineModalDialog(dialogId) != 1) {
        ViewInteraction().currentMode = M::Idle;
        SetCurrentViewCursor(kArrowViewCursor);
        return;
    }
    ShowViewOption(option);
    RepaintDefineView();
    SetCurrentViewCursor(kCrossViewCursor);
}

void DrawInitialConditions() {
    if (CurrentInteractionMode() == M::DrawInitialConditions) {
        CancelViewTool();
        return;
    }
    SetViewTool(M::DrawInitialConditions, InitialConditionsViewTool());
    EnterInteractionMode(M::DrawInitialConditions);
    // Two separate calls, because joining them with || would skip the second option whenever the
    // first had been off.
    const bool nodes = ShowViewOption(ViewOption::Nodes);
    const bool conditions = ShowViewOption(ViewOption::InitialConditions);
    if (nodes || conditions) RepaintDefineView();
    const pellora::DialogProc* procedure = DefineDialogProcedure(IDD_INITIAL_CONDITIONS);
    if (!procedure) return;
    // The pointer is kept so that the dialog can be found while it is open; its Close handler
    // clears it again.
    TheDefineApplication().toolDialog =
        pellora::Dialog::CreateModeless(IDD_INITIAL_CONDITIONS, TheDefineApplication().view, *procedure);
}

}  // namespace

bool RunInitialFluxCommand(int id) {
    switch (id) {
        case ID_DRAW_FLUX_SECTIONS:
            DrawPolyline(M::DrawFluxSections, PolylineTool<FluxSectionClick>(FluxSectionDrawing),
                         IDD_DRAW_FLUX_SECTIONS, ViewOption::FluxSections);
            return true;
        case ID_DRAW_WATER_TABLE:
            DrawPolyline(M::DrawWaterTable, PolylineTool<AddWaterTablePoint>(WaterTableDrawing),
                         IDD_DRAW_WATER_TABLE, ViewOption::InitialWaterTable);
            return true;
        case ID_KEYIN_FLUX_SECTIONS:
            CancelViewTool();
            RunIdleProcessing();
            // The result is not needed, since this dialog repaints the view itself when sections
            // changed.
            RunDefineModalDialog(IDD_KEYIN_FLUX_SECTIONS);
            return true;
        case ID_KEYIN_WATER_TABLE:
            CancelViewTool();
            RunIdleProcessing();
            // The water table is switched on and redrawn only after OK.
            if (RunDefineModalDialog(IDD_KEYIN_WATER_TABLE) == 1) {
                ShowViewOption(ViewOption::InitialWaterTable);
                RepaintDefineView();
            }
            return true;
        case ID_DRAW_INITIAL_CONDITIONS:
            DrawInitialConditions();
            return true;
        default:
            return false;
    }
}
