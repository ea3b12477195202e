/*
 * Carries a file choice and a step choice between a CMVOfficeFile and two dialog items. The browse
 * functions all end in BrowseWithFilter, which takes a path from ChooseExistingFile and stores it
 * in the file; the variants that also show the result then go through FillDialogItems, which lists
 * the steps before selecting one. SelectStepFromCombo is the way back, from the combo box to the
 * file. Item data, not item position, links an item to its step.
 */
#include "framework/ui/OfficeFileDialogs.h"

#include <QFileDialog>
#include <QStringList>

#include <cstdio>
#include <utility>

#include "framework/PathServices.h"
#include "framework/ui/ApplicationOwned.h"

namespace {

// ApplicationOwned is asked by type alone, so a struct of its own keeps this slot apart from
// others that hold a function.
struct InstalledOfficeFileChooser {
    OfficeFileChooser chooser;
};

OfficeFileChooser& InstalledChooser() {
    return ApplicationOwned<InstalledOfficeFileChooser>().chooser;
}

// "Label|*.a;*.b|..." as a Qt filter list: "Label (*.a *.b);;...".
QString QtFilterList(const std::string& filter) {
    // Skipping empty parts drops the one after the closing '|', but an empty label or pattern
    // inside the filter would shift the pairs that follow it.
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    // The bound k + 1 leaves out a last label that has no pattern.
    for (int k = 0; k + 1 < parts.size(); k += 2)
        filters << parts[k] + " (" + QString(parts[k + 1]).replace(';', ' ') + ")";
    return filters.join(";;");
}

std::string ChooseExistingFile(QWidget* owner, const std::string& filter, const std::string& title,
                               const std::string& initialPath) {
    // An empty std::function tests false, so only an installed chooser takes the place of Qt's
    // dialog.
    if (const OfficeFileChooser& chooser = InstalledChooser())
        return chooser(owner, filter, title, initialPath);
    // Cancelling gives a null QString, which becomes "", the same answer a chooser gives for
    // cancel.
    return QFileDialog::getOpenFileName(owner, QString::fromStdString(title),
                                        QString::fromStdString(initialPath), QtFilterList(filter), nullptr,
                                        QFileDialog::DontUseNativeDialog)
        .toStdString();
}

std::string StepText(int step) {
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 bytes are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", step);
    return text;
}

}  // namespace

OfficeFileChooser InstallOfficeFileChooser(OfficeFileChooser chooser) {
    // The former chooser is handed back so that the caller can install it again later.
    return std::exchange(InstalledChooser(), std::move(chooser));
}

bool BrowseWithFilter(CMVOfficeFile& file, QWidget* owner, std::span<const int> masks,
                      const std::string& title) {
    const std::string shownTitle = title.empty() ? file.BuildBrowseTitle(masks) : title;
    const std::string chosen = ChooseExistingFile(owner, file.BuildFilter(masks), shownTitle, file.GetPath());
    // Leaving before SetPath is what keeps the reference unchanged on cancel.
    if (chosen.empty()) return false;
    file.SetPath(chosen, true);
    return true;
}

bool Browse(CMVOfficeFile& file, QWidget* owner, int mask, const std::string& title) {
    // The span points at the parameter itself, which lives until the call returns.
    return BrowseWithFilter(file, owner, std::span<const int>(&mask, 1), title);
}

bool BrowseWithFilterAndShow(CMVOfficeFile& file, pellora::Dialog& dialog, int textItem, int comboItem,
                             std::span<const int> masks, const std::string& title) {
    if (!BrowseWithFilter(file, &dialog, masks, title)) return false;
    return FillDialogItems(file, dialog, textItem, comboItem);
}

bool BrowseAndShow(CMVOfficeFile& file, pellora::Dialog& dialog, int textItem, int comboItem, int mask,
                   const std::string& title) {
    return BrowseWithFilterAndShow(file, dialog, textItem, comboItem, std::span<const int>(&mask, 1), title);
}

bool FillDialogItems(const CMVOfficeFile& file, pellora::Dialog& dialog, int textItem, int comboItem) {
    if (textItem != 0)
        dialog.control(textItem).setText(
            GetFileNamePart(file.IsMissing() ? file.GetSavedPath() : file.GetPath()));
    if (comboItem == 0) return true;
    pellora::ComboHandle combo = dialog.combo(comboItem);
    FillStepCombo(file, combo);
    // Nothing was listed, as for a file with one step, so there is nothing to select.
    if (combo.count() == 0) return true;
    // SelectCurrentStepInCombo is called for its effect as well as its result: when it succeeds,
    // the selection is already made. A missing file skips it, since its list holds just the saved
    // step at index 0.
    const bool firstInstead =
        file.IsMissing() ? file.GetSavedStep() > 0 : !SelectCurrentStepInCombo(file, combo);
    if (firstInstead) combo.setCurrentIndex(0);
    return true;
}

bool FillStepCombo(const CMVOfficeFile& file, pellora::ComboHandle combo) {
    if (!combo.exists()) return false;
    // Clearing comes before the cases below, so steps of an earlier file go even when this one
    // lists none.
    combo.clear();
    if (file.IsMissing()) {
        if (file.GetSavedStep() > 0)
            combo.setItemData(combo.append(StepText(file.GetSavedStep())), file.GetSavedStep());
        return true;
    }
    if (!file.HasSeveralSteps()) return true;
    for (int i = 0; i < file.GetStepCount(); ++i) {
        const int step = file.GetStep(i);
        // Steps 0, 10 and 20 give the items 10 and 20, so item 0 is not step index 0; the step is
        // therefore kept as item data.
        if (step != 0) combo.setItemData(combo.append(StepText(step)), step);
    }
    return true;
}

bool SelectComboStep(pellora::ComboHandle combo, int step) {
    // -1 stands for no step, so it is turned away before the search.
    if (step == -1) return false;
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemData(i) == step) {
            combo.setCurrentIndex(i);
            return true;
        }
    return false;
}

bool SelectCurrentStepInCombo(const CMVOfficeFile& file, pellora::ComboHandle combo) {
    return SelectComboStep(combo, file.GetCurrentStep());
}

bool SelectStepFromCombo(CMVOfficeFile& file, pellora::ComboHandle* combo) {
    if (file.IsMissing()) return true;
    // This comes before the combo test, so a file without steps needs no combo box.
    if (file.GetStepCount() == 0) return file.SelectStep(-1);
    if (!combo || !combo->exists()) return false;
    const int index = combo->currentIndex();
    if (index >= 0) return file.SelectStep(static_cast<int>(combo->itemData(index)));
    // A file with one step leaves the combo empty, so having no selection is normal there and its
    // only step is taken by index.
    return file.HasSeveralSteps() ? file.SelectStep(-1) : file.SelectStepByIndex(0);
}
