// The Draw Graph dialog: data source, quantity, axis and steps; the node picking of the graph tool on
// the view; Graph... and Data....

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "drawing/PageSettings.h"
#include "framework/StringTable.h"
#include "platform/qt/Dialog.h"
#include "presentation/GraphChart.h"
#include "presentation/GraphNodeMarks.h"
#include "presentation/GraphSeries.h"
#include "presentation/PresentationMessages.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourCommandIds.h"
#include "results/ContourToolMode.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"
#include "results/ui/GraphTools.h"
#include "results/ui/GraphWindow.h"

namespace {

constexpr int kStepTabStop = 28;
// The position in this array is stored as the combo's item data and later compared with an entry's
// graphKind, so the order has to follow the source numbers; 0 stands for no restriction.
constexpr int kCategoryTexts[] = {40013, 40008, 40009, 40010, 40011, 40012};  // All, then sources 1 to 5
constexpr int kOfText = 1301, kSelectedText = 1302;
constexpr int kClickNodesPrompt = 1183, kChooseLayerPrompt = 1185, kGraphOptionsPrompt = 1186;

// State that lives beside the dialog's controls while it is open. Init resets it, so a dialog that
// is initialised again starts without leftovers from the previous run.
struct DrawGraphState {
    // Axis row to go back to when the combo was emptied by the all-data table or forced to time by
    // a quantity that allows no other axis.
    int xIndex = 0;
    // Axis code for which the step list was last adjusted. Only a change to or from time matters,
    // so a switch between two other axes leaves it as it is.
    std::int32_t xCodeActed = kGraphDistanceCode;
    // Set when the results hold a steady-state step, even while its row is absent from the list
    // because time is the axis. AxisChanged uses it to decide whether the row may be put back.
    bool steadyRow = false;
    // The layer list is filled once per dialog; filling it again would throw away the rows
    // selected there.
    bool layersFilled = false;
};

// The pick state belongs to the application object and not to the dialog, so the mouse handlers
// below can work on it without a dialog at hand.
ContourGraphPick& Pick() {
    return TheContourApplication().graphPick;
}

// Null when no tool dialog is active or when the active one belongs to another tool; the template
// id tells them apart.
pellora::Dialog* DrawGraphDialog() {
    pellora::Dialog* dialog = ActiveToolDialog();
    return dialog && dialog->templateId() == IDD_DRAW_GRAPH ? dialog : nullptr;
}

// Gives null for a code that is not in the table, which includes the 0 of an empty selection as
// long as no entry uses that code.
const ResultParameter* YEntry(std::int32_t code) {
    for (const ResultParameter& entry : GraphYParameters())
        if (entry.code == code) return &entry;
    return nullptr;
}

// Returns 0 when no row is selected, and callers treat 0 as "nothing chosen". The code comes from
// the item data because filtering makes row numbers differ from table positions.
std::int32_t SelectedQuantity(pellora::Dialog& dialog) {
    const int row = dialog.list(IDC_GRAPH_QUANTITY).currentIndex();
    return row < 0 ? 0 : static_cast<std::int32_t>(dialog.list(IDC_GRAPH_QUANTITY).itemData(row));
}

std::int32_t SelectedAxis(pellora::Dialog& dialog) {
    const int row = dialog.combo(IDC_GRAPH_AXIS).currentIndex();
    return row < 0 ? 0 : static_cast<std::int32_t>(dialog.combo(IDC_GRAPH_AXIS).itemData(row));
}

void RedrawView() {
    if (TheContourView()) TheContourView()->InvalidatePage();
}

// Returns early on an unchanged filter, so that the frequent calls from UpdateGraphSourceControls
// do not repaint the view each time.
void SetNodeFilter(int filter) {
    if (GraphNodeFilter() == filter) return;
    GraphNodeFilter() = filter;
    RedrawView();
}

// Shows selected rows against all rows. Code that changes the list or its selection itself calls
// this afterwards; the SelectionChange branch handles the user's own clicks.
void UpdateStepCount(pellora::Dialog& dialog) {
    pellora::ListHandle steps = dialog.list(IDC_GRAPH_STEPS);
    dialog.label(IDC_GRAPH_STEP_COUNT)
        .setText(std::to_string(steps.selectedIndices().size()) + LoadProgramString(kOfText) +
                 std::to_string(steps.count()) + LoadProgramString(kSelectedText));
}

// Leaves the combo untouched and returns -1 when the code is not offered, so the caller has to
// choose a fallback.
int SelectComboItemByCode(pellora::ComboHandle combo, std::int32_t code) {
    for (int k = 0; k < combo.count(); ++k)
        if (combo.itemData(k) == code) {
            combo.setCurrentIndex(k);
            return k;
        }
    return -1;
}

// Brings the buttons, axis, prompt, layer list and node filter in line with the selected quantity
// and the all-data check. Its results depend only on the current control values and the state, so
// it can be repeated after any change. Init reaches it twice: first through
// FillGraphParameterList, while the axis combo is still empty, then again once everything is
// filled.
void UpdateGraphSourceControls(pellora::Dialog& dialog, DrawGraphState& state) {
    const ResultParameter* entry = YEntry(SelectedQuantity(dialog));
    // Happens when the source filter leaves the quantity list empty. With no quantity there is
    // nothing to draw or tabulate, and the axis, prompt and node filter stay as they were.
    if (entry == nullptr) {
        dialog.control(IDC_GRAPH_DRAW).setEnabled(false);
        dialog.control(IDC_GRAPH_DATA).setEnabled(false);
        return;
    }
    const bool allData = dialog.check(IDC_GRAPH_ALL_DATA).isChecked();
    dialog.control(IDC_GRAPH_DRAW).setEnabled(!allData);
    dialog.control(IDC_GRAPH_DATA).setEnabled(true);
    const int category = entry->graphKind;
    // These two kinds are plotted against time only, so the axis is set and locked. state.xIndex
    // is not written here, which lets the branch below restore the earlier axis when another kind
    // is selected.
    if (category == kGraphLayerFluxes || category == kGraphMeshTotals) {
        SelectComboItemByCode(dialog.combo(IDC_GRAPH_AXIS), kGraphTimeCode);
        dialog.control(IDC_GRAPH_AXIS).setEnabled(false);
    } else {
        dialog.control(IDC_GRAPH_AXIS).setEnabled(!allData);
        // The count check covers the first call during Init, when the axis combo has no items yet.
        if (!allData && state.xIndex < dialog.combo(IDC_GRAPH_AXIS).count())
            dialog.combo(IDC_GRAPH_AXIS).setCurrentIndex(state.xIndex);
    }
    // One row per source kind 1 to 5: first the text shown in the dialog, then the prompt id kept
    // in the graph settings. Kind 3, for instance, uses row 2, so the order must match the kinds.
    static const int kPrompts[][2] = {{40014, kClickNodesPrompt},
                                      {40015, kClickNodesPrompt},
                                      {40016, kClickNodesPrompt},
                                      {40017, kChooseLayerPrompt},
                                      {40018, kGraphOptionsPrompt}};
    if (category >= 1 && category <= 5) {
        dialog.label(IDC_GRAPH_PROMPT).setText(LoadProgramString(kPrompts[category - 1][0]));
        TheResultsModel().graph.promptId = kPrompts[category - 1][1];
    }
    const bool layers = category == kGraphLayerFluxes;
    if (layers && !state.layersFilled) {
        pellora::ListHandle list = dialog.list(IDC_GRAPH_LAYERS);
        list.clear();
        list.append(LoadProgramString(kGroundSurfaceText));
        const int records = static_cast<int>(TheResultsModel().coverNodes.Count());
        // Rows run from the top down while the records run the other way. With 4 records the list
        // reads ground surface, base of 3, base of 2, base of 1. StoreCoverLayerSelection relies
        // on exactly this order.
        for (int n = records - 1; n >= 1; --n) {
            char text[64];
            std::snprintf(text, sizeof text, LoadProgramString(kBaseOfLayerText).c_str(), n);
            list.append(text);
        }
        state.layersFilled = true;
    }
    for (int id : {static_cast<int>(IDC_GRAPH_LAYERS), static_cast<int>(IDC_GRAPH_LAYERS_ALL),
                   static_cast<int>(IDC_GRAPH_LAYERS_NONE)})
        dialog.control(id).setVisible(layers);
    // Indexed by source kind, with index 0 for a kind that belongs to no source. The clamp keeps
    // an unexpected kind inside the table.
    static const int kFilters[] = {0, 15, 14, 8, 256, 256};
    int filter = kFilters[std::clamp(category, 0, 5)];
    // While cover details are hidden, their bit is taken out so that hidden nodes do not take part
    // in picking. This is why the view command for cover details runs this function again.
    if (!TheResultsModel().view[kShowCoverDetail]) filter &= ~kFilterCoverDetail;
    SetNodeFilter(filter);
}

// Rebuilds the quantity list for the chosen source and tries to keep the current quantity
// selected. It ends with UpdateGraphSourceControls because the new selection may be of a different
// kind.
void FillGraphParameterList(pellora::Dialog& dialog, DrawGraphState& state) {
    const int source = static_cast<int>(
        dialog.combo(IDC_GRAPH_CATEGORY).itemData(dialog.combo(IDC_GRAPH_CATEGORY).currentIndex()));
    pellora::ListHandle list = dialog.list(IDC_GRAPH_QUANTITY);
    list.clear();
    // The quantity of the graph data wins; the stored setting serves only until one has been set
    // there.
    const std::int32_t current =
        TheGraphData().yCode != 0 ? TheGraphData().yCode : TheResultsModel().graph.yParameter;
    int selected = -1;
    for (const ResultParameter& entry : GraphYParameters()) {
        if ((source != 0 && source != entry.graphKind) || !IsParameterOffered(entry.code)) continue;
        const int row = list.append(LoadProgramString(entry.labelId));
        list.setItemData(row, entry.code);
        if (entry.code == current) selected = row;
    }
    // The current quantity is not in this source's list, so the first row takes over and is
    // recorded as current. An empty list skips this and leaves no selection.
    if (selected < 0 && list.count() > 0) {
        selected = 0;
        TheGraphData().yCode = static_cast<std::int32_t>(list.itemData(0));
    }
    if (selected >= 0) list.setCurrentIndex(selected);
    UpdateGraphSourceControls(dialog, state);
}

// Reads the time back from the row's text after the tab. A row without a tab, or with words after
// it as in the steady-state row, gives 0, which places it at the start. Times compare at their
// printed precision: 1234567 and 1234568 both print as 1.23457e+06 and count as equal.
double RowTime(const std::string& row) {
    const std::size_t tab = row.find('\t');
    return tab == std::string::npos ? 0.0 : std::atof(row.c_str() + tab + 1);
}

// Puts a step row before the first row whose elapsed time is equal or larger.
int InsertStepRowByTime(pellora::ListHandle list, const std::string& row) {
    const double time = RowTime(row);
    for (int k = 0; k < list.count(); ++k)
        if (RowTime(list.itemText(k)) >= time) return list.insert(k, row);
    return list.insert(-1, row);
}

// The one place that builds this text. AxisChanged finds the row by exact match, so a second
// spelling elsewhere would leave it undetected.
std::string SteadyStateRow() {
    char row[64];
    std::snprintf(row, sizeof row, "%5d%c%s", 0, '\t', LoadProgramString(kSteadyStateEntryText).c_str());
    return row;
}

// Builds the rows from the result steps. The tab in each row separates the label from the time and
// is also what RowTime searches for, so the format must keep it.
void FillStepRows(pellora::Dialog& dialog, DrawGraphState& state) {
    const ResultsModel& m = TheResultsModel();
    pellora::ListHandle list = dialog.list(IDC_GRAPH_STEPS);
    list.clear();
    state.steadyRow = false;
    // A single steady-state result offers no choice: its row is selected and the list and its
    // buttons are locked. Init skips its select-all for the same reason.
    if (SteadyWithOneStep()) {
        list.append(SteadyStateRow());
        state.steadyRow = true;
        list.setSelected(0, true);
        for (int id : {static_cast<int>(IDC_GRAPH_STEPS), static_cast<int>(IDC_GRAPH_STEPS_ALL),
                       static_cast<int>(IDC_GRAPH_STEPS_NONE)})
            dialog.control(id).setEnabled(false);
        return;
    }
    for (const ResultStep& step : m.steps) {
        char row[96];
        if (step.stepNumber == -1) {
            std::snprintf(row, sizeof row, "%s%c%11.4e", LoadProgramString(kInitialStepEntryText).c_str(),
                          '\t', static_cast<double>(step.elapsedTime));
        } else if (step.stepNumber > 0) {
            std::snprintf(row, sizeof row, "%5d%c%11.5e", step.stepNumber, '\t',
                          static_cast<double>(step.elapsedTime));
        } else {
            // Any other number marks the steady-state step. It is noted even when the row is left
            // out for a time axis, so that AxisChanged can add it later.
            state.steadyRow = true;
            if (state.xCodeActed == kGraphTimeCode) continue;
            std::snprintf(row, sizeof row, "%s", SteadyStateRow().c_str());
        }
        InsertStepRowByTime(list, row);
    }
}

// A snapshot of the controls without side effects. stepRows and stepRowIndices are filled
// together, so equal positions describe the same list row.
GraphSelection ReadDialog(pellora::Dialog& dialog) {
    GraphSelection selection;
    selection.yCode = SelectedQuantity(dialog);
    selection.allData = dialog.check(IDC_GRAPH_ALL_DATA).isChecked();
    selection.xCode = SelectedAxis(dialog);
    pellora::ListHandle steps = dialog.list(IDC_GRAPH_STEPS);
    for (int row : steps.selectedIndices()) {
        selection.stepRows.push_back(steps.itemText(row));
        selection.stepRowIndices.push_back(row);
    }
    return selection;
}

// The dialog's choice as the graph takes it. The quantity and the axis are also what Save Default
// Settings keeps; the all-data table chooses no axis, so the one chosen before stays.
GraphSelection AcceptDialog(pellora::Dialog& dialog) {
    const GraphSelection selection = ReadDialog(dialog);
    GraphSettings& settings = TheResultsModel().graph;
    // A code of 0 means no selection and must not overwrite the stored default.
    if (selection.yCode != 0) settings.yParameter = selection.yCode;
    if (!selection.allData && selection.xCode != 0) settings.xParameter = selection.xCode;
    return selection;
}

// Collects the tables; rows dropped for a repeated time are deselected.
bool Collect(pellora::Dialog& dialog) {
    std::vector<int> dropped;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int ok = CollectGraphData(dialog.windowId(), AcceptDialog(dialog), &dropped);
    QApplication::restoreOverrideCursor();
    // The returned numbers are used as list rows, so the list must not be refilled or reordered
    // between reading the dialog and this loop.
    for (int row : dropped) dialog.list(IDC_GRAPH_STEPS).setSelected(row, false);
    if (!dropped.empty()) UpdateStepCount(dialog);
    return ok != 0;
}

// Collects first and opens the window only if that succeeded, so a failed collection leaves an
// existing graph window alone.
void DrawGraph(pellora::Dialog& dialog) {
    GraphChartState& chart = TheGraphChartState();
    const std::int32_t y = SelectedQuantity(dialog), x = SelectedAxis(dialog);
    // Scales fixed for another quantity or axis would not fit the new curve, so a change of either
    // returns to automatic scaling. Redrawing the same pair keeps the user's scales.
    if (y != chart.lastYCode || x != chart.lastXCode) TheResultsModel().graph.automaticScaling = 1;
    if (!Collect(dialog)) return;
    ChooseGraphLegend();
    ShowGraphWindow(&dialog);
}

// Writes the list selection into the records in reverse: with 4 records, row 0 (ground surface)
// goes to record 3 and row 3 (base of 1) to record 0. The second loop condition covers an empty
// record set, where the list still has its ground surface row.
void StoreCoverLayerSelection(pellora::Dialog& dialog) {
    ResultsModel& m = TheResultsModel();
    pellora::ListHandle list = dialog.list(IDC_GRAPH_LAYERS);
    const int count = static_cast<int>(m.coverNodes.Count());
    for (int row = 0; row < list.count() && row < count; ++row)
        m.coverNodes[static_cast<std::size_t>(count - 1 - row)].graphSelected = list.isSelected(row) ? 1 : 0;
}

// Keeps the steady-state row in step with the axis, since that step has no place on a time axis.
// Going from distance to time removes the row; going back inserts and selects it.
void AxisChanged(pellora::Dialog& dialog, DrawGraphState& state) {
    state.xIndex = dialog.combo(IDC_GRAPH_AXIS).currentIndex();
    const std::int32_t code = SelectedAxis(dialog);
    // Nothing to do unless time is entered or left, so the user's step selection survives a switch
    // between other axes.
    if (code == state.xCodeActed || (code != kGraphTimeCode && state.xCodeActed != kGraphTimeCode)) return;
    pellora::ListHandle steps = dialog.list(IDC_GRAPH_STEPS);
    const std::string steady = SteadyStateRow();
    if (code == kGraphTimeCode) {
        const int row = steps.findExact(steady);
        if (row >= 0) steps.remove(row);
    } else if (state.steadyRow && steps.findExact(steady) < 0) {
        steps.setSelected(InsertStepRowByTime(steps, steady), true);
    }
    state.xCodeActed = code;
    UpdateStepCount(dialog);
}

// The order matters. The state is reset before anything reads it, the quantity and axis are filled
// before the steps, and AxisChanged follows FillStepRows so that it can remove the steady-state
// row if the remembered axis is time. The source controls are updated last, when the all-data
// check has its final value.
void Init(pellora::Dialog& dialog, DrawGraphState& state) {
    EnsureNodeMarksOnView();
    state = DrawGraphState{};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dialog.list(IDC_GRAPH_STEPS).setTabStops({kStepTabStop});
    pellora::ComboHandle categories = dialog.combo(IDC_GRAPH_CATEGORY);
    for (int k = 0; k < 6; ++k)
        categories.setItemData(categories.append(LoadProgramString(kCategoryTexts[k])), k);
    categories.setCurrentIndex(0);
    const bool steady = TheResultsModel().analysisKind == kSteadyStateKind;
    // A steady-state analysis keeps the unrestricted source, so the quantity list is narrowed only
    // by IsParameterOffered.
    dialog.control(IDC_GRAPH_CATEGORY).setEnabled(!steady);
    FillGraphParameterList(dialog, state);

    GraphData& g = TheGraphData();
    if (g.xCode == 0) g.xCode = TheResultsModel().graph.xParameter;
    pellora::ComboHandle axis = dialog.combo(IDC_GRAPH_AXIS);
    for (const ResultParameter& entry : GraphXParameters()) {
        // One steady-state result has no time history to plot along.
        if (entry.code == kGraphTimeCode && SteadyWithOneStep()) continue;
        axis.setItemData(axis.append(LoadProgramString(entry.labelId)), entry.code);
    }
    int index = SelectComboItemByCode(axis, g.xCode);
    // The remembered axis may not be offered for these results, such as time with a single steady
    // step. The first entry then replaces it in the graph data as well.
    if (index < 0) {
        index = 0;
        axis.setCurrentIndex(0);
        g.xCode = static_cast<std::int32_t>(axis.itemData(0));
    }
    state.xIndex = index;
    FillStepRows(dialog, state);
    AxisChanged(dialog, state);
    RedrawGraphNodeMarks();
    dialog.check(IDC_GRAPH_ALL_DATA).setChecked(g.allData);
    if (g.allData) {
        dialog.control(IDC_GRAPH_DRAW).setEnabled(false);
        dialog.control(IDC_GRAPH_AXIS).setEnabled(false);
        axis.setCurrentIndex(-1);
    }
    // Row -1 addresses all rows at once, so a new dialog starts with each step selected.
    if (!SteadyWithOneStep()) dialog.list(IDC_GRAPH_STEPS).setSelected(-1, true);
    UpdateStepCount(dialog);
    UpdateGraphSourceControls(dialog, state);
    QApplication::restoreOverrideCursor();
    dialog.list(IDC_GRAPH_QUANTITY).setFocus();
}

// The selection was taken when the tool ended (EndGraphNodePick), before the marks went.
void Closing() {
    SetNodeFilter(0);
    CloseGraphWindow();
}

// Returns 1 for events handled here and 0 for those left to the default treatment. Control events
// arrive with a notification code, and several branches act only on SelectionChange yet still
// report other notifications as handled.
long long DrawGraphDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                              DrawGraphState& state) {
    using pellora::DialogMessage;
    using pellora::Notify;
    switch (event.message) {
        case DialogMessage::Init:
            Init(dialog, state);
            return 1;
        // Closing the window and the Cancel command both end the tool instead of just closing the
        // dialog, so the node pick is finished along with it.
        case DialogMessage::Close:
            EndToolAndRelease();
            return 1;
        case DialogMessage::Destroy:
            Closing();
            return 0;
        case DialogMessage::Command:
            switch (event.id) {
                case IDC_GRAPH_CATEGORY:
                    if (event.notify == Notify::SelectionChange) FillGraphParameterList(dialog, state);
                    return 1;
                case IDC_GRAPH_QUANTITY:
                    if (event.notify == Notify::SelectionChange) UpdateGraphSourceControls(dialog, state);
                    return 1;
                case IDC_GRAPH_LAYERS:
                    if (event.notify == Notify::SelectionChange) StoreCoverLayerSelection(dialog);
                    return 1;
                case IDC_GRAPH_LAYERS_ALL:
                case IDC_GRAPH_LAYERS_NONE:
                    dialog.list(IDC_GRAPH_LAYERS).setSelected(-1, event.id == IDC_GRAPH_LAYERS_ALL);
                    StoreCoverLayerSelection(dialog);
                    return 1;
                case IDC_GRAPH_AXIS:
                    if (event.notify == Notify::SelectionChange) AxisChanged(dialog, state);
                    return 1;
                case IDC_GRAPH_ALL_DATA:
                    if (dialog.check(IDC_GRAPH_ALL_DATA).isChecked()) {
                        dialog.control(IDC_GRAPH_DRAW).setEnabled(false);
                        dialog.control(IDC_GRAPH_AXIS).setEnabled(false);
                        dialog.combo(IDC_GRAPH_AXIS).setCurrentIndex(-1);
                        // The all-data choice has no single axis to plot, so Draw is locked and an
                        // open graph window is closed; the table remains available.
                        CloseGraphWindow();
                    } else {
                        dialog.control(IDC_GRAPH_DRAW).setEnabled(true);
                        dialog.control(IDC_GRAPH_AXIS).setEnabled(true);
                        SelectComboItemByCode(dialog.combo(IDC_GRAPH_AXIS), TheGraphData().xCode);
                        // This call has the last word on the axis: it restores state.xIndex, or
                        // locks the axis to time for layer fluxes and mesh totals.
                        UpdateGraphSourceControls(dialog, state);
                    }
                    return 1;
                case IDC_GRAPH_STEPS_ALL:
                case IDC_GRAPH_STEPS_NONE:
                    dialog.list(IDC_GRAPH_STEPS).setSelected(-1, event.id == IDC_GRAPH_STEPS_ALL);
                    UpdateStepCount(dialog);
                    return 1;
                case IDC_GRAPH_STEPS:
                    if (event.notify == Notify::SelectionChange) UpdateStepCount(dialog);
                    return 1;
                case IDC_GRAPH_DRAW:
                    DrawGraph(dialog);
                    return 1;
                case IDC_GRAPH_DATA:
                    if (!Collect(dialog)) return 1;
                    // An open graph window is locked while the data dialog runs. The window is
                    // looked up again afterwards instead of keeping the pointer, as it may no
                    // longer exist by then.
                    if (TheGraphWindow()) TheGraphWindow()->setEnabled(false);
                    RunGraphDataDialog(&dialog);
                    if (TheGraphWindow()) TheGraphWindow()->setEnabled(true);
                    return 1;
                case ID_VIEW_ITEM_SWITCHED:
                    // View Cover Details changes which nodes can be picked.
                    if (event.lParam == kViewCoverDetailCommand) UpdateGraphSourceControls(dialog, state);
                    return 1;
                case pellora::IDCANCEL:
                    EndToolAndRelease();
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

}  // namespace

// Couples the procedure with its state object, so the handlers above receive the state as an
// argument and need no global for it.
pellora::DialogProc ContourDrawGraphDialogProc() {
    return pellora::StatefulDialogProc<DrawGraphState>(DrawGraphState{}, DrawGraphDialogProc);
}

namespace {

// Node picking on the view.

void DrawPickBand(PagePoint a, PagePoint b, bool line) {
    if (!TheContourView()) return;
    pellora::DeviceContext& dc = TheContourView()->Overlay();
    const pellora::RasterOp op = dc.SetRasterOp(pellora::RasterOp::Invert);
    if (line) {
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
    } else {
        const pellora::Brush brush = dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Hollow});
        dc.Rectangle(pellora::PageRect{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x),
                                       std::min(a.y, b.y)});
        dc.SelectBrush(brush);
    }
    dc.SetRasterOp(op);
}

// Removes the band or line by drawing it once more, so it must run before start, anchor or end
// change. With other points the old shape would stay and a new one would appear. Clearing the
// flags makes a repeated call harmless.
void EraseFeedback() {
    if (Pick().bandShown) DrawPickBand(Pick().start, Pick().end, false);
    if (Pick().lineShown) DrawPickBand(Pick().anchor, Pick().end, true);
    Pick().bandShown = Pick().lineShown = false;
}

const PageMapping& Mapping() {
    return ThePageSettings().mapping;
}

PagePoint ViewPoint(double x, double y) {
    return WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
}

// Handles a Shift click on a node. The first one sets the anchor and selects the node; each later
// one selects the nodes near the line from the anchor and then moves the anchor on. Clicking A, B
// and C with Ctrl held as well gathers A-B and B-C; without Ctrl the marks are cleared before each
// step.
void ExtendGraphNodeLine(int node, Qt::KeyboardModifiers keys) {
    if (!(keys & Qt::ControlModifier)) ClearGraphNodeMarks();
    const ContourNode& n = TheResultsModel().nodes[static_cast<std::size_t>(node)];
    const PagePoint p{n.pageX, n.pageY};
    if (!Pick().anchorSet) {
        Pick().anchorSet = true;
        SelectGraphNode(node);
    } else if (p.x != Pick().anchor.x || p.y != Pick().anchor.y) {
        SelectNodesNearLine(Mapping(), Pick().anchorX, Pick().anchorY, n.x, n.y);
    }
    // Page points serve the drawn line, while anchorX and anchorY keep the model position that the
    // node search needs. Both have to move together.
    Pick().anchor = Pick().start = Pick().end = p;
    Pick().anchorX = n.x;
    Pick().anchorY = n.y;
}

// Sorts a press into three cases: Shift on a node extends a line, a press away from nodes starts a
// rectangle, and a plain press selects the nearest node. Ctrl keeps the existing marks in all of
// them.
void GraphPickButtonDown(double x, double y, Qt::KeyboardModifiers keys) {
    EraseFeedback();
    if (!(keys & Qt::ShiftModifier)) Pick().anchorSet = false;
    if (!(keys & Qt::ControlModifier)) ClearGraphNodeMarks();
    const int node = FindNearestContourNode(Mapping(), x, y);
    Pick().dragging = false;
    if ((keys & Qt::ShiftModifier) && node >= 0) {
        ExtendGraphNodeLine(node, keys);
        return;
    }
    if (node < 0) {
        // start and end begin equal, which lets the button-up handler recognise a click without
        // movement.
        Pick().start = Pick().end = ViewPoint(x, y);
        Pick().dragging = true;
        return;
    }
    const ContourNode& n = TheResultsModel().nodes[static_cast<std::size_t>(node)];
    // The position is stored but anchorSet stays off, so a following Shift click begins a new line
    // at its own node.
    Pick().anchor = Pick().start = Pick().end = PagePoint{n.pageX, n.pageY};
    Pick().anchorX = n.x;
    Pick().anchorY = n.y;
    SelectGraphNode(node);
}

// Follows the pointer with either the line from the anchor or the rectangle. Each step erases the
// old shape, moves end and draws again; the flag is set after drawing so that EraseFeedback knows
// what is on screen.
void GraphPickMouseMove(double x, double y, Qt::KeyboardModifiers keys) {
    const PagePoint p = ViewPoint(x, y);
    if (Pick().anchorSet) {
        EraseFeedback();
        // Releasing Shift ends line picking at the next movement: the anchor is dropped and the
        // mouse capture given back, while nodes already selected stay selected.
        if (!(keys & Qt::ShiftModifier)) {
            Pick().anchorSet = false;
            ReleaseToolCapture();
            return;
        }
        Pick().end = p;
        DrawPickBand(Pick().anchor, Pick().end, true);
        Pick().lineShown = true;
        return;
    }
    if (!Pick().dragging) return;
    EraseFeedback();
    Pick().end = p;
    DrawPickBand(Pick().start, Pick().end, false);
    Pick().bandShown = true;
}

// Acts only on a rectangle drag; node clicks were completed on the press. A rectangle without
// extent selects nothing.
void GraphPickButtonUp(double x, double y) {
    if (!Pick().dragging) return;
    Pick().dragging = false;
    const PagePoint p = ViewPoint(x, y);
    EraseFeedback();
    if (p.x == Pick().start.x && p.y == Pick().start.y) return;
    SelectGraphNodesInRectangle(Pick().start, p);
}

// Finishes picking in a fixed order: the feedback is erased while its points are still known, the
// dialog is read, and only then are the pick state and the marks cleared. Without a Draw Graph
// dialog the reading step is skipped.
void EndGraphNodePick() {
    EraseFeedback();
    // The choices outlast the dialog: taken while the nodes still carry their flags.
    if (pellora::Dialog* dialog = DrawGraphDialog()) ReadGraphSelection(AcceptDialog(*dialog));
    Pick() = ContourGraphPick{};
    ClearGraphNodeMarks();
}

}  // namespace

// Connects the picking functions, which are local to this source, with the tool's mouse handling.
// It has to run before the graph tool is used, as the hooks are the route by which these handlers
// are reached.
void InstallDrawGraphTool() {
    ContourToolHooks& hooks = TheContourToolHooks();
    hooks.graphPickDown = GraphPickButtonDown;
    hooks.graphPickMove = GraphPickMouseMove;
    hooks.graphPickUp = GraphPickButtonUp;
    hooks.endGraphNodePick = EndGraphNodePick;
}
