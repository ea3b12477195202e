// The function editor's window: the controls of the kind's template copied into the headless form
// (functions/FunctionEditorForm.h) before each command of functions/FunctionEditorCommands.h and back
// after it; the point list's shortcuts and context menu; the gap of hidden value rows closed.

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSlider>

#include <memory>
#include <vector>

#include "framework/StringTable.h"
#include "framework/ui/CommandMenu.h"
#include "framework/ui/Help.h"
#include "framework/ui/ListBoxShortcuts.h"
#include "framework/ui/ListPrinting.h"
#include "functions/FredlundXingGenerate.h"
#include "functions/FunctionEditorCommands.h"
#include "functions/FunctionEditorForm.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionEditorState.h"
#include "functions/FunctionKindTexts.h"
#include "functions/FunctionWorkingCurve.h"
#include "functions/ui/EstimateDialogs.h"
#include "functions/ui/FunctionDialogs.h"
#include "functions/ui/FunctionGraphWindow.h"
#include "functions/ui/HydraulicEstimateDialogs.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

// Commands of the point list's context menu.
constexpr int kPrintCommand = 610;
// These share OnCommand's switch with the control ids of the templates, so each must differ from
// them.
constexpr int kSelectAllCommand = 40014;
constexpr int kCopyCommand = 40015;
constexpr int kPasteCommand = 40040;
// Tab stops of the point list, dialog units.
const std::vector<int> kPointListTabStops = {26, 82};
// The height of one value row (434 or 442 with its label), dialog units.
constexpr int kValueRowHeight = 16;
// The decorations of the two slider groups, shown and enabled with their percentage edit.
constexpr int kFitDecorations[] = {IDC_FIT_GROUP, IDC_FIT_PERCENT_SIGN, IDC_FIT_APPROX, IDC_FIT_EXACT};
constexpr int kSegmentDecorations[] = {IDC_SEGMENT_GROUP, IDC_SEGMENT_PERCENT_SIGN, IDC_SEGMENT_STRAIGHT,
                                       IDC_SEGMENT_CURVED};

// The editor's graph window; the working state's graph hooks reach it, so they go with the editor.
struct EditorGraph {
    // Becomes null by itself when the window is deleted, which also happens when the user closes
    // it.
    QPointer<FunctionGraphWindow> window;
    // Set by Initialise once the hooks are in the working state; without it the destructor leaves
    // that state alone.
    bool hooked = false;
    EditorGraph() = default;
    // Moving hands the window and the duty to clear the hooks to the new object. The source is
    // left unhooked, so its destruction neither clears the hooks nor deletes a window that is
    // still in use.
    EditorGraph(EditorGraph&& other) noexcept : window(other.window), hooked(other.hooked) {
        other.window = nullptr;
        other.hooked = false;
    }
    EditorGraph& operator=(EditorGraph&&) = delete;
    ~EditorGraph() {
        if (!hooked) return;
        // The hooks hold references to the dialog and its state, so they are emptied before the
        // window goes and nothing can call them afterwards. Deleting is harmless when the window
        // was closed earlier, as the pointer is then null.
        EditorState().graph = FunctionGraphHooks{};
        EditorState().graphOpen = false;
        delete window.data();
    }
};

struct EditorWindowState {
    std::unique_ptr<FunctionEditorForm> form;
    bool busy = false;  // a command is running: focus changes it causes are not commands
    // Declared last so that it is destroyed first: deleting the graph window fires its `destroyed`
    // handler, which still uses `form`.
    EditorGraph graph;
};

// Copies the widgets into the form.
void ReadControls(pellora::Dialog& dialog, FunctionEditorForm& form) {
    for (int id : form.ControlIds()) {
        pellora::ControlKind kind;
        // The form may list ids this template lacks; their form values stay as they were.
        if (!dialog.itemKind(id, kind)) continue;
        EditorControl& control = form.Control(id);
        switch (kind) {
            case pellora::ControlKind::Edit:
                control.text = dialog.edit(id).text();
                break;
            case pellora::ControlKind::Check:
            case pellora::ControlKind::Radio:
                control.checked = dialog.check(id).isChecked();
                break;
            case pellora::ControlKind::Combo:
                control.position = dialog.combo(id).currentIndex();
                break;
            case pellora::ControlKind::ListBox: {
                control.items = dialog.list(id).items();
                // The rows a command acts on are those selected now.
                FunctionEditorState& state = EditorState();
                // The selection goes into the shared working state, not into the form, and the
                // count is kept equal to the vector's size. This is why a command run through Run
                // can rely on the rows marked in the list.
                state.selection = dialog.list(id).selectedIndices();
                state.selectedCount = static_cast<int>(state.selection.size());
                break;
            }
            case pellora::ControlKind::Custom:
                // Gives null when the custom item is no slider, and the form's position is then
                // kept.
                if (auto* slider = dialog.custom<QSlider>(id)) control.position = slider->value();
                break;
            default:
                break;
        }
    }
}

// Copies the form into the widgets; with `selection` the list shows the working selection.
void WriteControls(pellora::Dialog& dialog, FunctionEditorForm& form, bool selection) {
    pellora::Dialog::Quiet quiet(&dialog);
    for (int id : form.ControlIds()) {
        pellora::ControlKind kind;
        if (!dialog.itemKind(id, kind)) continue;
        const EditorControl& control = form.Control(id);
        switch (kind) {
            case pellora::ControlKind::Edit:
                // Rewriting an equal text is avoided, which leaves the modified mark of an edit
                // the user has typed in for Changed to find.
                if (dialog.edit(id).text() != control.text) {
                    dialog.edit(id).setText(control.text);
                    dialog.edit(id).setModified(false);  // only what the user types is applied
                }
                break;
            case pellora::ControlKind::Static:
            case pellora::ControlKind::Group:
                // An empty text in the form means the template's own caption stays.
                if (!control.text.empty()) dialog.label(id).setText(control.text);
                break;
            case pellora::ControlKind::Check:
            case pellora::ControlKind::Radio:
                dialog.check(id).setChecked(control.checked);
                break;
            case pellora::ControlKind::Combo: {
                pellora::ComboHandle combo = dialog.combo(id);
                // Refilled when the number of entries differs; an empty list in the form leaves
                // the entries of the template. The position is set afterwards, since clearing
                // loses it.
                if (!control.items.empty() &&
                    static_cast<std::size_t>(combo.count()) != control.items.size()) {
                    combo.clear();
                    for (const std::string& item : control.items) combo.append(item);
                }
                combo.setCurrentIndex(control.position);
                break;
            }
            case pellora::ControlKind::ListBox: {
                pellora::ListHandle list = dialog.list(id);
                // The rows are replaced only if they differ, with drawing off to avoid flicker. A
                // refill drops the marks of the widget, so the selection is then restored even if
                // the caller did not ask for it.
                if (list.items() != control.items) {
                    list.setRedraw(false);
                    list.clear();
                    for (const std::string& row : control.items) list.append(row);
                    list.setRedraw(true);
                    selection = true;
                }
                if (selection) {
                    const FunctionEditorState& state = EditorState();
                    // Row -1 stands for the whole list: all marks are cleared before the working
                    // ones are set.
                    list.setSelected(-1, false);
                    // Bounded by the count and by the vector, because some code, such as the graph
                    // window, sets the count to 0 and leaves the vector as it is.
                    for (int i = 0;
                         i < state.selectedCount && static_cast<std::size_t>(i) < state.selection.size(); ++i)
                        list.setSelected(state.selection[static_cast<std::size_t>(i)], true);
                }
                break;
            }
            case pellora::ControlKind::Custom:
                if (auto* slider = dialog.custom<QSlider>(id)) slider->setValue(control.position);
                break;
            default:
                break;
        }
        dialog.control(id).setVisible(control.visible);
        dialog.control(id).setEnabled(control.enabled);
    }
    // The decorations are no controls of the form's own, so their state is derived here after each
    // command from the percentage edit of their group.
    for (int id : kFitDecorations) {
        dialog.control(id).setVisible(form.Control(kFitPercentId).visible);
        dialog.control(id).setEnabled(form.Control(kFitPercentId).enabled);
    }
    for (int id : kSegmentDecorations) {
        dialog.control(id).setVisible(form.Control(kSegmentPercentId).visible);
        dialog.control(id).setEnabled(form.Control(kSegmentPercentId).enabled);
    }
    // A command asks for the focus by setting focusedControl. The request is served once and then
    // cleared, so the next command does not pull the focus back. An edit gets its text selected,
    // ready to be overtyped.
    if (form.focusedControl && dialog.hasItem(form.focusedControl)) {
        dialog.control(form.focusedControl).setFocus();
        pellora::ControlKind kind;
        if (dialog.itemKind(form.focusedControl, kind) && kind == pellora::ControlKind::Edit)
            dialog.edit(form.focusedControl).selectAll();
    }
    form.focusedControl = 0;
}

// Hidden value rows leave no gap: Use Log Suction, OK and Cancel move up and the dialog is shorter.
void CloseValueRowGap(pellora::Dialog& dialog, FunctionKind kind) {
    // A template without the saturated value edit has no value rows to close.
    if (!dialog.hasItem(IDC_SATURATED_VALUE)) return;
    // Each hidden row counts 1: with both hidden, 2 rows of 16 make 32 dialog units, which
    // mapDialogRect turns into pixels for this dialog.
    const int rows = (ShowsSaturatedRow(kind) ? 0 : 1) + (ShowsSecondRow(kind) ? 0 : 1);
    if (rows == 0) return;
    const int shift = dialog.mapDialogRect(0, 0, 0, rows * kValueRowHeight).height();
    const int moved[] = {IDC_USE_LOG_SUCTION, pellora::IDOK, pellora::IDCANCEL};
    // The three items are used without a check, so a template that has the saturated value edit
    // must have them as well.
    for (int id : moved) {
        QWidget* widget = dialog.item(id);
        widget->move(widget->x(), widget->y() - shift);
    }
    dialog.setFixedHeight(dialog.height() - shift);
}

// Runs one command of the form: widgets in, the command, widgets out.
template <class Command>
void Run(pellora::Dialog& dialog, EditorWindowState& state, bool selection, Command command) {
    // A command started while another runs is dropped, not queued. Such calls arise when the
    // running command moves the focus or changes a selection.
    if (state.busy) return;
    state.busy = true;
    // Reading first gives the command the texts and rows on the screen now; writing afterwards
    // shows its result. A command should therefore change the form, since a change made to a
    // widget alone is overwritten by the form's value.
    ReadControls(dialog, *state.form);
    command(*state.form);
    WriteControls(dialog, *state.form, selection);
    state.busy = false;
}

void ShowContextMenu(pellora::Dialog& dialog) {
    // The entries carry ids that OnCommand handles, Delete sharing the one of the button, so menu,
    // shortcuts and buttons end in the same code.
    ShowCommandMenu(dialog, {{"&Print...", kPrintCommand},
                             {"&Copy", kCopyCommand},
                             {"&Paste", kPasteCommand},
                             {"&Delete", IDC_DELETE_ROWS},
                             {"&Select All", kSelectAllCommand}});
}

// Prints the point list and, while the graph is open, the graph on a page of its own.
void PrintEditor(pellora::Dialog& dialog, EditorWindowState& state) {
    // Held as a guarded pointer and tested again inside the callback, since the window may be gone
    // by the time the page is drawn. The `false` leaves the selection marks off the paper.
    QPointer<FunctionGraphWindow> graph = state.graph.window;
    if (!graph) {
        PrintListBox(dialog);
        return;
    }
    PrintListBox(dialog, [graph](QPainter& painter, const QRect& page) {
        if (graph) graph->DrawGraph(painter, page, false);
    });
}

// The graph window of this editor: opened beside it, repainted after each change, closed with it.
FunctionGraphHooks GraphHooks(pellora::Dialog& dialog, EditorWindowState& state) {
    // The three callbacks keep references to the dialog and its state; ~EditorGraph takes them out
    // of the working state again.
    FunctionGraphHooks hooks;
    hooks.open = [&dialog, &state] {
        // A second request opens no second window but renews the title and axes of the existing
        // one.
        if (state.graph.window) {
            state.graph.window->SetTitle();
            return true;
        }
        // Edits made in the graph take the same way as those of the dialog, with the form
        // refreshed before and after. `true` makes the list show the points picked in the graph.
        auto run = [&dialog, &state](const std::function<void(FunctionEditorForm&)>& edit) {
            Run(dialog, state, true, edit);
        };
        auto* graph =
            new FunctionGraphWindow(&dialog, run, [&dialog, &state] { PrintEditor(dialog, state); });
        state.graph.window = graph;
        // View... waits while the graph is open.
        state.form->Control(kViewGraphId).enabled = false;
        // The button is disabled in the form as well as on the screen: the next WriteControls
        // copies the form's state and would undo a change made to the widget alone.
        dialog.control(IDC_VIEW_GRAPH).setEnabled(false);
        // `destroyed` is sent whether the user, the close hook or ~EditorGraph ends the window, so
        // View... is enabled again in each case.
        QObject::connect(graph, &QObject::destroyed, &dialog, [&dialog, &state] {
            if (state.form) state.form->Control(kViewGraphId).enabled = true;
            dialog.control(IDC_VIEW_GRAPH).setEnabled(true);
        });
        PlaceGraphWindow(graph, &dialog);
        graph->show();
        graph->SetTitle();
        return true;
    };
    hooks.repaint = [&state] {
        if (state.graph.window) state.graph.window->update();
    };
    hooks.close = [&state] {
        if (state.graph.window) state.graph.window->close();
    };
    return hooks;
}

void Initialise(pellora::Dialog& dialog, EditorWindowState& state) {
    FunctionEditorState& working = EditorState();
    const FunctionKind kind = working.kind;
    // Kind, number, titles and scales were set before the dialog opened. They are carried across
    // the reset, which would otherwise lose what tells the editor which function to open.
    const int number = working.number, xTitle = working.xTitleId, yTitle = working.yTitleId;
    const int xScale = working.xScale, yScale = working.yScale;
    ResetEditorState();
    working.kind = kind;
    working.number = number;
    working.xTitleId = xTitle;
    working.yTitleId = yTitle;
    working.xScale = xScale;
    working.yScale = yScale;
    working.graph = GraphHooks(dialog, state);
    state.graph.hooked = true;
    state.form = std::make_unique<FunctionEditorForm>(kind);
    state.form->owner = dialog.windowId();
    dialog.setWindowTitle(QString::fromUtf8(TextsOfKind(kind).editorCaption));
    dialog.list(IDC_POINT_LIST).setTabStops(kPointListTabStops);
    ListBoxNotices notices;
    // The list's shortcuts post the commands of the context menu and do no work themselves, so
    // they pass through Run like the others.
    notices.copy = [&dialog] { dialog.postCommand(kCopyCommand); };
    notices.paste = [&dialog] { dialog.postCommand(kPasteCommand); };
    notices.remove = [&dialog] { dialog.postCommand(IDC_DELETE_ROWS); };
    SubclassListBox(qobject_cast<QListWidget*>(dialog.item(IDC_POINT_LIST)), notices);
    dialog.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&dialog, &QWidget::customContextMenuRequested, &dialog,
                     [&dialog] { ShowContextMenu(dialog); });
    // Set by hand because this does not go through Run: the widgets hold nothing worth reading
    // yet, and the form is filled from the model before it is written out.
    state.busy = true;
    OpenFunctionEditor(*state.form, Model().Functions(kind));
    // Placed between opening and writing, so that the button comes up enabled with the first
    // WriteControls.
    if (state.form->Has(kEstimateId) && HasEstimateDialog(kind)) state.form->Control(kEstimateId).enabled = true;
    WriteControls(dialog, *state.form, false);
    state.busy = false;
    // Comes after the controls are written, once the unused rows are hidden.
    CloseValueRowGap(dialog, kind);
    dialog.edit(IDC_FUNCTION_DESCRIPTION).setFocus();
}

// An edit that lost the focus with a changed text.
bool Changed(pellora::Dialog& dialog, int id) {
    pellora::EditHandle edit = dialog.edit(id);
    // Asking clears the mark, so one typed text is applied once; leaving the field again without
    // typing does nothing. Texts set by WriteControls do not count as changed.
    if (!edit.isModified()) return false;
    edit.setModified(false);
    return true;
}

long long OnCommand(pellora::Dialog& dialog, const pellora::DialogEvent& event, EditorWindowState& state) {
    using pellora::Notify;
    const int id = event.id;
    FunctionTable& table = Model().Functions(EditorState().kind);
    auto run = [&](bool selection, auto command) { Run(dialog, state, selection, command); };
    switch (id) {
        case pellora::IDOK:
            run(false, [&](FunctionEditorForm& f) { AcceptFunctionEditor(f, table); });
            // endResult other than 1 means the function was not accepted, and the editor stays
            // open with its contents.
            if (state.form->endResult == 1) dialog.end(1);
            return 1;
        case pellora::IDCANCEL:
            // Goes past Run, so typed texts are neither read nor applied.
            CancelFunctionEditor(*state.form);
            dialog.end(0);
            return 1;
        case IDC_POINT_LIST:
            // Selection changes that WriteControls causes arrive while busy and are ignored; only
            // those made by the user become the working selection.
            if (event.notify == Notify::SelectionChange && !state.busy) {
                const std::vector<int> rows = dialog.list(IDC_POINT_LIST).selectedIndices();
                run(false, [&](FunctionEditorForm& f) { SelectFunctionRows(f, rows); });
            }
            return 1;
        case IDC_COPY_ROW:
            run(true, [](FunctionEditorForm& f) { PutEditRowIntoList(f); });
            return 1;
        case IDC_DELETE_ROWS:
            run(false, [](FunctionEditorForm& f) { DeleteSelectedFunctionRows(f); });
            return 1;
        case IDC_DELETE_ALL_ROWS:
            run(false, [](FunctionEditorForm& f) { DeleteAllFunctionRows(f); });
            return 1;
        case kSelectAllCommand: {
            pellora::ListHandle list = dialog.list(IDC_POINT_LIST);
            {
                // Run is not active here, so `busy` does not hold back the list's notices. They
                // are quieted, and the rows are handed over in one command.
                pellora::Dialog::Quiet quiet(&dialog);
                list.setSelected(-1, true);
            }
            const std::vector<int> rows = list.selectedIndices();
            run(false, [&](FunctionEditorForm& f) { SelectFunctionRows(f, rows); });
            return 1;
        }
        case kCopyCommand:
            // Run inside a command so that the working selection has just been read from the list.
            run(false, [](FunctionEditorForm& f) { CopyTextToClipboard(SelectedFunctionRowsText(f)); });
            return 1;
        case kPasteCommand: {
            const std::string text = QGuiApplication::clipboard()
                                         ? QGuiApplication::clipboard()->text().toStdString()
                                         : std::string();
            run(false, [&](FunctionEditorForm& f) { PasteFunctionRows(f, text); });
            return 1;
        }
        case kPrintCommand:
            PrintEditor(dialog, state);
            return 1;
        case IDC_ESTIMATE:
            // The estimate dialog is modal inside the command, so `busy` stays set while it is
            // open. An editor field that loses its focus to it is not applied in the meantime.
            run(false, [&](FunctionEditorForm& f) {
                const FunctionKind kind = EditorState().kind;
                const bool hydraulic = kind == FunctionKind::Conductivity || kind == FunctionKind::WaterContent;
                const int estimated = hydraulic ? RunHydraulicEstimateDialog(dialog, f) : RunEstimateDialog(dialog, f);
                // A new set of points gets axes of its own.
                if (estimated == 1 && state.graph.window) state.graph.window->SetTitle();
            });
            return 1;
        case IDC_VIEW_GRAPH:
            run(false, [](FunctionEditorForm& f) { ViewFunctionGraph(f); });
            return 1;
        case IDC_USE_LOG_SUCTION:
            run(false, [](FunctionEditorForm& f) { SwitchLogSuction(f); });
            return 1;
        case IDC_GENERATE:
            // The override cursors form a stack: each one set needs its own restore, as done after
            // the command.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            run(false, [](FunctionEditorForm& f) { GenerateFredlundXingFit(f); });
            QApplication::restoreOverrideCursor();
            return 1;
        case IDC_FIT_SLIDER:
        case IDC_SEGMENT_SLIDER:
            // ReadControls has already put the new slider value into the form, so the position is
            // taken from there and not from the event.
            if (event.notify == Notify::SelectionChange)
                run(false, [&](FunctionEditorForm& f) { OnCurveSliderMoved(f, id, f.Control(id).position); });
            return 1;
        case IDC_BOUNDARY_TYPE:
        case IDC_FUNCTION_TYPE:
        case IDC_CURVE_FIT:
            // The other notices of these combos are taken without effect; only a new choice is a
            // command.
            if (event.notify != Notify::SelectionChange) return 1;
            run(false, [&](FunctionEditorForm& f) {
                const int position = f.Control(id).position;
                if (id == IDC_BOUNDARY_TYPE) ChangeBoundaryType(f, position);
                if (id == IDC_FUNCTION_TYPE) SwitchStepFunction(f, position);
                if (id == IDC_CURVE_FIT) SwitchCurveFit(f, position);
            });
            return 1;
        case IDC_SATURATED_VALUE:
        case IDC_FIT_PERCENT:
        case IDC_SEGMENT_PERCENT:
        case IDC_SECOND_VALUE:
        case IDC_PARAMETER_A:
        case IDC_PARAMETER_N:
        case IDC_PARAMETER_M:
            // The order of the tests matters: Changed clears the modified mark, so it is asked
            // last. An edit that loses the focus while a command is busy keeps its mark, and its
            // text is applied the next time it loses the focus.
            if (event.notify != Notify::KillFocus || state.busy || !Changed(dialog, id)) return 1;
            run(false, [&](FunctionEditorForm& f) {
                if (id == IDC_SATURATED_VALUE) ApplySaturatedValue(f);
                if (id == IDC_FIT_PERCENT || id == IDC_SEGMENT_PERCENT) ApplySliderEdit(f, id);
                if (id == IDC_SECOND_VALUE) ApplySecondValue(f);
                if (id == IDC_PARAMETER_A || id == IDC_PARAMETER_N || id == IDC_PARAMETER_M)
                    ApplyClosedFormParameters(f);
            });
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// The state starts empty and its form is made by Init. The messages below dereference the form, so
// Init has to come first.
pellora::DialogProc FunctionEditorDialogProc() {
    return pellora::StatefulDialogProc<EditorWindowState>(
        {},
        [](pellora::Dialog& dialog, const pellora::DialogEvent& event,
           EditorWindowState& state) -> long long {
            using pellora::DialogMessage;
            switch (event.message) {
                case DialogMessage::Init:
                    Initialise(dialog, state);
                    return 1;
                case DialogMessage::Help:
                    ShowHelpForId(FunctionHelpTopic(EditorState().kind));
                    return 1;
                case DialogMessage::Close:
                    // Closing the window by its frame does the same as Cancel.
                    CancelFunctionEditor(*state.form);
                    dialog.end(0);
                    return 1;
                case DialogMessage::Command:
                    return OnCommand(dialog, event, state);
                default:
                    return 0;
            }
        });
}
