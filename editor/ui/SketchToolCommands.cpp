/*
 * Starts and ends the sketch tools from their menu commands and sends the view's clicks to them. A
 * command resets the click count of its tool where it has one, then StartTool closes the previous
 * tool's dialog, enters the new mode and opens the new dialog. InstallSketchViewTools ties each
 * mode to its press handler; for lines, circles and arcs it also ties in the shared click counts,
 * which tell the view how far a shape has come and are zeroed to abandon it. The sketch objects
 * are switched on whenever a tool starts.
 */
#include "editor/ui/SketchToolCommands.h"

#include "drawing/PageSettings.h"
#include "editor/InteractionMode.h"
#include "editor/SketchTextTool.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "editor/ui/ModifyTextDialog.h"
#include "editor/ui/ToolDialogClose.h"
#include "framework/IdleProcessing.h"
#include "framework/MessageBox.h"
#include "platform/qt/WindowIds.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kNotEnoughMemoryMessage = 1869;

// The sketch objects are shown while a sketch tool runs.
void ShowSketchObjects() {
    // A reference into the page settings, so the assignment below changes the setting itself. When
    // the objects are already shown, the repaint is saved.
    int& shown = ThePageSettings().view[ViewOption::SketchObjects];
    if (shown) return;
    shown = 1;
    RepaintDefineView();
}

// Enters `mode`, with `dialog` (0 for none) as the tool's modeless dialog; the command of the mode in
// use only ends it. False when the tool was ended.
bool StartTool(InteractionMode mode, int dialog) {
    DefineApplication& app = TheDefineApplication();
    // Must be read before the old tool is closed, because CloseDefineToolDialog sets the mode to
    // idle. Choosing Sketch Lines a second time gives true here, closes its dialog and stops at
    // the early return; read later, the tool would just start again.
    const bool again = CurrentInteractionMode() == mode;
    CancelViewTool();
    if (app.toolDialog) CloseDefineToolDialog(*app.toolDialog);
    if (again) return false;
    EnterInteractionMode(mode);
    if (dialog != 0) {
        RunIdleProcessing();
        // Without a procedure for the dialog, toolDialog stays null and the tool runs with no
        // dialog.
        if (const pellora::DialogProc* procedure = DefineDialogProcedure(dialog))
            app.toolDialog = pellora::Dialog::CreateModeless(dialog, app.view, *procedure, 0);
    }
    ShowSketchObjects();
    return true;
}

// A click's result; a shape that found no room shows the memory message first.
int Taken(int result) {
    // Any nonzero result becomes 1. Zero is taken to mean that memory ran out, so a click handler
    // must not return it for a click it merely ignores.
    if (result) return 1;
    ShowStringMessage(pellora::WindowId(TheDefineApplication().view), kNotEnoughMemoryMessage);
    return 0;
}

int LineClick(double x, double y) {
    return Taken(SketchLineToolClick(x, y));
}

// Circles and arcs read the pointer as well: an arc's last click gives a direction, not snapped.
int CircleClick(double x, double y) {
    return Taken(SketchCircleToolClick(ViewMouse().rawX, ViewMouse().rawY, x, y));
}

int ArcClick(double x, double y) {
    return Taken(SketchArcToolClick(ViewMouse().rawX, ViewMouse().rawY, x, y));
}

}  // namespace

// A tool command counts as handled even when it ended the tool, so StartTool's result is not
// passed on.
bool RunSketchToolCommand(int id) {
    switch (id) {
        case ID_VIEW_PREFERENCES:
        case ID_PREFERENCES_COMMAND:
            CancelViewTool();
            RunIdleProcessing();
            RunDefineModalDialog(IDD_PREFERENCES);
            return true;
        case ID_SKETCH_LINES:
            // Clears the whole click record, those of circles and arcs included, while the circle
            // and arc commands reset just their own count. The reset comes before StartTool, so it
            // also happens when the command ends the tool.
            TheSketchToolClicks() = SketchToolClicks{};
            StartTool(InteractionMode::SketchLines, IDD_SKETCH_LINE_PROPERTIES);
            return true;
        case ID_SKETCH_TEXT:
            StartTool(InteractionMode::SketchText, IDD_MODIFY_TEXT);
            return true;
        case ID_MODIFY_TEXT:
            // No dialog opens with this mode; IDD_MODIFY_TEXT is the dialog of Sketch Text above.
            StartTool(InteractionMode::ModifyText, 0);
            return true;
        case ID_SKETCH_CIRCLES:
            TheSketchToolClicks().circleClicks = 0;
            StartTool(InteractionMode::SketchCircles, 0);
            return true;
        case ID_SKETCH_ARCS:
            TheSketchToolClicks().arcClicks = 0;
            StartTool(InteractionMode::SketchArcs, 0);
            return true;
        default:
            return false;
    }
}

void InstallSketchViewTools() {
    // The text and label tools set a press and no stage or cancel, as no click count is kept for
    // them here.
    ViewTool text;
    text.press = [](double x, double y, bool) { return SketchTextClick(x, y); };
    SetViewTool(InteractionMode::SketchText, text);

    ViewTool modify;
    modify.press = [](double x, double y, bool) { return ModifyTextClick(x, y); };
    SetViewTool(InteractionMode::ModifyText, modify);

    ViewTool label;
    label.press = [](double x, double y, bool) { return AddProjectLabelClick(x, y); };
    SetViewTool(InteractionMode::AddProjectLabel, label);

    ViewTool lines;
    lines.press = [](double x, double y, bool) { return LineClick(x, y); };
    // The view asks for the stage and cancels through these two, so both must use the same count
    // that the command resets. Circles and arcs below follow the same pattern.
    lines.stage = [] { return TheSketchToolClicks().lineClicks; };
    lines.cancel = [] { TheSketchToolClicks().lineClicks = 0; };
    SetViewTool(InteractionMode::SketchLines, lines);

    ViewTool circles;
    circles.press = [](double x, double y, bool) { return CircleClick(x, y); };
    circles.stage = [] { return TheSketchToolClicks().circleClicks; };
    circles.cancel = [] { TheSketchToolClicks().circleClicks = 0; };
    SetViewTool(InteractionMode::SketchCircles, circles);

    ViewTool arcs;
    arcs.press = [](double x, double y, bool) { return ArcClick(x, y); };
    arcs.stage = [] { return TheSketchToolClicks().arcClicks; };
    arcs.cancel = [] { TheSketchToolClicks().arcClicks = 0; };
    SetViewTool(InteractionMode::SketchArcs, arcs);
}
