// The Key In Functions list: the numbers of the current kind's functions in an editable combo, the
// description of the number in it, Edit... to open the editor on that number (a free number makes a
// new function), Import... to take functions from another data file, and Done.

#include <QApplication>

#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/Help.h"
#include "functions/FunctionEditorForm.h"
#include "functions/FunctionEditorState.h"
#include "functions/FunctionKindTexts.h"
#include "functions/FunctionNumberList.h"
#include "functions/ui/FunctionDialogs.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

// `shownNumber` saves repeated lookups while the same number stays in the field. `changed` is set
// by an edit or import and stays set until the next Init, so one successful edit followed by
// cancelled ones still counts as a change.
struct KeyInFunctionsState {
    int shownNumber = -1;  // the number whose description is shown; -1 for none
    bool changed = false;  // an editor or an import changed the model
};

// Looked up afresh on each call because the kind lives in the shared editor state, so the table
// follows SelectFunctionKind.
FunctionTable& CurrentTable() {
    return Model().Functions(EditorState().kind);
}

// The number of the combo's field shows its description.
void ShowDescription(pellora::Dialog& dialog, KeyInFunctionsState& state, const std::string& text) {
    int number = 0;
    // Text that is not a function number empties the description and forgets the last number, so
    // typing that same number again looks it up anew.
    if (!ReadTypedFunctionNumber(text, number)) {
        state.shownNumber = -1;
        dialog.label(IDC_FUNCTION_DESCRIPTION).setText("");
        return;
    }
    // The same number needs no second lookup. Code that may have changed the functions sets
    // `shownNumber` to -1 first, or an old description would stay on screen.
    if (number == state.shownNumber) return;
    state.shownNumber = number;
    dialog.label(IDC_FUNCTION_DESCRIPTION).setText(FunctionDescription(CurrentTable(), number));
}

// Rebuilds the combo from the current table. `key` tells FillFunctionNumberList which number to
// present: Init passes 0, ShowNumber the number just edited or imported.
void FillNumbers(pellora::Dialog& dialog, KeyInFunctionsState& state, int key) {
    const FunctionNumberChoices choices = FillFunctionNumberList(CurrentTable(), key);
    pellora::ComboHandle combo = dialog.combo(IDC_FUNCTION_NUMBER_LIST);
    {
        // Quiet covers just the changes made by the program, so they are not taken for typing; the
        // description is refreshed explicitly once the block has ended.
        pellora::Dialog::Quiet quiet(&dialog);
        combo.clear();
        for (const std::string& entry : choices.entries) combo.append(entry);
        // A negative `selected` means that no entry is to be picked. The edit text is set after
        // the selection, so it has the last word on what the field shows.
        if (choices.selected >= 0) combo.setCurrentIndex(choices.selected);
        dialog.edit(IDC_FUNCTION_NUMBER_LIST).setText(choices.editText);
        dialog.edit(IDC_FUNCTION_NUMBER_LIST).selectAll();
    }
    combo.setFocus();
    state.shownNumber = -1;
    ShowDescription(dialog, state, choices.editText);
}

// Shows the number just edited or imported in the field, with its description.
void ShowNumber(pellora::Dialog& dialog, KeyInFunctionsState& state, int number) {
    FillNumbers(dialog, state, number);
    char text[16];
    // Pads to three places: 7 becomes two spaces and a 7, while 1234 is written in full. Sixteen
    // characters hold any 32-bit int with its sign and terminator.
    std::snprintf(text, sizeof text, "%3d", number);
    {
        pellora::Dialog::Quiet quiet(&dialog);
        dialog.edit(IDC_FUNCTION_NUMBER_LIST).setText(text);
    }
    state.shownNumber = -1;
    ShowDescription(dialog, state, text);
}

void Edit(pellora::Dialog& dialog, KeyInFunctionsState& state) {
    CQtDialogFieldHost host(dialog);
    // 0 means that the field was refused; the editor state and the list then stay as they were.
    const int number = ValidateFunctionNumberField(host, IDC_FUNCTION_NUMBER_LIST);
    if (number == 0) return;
    FunctionEditorState& working = EditorState();
    // The editor's dialog procedure takes no arguments, so number and scales travel through the
    // shared editor state and must be set before RunModal.
    working.number = number;
    state.shownNumber = -1;
    // Grain size gets a logarithmic x axis and conductivity a logarithmic y axis; every other axis
    // starts linear. Scales chosen in an earlier edit are overwritten here.
    working.xScale = working.kind == FunctionKind::GrainSize ? kLogarithmicScale : kLinearScale;
    working.yScale = working.kind == FunctionKind::Conductivity ? kLogarithmicScale : kLinearScale;
    dialog.setEnabled(false);
    const int result =
        pellora::Dialog::RunModal(FunctionEditorTemplate(working.kind), &dialog, FunctionEditorDialogProc());
    // Must come before ShowNumber, which gives the combo the focus: a disabled widget cannot take
    // it.
    dialog.setEnabled(true);
    if (result > 0) state.changed = true;
    // Runs after a cancelled edit too, and uses `working.number` rather than the local copy, so
    // the list follows the number the editor state holds at the end.
    ShowNumber(dialog, state, working.number);
}

void Import(pellora::Dialog& dialog, KeyInFunctionsState& state) {
    const int first = ImportFunctions(dialog, EditorState().kind);
    // Zero or a negative result leaves list and state untouched. A positive one is the first new
    // number and becomes the current one.
    if (first <= 0) return;
    state.changed = true;
    EditorState().number = first;
    ShowNumber(dialog, state, first);
}

}  // namespace

// Call this before running the Key In Functions dialog, which takes its caption, table and help
// topic from the kind set here. The axis scales are not set here but in Edit.
void SelectFunctionKind(FunctionKind kind) {
    FunctionEditorState& working = EditorState();
    working.kind = kind;
    working.xTitleId = TextsOfKind(kind).xHeadingId;
    working.yTitleId = TextsOfKind(kind).yHeadingId;
}

pellora::DialogProc KeyInFunctionsDialogProc() {
    return pellora::StatefulDialogProc<KeyInFunctionsState>(
        {},
        [](pellora::Dialog& dialog, const pellora::DialogEvent& event,
           KeyInFunctionsState& state) -> long long {
            using pellora::DialogMessage;
            using pellora::Notify;
            switch (event.message) {
                case DialogMessage::Init:
                    state = {};
                    dialog.setWindowTitle(QString::fromUtf8(TextsOfKind(EditorState().kind).listCaption));
                    FillNumbers(dialog, state, 0);
                    return 1;
                case DialogMessage::Help:
                    ShowHelpForId(FunctionHelpTopic(EditorState().kind));
                    return 1;
                case DialogMessage::Close:
                    // 2 tells the caller that functions were changed while the list was open, 1
                    // that they were not. IDCANCEL below ends with the same codes, since leaving
                    // the list undoes nothing.
                    dialog.end(state.changed ? 2 : 1);
                    return 1;
                case DialogMessage::Command:
                    switch (event.id) {
                        case IDC_FUNCTION_NUMBER_LIST: {
                            pellora::ComboHandle combo = dialog.combo(IDC_FUNCTION_NUMBER_LIST);
                            // Typing is read from the edit field, a pick from the chosen entry
                            // itself, so the description does not depend on whether the field
                            // already holds the picked text. A selection change without a current
                            // entry is ignored.
                            if (event.notify == Notify::EditChange)
                                ShowDescription(dialog, state, dialog.edit(IDC_FUNCTION_NUMBER_LIST).text());
                            else if (event.notify == Notify::SelectionChange && combo.currentIndex() >= 0)
                                ShowDescription(dialog, state, combo.itemText(combo.currentIndex()));
                            return 1;
                        }
                        // OK opens the editor on the number in the field and leaves this dialog
                        // running.
                        case pellora::IDOK:
                            Edit(dialog, state);
                            return 1;
                        case IDC_IMPORT_FUNCTIONS:
                            Import(dialog, state);
                            return 1;
                        case pellora::IDCANCEL:
                            dialog.end(state.changed ? 2 : 1);
                            return 1;
                        default:
                            return 0;
                    }
                default:
                    return 0;
            }
        });
}
