#include "results/ui/TimeIncrementsDialog.h"

#include <QDir>

#include <string>
#include <vector>

#include "framework/StringTable.h"
#include "platform/qt/Dialog.h"
#include "results/ContourAppState.h"
#include "results/ResultsModel.h"
#include "results/TimeSteps.h"
#include "results/ui/ContourView.h"

namespace {

struct TimeIncrementsState {
    bool preselect = false;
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
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) source.remove(*it);
    source.setRedraw(true);
    target.setRedraw(true);
}

void MoveEntryStarting(pellora::Dialog& dialog, const std::string& prefix) {
    pellora::ListHandle available = dialog.list(kAvailableList);
    const int found = available.find(prefix);
    if (found < 0) return;
    dialog.list(kChosenList).append(available.itemText(found));
    available.remove(found);
}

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
    dialog.list(kAvailableList).setTabStops({kTimeIncrementsTabStop});
    dialog.list(kChosenList).setTabStops({kTimeIncrementsTabStop});
    dialog.label(kAvailableGroup).setText(LoadProgramString(kIncrementsAvailableText));
    dialog.label(kChosenGroup).setText(LoadProgramString(kIncrementsToViewText));
    std::vector<std::string> available;
    if (!ListAvailableSteps(available)) {
        dialog.end(0);
        return 1;
    }
    for (const std::string& entry : available) dialog.list(kAvailableList).append(entry);
    dialog.list(kChosenList).clear();
    bool closedByItself = false;
    const int chosen = ChooseStepsWithoutDialog(available, ContourApp().reloadInProgress, closedByItself);
    if (chosen != 0) {
        ContourApp().stepsClosedByItself = chosen == 1 && closedByItself;
        dialog.end(chosen == 1 ? 1 : 0);
        return 1;
    }
    for (const std::string& prefix : loaded) MoveEntryStarting(dialog, prefix);
    dialog.list(kAvailableList).setFocus();
    if (dialog.list(kAvailableList).count() > 0) dialog.list(kAvailableList).setSelected(0, true);
    return 1;
}

long long TimeIncrementsProc(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                             TimeIncrementsState& state) {
    using pellora::DialogMessage;
    using pellora::Notify;
    switch (event.message) {
        case DialogMessage::Init:
            return Init(dialog, state);
        case DialogMessage::Destroy:
            if (!state.workingFolder.isEmpty()) QDir::setCurrent(state.workingFolder);
            return 0;
        case DialogMessage::Command:
            switch (event.id) {
                case kAddButton:
                    MoveEntries(dialog, kAvailableList, kChosenList, false);
                    return 1;
                case kRemoveButton:
                    MoveEntries(dialog, kChosenList, kAvailableList, false);
                    return 1;
                case kAddAllButton:
                    MoveEntries(dialog, kAvailableList, kChosenList, true);
                    return 1;
                case kRemoveAllButton:
                    MoveEntries(dialog, kChosenList, kAvailableList, true);
                    return 1;
                case kAvailableList:
                case kChosenList:
                    if (event.notify == Notify::DoubleClicked) {
                        const bool fromAvailable = event.id == kAvailableList;
                        MoveEntries(dialog, event.id, fromAvailable ? kChosenList : kAvailableList, false);
                        return 1;
                    }
                    return 0;
                case pellora::IDOK:
                    if (BuildResultSteps(dialog.list(kChosenList).items())) {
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

int RunTimeIncrementsDialog(bool preselectLoadedSteps) {
    TimeIncrementsState initial;
    initial.preselect = preselectLoadedSteps;
    const int result = pellora::Dialog::RunModal(
        kTimeIncrementsDialog, TheContourView(),
        pellora::StatefulDialogProc<TimeIncrementsState>(initial, TimeIncrementsProc));
    return result == 1 ? 1 : 0;
}
