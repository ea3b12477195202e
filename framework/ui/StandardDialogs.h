#pragma once
// The File New and System Information dialogs, the same in every program that has them. Their templates
// are among those every program shares (resources/common/dialogs.json: IDD_NEW, IDD_SYSTEM_INFORMATION).

#include <functional>
#include <string>

#include "platform/qt/Dialog.h"

// File New: the list of choices, the Template... button. Ends with the chosen line plus 1 (1 the
// user's default settings, 2 the original settings, 3 and up the templates), or 0 for Cancel.
// The file dialog of Template...: the chosen file, or "" when cancelled. Empty: the system's dialog.
pellora::DialogProc NewDialogProc(std::function<std::string()> chooseTemplate = {});

// System Information: the user and computer text, the list of facts. Ends with OK or Esc.
long long SystemInfoDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
