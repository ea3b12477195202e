// The Graph Options dialog: graph type, time step, iteration range, updates, display
// and font. OK and Apply check the fields, store the settings and redraw the graph.

#include <QApplication>
#include <QFontDialog>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/FileExists.h"
#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/Help.h"
#include "platform/core/Assert.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/Menus.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ConvergenceGraphDrawing.h"
#include "solver/MaterialFunctions.h"
#include "solver/SolverDataFile.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/ConvergenceGraphWindow.h"
#include "solver/ui/SolverApplication.h"
#include "solver/ui/SolverTables.h"

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;

namespace {

constexpr int kSteadyStepEntry = 1118;
constexpr int kConvergenceInformationText = 4043;
constexpr int kSteadyStateAnalysis = 1;

// What the dialog changes before OK or Apply stores it.
struct GraphOptionsState {
    // May be null: Store then keeps the settings and loads the data but skips the redraw.
    CConvergenceGraphWindow* window = nullptr;
    int graphType = 0;
    std::string fontFace;
    unsigned fontStyle = 0;
    // Percent of the height of the application's font, so 125 means a quarter larger than the font
    // of the dialogs.
    double fontSize = 125.0;
};

// A run that was stopped but whose thread has not ended yet still owns the model.
bool Computing() { return IsRunInProgress(); }
bool SteadyState() { return SolverStore().analysis.analysisType == kSteadyStateAnalysis; }

// The step number must stay first in the text, because Store and the step list's handler read it
// back with atoi. Steps count from 1 while the table counts from 0; a step outside the table is
// shown with an elapsed time of 0.
std::string StepEntry(int step) {
    const SolverModelStore& store = SolverStore();
    double elapsed = 0.0;
    if (step >= 1 && static_cast<std::size_t>(step) <= store.timeSteps.Count())
        elapsed = store.timeSteps[static_cast<std::size_t>(step - 1)].elapsedTime;
    char text[64];
    std::snprintf(text, sizeof text, "%5d %18.4E", step, elapsed);
    return text;
}

// A step marked as not saved is refused even if a file for it is on disk. A step outside the
// time-step table has no such mark, so the file alone decides.
bool StepHasMaterialFile(int step) {
    const SolverModelStore& store = SolverStore();
    if (step >= 1 && static_cast<std::size_t>(step) <= store.timeSteps.Count() &&
        store.timeSteps[static_cast<std::size_t>(step - 1)].save == 0)
        return false;
    return FileExists(MaterialPropertyFilePath(step));
}

// The logged steps (after a run): all of them, or for the conductivity graphs those with a saved
// material-property file, the last of those selected.
void FillStepCombo(Dialog& dialog, int graphType) {
    auto combo = dialog.combo(IDC_STEP_COMBO);
    combo.clear();
    // A steady-state analysis has no time steps to choose from: its one entry stands for the
    // result, and Store gives it step 0.
    if (SteadyState()) {
        combo.append(LoadProgramString(kSteadyStepEntry));
        combo.setCurrentIndex(0);
        return;
    }
    std::vector<int> steps;
    {
        // The step numbers are copied so that the file checks and the filling of the list run
        // without holding the mutex.
        SolverModelStore& store = SolverStore();
        std::lock_guard<std::mutex> lock(store.graphMutex);
        for (std::size_t k = 0; k < store.graph.stepNumbers.Count(); ++k) steps.push_back(store.graph.stepNumbers[k]);
    }
    const int graphStep = GraphSettings().graphStep;
    int selected = -1;
    for (int step : steps) {
        if (graphType != kResidualGraph && !StepHasMaterialFile(step)) continue;
        int index = combo.append(StepEntry(step));
        combo.setItemData(index, step);
        // For conductivity each entry added takes over the selection, which leaves the last one
        // selected. For residuals only the stored step matches: with steps 3, 5 and 8 and a stored
        // step of 5, index 1 is selected.
        if (graphType != kResidualGraph || step == graphStep) selected = index;
    }
    // A stored step that is not in the list falls back to the last entry; an empty list keeps -1,
    // no selection.
    if (selected < 0 && combo.count() > 0) selected = combo.count() - 1;
    combo.setCurrentIndex(selected);
}

// Fits the controls to the graph type and to whether a run is going on. The iteration range
// belongs to the residuals of a running step, the history choices to the log of an idle solver,
// and the soil list to the two conductivity graphs.
void ShowLayout(Dialog& dialog, int graphType) {
    const bool residual = graphType == kResidualGraph;
    const bool computing = Computing();
    for (int id : {IDC_SOIL_LABEL, IDC_SOIL_COMBO}) dialog.control(id).setVisible(!residual);
    for (int id : {IDC_DISPLAY_GROUP, IDC_SYMBOLS, IDC_COLOUR,
                   IDC_LINES, IDC_FONT, IDC_FONT_TEXT})
        dialog.control(id).setEnabled(residual);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (int id : {IDC_STARTING_LABEL, static_cast<int>(kGraphStartingIterationEdit),
                   IDC_ENDING_LABEL, static_cast<int>(kGraphEndingIterationEdit)})
        dialog.control(id).setVisible(residual && computing);
    for (int id : {IDC_INCLUDE_PREVIOUS, IDC_HISTORY_ITERATIONS_RADIO,
                   IDC_HISTORY_RESIDUAL_RADIO, IDC_HISTORY_REVIEWS_RADIO})
        dialog.control(id).setVisible(residual && !computing);
    if (!computing) dialog.control(IDC_RESIDUAL_RADIO).setText(LoadProgramString(kConvergenceInformationText));
    dialog.checkRadioButton(IDC_RESIDUAL_RADIO, IDC_CONDUCTIVITY_LOG_RADIO,
                            graphType == kConductivityGraph      ? IDC_CONDUCTIVITY_RADIO
                            : graphType == kConductivityLogGraph ? IDC_CONDUCTIVITY_LOG_RADIO
                                                                 : IDC_RESIDUAL_RADIO);
    if (!residual) {
        auto soil = dialog.combo(IDC_SOIL_COMBO);
        soil.clear();
        // This entry takes index 0, so the index of every later entry equals its material number,
        // and GraphSettings().soil can hold the index directly.
        soil.append("All Soils");
        const std::size_t materials = SolverStore().materials.Count();
        char text[32];
        for (std::size_t m = 1; m <= materials; ++m) {
            std::snprintf(text, sizeof text, "%s %5d", "Soil", static_cast<int>(m));
            soil.append(text);
        }
        const int chosen = GraphSettings().soil;
        // A stored soil beyond the present materials falls back to all soils: with 3 materials the
        // list has 4 entries, so 3 is kept and 4 becomes 0.
        soil.setCurrentIndex(chosen >= 0 && chosen < soil.count() ? chosen : 0);
    }
}

void ShowFontText(Dialog& dialog, const GraphOptionsState& state) {
    dialog.label(IDC_FONT_TEXT).setText(state.fontFace + " " +
                                    FontStyleName(state.fontStyle & kGraphFontBold, state.fontStyle & kGraphFontItalic));
}

// Fills the controls from the stored settings and the dialog's state. The step list comes first,
// because filling it needs the default step set here.
void Initialise(Dialog& dialog, GraphOptionsState& state) {
    SolverModelStore& store = SolverStore();
    const bool computing = Computing();
    auto combo = dialog.combo(IDC_STEP_COMBO);
    const int updateIds[] = {kGraphUpdateManual, kGraphUpdateAutomatic, kGraphIntervalEdit, IDC_EVERY_LABEL,
                             IDC_ITERATIONS_LABEL, IDC_UPDATE_GROUP};
    // During a run the step cannot be chosen: the list holds just the current one and is disabled,
    // while the update controls are enabled. When idle it is the other way round.
    if (computing) {
        combo.clear();
        combo.append(SteadyState() ? LoadProgramString(kSteadyStepEntry) : StepEntry(store.currentStep));
        combo.setCurrentIndex(0);
        combo.setEnabled(false);
        for (int id : updateIds) dialog.control(id).setEnabled(true);
    } else {
        {
            std::lock_guard<std::mutex> lock(store.graphMutex);
            ConvergenceGraphSettings& s = GraphSettings();
            const std::size_t steps = store.graph.stepNumbers.Count();
            // A stored step of 0 means none was chosen yet, and the last logged step takes its
            // place. This must come before FillStepCombo, which looks for the stored step.
            if (s.graphStep == 0 && steps > 0) s.graphStep = store.graph.stepNumbers[steps - 1];
        }
        FillStepCombo(dialog, state.graphType);
        combo.setEnabled(true);
        for (int id : updateIds) dialog.control(id).setEnabled(false);
    }
    ShowLayout(dialog, state.graphType);

    const ConvergenceGraphSettings& s = GraphSettings();
    dialog.check(IDC_INCLUDE_PREVIOUS).setChecked(s.includePreviousSteps != 0);
    // The quantities 1 to 3 map onto three consecutive control ids: 1 checks the first radio
    // button and 3 the third. The clamp keeps any other stored value within the group, so 0 checks
    // the first.
    dialog.checkRadioButton(IDC_HISTORY_ITERATIONS_RADIO, IDC_HISTORY_REVIEWS_RADIO,
                            IDC_HISTORY_ITERATIONS_RADIO + std::clamp(s.historyQuantity, 1, 3) - 1);
    dialog.edit(kGraphStartingIterationEdit).setText(std::to_string(s.startingIteration));
    dialog.edit(kGraphEndingIterationEdit).setText(std::to_string(s.endingIteration));
    dialog.edit(kGraphIntervalEdit).setText(std::to_string(s.updateInterval));
    const bool automatic = s.updateMode != kGraphUpdateManual;
    dialog.check(kGraphUpdateAutomatic).setChecked(automatic);
    dialog.check(kGraphUpdateManual).setChecked(!automatic);
    // Comes after the loops above, which enable the interval with the other update controls during
    // a run. It only ever disables, so an idle solver's interval stays disabled in automatic mode.
    if (!automatic) dialog.control(kGraphIntervalEdit).setEnabled(false);
    dialog.check(IDC_SYMBOLS).setChecked(s.display & kGraphShowSymbols);
    dialog.check(IDC_COLOUR).setChecked(s.display & kGraphShowColour);
    dialog.check(IDC_LINES).setChecked(s.display & kGraphShowLines);
    ShowFontText(dialog, state);
    dialog.edit(kGraphStartingIterationEdit).setFocus();
    dialog.edit(kGraphStartingIterationEdit).selectAll();
}

// Changes only the dialog's state; the settings get the font when Store runs. With an application
// font 16 pixels high, a size of 125 opens the font dialog at 20 pixels, and choosing 24 gives
// 150.
void ChooseFont(Dialog& dialog, GraphOptionsState& state) {
    const double reference = QFontMetricsF(QApplication::font()).height();
    QFont initial(QString::fromStdString(state.fontFace));
    // QFont takes only pixel sizes above 0, hence the lower limit of 1.
    initial.setPixelSize(std::max(1, static_cast<int>(std::lround(reference * state.fontSize * 0.01))));
    initial.setBold(state.fontStyle & kGraphFontBold);
    initial.setItalic(state.fontStyle & kGraphFontItalic);
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, initial, &dialog);
    if (!ok) return;
    state.fontFace = font.family().toStdString();
    // Every weight above normal counts as bold, since the state has just one bit for it.
    state.fontStyle = (font.weight() > QFont::Normal ? kGraphFontBold : 0u) | (font.italic() ? kGraphFontItalic : 0u);
    // QFont::pixelSize() is -1 for a font set in points, and its measured height is used then.
    const double height = font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).height();
    if (reference > 0) state.fontSize = std::abs(height) * 100.0 / reference;
    ShowFontText(dialog, state);
}

// OK and Apply. 1 when stored and drawn; 0 keeps the dialog open.
int Store(Dialog& dialog, GraphOptionsState& state) {
    // Works in a fixed order: check the fields, store the settings under the mutex, load the data
    // they ask for, redraw. A failed check stores nothing, but after a failed load the new
    // settings remain stored and the chart is not redrawn.
    const bool computing = Computing();
    const bool automatic = dialog.check(kGraphUpdateAutomatic).isChecked();
    CQtDialogFieldHost host(dialog);
    if (!CheckGraphOptionsFields(host, computing, automatic)) return 0;

    SolverModelStore& store = SolverStore();
    int graphStep = 0;
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        ConvergenceGraphSettings& s = GraphSettings();
        // atoi skips the padding and stops after the step number, so an entry for step 12 gives 12
        // whatever its elapsed time. An empty list gives 0.
        graphStep = SteadyState() ? 0 : std::atoi(dialog.combo(IDC_STEP_COMBO).text().c_str());
        s.graphStep = graphStep;
        s.updateMode = automatic ? kGraphUpdateAutomatic : kGraphUpdateManual;
        s.updateInterval = std::atoi(dialog.edit(kGraphIntervalEdit).text().c_str());
        s.includePreviousSteps = dialog.check(IDC_INCLUDE_PREVIOUS).isChecked() ? 1 : 0;
        s.historyQuantity = dialog.check(IDC_HISTORY_RESIDUAL_RADIO).isChecked()  ? kHistoryResidual
                            : dialog.check(IDC_HISTORY_REVIEWS_RADIO).isChecked() ? kHistoryReviews
                                                                             : kHistoryIterations;
        s.graphType = state.graphType;
        // A list with no selection reports a negative index, which is stored as 0, all soils.
        s.soil = std::max(dialog.combo(IDC_SOIL_COMBO).currentIndex(), 0);
        // For the conductivity graphs these controls are hidden or disabled, so the stored range,
        // font and display are left for the next residual graph.
        if (state.graphType == kResidualGraph) {
            s.endingIteration = std::atoi(dialog.edit(kGraphEndingIterationEdit).text().c_str());
            s.startingIteration = std::atoi(dialog.edit(kGraphStartingIterationEdit).text().c_str());
            s.fontFace = state.fontFace;
            s.fontStyle = state.fontStyle;
            s.fontSize = state.fontSize;
            s.display = (dialog.check(IDC_SYMBOLS).isChecked() ? kGraphShowSymbols : 0u) |
                        (dialog.check(IDC_COLOUR).isChecked() ? kGraphShowColour : 0u) |
                        (dialog.check(IDC_LINES).isChecked() ? kGraphShowLines : 0u);
        }
    }
    // Runs after the lock has ended, as LoadConductivityStep locks the same mutex itself. During a
    // run nothing is loaded, because the run owns the model.
    if (!computing) {
        if (state.graphType == kResidualGraph) {
            if (!SelectGraphStep(graphStep)) return 0;
        } else if (!LoadConductivityStep(graphStep)) {
            return 0;
        }
    }
    if (state.window) {
        // Redraw locks the graph mutex too, so it must not be called from inside the block above.
        state.window->Redraw();
        // Drawn from the data chosen here: Update can draw it again.
        pellora::EnableMenuItem(state.window->Menu(), kGraphUpdateCommand, true);
    }
    return 1;
}

}  // namespace

int LoadConductivityStep(int step) {
    SolverModelStore& store = SolverStore();
    // Re-reading the data file frees the store with the graph's step lists, which the log gave.
    std::vector<std::int32_t> numbers, rows;
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        numbers.assign(store.graph.stepNumbers.begin(), store.graph.stepNumbers.end());
        rows.assign(store.graph.stepRows.begin(), store.graph.stepRows.end());
    }
    // Called with the mutex free and the step lists already copied. Everything read from the store
    // before this point is gone afterwards, apart from those copies.
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::EmptyTables);
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        // Set before the file is read, so that closing the graph window frees the model even if
        // one of the later stages fails.
        GraphSettings().modelLoadedByGraph = 1;
        store.graph.stepNumbers.ResizeAtLeastOne(numbers.size());
        store.graph.stepRows.ResizeAtLeastOne(rows.size());
        // The counts are set explicitly after making room, so that empty lists come back with a
        // count of 0 and not with a made-up step.
        store.graph.stepNumbers.SetCount(numbers.size());
        store.graph.stepRows.SetCount(rows.size());
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            store.graph.stepNumbers[k] = numbers[k];
            store.graph.stepRows[k] = rows[k];
        }
    }
    // Each stage needs the one before it: the functions are prepared from the data file, and the
    // step's properties are loaded last. The first failure ends the load with 0, with the step
    // lists already back in place.
    if (!ReadSolverModelDataFile()) return 0;
    if (!PrepareMaterialFunctions()) return 0;
    return LoadMaterialPropertyStep(step);
}

namespace {

// Returns 1 for an event it has dealt with and 0 for one it leaves alone. Changes of type and font
// gather in the state, so Cancel drops whatever was not yet applied.
long long ConvergenceGraphOptionsProc(Dialog& dialog, const DialogEvent& event, GraphOptionsState& state) {
    switch (event.message) {
    case DialogMessage::Init:
        Initialise(dialog, state);
        return 1;
    case DialogMessage::Command:
        switch (event.id) {
        case IDC_RESIDUAL_RADIO:
        case IDC_CONDUCTIVITY_RADIO:
        case IDC_CONDUCTIVITY_LOG_RADIO:
            state.graphType = event.id == IDC_RESIDUAL_RADIO       ? kResidualGraph
                               : event.id == IDC_CONDUCTIVITY_RADIO ? kConductivityGraph
                                                                : kConductivityLogGraph;
            ShowLayout(dialog, state.graphType);
            // The list depends on the graph type, because the conductivity graphs leave out steps
            // without a saved file. During a run it keeps its single entry.
            if (!Computing()) FillStepCombo(dialog, state.graphType);
            return 1;
        case kGraphUpdateAutomatic:
            dialog.control(kGraphIntervalEdit).setEnabled(true);
            return 1;
        case kGraphUpdateManual:
            dialog.control(kGraphIntervalEdit).setEnabled(false);
            return 1;
        case IDC_STEP_COMBO: {
            if (event.notify != pellora::Notify::SelectionChange) return 0;
            const int step = std::atoi(dialog.combo(IDC_STEP_COMBO).text().c_str());
            SolverModelStore& store = SolverStore();
            int rows = 0;
            {
                std::lock_guard<std::mutex> lock(store.graphMutex);
                // The logged row count of the chosen step becomes the ending iteration: a step
                // with 14 rows puts 14 in the field. A step not found gives 0. Store reads this
                // field for a residual graph even while it is hidden.
                for (std::size_t k = 0; k < store.graph.stepNumbers.Count(); ++k)
                    if (store.graph.stepNumbers[k] == step) rows = store.graph.stepRows[k];
            }
            dialog.edit(kGraphEndingIterationEdit).setText(std::to_string(rows));
            dialog.edit(kGraphStartingIterationEdit).setText(std::to_string(GraphSettings().startingIteration));
            return 1;
        }
        case IDC_FONT:
            ChooseFont(dialog, state);
            return 1;
        case IDC_APPLY:
            // The result is not needed here, as the dialog stays open either way; OK below closes
            // it only after a success.
            Store(dialog, state);
            return 1;
        case pellora::IDOK:
            if (Store(dialog, state)) dialog.end(pellora::IDOK);
            return 1;
        case pellora::IDCANCEL:
            dialog.end(pellora::IDCANCEL);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace

// The options of the open graph window, as they are now.
pellora::DialogProc GraphOptionsDialogProc() {
    // The dialog works on this copy of the settings, taken when the procedure is made. Later
    // changes to the type or font settings do not reach an open dialog.
    GraphOptionsState state;
    state.window = TheSolverApplication().graphWindow;
    const ConvergenceGraphSettings& s = GraphSettings();
    state.graphType = s.graphType;
    state.fontFace = s.fontFace;
    state.fontStyle = s.fontStyle;
    state.fontSize = s.fontSize;
    return pellora::StatefulDialogProc<GraphOptionsState>(std::move(state), ConvergenceGraphOptionsProc);
}

int RunGraphOptionsDialog(CConvergenceGraphWindow& window) {
    // GraphOptionsDialogProc takes its window from the application and not from this argument.
    // With a different window the dialog would open over one graph and redraw another.
    PELLORA_ASSERT(&window == TheSolverApplication().graphWindow,
                   "Graph Options opens over the graph window");
    return RunSolverModalDialog(IDD_GRAPH_OPTIONS, &window);
}

Dialog* CreateGraphOptionsDialog(CConvergenceGraphWindow& window) {
    PELLORA_ASSERT(&window == TheSolverApplication().graphWindow,
                   "Graph Options opens over the graph window");
    // Uses the same template and modal mode as RunGraphOptionsDialog but returns the dialog
    // without running it, so the caller drives its events.
    return CreateSolverDialog(IDD_GRAPH_OPTIONS, &window, pellora::DialogMode::Modal);
}
