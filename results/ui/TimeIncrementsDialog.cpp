/*
 * Lets the user pick which time steps of a data file to view, by moving entries between two lists.
 * Init reads the step list, fills the available list and may end the dialog at once when the
 * choice can be made without the user. Otherwise the commands move entries until OK builds the
 * result steps from the chosen list. The working folder found at the start is put back when the
 * dialog closes.
 */
#include "results/ui/TimeIncrementsDialog.h"

#include <QDir>

#include <string>
#include <vector>

#include "framework/StringTable.h"
#include "platform/qt/Dialog.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourAppState.h"
#include "results/ResultsModel.h"
#include "results/TimeSteps.h"
#include "results/ui/ContourTables.h"
#include "results/ui/ContourView.h"

namespace {

struct TimeIncrementsState {
    bool preselect = false;
    // Stays empty until Init runs, and Destroy then leaves the current folder alone.
    QString workingFolder;
};

// Moves the selected entries (or all of them) from one list to the other.
void MoveEntries(pellora::Dialog& dialog, int from, int to, bool all) {
    pellora::ListHandle source = dialog.list(from);
    pellora::ListHandle target = dialog.list(to);
    std::vector<int> moving;
    if (all) {
        for (int k = 0; k < source.count(); ++k) moving.push_back(k);
    } else {
        moving = source.selectedIndices();
    }
    if (moving.empty()) return;
    source.setRedraw(false);
    target.setRedraw(false);
    for (int k : moving) target.append(source.itemText(k));
    // Removing from the back keeps the remaining indices valid, given that they ascend: with 1 and
    // 3 selected, 3 goes first and 1 still names the same entry. From the front, removing 1 would
    // shift the other entry to 2.
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) source.remove(*it);
    source.setRedraw(true);
    target.setRedraw(true);
}

// Moves the entry found for the prefix; a step that is no longer listed is passed over.
void MoveEntryStarting(pellora::Dialog& dialog, const std::string& prefix) {
    pellora::ListHandle available = dialog.list(IDC_AVAILABLE_LIST);
    const int found = available.find(prefix);
    if (found < 0) return;
    dialog.list(IDC_CHOSEN_LIST).append(available.itemText(found));
    available.remove(found);
}

// The early ends still return 1, since the message was handled; the dialog's own result is the
// value given to end.
long long Init(pellora::Dialog& dialog, TimeIncrementsState& state) {
    state.workingFolder = QDir::currentPath();
    // The steps loaded now, taken before the step list is read into the model.
    std::vector<std::string> loaded;
    if (state.preselect) {
        const ResultsModel& m = TheResultsModel();
        for (std::size_t k = 0; k < m.steps.Count(); ++k) loaded.push_back(StepEntryPrefix(m.steps[k]));
    }
    if (!ReadTimeStepList()) {
        dialog.end(0);
        return 1;
    }
    dialog.list(IDC_AVAILABLE_LIST).setTabStops({kTimeIncrementsTabStop});
    dialog.list(IDC_CHOSEN_LIST).setTabStops({kTimeIncrementsTabStop});
    dialog.label(IDC_AVAILABLE_GROUP).setText(LoadProgramString(kIncrementsAvailableText));
    dialog.label(IDC_CHOSEN_GROUP).setText(LoadProgramString(kIncrementsToViewText));
    std::vector<std::string> available;
    if (!ListAvailableSteps(available)) {
        dialog.end(0);
        return 1;
    }
    for (const std::string& entry : available) dialog.list(IDC_AVAILABLE_LIST).append(entry);
    dialog.list(IDC_CHOSEN_LIST).clear();
    bool closedByItself = false;
    // A result of 0 leaves the choice to the user, 1 means the steps are chosen, and any other
    // value closes the dialog as cancelled.
    const int chosen = ChooseStepsWithoutDialog(available, ContourApp().reloadInProgress, closedByItself);
    if (chosen != 0) {
        ContourApp().stepsClosedByItself = chosen == 1 && closedByItself;
        dialog.end(chosen == 1 ? 1 : 0);
        return 1;
    }
    // The available list must be filled by now, because preselecting moves entries out of it. They
    // go over in the order of the loaded steps.
    for (const std::string& prefix : loaded) MoveEntryStarting(dialog, prefix);
    dialog.list(IDC_AVAILABLE_LIST).setFocus();
    // Preselecting may have emptied the list.
    if (dialog.list(IDC_AVAILABLE_LIST).count() > 0) dialog.list(IDC_AVAILABLE_LIST).setSelected(0, true);
    return 1;
}

long long TimeIncrementsProc(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                             TimeIncrementsState& state) {
    using pellora::DialogMessage;
    using pellora::Notify;
    switch (event.message) {
        case DialogMessage::Init:
            state = TimeIncrementsState{};
            state.preselect = event.wParam != 0;
            return Init(dialog, state);
        case DialogMessage::Destroy:
            if (!state.workingFolder.isEmpty()) QDir::setCurrent(state.workingFolder);
            return 0;
        case DialogMessage::Command:
            switch (event.id) {
                case IDC_ADD:
                    MoveEntries(dialog, IDC_AVAILABLE_LIST, IDC_CHOSEN_LIST, false);
                    return 1;
                case IDC_REMOVE:
                    MoveEntries(dialog, IDC_CHOSEN_LIST, IDC_AVAILABLE_LIST, false);
                    return 1;
                case IDC_ADD_ALL:
                    MoveEntries(dialog, IDC_AVAILABLE_LIST, IDC_CHOSEN_LIST, true);
                    return 1;
                case IDC_REMOVE_ALL:
                    MoveEntries(dialog, IDC_CHOSEN_LIST, IDC_AVAILABLE_LIST, true);
                    return 1;
                case IDC_AVAILABLE_LIST:
                case IDC_CHOSEN_LIST:
                    if (event.notify == Notify::DoubleClicked) {
                        const bool fromAvailable = event.id == IDC_AVAILABLE_LIST;
                        MoveEntries(dialog, event.id, fromAvailable ? IDC_CHOSEN_LIST : IDC_AVAILABLE_LIST,
                                    false);
                        return 1;
                    }
                    return 0;
                case pellora::IDOK:
                    // The steps are built from the chosen list as it stands. If building fails,
                    // the dialog stays open so that the choice can be changed.
                    if (BuildResultSteps(dialog.list(IDC_CHOSEN_LIST).items())) {
                        ContourApp().stepsClosedByItself = false;
                        dialog.end(1);
                    }
                    return 1;
                case pellora::IDCANCEL:
                    dialog.end(0);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

}  // namespace

pellora::DialogProc ContourTimeIncrementsDialogProc() {
    return pellora::StatefulDialogProc<TimeIncrementsState>({}, TimeIncrementsProc);
}

// The flag reaches Init as the event's wParam. Any dialog result other than 1 becomes 0, so
// callers have just two cases to handle.
int RunTimeIncrementsDialog(bool preselectLoadedSteps) {
    return RunContourDialog(IDD_TIME_INCREMENTS, TheContourView(), preselectLoadedSteps ? 1 : 0) == 1 ? 1 : 0;
}
