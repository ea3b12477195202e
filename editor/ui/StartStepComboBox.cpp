/*
 * Fills the start step list and takes the user's choice into the model's analysis settings. Fill
 * must come first: it remembers the dialog, corrects the model's starting step, gathers the saved
 * steps and builds items_ and the combo in the same order, so that OnSelect can use the combo's
 * index in items_.
 */
#include "editor/ui/StartStepComboBox.h"

#include <QApplication>
#include <QCursor>

#include "framework/OfficeFile.h"
#include "model/ModelStore.h"

namespace {

// The wait cursor while the data file is scanned and the result files looked for.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each one set needs its restore; the destructor sees
    // to that however Fill ends.
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void CPelloraStartStepComboBox::Fill(pellora::Dialog& dialog) {
    dialog_ = &dialog;
    pellora::ComboHandle combo = dialog.combo(kComboId);
    items_.clear();
    combo.clear();
    FixDefault();
    WaitCursor wait;
    CMVOfficeFile dataFile;
    dataFile.SetPath(Model().dataFilePath, true);
    const TimeStepTable& steps = Model().time.steps;
    // A file that lists no saved steps refuses none of them.
    std::vector<int> saved;
    // With 3 time steps and no saved ones listed, saved becomes 1, 2, 3, and IsStepAvailable alone
    // decides which are offered.
    if (dataFile.GetStepCount() == 0) {
        for (std::size_t i = 1; i <= steps.Count(); ++i) saved.push_back(static_cast<int>(i));
    } else {
        for (int i = 0; i < dataFile.GetStepCount(); ++i) saved.push_back(dataFile.GetStep(i));
    }
    for (const StartStepItem& item :
         OfferedStartSteps(steps, saved, [this](int step) { return IsStepAvailable(step); }))
        AddItem(item.step, item.increment, item.elapsed);
    for (const StartStepItem& item : items_) combo.append(item.text);
    const int selected = SelectedStartStepIndex(items_, GetStartStep());
    if (selected >= 0) combo.setCurrentIndex(selected);
}

void CPelloraStartStepComboBox::OnSelect() {
    // Without a filled dialog, a selection or a matching item the starting step stays as it is.
    if (!dialog_) return;
    const int index = dialog_->combo(kComboId).currentIndex();
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    const int step = items_[static_cast<std::size_t>(index)].step;
    if (step != GetStartStep()) SetStartStep(step);
}

int CPelloraStartStepComboBox::GetStartStep() const {
    return Model().analysis.startStep;
}

int CPelloraStartStepComboBox::SetStartStep(int step) {
    // The leading :: picks the free function; the plain name would find this member.
    return ::SetStartStep(Model().analysis, step, [this](int s) { return IsStepAvailable(s); }) ? 1 : 0;
}

void CPelloraStartStepComboBox::FixDefault() {
    FixDefaultStartStep(Model().analysis);
}

bool CPelloraStartStepComboBox::IsStepAvailable(int step) const {
    // Without the :: this would call itself without end.
    return ::IsStepAvailable(step);
}

void CPelloraStartStepComboBox::AddItem(int step, float increment, float elapsed) {
    items_.push_back({step, increment, elapsed, FormatStartStepItem(step, increment, elapsed)});
}
