// The Draw Elements dialog: the draw kind (single quadrilaterals or triangles, the corners of a
// quadrilateral or triangular region), whether corners are clicked in the view or typed, the typed
// points and Submit. The choices live in the tool (TheDrawElementsTool()) for the whole run; the
// dialog only shows and changes them. While the region dialog is open this dialog is hidden.

#include "editor/ui/DrawElementsDialog.h"

#include <QPushButton>

#include <cstdio>
#include <string>

#include "drawing/RubberBand.h"
#include "editor/DrawElementsForm.h"
#include "editor/DrawElementsTool.h"
#include "editor/InteractionMode.h"
#include "editor/ViewFeedback.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "framework/FieldValidation.h"
#include "framework/ui/DialogFields.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kRealNumberMessage = 1051;  // "Data value must be a valid floating point number."

const int kPointX[4] = {IDC_DRAW_POINT1_X, IDC_DRAW_POINT2_X, IDC_DRAW_POINT3_X, IDC_DRAW_POINT4_X};
const int kPointY[4] = {IDC_DRAW_POINT1_Y, IDC_DRAW_POINT2_Y, IDC_DRAW_POINT3_Y, IDC_DRAW_POINT4_Y};
const int kFirstPointsLabels[] = {IDC_DRAW_X_LABEL, IDC_DRAW_Y_LABEL, IDC_DRAW_POINT1_LABEL,
                                  IDC_DRAW_POINT2_LABEL, IDC_DRAW_POINT3_LABEL};

DrawElementsToolState& Tool() {
    return TheDrawElementsTool();
}

bool Typing() {
    return Tool().coordinateMode == kTypeCoordinates;
}

// Typed corners are not taken from the view: mode 111 takes no clicks.
void StopTakingClicks() {
    ViewInteraction().currentMode = InteractionMode::MultipleElementsRegion;
}

// A corner pick left half done: its rubber band and capture go with it.
void ForgetUnfinishedPick() {
    ViewRubberBand().visible = false;
    ViewMouse().dragActive = 0;
    ReleaseViewCapture();
    RepaintDefineView();
}

void UpdateControls(pellora::Dialog& d) {
    bool filled[4];
    for (int i = 0; i < 4; ++i)
        filled[i] = !d.edit(kPointX[i]).text().empty() && !d.edit(kPointY[i]).text().empty();
    const DrawElementsControlStates c = DrawElementsControls(Tool().drawKind, Tool().coordinateMode, filled);
    d.button(IDC_DRAW_SINGLE_SETTINGS).setEnabled(c.settings);
    for (int id : kFirstPointsLabels) d.label(id).setEnabled(c.typedPoints);
    for (int i = 0; i < 3; ++i) {
        d.edit(kPointX[i]).setEnabled(c.typedPoints);
        d.edit(kPointY[i]).setEnabled(c.typedPoints);
    }
    d.label(IDC_DRAW_POINT4_LABEL).setEnabled(c.fourthPoint);
    d.edit(IDC_DRAW_POINT4_X).setEnabled(c.fourthPoint);
    d.edit(IDC_DRAW_POINT4_Y).setEnabled(c.fourthPoint);
    d.button(IDC_DRAW_SUBMIT).setEnabled(c.submit);
    if (auto* submit = qobject_cast<QPushButton*>(d.item(IDC_DRAW_SUBMIT)))
        submit->setDefault(c.submitIsDefault);
    if (auto* done = qobject_cast<QPushButton*>(d.item(pellora::IDCANCEL)))
        done->setDefault(!c.submitIsDefault);
}

void ApplyKind(int kind) {
    ForgetUnfinishedPick();
    ApplyDrawKind(kind);
    if (Typing()) StopTakingClicks();
}

void ApplyCoordinateMode(int mode) {
    Tool().coordinateMode = mode;
    if (mode == kTypeCoordinates) {
        ForgetUnfinishedPick();
        StopTakingClicks();
    } else {
        ApplyKind(Tool().drawKind);
    }
}

void ChooseKind(pellora::Dialog& d, int kind) {
    if (kind == Tool().drawKind) return;
    ApplyKind(kind);
    UpdateControls(d);
}

void ChooseCoordinateMode(pellora::Dialog& d, int mode) {
    if (mode == Tool().coordinateMode) return;
    ApplyCoordinateMode(mode);
    UpdateControls(d);
}

std::string Coordinate(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%1.5f", static_cast<double>(value));
    return text;
}

bool SingleKind() {
    return Tool().drawKind == kDrawSingleQuadrilaterals || Tool().drawKind == kDrawSingleTriangles;
}

// Takes the typed points: a single element is made at once, a region's corners open the region dialog.
void Submit(pellora::Dialog& d) {
    const int count = TypedPointCount(Tool().drawKind);
    double points[4][2] = {};
    for (int i = 0; i < count; ++i) {
        for (int id : {kPointX[i], kPointY[i]})
            if (!ValidateDlgField(d, id, IsRealText, ValueCheck::AnyValue, kRealNumberMessage)) return;
        points[i][0] = GetDlgItemFloat(d, kPointX[i]);
        points[i][1] = GetDlgItemFloat(d, kPointY[i]);
    }
    if (SingleKind()) {
        ViewInteraction().elementRefused = 0;
        const std::size_t nodes = Model().nodes.Count();
        if (SubmitSingleElementCorners(points, count) &&
            (!ViewInteraction().elementRefused || Model().nodes.Count() != nodes))
            TheUndoRedo().Commit(0);  // a typed element is an edit of its own
        RepaintDefineView();
        ShowElementCornerPoints(d, true);
        return;
    }
    SubmitRegionCorners(points, count);  // complete: the region dialog takes over
    RepaintDefineView();
}

// Done and the close box: the placeholders go, and with them the tool.
void Close(pellora::Dialog& d) {
    RemoveCornerPlaceholders();
    DefineApplication& app = TheDefineApplication();
    if (app.toolDialog == &d) app.toolDialog = nullptr;  // ending the mode must not close it again
    if (CurrentInteractionMode() != InteractionMode::Idle) CancelViewTool();
    SetCurrentViewCursor(kArrowViewCursor);
    RepaintDefineView();
    d.dispose();
}

// After Undo or Redo, or between runs of the tool, the material of single elements may be gone from the
// model: the first material there is takes its place, as the settings dialog would show it.
void KeepAMaterialOfTheModel() {
    std::uint8_t& material = Tool().single.material;
    std::uint8_t first = 0;
    for (const MaterialRecord& record : Model().materials) {
        if (record.number == 0) continue;
        if (record.number == material) return;
        if (first == 0) first = record.number;
    }
    if (first != 0) material = first;
}

void Open(pellora::Dialog& d) {
    KeepAMaterialOfTheModel();
    ShowElementCornerPoints(d, true);
}

}  // namespace

void ShowElementCornerPoints(pellora::Dialog& d, bool restart) {
    const DrawElementsToolState& t = Tool();
    for (int i = 0; i < 4; ++i) {
        std::string x, y;
        const std::int32_t node = t.placeholders && i < t.cornersPicked ? t.region.cornerNodes[i] : 0;
        if (node > 0 && static_cast<std::size_t>(node) <= Model().nodes.Count()) {
            x = Coordinate(Model().nodes[static_cast<std::size_t>(node - 1)].x);
            y = Coordinate(Model().nodes[static_cast<std::size_t>(node - 1)].y);
        }
        d.edit(kPointX[i]).setText(x);
        d.edit(kPointY[i]).setText(y);
    }
    if (restart) {
        d.checkRadioButton(IDC_DRAW_SINGLE_QUADS, IDC_DRAW_SINGLE_TRIANGLES, t.drawKind);
        d.checkRadioButton(IDC_DRAW_ON_SCREEN, IDC_DRAW_TYPE_COORDINATES, t.coordinateMode);
        d.button(t.drawKind).setFocus();
        ApplyKind(t.drawKind);  // as a click on the kind and on the coordinate mode: picking starts anew
    }
    UpdateControls(d);
}

namespace {

long long DrawElementsDialogProc(pellora::Dialog& d, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init:
            Open(d);
            return 1;
        case DialogMessage::Close:
            Close(d);
            return 1;
        case DialogMessage::Command:
            switch (event.id) {
                case IDC_DRAW_SINGLE_QUADS:
                case IDC_DRAW_SINGLE_TRIANGLES:
                case IDC_DRAW_QUAD_REGION:
                case IDC_DRAW_TRIANGLE_REGION:
                    ChooseKind(d, event.id);
                    return 1;
                case IDC_DRAW_ON_SCREEN:
                case IDC_DRAW_TYPE_COORDINATES:
                    ChooseCoordinateMode(d, event.id);
                    return 1;
                case IDC_DRAW_POINT1_X:
                case IDC_DRAW_POINT2_X:
                case IDC_DRAW_POINT3_X:
                case IDC_DRAW_POINT4_X:
                case IDC_DRAW_POINT1_Y:
                case IDC_DRAW_POINT2_Y:
                case IDC_DRAW_POINT3_Y:
                case IDC_DRAW_POINT4_Y:
                    if (event.notify == pellora::Notify::EditChange) UpdateControls(d);
                    return 1;
                case IDC_DRAW_SINGLE_SETTINGS:
                    RunDefineModalDialog(IDD_SINGLE_ELEMENT_SETTINGS);
                    return 1;
                case IDC_DRAW_SUBMIT:
                    Submit(d);
                    return 1;
                case ID_VIEW_ITEM_SWITCHED:
                    // After Undo or Redo the corners given so far may name nodes that are gone.
                    if (event.lParam == ID_EDIT_UNDO || event.lParam == ID_EDIT_REDO) {
                        KeepAMaterialOfTheModel();
                        ShowElementCornerPoints(d, true);
                    }
                    return 1;
                case pellora::IDCANCEL:
                    Close(d);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

}  // namespace

pellora::DialogProc DefineDrawElementsDialogProc() {
    return DrawElementsDialogProc;
}
