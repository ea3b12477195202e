#pragma once
// The File New and System Information dialogs, the same in every program that has them. Each program
// gives the templates in its own resources, with these control ids.

#include <functional>
#include <string>

#include "platform/qt/Dialog.h"

// File New: the list of choices, the Template... button. Ends with the chosen line plus 1 (1 the
// user's default settings, 2 the original settings, 3 and up the templates), or 0 for Cancel.
constexpr int kNewDialogList = 3100;
constexpr int kNewDialogTemplateButton = 3;
// The file dialog of Template...: the chosen file, or "" when cancelled. Empty: the system's dialog.
pellora::DialogProc NewDialogProc(std::function<std::string()> chooseTemplate = {});

// System Information: the user and computer text, the list of facts. Ends with OK or Esc.
constexpr int kSystemInfoUserText = 3101;
constexpr int kSystemInfoList = 3100;
long long SystemInfoDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
