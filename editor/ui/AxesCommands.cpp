#include "editor/ui/AxesCommands.h"

#include <QApplication>

#include "drawing/Axes.h"
#include "drawing/AxesSketch.h"
#include "drawing/DrawingPalette.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/InteractionMode.h"
#include "editor/ViewFeedback.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "framework/IdleProcessing.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

namespace {

using M = InteractionMode;

void ShowAxesOption() {
    ThePageSettings().view[ViewOption::Axes] = 1;
}

// Axes: the sides and titles, then the exact ranges; the axes are shown once the ranges are taken.
void SetAxes() {
    CancelViewTool();
    RunIdleProcessing();
    if (RunDefineModalDialog(IDD_AXES, ID_SET_AXES) != 1) return;
    if (RunDefineModalDialog(IDD_AXIS_SIZE) != 1) return;
    if (ThePageSettings().view[ViewOption::Axes] == 0) {
        ShowAxesOption();
        RepaintDefineView();
    }
}

// Sketch Axes: the sides and titles, then the box dragged out on the page.
void SketchAxes() {
    if (CurrentInteractionMode() == M::SketchAxes) {
        CancelViewTool();
        return;
    }
    CancelViewTool();
    RunIdleProcessing();
    if (RunDefineModalDialog(IDD_AXES, ID_SKETCH_AXES) != 1) return;
    TheAxesSketch() = AxesSketchState{};
    EnterInteractionMode(M::SketchAxes);
    ShowAxesOption();
    RepaintDefineView();
}

// A corner of the box at the (snapped) model point: the first starts the red rubber band, the second
// rounds the box, rebuilds the axes and records the edit.
int SketchAxesCorner(double x, double y) {
    const int before = TheAxesSketch().stage;
    if (before == 2) EraseRubberBand(kPenRed, RubberBandShape::Rectangle);
    const AxesSketchResult result = SketchAxesClick(ThePageSettings().axes, x, y);
    if (result == kAxesFirstCorner) {
        StartRubberBand(ViewRubberBand(), WorldToPage(static_cast<float>(x), static_cast<float>(y), 1));
    } else if (result == kAxesBoxSet) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SetModelModified();
        QApplication::restoreOverrideCursor();
        TheUndoRedo().Commit(0);
        RepaintDefineView();
    }
    return static_cast<int>(result);
}

}  // namespace

bool RunAxesCommand(int id) {
    switch (id) {
        case ID_SET_AXES:
            SetAxes();
            return true;
        case ID_SKETCH_AXES:
            SketchAxes();
            return true;
        default:
            return false;
    }
}

void InstallSketchAxesTool() {
    ViewTool tool;
    tool.press = [](double x, double y, bool) { return SketchAxesCorner(x, y); };
    tool.stage = [] { return TheAxesSketch().stage; };
    tool.cancel = [] { TheAxesSketch() = AxesSketchState{}; };
    SetViewTool(InteractionMode::SketchAxes, tool);
}
