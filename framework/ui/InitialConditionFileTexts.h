#pragma once
// The names of the three initial-condition files as a dialog shows them: each file's name without its
// folder, or the program's text for none.

#include <string>

#include "platform/qt/Dialog.h"

// The texts that show the names: initial heads, initial pore-water pressures, initial conductivity
// from a material.
constexpr int kInitialHeadFileText = 610;
constexpr int kInitialPorePressureFileText = 611;
constexpr int kInitialConductivityFileText = 612;

// `name` without its folder, or `noneText` for an empty name.
std::string InitialConditionFileText(const std::string& name, const std::string& noneText);

// Shows the three names in the dialog's texts.
void ShowInitialConditionFiles(pellora::Dialog& dialog, const std::string& headFile,
                               const std::string& conductivityFile, const std::string& porePressureFile,
                               const std::string& noneText);
