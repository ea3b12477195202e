/*
 * Fills a dialog's three file texts, each with the name part of its path or with the caller's text
 * when the path is empty.
 */
#include "framework/ui/InitialConditionFileTexts.h"

#include "framework/PathServices.h"

std::string InitialConditionFileText(const std::string& name, const std::string& noneText) {
    return name.empty() ? noneText : GetFileNamePart(name);
}

void ShowInitialConditionFiles(pellora::Dialog& dialog, const std::string& headFile,
                               const std::string& conductivityFile, const std::string& porePressureFile,
                               const std::string& noneText) {
    // The controls are asked for without a hasItem test, so the dialog is expected to have all
    // three.
    dialog.control(kInitialHeadFileText).setText(InitialConditionFileText(headFile, noneText));
    dialog.control(kInitialConductivityFileText)
        .setText(InitialConditionFileText(conductivityFile, noneText));
    dialog.control(kInitialPorePressureFileText)
        .setText(InitialConditionFileText(porePressureFile, noneText));
}
