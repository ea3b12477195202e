// The initial water table's dialogs: its maximum negative pressure head before drawing (Draw Initial
// Water Table) and its vertices as a list (KeyIn Initial Water Table). Both edit line 1.

#include <cstdio>
#include <string>
#include <vector>

#include "drawing/RubberBand.h"
#include "editor/ViewInput.h"
#include "editor/WaterTableEditing.h"
#include "editor/ui/PointListDialog.h"
#include "framework/FieldValidation.h"
#include "framework/ui/DialogFields.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kNonNegativeMessage = 1053;  // "Data value must be a valid floating point number >= 0."

// Opens the head field on line 1's value; false when memory ran out.
bool ShowHead(pellora::Dialog& dialog) {
    // A negative return stands for failure here, since a real head is >= 0; the field is then left
    // untouched.
    const float head = OpenWaterTableMaxNegativeHead();
    if (head < 0.0f) return false;
    SetDlgItemFloat(dialog, IDC_WATER_TABLE_HEAD, "%7.4f", head);
    return true;
}

void FocusHead(pellora::Dialog& dialog) {
    dialog.edit(IDC_WATER_TABLE_HEAD).setFocus();
    dialog.edit(IDC_WATER_TABLE_HEAD).selectAll();
}

// Leaving the field shows its number plainly.
void TidyHead(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    // The text is read back and rewritten when focus leaves the field: a head of 12.5, opened as
    // "12.5000" by "%7.4f", becomes "12.5" under "%1.7g".
    if (event.id == IDC_WATER_TABLE_HEAD && event.notify == pellora::Notify::KillFocus)
        SetDlgItemFloat(dialog, IDC_WATER_TABLE_HEAD, "%1.7g",
                        static_cast<float>(GetDlgItemFloat(dialog, IDC_WATER_TABLE_HEAD)));
}

// The head as typed, >= 0; false after the message.
bool ReadHead(pellora::Dialog& dialog, float& head) {
    // The check comes before the read, so on failure the caller's head keeps its old value.
    if (!ValidateDlgField(dialog, IDC_WATER_TABLE_HEAD, IsRealText, ValueCheck::NonNegative,
                          kNonNegativeMessage))
        return false;
    head = static_cast<float>(GetDlgItemFloat(dialog, IDC_WATER_TABLE_HEAD));
    return true;
}

long long DrawWaterTableProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    if (event.message == DialogMessage::Init) {
        WaterTableDrawing().clicks = 0;
        if (!ShowHead(dialog)) dialog.end(0);
        FocusHead(dialog);
        return 1;
    }
    if (event.message != DialogMessage::Command) return 0;
    // Loss of focus arrives as a Command event too, so this runs before the button ids are tested;
    // such an event then falls through to return 0.
    TidyHead(dialog, event);
    if (event.id == pellora::IDOK) {
        float head = 0.0f;
        // Either failure returns without ending the dialog, so the user can correct the entry. The
        // head is stored only once it has passed the check.
        if (!ReadHead(dialog, head) || !SetWaterTableMaxNegativeHead(head)) return 1;
        pellora::PagePoint anchor{0, 0};
        // The rubber band starts only if drawing could begin, but the dialog ends with 1 either
        // way, with the head already stored.
        if (BeginWaterTableDrawing(anchor)) StartRubberBand(ViewRubberBand(), anchor);
        dialog.end(1);
        return 1;
    }
    if (event.id == pellora::IDCANCEL) {
        dialog.end(0);
        return 1;
    }
    return 0;
}

struct KeyInWaterTableState {
    // The working copy of the vertices, kept between events because the procedure is entered anew
    // for each one.
    std::vector<PointRow> rows;
};

long long KeyInWaterTableProc(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                              KeyInWaterTableState& state) {
    using pellora::DialogMessage;
    if (event.message == DialogMessage::Init) {
        WaterTableDrawing().line = 1;
        if (!ShowHead(dialog)) dialog.end(0);
        // Refilled at each Init, so edits from an earlier opening cannot carry over.
        state.rows = WaterTablePointRows();
        OpenPointList(dialog, state.rows);
        FocusHead(dialog);
        return 1;
    }
    // The point list sees each later event first, even those that are not commands; what it
    // handles never reaches the head field or the buttons below.
    if (HandlePointListCommand(dialog, event, state.rows)) return 1;
    if (event.message != DialogMessage::Command) return 0;
    TidyHead(dialog, event);
    if (event.id == pellora::IDOK) {
        float head = 0.0f;
        // Head and rows go to the model in one call, and a rejected head stops before it, so the
        // rows are not stored alone.
        if (ReadHead(dialog, head) && StoreWaterTable(head, state.rows)) dialog.end(1);
        return 1;
    }
    if (event.id == pellora::IDCANCEL) {
        dialog.end(0);
        return 1;
    }
    return 0;
}

}  // namespace

pellora::DialogProc DefineDrawWaterTableDialogProc() {
    return DrawWaterTableProc;
}

pellora::DialogProc DefineKeyInWaterTableDialogProc() {
    // Unlike the drawing dialog, this one must keep its rows from event to event, hence the
    // stateful wrapper.
    return pellora::StatefulDialogProc<KeyInWaterTableState>({}, KeyInWaterTableProc);
}
